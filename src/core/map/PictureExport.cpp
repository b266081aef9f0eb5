#include "core/map/PictureExport.h"

#include "core/common/SafeFile.h"
#include "core/common/TolvaneError.h"
#include "core/map/MapDrawing.h"
#include "core/map/MapState.h"
#include "core/map/PngEncoder.h"
#include "core/map/TilesetState.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <future>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {
constexpr int kBlock = TilesetState::kBlockSize;
// A band holds about this many pixels, whole block rows where it can: a thin picture costs as
// little a pixel as a square one, and a wide one takes fewer rows at a time.
constexpr qint64 kBandPixels = 1024 * 1024;
// Wider than this, a band of one row would take more than 16 MiB.
constexpr qint64 kMaxWidth = 4 * 1024 * 1024;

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
    const qint64 rows = std::clamp<qint64>(kBandPixels / width, 1, INT_MAX);
    return int(rows >= kBlock ? rows - rows % kBlock : rows);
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

// The encoder's bytes go straight to the file.
void writePng(PictureFile& file, QSize size, const BandPainter& draw, const PngSettings& settings,
              const QList<QRgb>& palette) {
    PngEncoder encoder(size, palette, settings.compressionLevel, settings.threads,
                       [&](const char* data, qsizetype n) {
                           if (file.write(data, n) != n)
                               throw TolvaneError(cannotWrite(file.fileName(), file.errorString()));
                       });
    // Drawn on this thread: the band image is reused from one band to the next.
    const int bandHeight = bandHeightFor(size.width());
    QImage band;
    for (int top = 0; top < size.height(); top += bandHeight) {
        const int count = std::min(bandHeight, size.height() - top);
        if (band.height() != count) band = QImage(size.width(), count, QImage::Format_RGB32);
        drawBand(band, top, draw);
        encoder.addBand(band);
    }
    encoder.finish();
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

namespace {
void checkSize(const QString& path, QSize size) {
    if (size.width() <= 0 || size.height() <= 0)
        throw TolvaneError(cannotCreate(path, QStringLiteral("The picture is empty.")));
    if (size.width() > kMaxWidth)
        throw TolvaneError(cannotCreate(path, QStringLiteral("The picture is too wide.")));
}
} // namespace

bool exportPicture(const QString& path, PictureFormat format, QSize size, const BandPainter& draw,
                   const PngSettings& png) {
    checkSize(path, size);
    QList<QRgb> palette =
        format == PictureFormat::Png && png.palette.size() <= 256 ? png.palette : QList<QRgb>{};
    for (;;) {
        PictureFile file(path);
        try {
            if (format == PictureFormat::Png)
                writePng(file, size, draw, png, palette);
            else
                writeBmp(file, size, draw);
        } catch (const PngEncoder::ColourOutsidePalette&) {
            // The drawing met a colour the palette lacks: the picture is written again as RGB.
            palette.clear();
            continue;
        } catch (const PngEncoder::DeflateFailed& e) {
            throw TolvaneError(cannotWrite(path, QString::fromLatin1(e.what())));
        }
        file.commit();
        return !palette.isEmpty();
    }
}

namespace {
// Collects distinct colours until there are more than 256.
class ColourSet {
public:
    bool add(QRgb colour) {
        colour |= 0xFF000000u;
        if (colour == m_last || tooMany()) return !tooMany();
        m_last = colour;
        m_colours.insert(colour);
        return !tooMany();
    }
    bool addImage(const QImage& image) {
        const QImage rgb =
            image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                if (!add(row[x])) return false;
        }
        return true;
    }
    bool tooMany() const { return m_colours.size() > 256; }
    std::optional<QList<QRgb>> colours() const {
        if (tooMany()) return std::nullopt;
        QList<QRgb> list(m_colours.begin(), m_colours.end());
        std::sort(list.begin(), list.end());
        return list;
    }

private:
    std::set<QRgb> m_colours;
    QRgb m_last = 0;
};

const QImage* usableBlockImage(const TilesetState& tileset, int number) {
    if (number < 1 || number > std::min(tileset.BlockCount, int(TilesetState::kSlotCount))) return nullptr;
    const QImage& image = tileset.BlockImages[size_t(number - 1)];
    return image.isNull() ? nullptr : &image;
}
} // namespace

std::optional<QList<QRgb>> mapPictureColours(const MapState& map, const TilesetState& tileset, bool grid) {
    // Each block number that occurs is looked at once; an illegal cell is white with a black
    // outline, as is a cell past the end of the map's bytes.
    std::array<bool, 256> used{};
    const qint64 cells = qint64(std::max(0, map.MapWidth)) * std::max(0, map.MapHeight);
    const qint64 present = std::min<qint64>(cells, map.MapData.size());
    const auto* data = reinterpret_cast<const quint8*>(map.MapData.constData());
    for (qint64 i = 0; i < present; ++i)
        used[data[i]] = true;
    bool illegal = present < cells;
    ColourSet set;
    for (int number = 0; number < 256; ++number) {
        if (!used[size_t(number)]) continue;
        const QImage* image = usableBlockImage(tileset, number);
        if (!image) {
            illegal = true;
            continue;
        }
        if (!set.addImage(*image)) return std::nullopt;
    }
    if (illegal) set.add(qRgb(255, 255, 255));
    if (illegal || grid) set.add(qRgb(0, 0, 0));
    return set.colours();
}

std::optional<QList<QRgb>> blocksPictureColours(const TilesetState& tileset, bool grid) {
    ColourSet set;
    const int count = std::clamp(tileset.BlockCount, 0, int(TilesetState::kSlotCount));
    for (int number = 1; number <= count; ++number) {
        const QImage* image = usableBlockImage(tileset, number);
        // A slot without an image stays as white as the band it is drawn on.
        if (!(image ? set.addImage(*image) : set.add(qRgb(255, 255, 255)))) return std::nullopt;
    }
    if (grid) set.add(qRgb(0, 0, 0));
    return set.colours();
}

QSize mapPictureSize(const MapState& map) {
    const qint64 w = qint64(kBlock) * map.MapWidth;
    const qint64 h = qint64(kBlock) * map.MapHeight;
    // Sizes past what a picture can hold are refused by exportPicture as too wide or empty.
    return QSize(int(std::clamp<qint64>(w, 0, INT_MAX)), int(std::clamp<qint64>(h, 0, INT_MAX)));
}

QSize blocksPictureSize(const TilesetState& tileset) {
    return QSize(kBlock, kBlock * std::clamp(tileset.BlockCount, 0, int(TilesetState::kSlotCount)));
}

BandPainter mapPicturePainter(const MapState& map, const TilesetState& tileset, bool grid,
                              std::atomic<bool>* illegalSeen) {
    return [&map, &tileset, grid, illegalSeen](QPainter& painter, const QRect& band) {
        const DrawReport report = DrawMap(painter, band, map, tileset, grid, Qt::white);
        if (illegalSeen && report.illegalBlockSeen) *illegalSeen = true;
    };
}

BandPainter blocksPicturePainter(const TilesetState& tileset, bool grid) {
    return
        [&tileset, grid](QPainter& painter, const QRect& band) { DrawBlocks(painter, tileset, grid, band); };
}

namespace {
PngSettings withColours(PngSettings png, const std::optional<QList<QRgb>>& colours) {
    png.palette = png.indexed && colours ? *colours : QList<QRgb>{};
    return png;
}
} // namespace

namespace {
// A map's PNG is not drawn band by band: each cell the map shows is drawn once, alone, as the map
// view draws it, and turned into its rows of RGB bytes or packed indices; the picture's rows are
// then copied together a cell at a time, a small part of the cost of drawing them.
struct CellRows {
    std::array<std::vector<quint8>, 256> rows; // by map byte; 0 stands for a cell past the map's bytes
    qsizetype cellBytes = 0;
    bool illegalSeen = false;
};

// Nothing when a cell shows a colour outside a palette given, or a block image that would reach
// past its cell, so that cells drawn alone might differ from the map drawn whole.
std::optional<CellRows> cellRows(const MapState& map, const TilesetState& tileset, bool grid,
                                 const QList<QRgb>& palette) {
    const int depth = palette.isEmpty() ? 24 : PngEncoder::bitDepthFor(palette.size());
    CellRows cells;
    cells.cellBytes = qsizetype(kBlock) * depth / 8;
    const qint64 count = qint64(map.MapWidth) * map.MapHeight;
    const qint64 present = std::min<qint64>(count, map.MapData.size());
    const auto* data = reinterpret_cast<const quint8*>(map.MapData.constData());
    std::array<bool, 256> used{};
    for (qint64 i = 0; i < present; ++i)
        used[data[i]] = true;
    // Byte 0 is never a block: it draws as a cell past the end does.
    if (present < count) used[0] = true;
    // Colour (opaque, as drawn) to index.
    std::vector<std::pair<QRgb, int>> indexOf;
    for (qsizetype i = 0; i < palette.size(); ++i)
        indexOf.emplace_back(palette[i] | 0xFF000000u, int(i));
    std::sort(indexOf.begin(), indexOf.end());
    QImage cell(kBlock, kBlock, QImage::Format_RGB32);
    MapState one;
    one.MapWidth = 1;
    one.MapHeight = 1;
    one.MapData = QByteArray(1, '\0');
    for (int number = 0; number < 256; ++number) {
        if (!used[size_t(number)]) continue;
        const QImage* image = usableBlockImage(tileset, number);
        if (image && image->size() != QSize(kBlock, kBlock)) return std::nullopt;
        one.MapData[0] = char(number);
        cell.fill(Qt::white);
        {
            QPainter painter(&cell);
            if (DrawMap(painter, cell.rect(), one, tileset, grid, Qt::white).illegalBlockSeen)
                cells.illegalSeen = true;
        }
        std::vector<quint8>& out = cells.rows[size_t(number)];
        out.assign(size_t(cells.cellBytes) * kBlock, 0);
        for (int y = 0; y < kBlock; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
            quint8* row = out.data() + y * cells.cellBytes;
            for (int x = 0; x < kBlock; ++x) {
                const QRgb colour = line[x] | 0xFF000000u;
                if (palette.isEmpty()) {
                    row[3 * x] = quint8(qRed(colour));
                    row[3 * x + 1] = quint8(qGreen(colour));
                    row[3 * x + 2] = quint8(qBlue(colour));
                    continue;
                }
                const auto at =
                    std::lower_bound(indexOf.cbegin(), indexOf.cend(), std::pair(colour, INT_MIN));
                if (at == indexOf.cend() || at->first != colour) return std::nullopt;
                const int bit = x * depth;
                row[bit / 8] |= quint8(at->second << (8 - depth - bit % 8));
            }
        }
    }
    return cells;
}

void writeMapPng(PictureFile& file, const MapState& map, const CellRows& cells, QSize size,
                 const PngSettings& settings) {
    PngEncoder encoder(size, settings.palette, settings.compressionLevel, settings.threads,
                       [&](const char* data, qsizetype n) { file.write(data, n); });
    const qsizetype rowBytes = encoder.rowBytes();
    const auto* data = reinterpret_cast<const quint8*>(map.MapData.constData());
    const qint64 available = map.MapData.size();
    const int bandHeight = bandHeightFor(size.width());
    for (int top = 0; top < size.height(); top += bandHeight) {
        const int count = std::min(bandHeight, size.height() - top);
        quint8* const band = encoder.nextRows(count);
        for (int y = 0; y < count; ++y) {
            const int row = (top + y) / kBlock, inCell = (top + y) % kBlock;
            quint8* out = band + size_t(rowBytes) * size_t(y);
            for (int column = 0; column < map.MapWidth; ++column, out += cells.cellBytes) {
                const qint64 at = qint64(row) * map.MapWidth + column;
                const std::vector<quint8>& cell = cells.rows[at < available ? data[at] : 0];
                std::memcpy(out, cell.data() + cells.cellBytes * inCell, size_t(cells.cellBytes));
            }
        }
        encoder.addNextRows();
    }
    encoder.finish();
}
} // namespace

MapPictureReport exportMapPicture(const MapState& map, const TilesetState& tileset, bool grid,
                                  const QString& path, PictureFormat format, const PngSettings& png) {
    PngSettings settings = format == PictureFormat::Png && png.indexed
                               ? withColours(png, mapPictureColours(map, tileset, grid))
                               : png;
    if (settings.palette.size() > 256) settings.palette.clear();
    MapPictureReport report;
    const QSize size = mapPictureSize(map);
    checkSize(path, size);
    if (format == PictureFormat::Png) {
        if (const std::optional<CellRows> cells = cellRows(map, tileset, grid, settings.palette)) {
            PictureFile file(path);
            try {
                writeMapPng(file, map, *cells, size, settings);
            } catch (const PngEncoder::DeflateFailed& e) {
                throw TolvaneError(cannotWrite(path, QString::fromLatin1(e.what())));
            }
            file.commit();
            report.indexed = !settings.palette.isEmpty();
            report.illegalBlockSeen = cells->illegalSeen;
            return report;
        }
    }
    // Bands may be drawn on another thread.
    std::atomic<bool> illegalSeen = false;
    report.indexed =
        exportPicture(path, format, size, mapPicturePainter(map, tileset, grid, &illegalSeen), settings);
    report.illegalBlockSeen = illegalSeen;
    return report;
}

bool exportBlocksPicture(const TilesetState& tileset, bool grid, const QString& path, PictureFormat format,
                         const PngSettings& png) {
    const PngSettings settings = format == PictureFormat::Png && png.indexed
                                     ? withColours(png, blocksPictureColours(tileset, grid))
                                     : png;
    return exportPicture(path, format, blocksPictureSize(tileset), blocksPicturePainter(tileset, grid),
                         settings);
}
