/*
 * Offers to fill a configuration folder that holds no configuration with the demo's files, talking
 * to the user only through the prompts it is given. Up to two questions come before the copy, the
 * offer itself and then one naming the files it would replace, so nothing is written until both
 * are answered with Yes. Every other way out returns an empty string.
 */
#include "gui/mainwindow/DemoConfigurationOffer.h"

#include "core/common/TolvaneError.h"
#include "core/config/ConfigFolderOption.h"
#include "core/config/DemoConfiguration.h"
#include "gui/widgets/Prompts.h"

#include <QFile>

namespace fs = std::filesystem;

namespace {
QString shown(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// "A, B and C".
QString listed(const QStringList& names) {
    // An empty list gives an empty string and a single name comes back alone, so the last() below
    // always has a name before it.
    if (names.size() < 2) return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

QString whereTheFilesGo(const fs::path& folder) {
    return QStringLiteral(
               "There is no configuration in \"%1\" yet.\n\n"
               "Tolvane reads where everything lies in the ROM from seven files in that folder: %2.")
        .arg(shown(folder), listed(configurationFileNames()));
}
} // namespace

QString offerDemoConfiguration(const fs::path& folder, const fs::path& demoFolder, Prompts& prompts) {
    if (holdsConfiguration(folder)) return {};
    if (demoFolder.empty()) {
        prompts.information(whereTheFilesGo(folder) +
                            QStringLiteral("\n\nPut them there, or name the folder that holds them with "
                                           "--config DIR."));
        return {};
    }
    // The arg call binds to the second literal alone: a "%1" that happens to stand in the folder's
    // path, already filled in, is not taken for a placeholder.
    const QString offer = whereTheFilesGo(folder) +
                          QStringLiteral("\n\nPut the demo's there, with its tiles pictures and its ROM %1, "
                                         "to try the editor?")
                              .arg(demoRomName());
    if (prompts.askYesNo(offer, false) != Prompts::Answer::Yes) return {};

    const QStringList existing = existingDemoFiles(folder);
    if (!existing.isEmpty()) {
        const QString replace =
            QStringLiteral("\"%1\" already holds %2.\n\nReplace %3 with the demo's? "
                           "No copies nothing.")
                .arg(shown(folder), listed(existing),
                     existing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
        if (prompts.askYesNo(replace, true) != Prompts::Answer::Yes) return {};
    }
    // Only a TolvaneError becomes a message here; any other exception passes on to the caller.
    try {
        copyDemoFiles(demoFolder, folder);
    } catch (const TolvaneError& e) {
        prompts.error(errorBoxText(QStringLiteral("The demo was not copied. %1").arg(e.text())));
        return {};
    }
    return shown(demoFilePath(folder, demoRomName()));
}
