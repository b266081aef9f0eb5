/*
 * Compares the pixel data a BMP header promises with the bytes the file really holds.
 * tilesPictureShortfall takes the headers from the front of the file, pixelDataOf turns them into
 * a row size and row count or a single total, and the outcome is a message or a null string.
 * Headers it cannot interpret yield the null string too.
 */
#include "core/map/TilesPictureSize.h"

#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {
constexpr qsizetype kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

// These readers do no bounds check; the caller must know that the header reaches past the last
// byte read.
std::uint16_t u16At(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
std::uint32_t u32At(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
std::int32_t i32At(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<qint32>(b.constData() + at);
}

// Holds one of two forms: rowBytes and rows for uncompressed pixels, or total alone for compressed
// ones.
struct PixelData {
    std::int64_t rowBytes = 0; // 0: the size is given as a whole
    std::int64_t rows = 0;
    std::int64_t total = 0;
};

// The pixel data the header describes; nullopt when the header is of a kind not checked here.
std::optional<PixelData> pixelDataOf(const QByteArray& header) {
    const std::uint32_t infoSize = u32At(header, kFileHeaderSize);
    std::int64_t width = 0, height = 0;
    std::uint32_t bitCount = 0, compression = Rgb, imageSize = 0;
    // The short header has 16-bit sizes and no compression field, so compression stays Rgb. Its
    // last field ends at byte 26, the minimum the caller checks for.
    if (infoSize == kCoreHeaderSize) {
        width = u16At(header, 18);
        height = u16At(header, 20);
        bitCount = u16At(header, 24);
    } else if (infoSize >= kInfoHeaderSize && header.size() >= kFileHeaderSize + kInfoHeaderSize) {
        width = i32At(header, 18);
        // The value is widened to 64 bits before its sign is dropped, so even the lowest 32-bit
        // height has a positive counterpart.
        height = std::llabs(i32At(header, 22)); // negative: rows from the top
        bitCount = u16At(header, 28);
        compression = u32At(header, 30);
        imageSize = u32At(header, 34);
    } else {
        return std::nullopt;
    }
    // Bit field pictures are stored uncompressed as well, so their size follows from the
    // dimensions. A row of 10 pixels at 24 bits is 240 bits, padded to 256, which makes 32 bytes.
    if (compression == Rgb || compression == BitFields || compression == AlphaBitFields) {
        if (width <= 0 || bitCount == 0) return std::nullopt;
        // Rows are padded to whole 32-bit words.
        return PixelData{(width * bitCount + 31) / 32 * 4, height, 0};
    }
    // Compressed data: only its stored size says how long it is.
    return PixelData{0, 0, imageSize};
}
} // namespace

QString tilesPictureShortfall(const QString& path, const QByteArray& bytes) {
    const QByteArray header = bytes.left(kFileHeaderSize + kInfoHeaderSize);
    if (header.size() < kFileHeaderSize + std::int64_t(kCoreHeaderSize) || !header.startsWith("BM"))
        return {};
    const auto data = pixelDataOf(header);
    if (!data) return {};
    const std::int64_t start = u32At(header, 10);
    // A start beyond the file's end leaves 0 bytes, not a negative number. For 256 rows of 768
    // bytes with 196607 available, the division below gives 767, and 768 is more, so the picture
    // is one byte short and counts as cut.
    const std::int64_t available = std::max<std::int64_t>(bytes.size() - start, 0);
    // rowBytes * rows > available, without the product overflowing.
    const bool cut = data->rowBytes > 0 ? data->rows > 0 && data->rowBytes > available / data->rows
                                        : data->total > available;
    if (!cut) return {};
    const QString needed = data->rowBytes > 0
                               ? QStringLiteral("%1 rows of %2 bytes").arg(data->rows).arg(data->rowBytes)
                               : QStringLiteral("%1 bytes").arg(data->total);
    return QStringLiteral(
               "The tiles picture \"%1\" is cut short: its header gives %2 of pixels from byte %3 on, "
               "but the file ends after %4 bytes")
        .arg(path, needed)
        .arg(start)
        .arg(bytes.size());
}
