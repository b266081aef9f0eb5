#pragma once

#include "core/map/MapDrawing.h"

#include <QList>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

class QPainter;
struct MapState;
struct TilesetState;

enum class PictureFormat { Png, Bmp };

inline constexpr char kPictureFilter[] =
    "Portable Network Graphics (*.png)|*.png|Bitmap (*.bmp)|*.bmp|All files (*.*)|*.*";
inline constexpr char kPictureSuffix[] = "png";

// The format is chosen by the filter the dialog closed on (from 0), never by the file name:
// "Bitmap" writes BMP, the PNG entry and "All files" write PNG.
PictureFormat pictureFormatForFilter(int filterIndex);

// Draws the part of the picture inside band (picture pixels) onto a painter whose origin is the
// picture's top-left corner; the band is white before it is called. It is called one band at a
// time, possibly on a thread of the exporter's own, while the band before is encoded.
using BandPainter = std::function<void(QPainter& painter, const QRect& band)>;

// Encoder settings; the defaults are the ones the editor uses.
struct PngSettings {
    // Bands are filtered and compressed on all cores at once, from 0 (stored) to 12 (smallest).
    // On map pictures 7 takes three quarters of 8's time for files a quarter larger; past 8
    // each level takes much longer for little gain.
    int compressionLevel = 7;
    // Cores used at most; 0 means all. A caller running several exports at once gives each its
    // share; 1 encodes on the calling thread.
    int threads = 0;
    // For the map and blocks pictures: an indexed picture when they hold at most 256 colours
    // (counted from the block images), RGB otherwise.
    bool indexed = false;
    // For exportPicture: when not empty and of at most 256 colours, the picture is written as an
    // indexed PNG of these colours in the smallest bit depth that holds them.
    QList<QRgb> palette;
};

// Writes a picture of the given size, drawn and encoded a band of rows at a time so that memory
// stays small at any size, as an 8-bit RGB PNG (or an indexed one, see PngSettings) or a 24-bit
// uncompressed BMP. The file appears under path only when complete; an existing file there is
// replaced. Returns whether it was written as an indexed PNG: a picture that shows a colour
// outside the palette is written as RGB. Throws TolvaneError when the file cannot be written or
// the picture is empty or too large for the format.
bool exportPicture(const QString& path, PictureFormat format, QSize size, const BandPainter& draw,
                   const PngSettings& png = {});

// The map as the map view draws it (illegal cells white with a black outline, grid when on),
// 64 pixels a block; and the tileset's blocks in a column, 64 pixels wide.
// The painters keep references: map and tileset must outlive them.
QSize mapPictureSize(const MapState& map);
QSize blocksPictureSize(const TilesetState& tileset);
BandPainter mapPicturePainter(const MapState& map, const TilesetState& tileset, bool grid,
                              std::atomic<bool>* illegalSeen = nullptr);
BandPainter blocksPicturePainter(const TilesetState& tileset, bool grid);

// Every colour the picture can show, counted once from the images of the blocks it draws (with
// white and black for illegal cells and the grid), sorted; nothing when there are more than 256.
std::optional<QList<QRgb>> mapPictureColours(const MapState& map, const TilesetState& tileset, bool grid);
std::optional<QList<QRgb>> blocksPictureColours(const TilesetState& tileset, bool grid);

struct MapPictureReport : DrawReport {
    bool indexed = false; // written as an indexed PNG
};

// Returns what the drawing met (an illegal block), for the map view's hint, and whether the
// picture was written as an indexed PNG; the blocks picture returns the second alone.
MapPictureReport exportMapPicture(const MapState& map, const TilesetState& tileset, bool grid,
                                  const QString& path, PictureFormat format, const PngSettings& png = {});
bool exportBlocksPicture(const TilesetState& tileset, bool grid, const QString& path, PictureFormat format,
                         const PngSettings& png = {});
