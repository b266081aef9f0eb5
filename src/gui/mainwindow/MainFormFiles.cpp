// The main window's file commands of the map engine: map files and picture export.
#include "core/document/LoadedMapPictures.h"
#include "core/document/MapFileParts.h"
#include "core/document/PeopleBias.h"
#include "core/document/commands/LoadMapFileCommand.h"
#include "core/map/PictureExport.h"
#include "gui/events/EventPage.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/FileFilter.h"
#include "gui/widgets/PaintSurface.h"
#include "gui/widgets/Prompts.h"
#include "gui/wild/WildPage.h"

#include <QDir>
#include <QFileInfo>

void TMainForm::SaveMap1Click() {
    if (!m_state.map.isLoaded()) {
        m_prompts.information(QStringLiteral("Please load a map first, which you want to write to file."));
        return;
    }
    const QString name = m_state.map.CurrentMapName + QStringLiteral(".map");
    const auto choice =
        m_prompts.saveFile(QString(), QString::fromLatin1(kMapFileFilter),
                           m_mapFileFolder.isEmpty() ? name : QDir(m_mapFileFolder).filePath(name),
                           QString::fromLatin1(kMapFileSuffix));
    if (!choice) return;
    m_mapFileFolder = QFileInfo(choice->path).absolutePath();
    writeMapFile(mapFileParts(m_state), choice->path);
    noteFileWritten(QStringLiteral("Saved the map as %1 to %2"), choice->path);
}

void TMainForm::LoadMap1Click() {
    if (!m_state.map.isLoaded()) {
        m_prompts.information(QStringLiteral("Please select a map where you want the file to be loaded."));
        return;
    }
    // The dialog keeps the name opened last and starts in the folder either map-file dialog used last.
    QString initial = m_mapFileFolder;
    if (!initial.isEmpty()) initial = QDir(initial).filePath(m_openedMapFileName);
    const auto choice = m_prompts.openFile(QString(), QString::fromLatin1(kMapFileFilter), initial);
    if (!choice) return;
    const QString path = withOpenSuffix(choice->path, QString::fromLatin1(kMapFileSuffix));
    const QFileInfo chosen(path);
    m_mapFileFolder = chosen.absolutePath();
    m_openedMapFileName = chosen.fileName();
    QByteArray bytes = readMapFileBytes(mapFileParts(m_state), path);
    if (const auto refusal = unstorablePersonCoordinate(m_state, bytes)) {
        m_prompts.error(*refusal);
        return;
    }
    // A person table holding bytes below the bias is probably another map's: the file's people
    // would be written there.
    if (const auto warning = loadedPeopleBelowBias(m_state);
        warning && m_prompts.askYesNo(*warning + QStringLiteral(" Load the map file anyway?"), true) !=
                       Prompts::Answer::Yes)
        return;
    const qsizetype bytesRead = bytes.size();
    m_document.push(new LoadMapFileCommand(m_document, std::move(bytes)));
    noteFileRead(QStringLiteral("Read %1 from %2 into the map"), path, bytesRead);
}

namespace {
// The picture's name offered for a map's name (fallback when there is none, as after a map
// test): a separator in it would point the dialog into another folder.
QString pictureNameOf(QString name, const QString& fallback) {
    name = name.trimmed();
    if (name.isEmpty()) name = fallback;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return name + QStringLiteral(".png");
}

// The name the picture goes to: a name typed without an extension gets the one of its format.
// The dialog offers name in the folder a picture went to last.
std::optional<std::pair<QString, PictureFormat>>
choosePictureFile(Prompts& prompts, QString& folder, const QString& title, const QString& name) {
    const QString initial = folder.isEmpty() ? name : QDir(folder).filePath(name);
    const auto choice = prompts.saveFile(title, QString::fromLatin1(kPictureFilter), initial, QString());
    if (!choice) return std::nullopt;
    folder = QFileInfo(choice->path).absolutePath();
    const PictureFormat format = pictureFormatForFilter(choice->filterIndex);
    const QString suffix = format == PictureFormat::Bmp ? QStringLiteral("bmp") : QStringLiteral("png");
    return std::pair{withDefaultSuffix(choice->path, suffix), format};
}
} // namespace

void TMainForm::SaveMapPicture1Click() {
    const auto target = choosePictureFile(m_prompts, m_pictureFolder, QStringLiteral("Export Map Picture"),
                                          pictureNameOf(m_state.map.CurrentMapName, QStringLiteral("map")));
    if (!target) return;
    if (m_document.noteDrawReport(exportMapPicture(m_state, target->first, target->second)))
        refreshViewHints();
    noteFileWritten(QStringLiteral("Exported the map picture %1 to %2"), target->first);
}

void TMainForm::SaveTilesetPicture1Click() {
    const auto target = choosePictureFile(
        m_prompts, m_pictureFolder, QStringLiteral("Export Blocks Picture"),
        pictureNameOf(m_state.map.CurrentMapName + QStringLiteral(" blocks"), QStringLiteral("blocks")));
    if (!target) return;
    exportBlocksPicture(m_state, target->first, target->second);
    noteFileWritten(QStringLiteral("Exported the blocks picture %1 to %2"), target->first);
}
