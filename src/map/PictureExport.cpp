#include "map/PictureExport.h"

#include "common/TolvaneError.h"
#include "document/EditorState.h"
#include "map/MapDrawing.h"

#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <future>
#include <png.h>
#include <vector>

namespace {
constexpr int kBlock = TilesetState::kBlockSize;
// A band is a block row high, fewer rows for a picture so wide that it would pass this.
constexpr qint64 kBandBudget = 16 * 1024 * 1024;
// Wider than this, a band of one row would pass the budget.
constexpr qint64 kMaxWidth = kBandBudget / 4;

QString cannotCreate(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}
QString cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason);
}

int bandHeightFor(int width) {
    return int(std::clamp<qint64>(kBandBudget / (qint64(width) * 4), 1, kBlock));
}

// Draws the band of rows [top, top + image.height()) into image.
void drawBand(QImage& image, int top, const BandPainter& draw) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, -top);
    draw(painter, QRect(0, top, image.width(), image.height()));
}

// Hands the bands to consume in order (from the last band up when bottomUp), each drawn and
// converted to format on a second thread one band ahead, so drawing overlaps encoding and writing.
template <typename Consume>
void pipeBands(QSize size, bool bottomUp, const BandPainter& draw, QImage::Format format, Consume consume) {
    const int bandHeight = bandHeightFor(size.width());
    std::vector<int> tops;
    for (int top = 0; top < size.height(); top += bandHeight)
        tops.push_back(top);
    if (bottomUp) std::reverse(tops.begin(), tops.end());
    auto produce = [&](int top) {
        QImage band(size.width(), std::min(bandHeight, size.height() - top), QImage::Format_RGB32);
        drawBand(band, top, draw);
        return format == band.format() ? band : band.convertToFormat(format);
    };
    std::future<QImage> next = std::async(std::launch::async, produce, tops.front());
    for (size_t i = 0; i < tops.size(); ++i) {
        const QImage band = next.get();
        if (i + 1 < tops.size()) next = std::async(std::launch::async, produce, tops[i + 1]);
        consume(band);
    }
}

// libpng reports errors by a long jump: every call into it is made from a function that holds
// nothing with a destructor, and the write callback only records a failure.
struct PngSink {
    QSaveFile* file = nullptr;
    bool failed = false;
};

void pngWrite(png_structp png, png_bytep data, size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->failed) return;
    if (sink->file->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
        sink->failed = true;
}
void pngFlush(png_structp) {}
void pngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

// Block pictures repeat rows (tiles are drawn at twice their size). While the previous row lies
// inside deflate's 32 KiB window, unfiltered rows let it copy each repeated row whole; wider
// rows are out of its reach, and Up (chosen row by row) turns a repeated row into zeros.
int filtersFor(png_uint_32 width) {
    const png_uint_32 rowBytes = 3 * width + 1;
    return rowBytes <= 16 * 1024 ? PNG_FILTER_NONE : PNG_FILTER_NONE | PNG_FILTER_UP;
}

class PngEncoder {
public:
    explicit PngEncoder(PngSink* sink) : m_sink(sink) {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
        if (m_png) m_info = png_create_info_struct(m_png);
    }
    ~PngEncoder() { png_destroy_write_struct(&m_png, &m_info); }
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    bool begin(png_uint_32 width, png_uint_32 height, const PngSettings& settings) {
        if (!m_png || !m_info) return false;
        if (setjmp(png_jmpbuf(m_png))) return false;
        png_set_write_fn(m_png, m_sink, pngWrite, pngFlush);
        png_set_IHDR(m_png, m_info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(m_png, settings.compressionLevel);
        png_set_filter(m_png, PNG_FILTER_TYPE_BASE,
                       settings.filters < 0 ? filtersFor(width) : settings.filters);
        png_write_info(m_png, m_info);
        // Rows come as QImage::Format_RGB32: B, G, R and a filler byte in memory.
        png_set_bgr(m_png);
        png_set_filler(m_png, 0, PNG_FILLER_AFTER);
        return true;
    }
    bool writeRows(png_bytepp rows, png_uint_32 count) {
        if (setjmp(png_jmpbuf(m_png))) return false;
        png_write_rows(m_png, rows, count);
        return true;
    }
    bool end() {
        if (setjmp(png_jmpbuf(m_png))) return false;
        png_write_end(m_png, nullptr);
        return true;
    }

private:
    PngSink* m_sink;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

void writePng(QSaveFile& file, QSize size, const BandPainter& draw, const PngSettings& settings) {
    PngSink sink{&file, false};
    PngEncoder encoder(&sink);
    auto fail = [&] {
        throw TolvaneError(cannotWrite(
            file.fileName(), sink.failed ? file.errorString() : QStringLiteral("The PNG encoder failed.")));
    };
    if (!encoder.begin(png_uint_32(size.width()), png_uint_32(size.height()), settings)) fail();
    std::vector<png_bytep> rows;
    pipeBands(size, false, draw, QImage::Format_RGB32, [&](const QImage& band) {
        rows.resize(size_t(band.height()));
        for (int i = 0; i < band.height(); ++i)
            rows[size_t(i)] = const_cast<png_bytep>(band.constScanLine(i));
        if (!encoder.writeRows(rows.data(), png_uint_32(band.height())) || sink.failed) fail();
    });
    if (!encoder.end() || sink.failed) fail();
}

void put16(char*& at, quint16 v) {
    *at++ = char(v & 0xFF);
    *at++ = char(v >> 8);
}
void put32(char*& at, quint32 v) {
    put16(at, quint16(v & 0xFFFF));
    put16(at, quint16(v >> 16));
}

// Bottom-up rows, as BMP stores them: the bands are drawn from the last one up.
void writeBmp(QSaveFile& file, QSize size, const BandPainter& draw) {
    const qint64 rowBytes = (qint64(size.width()) * 3 + 3) & ~qint64(3);
    const qint64 headerBytes = 14 + 40;
    const qint64 fileBytes = headerBytes + rowBytes * size.height();
    if (fileBytes > qint64(0xFFFFFFFFu))
        throw TolvaneError(
            cannotWrite(file.fileName(), QStringLiteral("The picture is too large for a BMP file.")));

    char header[headerBytes];
    char* at = header;
    *at++ = 'B';
    *at++ = 'M';
    put32(at, quint32(fileBytes));
    put32(at, 0);
    put32(at, quint32(headerBytes));
    put32(at, 40);
    put32(at, quint32(size.width()));
    put32(at, quint32(size.height()));
    put16(at, 1);
    put16(at, 24);
    put32(at, 0); // BI_RGB
    put32(at, quint32(rowBytes * size.height()));
    put32(at, 3780); // 96 dots an inch
    put32(at, 3780);
    put32(at, 0);
    put32(at, 0);
    auto check = [&](bool ok) {
        if (!ok) throw TolvaneError(cannotWrite(file.fileName(), file.errorString()));
    };
    check(file.write(header, headerBytes) == headerBytes);

    QByteArray out;
    // BGR888 is BMP's byte order; Qt's converter is vectorised.
    pipeBands(size, true, draw, QImage::Format_BGR888, [&](const QImage& band) {
        out.resize(qsizetype(rowBytes) * band.height());
        char* row = out.data();
        for (int i = band.height() - 1; i >= 0; --i, row += rowBytes) {
            std::memcpy(row, band.constScanLine(i), size_t(3) * size.width());
            std::memset(row + 3 * size.width(), 0, size_t(rowBytes - 3 * size.width()));
        }
        check(file.write(out.constData(), out.size()) == out.size());
    });
}
} // namespace

PictureFormat pictureFormatForFilter(int filterIndex) {
    return filterIndex == 1 ? PictureFormat::Bmp : PictureFormat::Png;
}

void exportPicture(const QString& path, PictureFormat format, QSize size, const BandPainter& draw,
                   const PngSettings& png) {
    if (size.width() <= 0 || size.height() <= 0)
        throw TolvaneError(cannotCreate(path, QStringLiteral("The picture is empty.")));
    if (size.width() > kMaxWidth)
        throw TolvaneError(cannotCreate(path, QStringLiteral("The picture is too wide.")));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw TolvaneError(cannotCreate(path, file.errorString()));
    if (format == PictureFormat::Png)
        writePng(file, size, draw, png);
    else
        writeBmp(file, size, draw);
    if (!file.commit()) throw TolvaneError(cannotWrite(path, file.errorString()));
}

QSize mapPictureSize(const EditorState& state) {
    const qint64 w = qint64(kBlock) * state.map.MapWidth;
    const qint64 h = qint64(kBlock) * state.map.MapHeight;
    // Sizes past what a picture can hold are refused by exportPicture as too wide or empty.
    return QSize(int(std::clamp<qint64>(w, 0, INT_MAX)), int(std::clamp<qint64>(h, 0, INT_MAX)));
}

QSize blocksPictureSize(const EditorState& state) {
    return QSize(kBlock, kBlock * std::clamp(state.tileset.BlockCount, 0, int(TilesetState::kSlotCount)));
}

BandPainter mapPicturePainter(EditorState& state) {
    return [&state](QPainter& painter, const QRect& band) { DrawMap(painter, band, state, Qt::white); };
}

BandPainter blocksPicturePainter(const EditorState& state) {
    return [&state](QPainter& painter, const QRect& band) { DrawBlocks(painter, state, band); };
}

void exportMapPicture(EditorState& state, const QString& path, PictureFormat format) {
    exportPicture(path, format, mapPictureSize(state), mapPicturePainter(state));
}

void exportBlocksPicture(const EditorState& state, const QString& path, PictureFormat format) {
    exportPicture(path, format, blocksPictureSize(state), blocksPicturePainter(state));
}
