#include "core/config/ConfigFolderOption.h"
#include "core/config/DemoConfiguration.h"
#include "core/config/UserSettingsFile.h"
#include "gui/mainwindow/DemoConfigurationOffer.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/AppIcon.h"
#include "gui/widgets/QtPrompts.h"
#include "gui/widgets/ScreenPlacement.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setWindowIcon(appIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvane"));

    QStringList args = QApplication::arguments().mid(1);
    const ConfigFolderChoice config = takeConfigFolder(args);
    if (!config.ok()) {
        std::fprintf(stderr, "tolvane: %s\n", config.error.toLocal8Bit().constData());
        return 2;
    }

    QtPrompts prompts;
    // Before the main window, which reads the configuration it finds.
    const QString demoRom = offerDemoConfiguration(config.folder, installedDemoFolder(), prompts);
    TMainForm form(config.folder, prompts);
    // ~/.config/Tolvane/Tolvane.conf on Linux: a file of its own, never one of the configuration files.
    UserSettingsFile::removeStaleStores();
    UserSettingsFile settings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                              QStringLiteral("/Tolvane/Tolvane.conf"));
    form.useSettings(&settings);
    form.createPropertyWindows();
    form.show();
    // Once framed: the title bar must be reachable even when the window is larger than the desktop.
    QTimer::singleShot(0, &form, [&form] { moveOntoScreen(&form); });

    // Edits recovered from a crash are open now; a ROM named on the command line must not
    // replace them.
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const bool recovered = form.startRecovery(dataFolder + QStringLiteral("/recovery"));
    // A ROM named on the command line opens as if chosen in the Open dialog.
    if (!recovered && !args.isEmpty())
        form.openRomPath(args.first());
    else if (!recovered && !demoRom.isEmpty())
        form.openRomPath(demoRom);

    return QApplication::exec();
}
