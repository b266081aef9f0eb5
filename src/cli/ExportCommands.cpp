/*
 * Exports the blocks picture of one tileset, and holds the picture option parsing that the map and
 * tiles commands share. The command turns its arguments into a tileset number, a format and
 * encoder settings, each an optional that comes back empty once its error is written, so the
 * caller only has to return kExitCannotRun. After those checks it loads the tileset into the
 * document and draws from the resulting state.
 */
#include "cli/CliCommand.h"
#include "cli/PictureFormatOption.h"
#include "cli/RomOutput.h"
#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/document/LoadedMapPictures.h"
#include "core/document/MapSession.h"
#include "core/map/PictureExport.h"

#include <QFileInfo>
#include <optional>

// A given --format decides alone: an unknown value is an error even when the extension is good.
// Both are lowercased, so "Blocks.PNG" gives Png, while "blocks.png" with --format bmp gives a BMP
// under that name.
std::optional<PictureFormat> chosenFormat(CliContext& context, const QString& path) {
    QString name = context.value(QStringLiteral("--format")).toLower();
    if (!context.has(QStringLiteral("--format"))) name = QFileInfo(path).suffix().toLower();
    if (name == QLatin1String("png")) return PictureFormat::Png;
    if (name == QLatin1String("bmp")) return PictureFormat::Bmp;
    if (context.has(QStringLiteral("--format")))
        context.error(QStringLiteral("unknown picture format \"%1\": use png or bmp")
                          .arg(context.value(QStringLiteral("--format"))));
    else
        context.error(
            QStringLiteral("cannot tell the picture format of \"%1\" from its extension: name it .png "
                           "or .bmp, or give --format png|bmp")
                .arg(path));
    return std::nullopt;
}

std::optional<PngSettings> chosenPngSettings(CliContext& context, PictureFormat format) {
    PngSettings png;
    if (!context.has(QStringLiteral("--palette"))) return png;
    if (format == PictureFormat::Bmp) {
        context.error(QStringLiteral("--palette writes PNG pictures only: BMP pictures are always 24-bit"));
        return std::nullopt;
    }
    png.indexed = true;
    return png;
}

QString writtenAsRgbNote(const QString& what) {
    return QStringLiteral("%1 holds more than 256 colours: written as RGB, not indexed").arg(what);
}

namespace {
// The range is checked on the int because the cast would wrap: 256 would become tileset 0.
std::optional<std::uint8_t> tilesetNumber(CliContext& context, const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && n >= 0 && n <= 255) return std::uint8_t(n);
    context.error(QStringLiteral("TILESET must be a number from 0 to 255, not \"%1\"").arg(text));
    return std::nullopt;
}
} // namespace

int runExportBlocks(CliContext& context) {
    const auto n = tilesetNumber(context, context.arguments.at(0));
    if (!n) return kExitCannotRun;
    const QString out = context.arguments.at(1);
    const auto format = chosenFormat(context, out);
    if (!format) return kExitCannotRun;
    const auto png = chosenPngSettings(context, *format);
    if (!png) return kExitCannotRun;
    if (const auto refused = refuseRomAsOutput(context, out)) return *refused;
    const EditorState& state = context.state;
    const TilesetReport report = context.document.loadTileset(*n);
    if (report.outcome == TilesetReport::Outcome::NotDefined) {
        context.error(report.message);
        return kExitFailed;
    }
    // Set before drawing, since exportBlocksPicture takes no grid argument of its own.
    context.document.showGrid(context.has(QStringLiteral("--grid")));
    // A false result matters only when an indexed picture was asked for. The note does not change
    // the exit status.
    if (!exportBlocksPicture(state, out, *format, *png) && png->indexed)
        context.error(writtenAsRgbNote(QStringLiteral("The blocks picture of tileset %1").arg(*n)));
    context.out << "Wrote the " << state.tileset.BlockCount << " blocks of tileset " << *n << " to \"" << out
                << "\".\n";
    return kExitOk;
}
