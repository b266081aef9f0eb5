#include "app/QtPrompts.h"
#include "app/ScreenPlacement.h"
#include "app/TMainForm.h"
#include "config/ConfigFiles.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));

    QtPrompts prompts;
    TMainForm form(programFolder(), prompts);
    form.createPropertyWindows();
    form.show();
    // Once framed: the title bar must be reachable even when the window is larger than the desktop.
    QTimer::singleShot(0, &form, [&form] { moveOntoScreen(&form); });

    // A ROM named on the command line opens as if chosen in the Open dialog.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) form.openRomPath(args.at(1));

    return QApplication::exec();
}
