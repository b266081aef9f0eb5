#pragma once

#include "core/map/PictureExport.h"
#include "core/map/TileColours.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

class IniFile;

// Where a tileset's tile graphics lie in the ROM and how they are coloured.
struct TilesSource {
    std::int64_t tilesOffset = 0;
    bool compressed = false;
    // Raw data: the tiles read, 1 to 256. Compressed: at most this many are used; 0 for all.
    int count = 0;
    std::optional<std::int64_t> paletteMapOffset; // none: every tile uses palette 0
    QList<QRgb> colours;                          // 4 or 32; empty: palettesOffset, else greys
    std::optional<std::int64_t> palettesOffset;   // 8 palettes x 4 colour words
};

inline constexpr int kTilesPictureSide = 256;

// A key of Tilesets.ini that is wrong, and why.
struct TilesKeyProblem {
    QString key;
    QString reason;

    bool isEmpty() const { return reason.isEmpty(); }
    // key "Tiles count": reason
    QString text() const;
};

// The tiles picture made from the ROM: 256 x 256 pixels, tile t at (16 (t mod 16),
// 16 (t div 16)), each pixel 2 x 2, tiles past the data black. On a refusal problem names the key
// that is wrong and why, and picture is null.
struct TilesPictureResult {
    QImage picture;
    int tiles = 0;
    TilesKeyProblem problem;

    bool ok() const { return problem.isEmpty(); }
    QString error() const { return problem.text(); }
};

TilesPictureResult makeTilesPicture(const QByteArray& rom, const TilesSource& source);

// Draws 2bpp tiles (16 bytes each; a missing end reads as zeros) into a picture as above;
// paletteOf gives the palette of each tile, empty for palette 0 everywhere.
QImage drawTilesPicture(const QByteArray& tileData, int tiles, const QByteArray& paletteOf,
                        const TilePalettes& palettes);

// The new keys of a tileset's section of Tilesets.ini, and its "Tiles" picture name.
struct TilesKeys {
    bool defined = false; // "Tiles offset" is given
    TilesSource source;
    QString tiles;
    TilesKeyProblem problem; // a key that cannot be read, named with its value

    bool ok() const { return problem.isEmpty(); }
    QString error() const { return problem.text(); }
};

// The keys as texts, as the file or the window's fields hold them; empty is missing.
struct TilesKeyTexts {
    QString tilesOffset, compressed, count, paletteMapOffset, colours, palettesOffset, tiles;
};

TilesKeyTexts readTilesKeyTexts(const IniFile& tilesetsIni, std::uint8_t n);
TilesKeys tilesKeysOfTexts(const TilesKeyTexts& texts);
// The texts writeTilesKeys would store for source.
TilesKeyTexts textsOfTilesKeys(const TilesSource& source, const QString& tiles);
TilesKeys readTilesKeys(const IniFile& tilesetsIni, std::uint8_t n);
// The tilesets Tilesets.ini has a section for, ascending: sections spelled as the editor writes
// a tileset's number (0 to 255), each once.
QList<int> tilesetNumbers(const IniFile& tilesetsIni);

// Writes the keys of source and "Tiles" into tileset n's section. Optional keys source leaves
// out are written empty where the section has them (an empty value reads as missing), and left
// out otherwise. Throws TolvaneError as IniFile's writes do.
void writeTilesKeys(IniFile& tilesetsIni, std::uint8_t n, const TilesSource& source, const QString& tiles);

// The file a tiles picture of that "Tiles" name is written to: a name inside the configuration
// folder. Refuses (with the reason in problem) an empty or absolute name and one that climbs out
// of the folder with "..", so that a configuration file cannot make Make write anywhere else.
std::optional<std::filesystem::path> tilesPictureTarget(const std::filesystem::path& folder,
                                                        const QString& name, TilesKeyProblem* problem);

// A tileset's picture made and checked, ready to be written to target. A "Tiles" name that is
// the ROM file at romPath (when given), by any name or link, is refused.
struct TilesetPicture {
    std::filesystem::path target;
    QImage picture;
    int tiles = 0;
    QString error; // "Tileset n, key "...": why", when it cannot be made

    bool ok() const { return error.isEmpty(); }
};
TilesetPicture prepareTilesetPicture(const QByteArray& rom, const std::filesystem::path& folder,
                                     std::uint8_t n, const TilesSource& source, const QString& tiles,
                                     const QString& romPath = QString());

// Make: writes the prepared picture, then the keys of source and "Tiles" into tileset n's
// section. When a key cannot be written, the keys already written get their old values back (a
// key that was missing is left empty, which reads the same) and TolvaneError is thrown; a picture
// that cannot be written throws before any key changes.
void saveTilesetPicture(IniFile& tilesetsIni, std::uint8_t n, const TilesetPicture& prepared,
                        const TilesSource& source, const QString& tiles);

// Writes the picture through the safe writer, as a 24-bit BMP unless PNG is asked for. Throws
// TolvaneError.
void writeTilesPicture(const std::filesystem::path& path, const QImage& picture,
                       PictureFormat format = PictureFormat::Bmp);
