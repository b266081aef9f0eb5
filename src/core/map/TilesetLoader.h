#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <vector>

struct TilesetState;
class IniFile;
class RomImage;

// What a request for a tileset's block images found before anything was built.
struct TilesetRequest {
    enum class Outcome {
        AlreadyBuilt, // the tileset is the one built last: nothing happened
        NotDefined,   // no "Start offset": show message as an error and cancel the calling load
        Ready,        // definition and tiles picture read: build the images next
    };
    Outcome outcome = Outcome::AlreadyBuilt;
    QString message;
};

// Tileset n's section of Tilesets.ini. A "Start offset" of 0 means the tileset is not defined;
// "Blocks" is bounded to the 256 image slots: below 0 reads as 0, above 256 as 256.
struct TilesetDefinition {
    std::int32_t startOffset = 0;
    int blocks = 0;
    QString tiles;
};
TilesetDefinition readTilesetDefinition(const IniFile& tilesetsIni, std::uint8_t n);

// The tiles picture of that name in the program folder, as RGB32. Only BMP content is accepted;
// throws TolvaneError when the file is missing, holds less pixel data than its header gives, or
// is not a readable BMP picture.
QImage readTilesPicture(const std::filesystem::path& programFolder, const QString& name);

// Reads tileset n's definition from Tilesets.ini into the tileset and loads its tiles picture
// from the program folder. Throws TolvaneError when the picture cannot be read; BlocksetOffset
// and BlockCount then already hold the new tileset's values, everything else is unchanged (the
// map load builds on a copy, so that none of this reaches the editor's state).
TilesetRequest requestTileset(TilesetState& tileset, const IniFile& tilesetsIni,
                              const std::filesystem::path& programFolder, std::uint8_t n);

// Cuts the block images of tileset n from the tiles picture, using the BlockCount blocks of 16
// tile bytes at BlocksetOffset; makes n the current tileset. Bytes missing at the end of the ROM
// repeat the byte read last (0 when none was read). A tile whose square lies outside the tiles
// picture shows kMissingTileColor where the picture has no pixels.
void buildBlockImages(TilesetState& tileset, RomImage& rom, std::uint8_t n);

// Draws a 64 x 64 block image (Format_RGB32) from its 16 tile bytes and the cut tiles of a
// tileset (TilesetState::cutTiles, 256 tiles of 16 x 16 pixels).
void drawBlockFromTiles(QImage& block, const quint8* tileBytes, const std::vector<quint32>& tiles);

inline constexpr unsigned kMissingTileColor = 0xFF000000u; // opaque black

// The error shown when tileset n has no "Start offset".
QString tilesetNotFoundText(std::uint8_t n);

// The status texts of a build.
QString loadingTilesetText(std::uint8_t n);
QString tilesetLoadedText(std::uint8_t n);
