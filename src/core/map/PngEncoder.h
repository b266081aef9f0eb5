#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <functional>
#include <memory>
#include <stdexcept>

// Turns a picture, handed over a band of rows at a time, into the bytes of a PNG file. Rows are
// filtered and deflated on several cores at once: each piece of the one zlib stream is a raw
// deflate stream of its own, left open and ended on a byte boundary, so the pieces joined in
// order form that stream.
class PngEncoder {
public:
    // Receives the file's bytes in order; may throw to stop the encoding.
    using Sink = std::function<void(const char* data, qsizetype size)>;

    // Raised by addBand when a pixel's colour is not in the palette.
    struct ColourOutsidePalette : std::runtime_error {
        ColourOutsidePalette() : std::runtime_error("a colour outside the palette") {}
    };
    // Raised when the compressor fails (out of memory, most likely).
    struct DeflateFailed : std::runtime_error {
        DeflateFailed() : std::runtime_error("The PNG encoder failed.") {}
    };

    // An empty palette writes 8-bit RGB; otherwise an indexed picture of at most 256 colours
    // in the smallest bit depth that holds them. level runs from 0 (stored) to 12 (smallest).
    // threads 0 means one a core, 1 works on the calling thread only.
    PngEncoder(QSize size, const QList<QRgb>& palette, int level, int threads, Sink sink);
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // The next rows of the picture, any number at a time, in Format_RGB32. The band's pixels are
    // used up: each row is turned into the encoder's raw bytes where it lies.
    void addBand(QImage& band);
    // The next rows already raw, as the filters see them: rowBytes() bytes each (RGB bytes, or
    // indices packed from the high bits down), stride bytes apart.
    void addRawRows(const uchar* rows, qsizetype stride, int count);
    // The same without a copy: room for the next count rows, rowBytes() apart (nullptr when no
    // row is left), to be filled and handed over by addNextRows before anything else is added.
    uchar* nextRows(int count);
    void addNextRows();
    qsizetype rowBytes() const;
    // After the last row: writes what is left and the file's end.
    void finish();

    // 1, 2, 4 or 8 bits an index for so many colours (at most 256).
    static int bitDepthFor(qsizetype colours);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
