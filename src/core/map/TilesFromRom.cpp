/*
 * Turns a description of where a tileset's graphics lie in a ROM into a 256 x 256 picture, and
 * moves that description between Tilesets.ini and a TilesSource. tilesKeysOfTexts parses the key
 * texts and checks what they show on their own; makeTilesPicture then checks the offsets against
 * the ROM, gathers tile data, palette numbers and colours, and passes them to drawTilesPicture.
 * Making and saving are separate steps: prepareTilesetPicture builds the picture in memory, and
 * saveTilesetPicture later writes the file and then the keys. A wrong key comes back as a
 * TilesKeyProblem, a failed write as a thrown TolvaneError.
 */
#include "core/map/TilesFromRom.h"

#include "core/common/HexText.h"
#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/config/NumberForms.h"
#include "core/map/PictureExport.h"
#include "core/map/TileStream.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <tuple>

namespace {
constexpr int kTileBytes = 16;
constexpr int kMaxTiles = 256;
constexpr int kPalettesBytes = 8 * 4 * 2;
// 16 tiles across x 8 pixels x 2 gives the 256 of kTilesPictureSide, so scale and side must change
// together.
constexpr int kScale = 2;

// The same constants serve for reading, writing and naming the key in a problem, so a changed
// spelling makes existing sections read as if the key were missing.
const QString kTilesOffset = QStringLiteral("Tiles offset");
const QString kTilesCompressed = QStringLiteral("Tiles compressed");
const QString kTilesCount = QStringLiteral("Tiles count");
const QString kPaletteMapOffset = QStringLiteral("Palette map offset");
const QString kColours = QStringLiteral("Colours");
const QString kPalettesOffset = QStringLiteral("Palettes offset");
const QString kTiles = QStringLiteral("Tiles");

QString offsetText(std::int64_t offset) {
    return QLatin1Char('$') + hexText(offset, 4);
}

TilesKeyProblem keyError(const QString& key, const QString& text) {
    return {key, text};
}

// Whether size bytes from offset lie in the ROM; else the reason.
QString outsideRom(const QByteArray& rom, std::int64_t offset, std::int64_t size, const QString& what) {
    // Tested before the sum below: once offset is known to be less than the ROM's size, offset +
    // size cannot overflow for the small sizes asked for here.
    if (offset < 0 || offset >= rom.size())
        return QStringLiteral("the offset %1 lies outside the ROM (%2 bytes)")
            .arg(offsetText(offset))
            .arg(rom.size());
    // A run may end exactly at the ROM's end: in 32768 bytes, 16 bytes from 32752 fit and 17 do
    // not.
    if (offset + size > rom.size())
        return QStringLiteral("there is no room for %1 at %2 before the end of the ROM (%3 bytes)")
            .arg(what, offsetText(offset))
            .arg(rom.size());
    return {};
}

TilesKeyProblem countRangeError(int count) {
    return keyError(kTilesCount, QStringLiteral("%1 tiles: a tileset has 1 to 256").arg(count));
}
} // namespace

QImage drawTilesPicture(const QByteArray& tileData, int tiles, const QByteArray& paletteOf,
                        const TilePalettes& palettes) {
    QImage picture(kTilesPictureSide, kTilesPictureSide, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // The picture has room for 16 x 16 tiles; a larger number would put scanLine calls below its
    // last row.
    tiles = std::clamp(tiles, 0, kMaxTiles);
    const auto* data = reinterpret_cast<const quint8*>(tileData.constData());
    const qsizetype size = tileData.size();
    for (int t = 0; t < tiles; ++t) {
        // A tile past the end of paletteOf takes palette 0, which is how an empty array means
        // palette 0 everywhere. The mask keeps k within the 8 palettes.
        const size_t k = t < paletteOf.size() ? size_t(quint8(paletteOf.at(t)) & 7) : 0;
        const std::array<QRgb, 4>& palette = palettes[k];
        // Tile 17 is in column 1 of row 1, so its square starts at pixel (16, 16).
        const int left = kScale * 8 * (t % 16), top = kScale * 8 * (t / 16);
        for (int y = 0; y < 8; ++y) {
            // Each pixel row of a tile is two bytes, the low bit plane first: row 3 of tile 2 is
            // read from bytes 38 and 39.
            const qsizetype at = qsizetype(t) * kTileBytes + 2 * y;
            const quint8 low = at < size ? data[at] : 0;
            const quint8 high = at + 1 < size ? data[at + 1] : 0;
            auto* row0 = reinterpret_cast<QRgb*>(picture.scanLine(top + kScale * y)) + left;
            auto* row1 = reinterpret_cast<QRgb*>(picture.scanLine(top + kScale * y + 1)) + left;
            for (int x = 0; x < 8; ++x) {
                // The leftmost pixel is the highest bit of both bytes.
                const int bit = 7 - x;
                // With low 80 and high 00 (hex) the first pixel has colour 1, with low 00 and high
                // 80 colour 2, with both 80 colour 3.
                const QRgb colour = palette[size_t(((high >> bit) & 1) << 1 | ((low >> bit) & 1))];
                row0[2 * x] = row0[2 * x + 1] = row1[2 * x] = row1[2 * x + 1] = colour;
            }
        }
    }
    return picture;
}

// Checks run in the order count, tile data, palette map, palettes, and the first failure is
// returned. The picture is drawn only after the last check, so a refused result never carries a
// partly coloured one.
TilesPictureResult makeTilesPicture(const QByteArray& rom, const TilesSource& source) {
    TilesPictureResult result;
    auto refuse = [&](const QString& key, const QString& text) {
        result.problem = keyError(key, text);
        return result;
    };
    // A missing count reaches this point as 0. Only a compressed stream can do without one, since
    // its own length tells how many tiles there are.
    if (!source.compressed && source.count == 0)
        return refuse(kTilesCount, QStringLiteral("raw tile data needs the number of tiles"));
    if (source.count < 0 || source.count > kMaxTiles) {
        result.problem = countRangeError(source.count);
        return result;
    }

    QByteArray data;
    int tiles = 0;
    if (source.compressed) {
        TileStreamResult stream = decompressTileStream(rom, source.tilesOffset);
        if (!stream.ok()) return refuse(kTilesOffset, stream.error);
        data = std::move(stream.bytes);
        // A started tile counts as a whole one: 40 bytes give 3 tiles, and drawTilesPicture reads
        // the missing 8 bytes as zeros.
        tiles = int((data.size() + kTileBytes - 1) / kTileBytes);
        // The count can only lower the number; asking for 200 tiles of a stream that holds 96
        // gives 96.
        if (source.count > 0) tiles = std::min(tiles, source.count);
    } else {
        tiles = source.count;
        const QString outside = outsideRom(rom, source.tilesOffset, std::int64_t(kTileBytes) * tiles,
                                           QStringLiteral("the data of %1 tiles").arg(tiles));
        if (!outside.isEmpty()) return refuse(kTilesOffset, outside);
        data = rom.mid(qsizetype(source.tilesOffset), qsizetype(kTileBytes) * tiles);
    }

    QByteArray paletteOf;
    if (source.paletteMapOffset) {
        // One map byte serves two tiles, so an odd number rounds up: 5 tiles need 3 bytes.
        const std::int64_t mapBytes = (tiles + 1) / 2;
        const QString outside = outsideRom(rom, *source.paletteMapOffset, std::max<std::int64_t>(mapBytes, 1),
                                           QStringLiteral("the palette map of %1 tiles").arg(tiles));
        if (!outside.isEmpty()) return refuse(kPaletteMapOffset, outside);
        paletteOf.resize(tiles);
        for (int t = 0; t < tiles; ++t) {
            const quint8 pair = quint8(rom.at(qsizetype(*source.paletteMapOffset + t / 2)));
            // The even tile takes the low half of the byte, the odd one the high half, and bit 3
            // of each half is dropped. A byte of 3A (hex) gives palette 2 to the first tile and 3
            // to the second.
            paletteOf[t] = char((t % 2 == 0 ? pair : pair >> 4) & 0x07);
        }
    }

    TilePalettes palettes = greyPalettes();
    // Colours given as a list win over a palettes offset, which is then not even checked against
    // the ROM.
    if (!source.colours.isEmpty()) {
        palettes = palettesOfColours(source.colours);
    } else if (source.palettesOffset) {
        const QString outside =
            outsideRom(rom, *source.palettesOffset, kPalettesBytes, QStringLiteral("the 8 palettes"));
        if (!outside.isEmpty()) return refuse(kPalettesOffset, outside);
        // The pointer is valid only because outsideRom has just confirmed that kPalettesBytes
        // bytes follow it.
        palettes = palettesOfWords(reinterpret_cast<const quint8*>(rom.constData()) + *source.palettesOffset);
    }
    result.picture = drawTilesPicture(data, tiles, paletteOf, palettes);
    result.tiles = tiles;
    return result;
}

namespace {
// A key's value: nothing when missing or empty, else the number, or the reason it is none.
struct NumberKey {
    std::optional<int> value;
    TilesKeyProblem error;
};

// Has three outcomes that callers must tell apart: neither member set for a blank text, value set
// for a number, error set for other text. Testing value alone would take a mistyped number for a
// missing key.
NumberKey numberKey(const QString& key, const QString& value) {
    const QString text = value.trimmed();
    if (text.isEmpty()) return {};
    if (const std::optional<int> number = parseIntegerText(text)) return {number, {}};
    return {std::nullopt, keyError(key, QStringLiteral("\"%1\" is not a number").arg(text))};
}
} // namespace

TilesKeyTexts readTilesKeyTexts(const IniFile& ini, std::uint8_t n) {
    const QString section = QString::number(n);
    auto read = [&](const QString& key) { return ini.ReadString(section, key, QString()); };
    // The members of TilesKeyTexts are all QString, so this list must follow their declared order;
    // a swapped pair would still compile.
    return {read(kTilesOffset), read(kTilesCompressed), read(kTilesCount), read(kPaletteMapOffset),
            read(kColours),     read(kPalettesOffset),  read(kTiles)};
}

TilesKeys readTilesKeys(const IniFile& ini, std::uint8_t n) {
    return tilesKeysOfTexts(readTilesKeyTexts(ini, n));
}

QList<int> tilesetNumbers(const IniFile& ini) {
    QList<int> numbers;
    for (const QString& section : ini.ReadSections()) {
        bool isNumber = false;
        const int n = section.toInt(&isNumber);
        // Comparing with the number written back rejects other spellings of it: "007" converts to
        // 7 but is not "7". Lookups use the plain spelling, so such a section could not be found
        // by its number.
        if (isNumber && n >= 0 && n < 256 && section == QString::number(n) && !numbers.contains(n))
            numbers.append(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Stops at the first problem; what was read before it stays in keys. Offsets are not compared with
// the ROM, which is not at hand here, so a result that is ok can still be refused by
// makeTilesPicture.
TilesKeys tilesKeysOfTexts(const TilesKeyTexts& texts) {
    TilesKeys keys;
    keys.tiles = texts.tiles;
    auto fail = [&](const TilesKeyProblem& error) {
        keys.problem = error;
        return keys;
    };
    const NumberKey offset = numberKey(kTilesOffset, texts.tilesOffset);
    // An unreadable offset still counts as defined, so that its error is reported instead of the
    // tileset passing for one without these keys.
    keys.defined = offset.value || !offset.error.isEmpty();
    if (!keys.defined) return keys;
    if (!offset.error.isEmpty()) return fail(offset.error);
    keys.source.tilesOffset = *offset.value;

    const NumberKey compressed = numberKey(kTilesCompressed, texts.compressed);
    if (!compressed.error.isEmpty()) return fail(compressed.error);
    // A missing key means raw data, and any number other than 0 means compressed.
    keys.source.compressed = compressed.value.value_or(0) != 0;

    const NumberKey count = numberKey(kTilesCount, texts.count);
    if (!count.error.isEmpty()) return fail(count.error);
    // A written 0 is refused, because 0 in source.count is reserved for a missing key.
    if (count.value && (*count.value < 1 || *count.value > kMaxTiles))
        return fail(countRangeError(*count.value));
    keys.source.count = count.value.value_or(0);

    // Each target points into keys.source, so a given number lands there directly and a missing
    // one leaves the optional empty.
    for (const auto& [key, text, target] :
         {std::tuple{kPaletteMapOffset, texts.paletteMapOffset, &keys.source.paletteMapOffset},
          std::tuple{kPalettesOffset, texts.palettesOffset, &keys.source.palettesOffset}}) {
        const NumberKey value = numberKey(key, text);
        if (!value.error.isEmpty()) return fail(value.error);
        if (value.value) *target = *value.value;
    }

    const QString colours = texts.colours.trimmed();
    if (!colours.isEmpty()) {
        QString error;
        const std::optional<QList<QRgb>> list = parseColourList(colours, &error);
        if (!list) return fail(keyError(kColours, error));
        keys.source.colours = *list;
    }
    return keys;
}

// The inverse of tilesKeysOfTexts for a source that has passed its checks: count 0 and absent
// offsets become empty texts, which read back as missing. The order must match the members of
// TilesKeyTexts.
TilesKeyTexts textsOfTilesKeys(const TilesSource& source, const QString& tiles) {
    auto offset = [](const std::optional<std::int64_t>& o) { return o ? offsetText(*o) : QString(); };
    return {offsetText(source.tilesOffset),
            source.compressed ? QStringLiteral("1") : QStringLiteral("0"),
            source.count > 0 ? QString::number(source.count) : QString(),
            offset(source.paletteMapOffset),
            colourListText(source.colours),
            offset(source.palettesOffset),
            tiles};
}

void saveTilesetPicture(IniFile& ini, std::uint8_t n, const TilesetPicture& prepared,
                        const TilesSource& source, const QString& tiles) {
    // Comes first because it can throw, and at this point there is nothing in the ini to undo.
    writeTilesPicture(prepared.target, prepared.picture);
    const QString section = QString::number(n);
    const QStringList keys{kTilesOffset, kTilesCompressed, kTilesCount, kPaletteMapOffset,
                           kColours,     kPalettesOffset,  kTiles};
    // The old values have to be collected before writeTilesKeys changes any of them; before[i]
    // belongs to keys[i].
    QStringList before;
    for (const QString& key : keys)
        before.append(ini.ReadString(section, key, QString()));
    try {
        writeTilesKeys(ini, n, source, tiles);
    } catch (const TolvaneError&) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // Each key has its own try, so one that cannot be restored does not keep the rest from
            // being restored.
            try {
                // Keys the failed run never reached still hold their old value and are not written
                // again.
                if (ini.ReadString(section, keys[i], QString()) != before[i])
                    ini.WriteString(section, keys[i], before[i]);
            } catch (const TolvaneError&) {
                // The first failure is the one to report.
            }
        }
        // The inner handlers have ended by now, so this passes on the error from writeTilesKeys,
        // not one from the restoring.
        throw;
    }
}

void writeTilesKeys(IniFile& ini, std::uint8_t n, const TilesSource& source, const QString& tiles) {
    const QString section = QString::number(n);
    const QStringList present = ini.ReadSection(section);
    auto has = [&](const QString& key) { return present.contains(key, Qt::CaseInsensitive); };
    // An empty value is written only over an existing key: this clears a stale setting without
    // adding blank keys to sections that never had them.
    auto optional = [&](const QString& key, const QString& value) {
        if (!value.isEmpty() || has(key)) ini.WriteString(section, key, value);
    };
    const TilesKeyTexts texts = textsOfTilesKeys(source, tiles);
    ini.WriteString(section, kTilesOffset, texts.tilesOffset);
    // Unlike the optional keys this one is never blanked: for raw data an existing key is set to
    // 0, and a missing one stays missing.
    if (source.compressed || has(kTilesCompressed))
        ini.WriteString(section, kTilesCompressed, texts.compressed);
    optional(kTilesCount, texts.count);
    optional(kPaletteMapOffset, texts.paletteMapOffset);
    optional(kColours, texts.colours);
    optional(kPalettesOffset, texts.palettesOffset);
    if (ini.ReadString(section, kTiles, QString()) != tiles) ini.WriteString(section, kTiles, tiles);
}

std::optional<std::filesystem::path> tilesPictureTarget(const std::filesystem::path& folder,
                                                        const QString& name, TilesKeyProblem* problem) {
    auto refuse = [&](const QString& why) -> std::optional<std::filesystem::path> {
        if (problem) *problem = keyError(kTiles, why);
        return std::nullopt;
    };
    if (name.trimmed().isEmpty())
        return refuse(QStringLiteral("no file name is given for the tiles picture"));
    const std::filesystem::path relative(name.toStdString());
    // On Windows a name such as "C:x.bmp" or "\x.bmp" is not absolute, yet joining it to folder
    // would drop all or part of folder, so root name and root directory are tested too.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return refuse(QStringLiteral("\"%1\" is not a name inside the configuration folder").arg(name));
    // Whole components are compared: "a..b.bmp" passes, while "sub/../x.bmp" is refused even
    // though it would end up inside the folder.
    for (const std::filesystem::path& part : relative)
        if (part == "..")
            return refuse(QStringLiteral("\"%1\" leads out of the configuration folder").arg(name));
    // A name ending in a separator, such as "sub/", has an empty last component.
    if (!relative.has_filename())
        return refuse(QStringLiteral("\"%1\" names a folder, not a file").arg(name));
    return folder / relative;
}

QString TilesKeyProblem::text() const {
    return isEmpty() ? QString() : QStringLiteral("key \"%1\": %2").arg(key, reason);
}

// Writes nothing; the caller passes the result to saveTilesetPicture once it is ok. The name is
// checked before the ROM is read, so a bad name is reported ahead of any bad offset.
TilesetPicture prepareTilesetPicture(const QByteArray& rom, const std::filesystem::path& folder,
                                     std::uint8_t n, const TilesSource& source, const QString& tiles,
                                     const QString& romPath) {
    TilesetPicture prepared;
    TilesKeyProblem problem;
    auto target = tilesPictureTarget(folder, tiles, &problem);
    std::error_code ec;
    if (target && !romPath.isEmpty() &&
        std::filesystem::equivalent(*target, std::filesystem::path(romPath.toStdString()), ec)) {
        problem = keyError(kTiles, QStringLiteral("\"%1\" is the ROM file itself; a picture written there "
                                                  "would destroy it")
                                       .arg(tiles));
        target.reset();
    }
    TilesPictureResult made;
    if (target) made = makeTilesPicture(rom, source);
    // A result that was never filled in also counts as ok, so target has to be tested as well.
    if (made.ok() && target) {
        prepared.target = *target;
        prepared.picture = std::move(made.picture);
        prepared.tiles = made.tiles;
        return prepared;
    }
    prepared.error = QStringLiteral("Tileset %1, %2").arg(n).arg(target ? made.error() : problem.text());
    return prepared;
}

void writeTilesPicture(const std::filesystem::path& path, const QImage& picture, PictureFormat format) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    exportPicture(
        QString::fromStdString(path.string()), format, rgb.size(),
        [&rgb](QPainter& painter, const QRect& band) { painter.drawImage(band.topLeft(), rgb, band); });
}
