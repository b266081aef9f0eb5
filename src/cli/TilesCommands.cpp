/*
 * Turns tile data in the ROM into pictures in two ways. One command takes tilesets by number, or
 * all of them, reads where their tiles lie from Tilesets.ini and writes each picture to the target
 * that prepareTilesetPicture gives. The other builds a TilesSource from command-line options and
 * writes one picture to a path the user names. Bad arguments end in kExitCannotRun before any
 * picture is made, while problems with the data end in kExitFailed.
 */
#include "cli/CliCommand.h"
#include "cli/PictureFormatOption.h"
#include "cli/RomOutput.h"
#include "core/common/HexText.h"
#include "core/common/TolvaneError.h"
#include "core/config/NumberForms.h"
#include "core/document/EditorState.h"
#include "core/map/TilesFromRom.h"

#include <QList>
#include <algorithm>
#include <optional>

namespace {
QString pathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

std::optional<QList<int>> chosenTilesets(CliContext& context) {
    const bool all = context.has(QStringLiteral("--all"));
    // True in both wrong cases: --all together with numbers, and neither of them. The message then
    // depends on which it was.
    if (all == !context.arguments.isEmpty()) {
        context.error(all ? QStringLiteral("name tilesets or give --all, not both")
                          : QStringLiteral("name the tilesets to make (numbers 0 to 255), or give --all"));
        return std::nullopt;
    }
    // May be an empty list, which runMakeTiles reports without failing.
    if (all) return tilesetNumbers(context.state.config.TilesetsIni);
    QList<int> numbers;
    for (const QString& text : std::as_const(context.arguments)) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n < 0 || n > 255) {
            context.error(QStringLiteral("TILESET must be a number from 0 to 255, not \"%1\"").arg(text));
            return std::nullopt;
        }
        // Drops repeats and keeps the order given: "3 5 03" makes tilesets 3 and 5. A second round
        // for 3 would otherwise meet the picture just written.
        if (!numbers.contains(n)) numbers.append(n);
    }
    return numbers;
}

// Makes and writes one tileset's picture; false when it was asked for and not written.
bool makeOne(CliContext& context, std::uint8_t n, bool named) {
    const EditorState& state = context.state;
    const TilesKeys keys = readTilesKeys(state.config.TilesetsIni, n);
    // A tileset asked for by number counts as a failure here and goes to the error stream. Under
    // --all it is merely skipped, with a line on the standard output and a true result.
    if (!keys.defined) {
        (named ? context.err : context.out)
            << (named ? QStringLiteral("tolvane-cli: ") : QString())
            << QStringLiteral("Tileset %1 has no \"Tiles offset\" in Tilesets.ini: skipped.\n").arg(n);
        return !named;
    }
    if (!keys.ok()) {
        context.error(
            QStringLiteral("Tileset %1, %2 (in Tilesets.ini); nothing written").arg(n).arg(keys.error()));
        return false;
    }
    // Only prepares the picture in memory and names its target, so that the check for an existing
    // file can still stop the write.
    const TilesetPicture prepared = prepareTilesetPicture(state.rom.bytes(), state.programFolder, n,
                                                          keys.source, keys.tiles, context.romPath);
    if (!prepared.ok()) {
        context.error(prepared.error + QStringLiteral("; nothing written"));
        return false;
    }
    const QString target = pathText(prepared.target);
    std::error_code ec;
    // Passing ec makes a failed check come back as false instead of throwing.
    if (std::filesystem::exists(prepared.target, ec) && !context.has(QStringLiteral("--replace"))) {
        context.error(
            QStringLiteral("Tileset %1: the picture \"%2\" exists already; give --replace to replace it")
                .arg(n)
                .arg(target));
        return false;
    }
    // Caught here so that one picture that cannot be written does not keep the remaining tilesets
    // from being made.
    try {
        writeTilesPicture(prepared.target, prepared.picture);
    } catch (const TolvaneError& e) {
        context.error(QStringLiteral("Tileset %1: %2").arg(n).arg(errorBoxText(e.text())));
        return false;
    }
    context.out << QStringLiteral("Wrote the %1 tiles of tileset %2 to \"%3\".\n")
                       .arg(prepared.tiles)
                       .arg(n)
                       .arg(target);
    return true;
}

// Refuses negative numbers as well as unreadable text. The offset is not compared with the size of
// the ROM here.
std::optional<std::int64_t> offsetValue(CliContext& context, const QString& what, const QString& text) {
    if (const std::optional<int> value = parseIntegerText(text); value && *value >= 0) return *value;
    context.error(
        QStringLiteral("%1 must be an offset in the ROM (decimal, or hexadecimal behind $ or 0x), not \"%2\"")
            .arg(what, text));
    return std::nullopt;
}

// The source of show-tiles' arguments; writes the usage error and returns nothing when one is wrong.
std::optional<TilesSource> sourceOfOptions(CliContext& context) {
    TilesSource source;
    const auto offset = offsetValue(context, QStringLiteral("OFFSET"), context.arguments.at(0));
    if (!offset) return std::nullopt;
    source.tilesOffset = *offset;
    source.compressed = context.has(QStringLiteral("--compressed"));
    const qint64 romSize = context.state.rom.size();
    // Three cases: a given count must lie from 1 to 256, compressed tiles without one keep the
    // default of TilesSource, and plain tiles get a count worked out from the ROM size.
    if (context.has(QStringLiteral("--count"))) {
        bool ok = false;
        source.count = context.value(QStringLiteral("--count")).toInt(&ok);
        if (!ok || source.count < 1 || source.count > 256) {
            context.error(QStringLiteral("--count must be a number of tiles from 1 to 256, not \"%1\"")
                              .arg(context.value(QStringLiteral("--count"))));
            return std::nullopt;
        }
    } else if (!source.compressed) {
        // As many tiles as the ROM holds from there, 256 at most.
        source.count = int(std::clamp<qint64>((romSize - source.tilesOffset) / 16, 1, 256));
    }
    if (context.has(QStringLiteral("--colours"))) {
        QString error;
        const auto colours = parseColourList(context.value(QStringLiteral("--colours")), &error);
        if (!colours) {
            context.error(QStringLiteral("--colours: %1").arg(error));
            return std::nullopt;
        }
        source.colours = *colours;
    }
    // Each option is paired with a pointer to the field it fills, so both share one check. An
    // option not given leaves its field at the default.
    for (const auto& [option, target] : {std::pair{QStringLiteral("--palette-map"), &source.paletteMapOffset},
                                         std::pair{QStringLiteral("--palettes"), &source.palettesOffset}}) {
        if (!context.has(option)) continue;
        const auto value = offsetValue(context, option, context.value(option));
        if (!value) return std::nullopt;
        *target = *value;
    }
    return source;
}

// The option that gave a key's value, for messages in the terms the user typed.
QString optionOfKey(const QString& key) {
    if (key == QLatin1String("Tiles count")) return QStringLiteral("--count");
    if (key == QLatin1String("Palette map offset")) return QStringLiteral("--palette-map");
    if (key == QLatin1String("Palettes offset")) return QStringLiteral("--palettes");
    if (key == QLatin1String("Colours")) return QStringLiteral("--colours");
    // Every other key is put down to the first argument, the offset of the tiles.
    return QStringLiteral("OFFSET");
}
} // namespace

int runMakeTiles(CliContext& context) {
    const auto tilesets = chosenTilesets(context);
    if (!tilesets) return kExitCannotRun;
    // Tells makeOne whether a tileset without tiles is an error or just skipped.
    const bool named = !context.has(QStringLiteral("--all"));
    bool allWritten = true;
    // makeOne stands on the left of && so that it runs for every tileset. The other way round, the
    // first failure would stop all later ones. The cast loses nothing for typed numbers, which
    // were checked to be 0 to 255.
    for (const int n : *tilesets)
        allWritten = makeOne(context, std::uint8_t(n), named) && allWritten;
    if (tilesets->isEmpty()) context.out << "Tilesets.ini names no tileset.\n";
    return allWritten ? kExitOk : kExitFailed;
}

int runShowTiles(CliContext& context) {
    const QString out = context.arguments.at(1);
    const auto format = chosenFormat(context, out);
    if (!format) return kExitCannotRun;
    // Unlike runMakeTiles, this takes nothing from Tilesets.ini: the options alone describe the
    // tiles.
    const auto source = sourceOfOptions(context);
    if (!source) return kExitCannotRun;
    if (const auto refused = refuseRomAsOutput(context, out)) return *refused;
    const TilesPictureResult made = makeTilesPicture(context.state.rom.bytes(), *source);
    // The problem names a key, which optionOfKey turns into the option to correct. The output file
    // has not been touched yet.
    if (!made.ok()) {
        context.error(QStringLiteral("%1: %2; nothing written")
                          .arg(optionOfKey(made.problem.key), made.problem.reason));
        return kExitFailed;
    }
    writeTilesPicture(std::filesystem::path(out.toStdString()), made.picture, *format);
    context.out << QStringLiteral("Wrote %1 tiles from $%2 to \"%3\".\n")
                       .arg(made.tiles)
                       .arg(hexText(source->tilesOffset, 4), out);
    return kExitOk;
}
