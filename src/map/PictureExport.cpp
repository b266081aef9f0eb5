#include "map/PictureExport.h"

#include "common/SafeFile.h"
#include "common/TolvaneError.h"
#include "document/EditorState.h"
#include "map/MapDrawing.h"

#include <QImage>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <vector>
#include <zlib.h>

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

// Written beside the target and renamed over it once complete, so a failed export leaves no
// partial picture; unlike the other files it does not wait for the disk: a picture can be made
// again, and that wait alone takes longer than drawing and encoding a large one. A failed write
// throws, naming the file and the reason, so the counts it returns are always whole.
class PictureFile {
public:
    explicit PictureFile(const QString& path) : m_file(path, SafeFileWriter::Durability::Unsynced) {}

    const QString& fileName() const { return m_file.path(); }
    QString errorString() const { return QString(); }
    qint64 write(const char* data, qint64 size) {
        m_file.write(data, size);
        return size;
    }
    qint64 write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    void commit() { m_file.commit(); }

private:
    SafeFileWriter m_file;
};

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
        QImage converted = format == band.format() ? std::move(band) : band.convertToFormat(format);
        // Bottom-up files want each band's rows bottom-up too; flipped in place, off the writer's thread.
        return bottomUp ? std::move(converted).mirrored(false, true) : converted;
    };
    std::future<QImage> next = std::async(std::launch::async, produce, tops.front());
    for (size_t i = 0; i < tops.size(); ++i) {
        const QImage band = next.get();
        if (i + 1 < tops.size()) next = std::async(std::launch::async, produce, tops[i + 1]);
        consume(band);
    }
}

// PNG written by hand around zlib, so that bands are compressed on several cores at once: each
// band is a raw deflate stream primed with the 32 KiB before it and ended on a byte boundary,
// and the streams joined in order form the picture's one zlib stream (as pigz does).
void putBig32(QByteArray& out, quint32 v) {
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void writeChunk(PictureFile& file, const char* type, const QByteArray& data) {
    QByteArray chunk;
    chunk.reserve(data.size() + 12);
    putBig32(chunk, quint32(data.size()));
    chunk.append(type, 4).append(data);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(chunk.constData() + 4), uInt(data.size() + 4));
    putBig32(chunk, quint32(crc));
    if (file.write(chunk) != chunk.size())
        throw TolvaneError(cannotWrite(file.fileName(), file.errorString()));
}

// Rows of a band with their filter bytes. Block pictures repeat rows (tiles drawn at twice their
// size): a row equal to the one above becomes zeros (Up); others go unfiltered, which lets
// deflate copy runs of repeated pixels and, for narrow pictures, whole earlier rows.
QByteArray filteredRows(const QImage& rgb, QByteArray& previousRow) {
    const qsizetype rowBytes = qsizetype(3) * rgb.width();
    QByteArray out;
    out.resize((rowBytes + 1) * rgb.height());
    char* at = out.data();
    for (int y = 0; y < rgb.height(); ++y) {
        const char* row = reinterpret_cast<const char*>(rgb.constScanLine(y));
        const bool repeated = previousRow.size() == rowBytes &&
                              std::memcmp(row, previousRow.constData(), size_t(rowBytes)) == 0;
        *at++ = char(repeated ? 2 : 0);
        if (repeated)
            std::memset(at, 0, size_t(rowBytes));
        else
            std::memcpy(at, row, size_t(rowBytes));
        at += rowBytes;
        previousRow = QByteArray(row, rowBytes);
    }
    return out;
}

struct CompressedBand {
    QByteArray bytes;
    uLong adler = 1;
    qsizetype inputSize = 0;
    bool ok = true;
};

CompressedBand compressBand(const QByteArray& input, const QByteArray& dictionary, bool last, int level) {
    CompressedBand band;
    band.inputSize = input.size();
    band.adler = adler32(1L, reinterpret_cast<const Bytef*>(input.constData()), uInt(input.size()));
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {{}, 1, 0, false};
    if (!dictionary.isEmpty())
        deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.constData()),
                             uInt(dictionary.size()));
    band.bytes.resize(qsizetype(deflateBound(&z, uLong(input.size()))) + 16);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    z.avail_in = uInt(input.size());
    z.next_out = reinterpret_cast<Bytef*>(band.bytes.data());
    z.avail_out = uInt(band.bytes.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.ok = (last ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0 && z.avail_out > 0;
    band.bytes.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return band;
}

void writePng(PictureFile& file, QSize size, const BandPainter& draw, const PngSettings& settings) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (file.write(signature, 8) != 8) throw TolvaneError(cannotWrite(file.fileName(), file.errorString()));
    QByteArray header;
    putBig32(header, quint32(size.width()));
    putBig32(header, quint32(size.height()));
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    writeChunk(file, "IHDR", header);

    const int bandHeight = bandHeightFor(size.width());
    const qint64 bandBytes = (qint64(3) * size.width() + 1) * bandHeight;
    // Bands in flight, each held twice (rows and their compressed form), stay within the budget.
    const int threads = settings.threads > 0 ? settings.threads : QThread::idealThreadCount();
    const int inFlight = int(std::clamp<qint64>(3 * kBandBudget / (2 * bandBytes), 1, std::max(1, threads)));
    const std::launch launch = threads == 1 ? std::launch::deferred : std::launch::async;
    std::deque<std::future<CompressedBand>> pending;
    uLong adler = 1;
    bool first = true;
    auto writeOldest = [&] {
        CompressedBand band = pending.front().get();
        pending.pop_front();
        if (!band.ok)
            throw TolvaneError(cannotWrite(file.fileName(), QStringLiteral("The PNG encoder failed.")));
        adler = adler32_combine(adler, band.adler, band.inputSize);
        if (first) band.bytes.prepend("\x78\x01", 2);
        first = false;
        writeChunk(file, "IDAT", band.bytes);
    };
    // Drawn on this thread: band images allocated here are reused from one band to the next,
    // where drawing ahead on threads of their own raised the peak by as much again.
    QByteArray previousRow, dictionary;
    QImage band;
    for (int top = 0; top < size.height(); top += bandHeight) {
        const int count = std::min(bandHeight, size.height() - top);
        if (band.height() != count) band = QImage(size.width(), count, QImage::Format_RGB32);
        drawBand(band, top, draw);
        QByteArray rows = filteredRows(band.convertToFormat(QImage::Format_RGB888), previousRow);
        const bool last = top + count >= size.height();
        pending.push_back(
            std::async(launch, compressBand, rows, dictionary, last, settings.compressionLevel));
        dictionary = rows.right(32 * 1024);
        if (int(pending.size()) >= inFlight) writeOldest();
    }
    while (!pending.empty())
        writeOldest();
    QByteArray trailer;
    putBig32(trailer, quint32(adler));
    writeChunk(file, "IDAT", trailer);
    writeChunk(file, "IEND", QByteArray());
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
void writeBmp(PictureFile& file, QSize size, const BandPainter& draw) {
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

    QByteArray padded;
    // BGR888 is BMP's byte order; Qt's converter is vectorised. Rows without padding (every map
    // and blocks picture) are written as the band lies in memory; otherwise the padding is zeroed,
    // since QImage leaves it unset.
    pipeBands(size, true, draw, QImage::Format_BGR888, [&](const QImage& band) {
        if (rowBytes == qint64(3) * size.width() && band.bytesPerLine() == rowBytes) {
            const qint64 bytes = rowBytes * band.height();
            check(file.write(reinterpret_cast<const char*>(band.constBits()), bytes) == bytes);
            return;
        }
        padded.resize(qsizetype(rowBytes) * band.height());
        char* row = padded.data();
        for (int i = 0; i < band.height(); ++i, row += rowBytes) {
            std::memcpy(row, band.constScanLine(i), size_t(3) * size.width());
            std::memset(row + 3 * size.width(), 0, size_t(rowBytes - 3 * size.width()));
        }
        check(file.write(padded.constData(), padded.size()) == padded.size());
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
    PictureFile file(path);
    if (format == PictureFormat::Png)
        writePng(file, size, draw, png);
    else
        writeBmp(file, size, draw);
    file.commit();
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

BandPainter mapPicturePainter(const EditorState& state, std::atomic<bool>* illegalSeen) {
    return [&state, illegalSeen](QPainter& painter, const QRect& band) {
        const DrawReport report = DrawMap(painter, band, state, Qt::white);
        if (illegalSeen && report.illegalBlockSeen) *illegalSeen = true;
    };
}

BandPainter blocksPicturePainter(const EditorState& state) {
    return [&state](QPainter& painter, const QRect& band) { DrawBlocks(painter, state, band); };
}

DrawReport exportMapPicture(const EditorState& state, const QString& path, PictureFormat format,
                            const PngSettings& png) {
    // Bands may be drawn on another thread.
    std::atomic<bool> illegalSeen = false;
    exportPicture(path, format, mapPictureSize(state), mapPicturePainter(state, &illegalSeen), png);
    return DrawReport{illegalSeen};
}

void exportBlocksPicture(const EditorState& state, const QString& path, PictureFormat format) {
    exportPicture(path, format, blocksPictureSize(state), blocksPicturePainter(state));
}
