#pragma once

#include "map/MapDrawing.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <atomic>
#include <functional>

class QPainter;
struct EditorState;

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
    // With bands compressed at once the level costs little time: 3 is as fast as 1 and smaller.
    int compressionLevel = 3;
    // Bands compressed at once, at most; 0 means one a core. A caller running several exports
    // at once gives each its share; 1 compresses on the calling thread.
    int threads = 0;
};

// Writes a picture of the given size, drawn and encoded a band of rows at a time so that memory
// stays small at any size, as an 8-bit RGB PNG or a 24-bit uncompressed BMP. The file appears
// under path only when complete; an existing file there is replaced. Throws TolvaneError when
// the file cannot be written or the picture is empty or too large for the format.
void exportPicture(const QString& path, PictureFormat format, QSize size, const BandPainter& draw,
                   const PngSettings& png = {});

// The map as the map view draws it (illegal cells white with a black outline, grid when on),
// 64 pixels a block; and the tileset's blocks in a column, 64 pixels wide.
QSize mapPictureSize(const EditorState& state);
QSize blocksPictureSize(const EditorState& state);
BandPainter mapPicturePainter(const EditorState& state, std::atomic<bool>* illegalSeen = nullptr);
BandPainter blocksPicturePainter(const EditorState& state);

// Returns what the drawing met (an illegal block), for the map view's hint.
DrawReport exportMapPicture(const EditorState& state, const QString& path, PictureFormat format,
                            const PngSettings& png = {});
void exportBlocksPicture(const EditorState& state, const QString& path, PictureFormat format);
