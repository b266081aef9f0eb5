#include "core/map/PngEncoder.h"

#include <QThread>
#include <algorithm>
#include <array>
#include <bitset>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {
constexpr qsizetype kWindow = 32 * 1024;
// Deflate pieces smaller than this gain less from another core than priming costs: each is primed
// with the 32 KiB before it.
constexpr qsizetype kMinPiece = 512 * 1024;
// Rows are filtered in shares of at least this many bytes.
constexpr qsizetype kMinShare = 256 * 1024;
// Filtered rows waiting to be deflated, at most, beyond the newest band.
constexpr qsizetype kInFlightBudget = 16 * 1024 * 1024;

// A few threads that run tasks in the order given; with none, each task runs when submitted.
class WorkerPool {
public:
    explicit WorkerPool(int threads) {
        for (int i = 0; i < threads; ++i) {
            try {
                m_threads.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break; // fewer threads do the same work
            }
        }
    }
    ~WorkerPool() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    int size() const { return std::max<int>(1, int(m_threads.size())); }

    template <typename F>
    auto submit(F task) -> std::future<decltype(task())> {
        using Result = decltype(task());
        auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
        std::future<Result> future = packaged->get_future();
        if (m_threads.empty()) {
            (*packaged)();
            return future;
        }
        {
            const std::lock_guard lock(m_mutex);
            m_queue.emplace_back([packaged] { (*packaged)(); });
        }
        m_wake.notify_one();
        return future;
    }

private:
    void work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_queue.empty()) return;
                task = std::move(m_queue.front());
                m_queue.pop_front();
            }
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// Waits for every task before the first failure is passed on: tasks may use what the caller holds.
template <typename T>
std::vector<T> allOf(std::vector<std::future<T>>& futures) {
    for (auto& f : futures)
        f.wait();
    std::vector<T> results;
    results.reserve(futures.size());
    for (auto& f : futures)
        results.push_back(f.get());
    return results;
}

void putBig32(QByteArray& out, quint32 v) {
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// The five PNG filters over bytes [from, to) of a row, written to out from out[0] on.
void applyFilter(int type, const quint8* __restrict row, const quint8* __restrict prior, qsizetype from,
                 qsizetype to, int bpp, quint8* __restrict out) {
    out -= from;
    // The first pixel has no left neighbour: a and c read as 0.
    const qsizetype head = std::clamp<qsizetype>(bpp, from, to);
    for (qsizetype i = from; i < head; ++i) {
        const int b = prior[i];
        const int predicted = type == 2 || type == 4 ? b : type == 3 ? b >> 1 : 0;
        out[i] = quint8(row[i] - predicted);
    }
    switch (type) {
    case 0: std::memcpy(out + head, row + head, size_t(to - head)); break;
    case 1:
        for (qsizetype i = head; i < to; ++i)
            out[i] = quint8(row[i] - row[i - bpp]);
        break;
    case 2:
        for (qsizetype i = head; i < to; ++i)
            out[i] = quint8(row[i] - prior[i]);
        break;
    case 3:
        for (qsizetype i = head; i < to; ++i)
            out[i] = quint8(row[i] - ((int(row[i - bpp]) + int(prior[i])) >> 1));
        break;
    default:
        for (qsizetype i = head; i < to; ++i) {
            const qint16 a = row[i - bpp], b = prior[i], c = prior[i - bpp];
            const qint16 pa = qint16(std::abs(b - c)), pb = qint16(std::abs(a - c)),
                         pc = qint16(std::abs(a + b - 2 * c));
            const qint16 predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            out[i] = quint8(row[i] - predicted);
        }
        break;
    }
}

// Chooses each RGB row's filter among the five. The usual heuristic, the smallest sum of the
// filtered bytes read as signed, suits photographs but not these pictures: blocks of a few
// colours, each tile pixel drawn twice, so that deflate lives on exact repeats, which Sub and
// Paeth break up (the random benchmark map grew by two thirds under it). The cost taken instead
// is the number of distinct pixel values the filter leaves, which deflate must spell out; None
// keeps its repeats whole and is taken unless another filter leaves clearly fewer. The count runs
// over evenly spread samples of a long row, which choose as the whole row would at a fraction of
// the cost: map rows repeat their blocks.
class RowFilters {
public:
    RowFilters(qsizetype rowBytes, int bpp) : m_n(rowBytes), m_bpp(bpp) {
        const qsizetype segments = std::clamp<qsizetype>(rowBytes / kSegment, 1, kSegments);
        for (qsizetype s = 0; s < segments; ++s) {
            const qsizetype from = segments == 1 ? 0 : (rowBytes - kSegment) * s / (segments - 1);
            m_samples.push_back({from, segments == 1 ? rowBytes : from + kSegment});
        }
        m_scratch.resize(size_t(segments == 1 ? rowBytes : kSegment) + 1);
    }

    // The filter for rows like this one. Indexed rows (one byte a pixel or less) are never
    // filtered: filters only scatter their indices.
    int choose(const quint8* row, const quint8* prior) { return m_bpp < 3 ? 0 : chosenFilter(row, prior); }

    // Writes the filter byte and the row filtered with type to out (rowBytes + 1 bytes); a row
    // equal to the one above is all zeros under Up, whatever the type.
    void filter(const quint8* row, const quint8* prior, int type, quint8* out) {
        if (std::memcmp(row, prior, size_t(m_n)) == 0) {
            out[0] = 2;
            std::memset(out + 1, 0, size_t(m_n));
            return;
        }
        out[0] = quint8(type);
        applyFilter(type, row, prior, 0, m_n, m_bpp, out + 1);
    }

    // Narrow rows share one choice among so many rows that it looks at as many bytes as the
    // samples of a long row: choosing for each row of a thin picture cost more than filtering it.
    qsizetype rowsAChoice() const { return std::max<qsizetype>(1, kSegment * kSegments / std::max<qsizetype>(1, m_n)); }

private:
    static constexpr qsizetype kSegment = 512;
    static constexpr qsizetype kSegments = 16;
    // None wins unless another filter leaves fewer than this share of its distinct values.
    static constexpr double kNoneWeight = 0.75;
    struct Sample {
        qsizetype from, to;
    };

    int chosenFilter(const quint8* row, const quint8* prior) {
        int best = 0;
        double bestCost = 0;
        for (int type = 0; type < 5; ++type) {
            // Distinct values counted approximately, by a hash into 4096 bits.
            std::bitset<4096> seen;
            for (const Sample& sample : m_samples) {
                applyFilter(type, row, prior, sample.from, sample.to, m_bpp, m_scratch.data());
                const quint8* v = m_scratch.data();
                for (qsizetype i = 0; i + 3 <= sample.to - sample.from; i += m_bpp)
                    seen.set(((quint32(v[i]) << 16 | quint32(v[i + 1]) << 8 | v[i + 2]) * 0x9E3779B1u) >> 20);
            }
            const double cost = double(seen.count()) * (type == 0 ? kNoneWeight : 1.0);
            if (type == 0 || cost < bestCost) {
                best = type;
                bestCost = cost;
            }
        }
        return best;
    }

    qsizetype m_n;
    int m_bpp;
    std::vector<quint8> m_scratch;
    std::vector<Sample> m_samples;
};

// Colour to index, for a palette of at most 256 colours: open addressing in a table four times
// as large, so a lookup rarely probes twice.
class PaletteIndex {
public:
    explicit PaletteIndex(const QList<QRgb>& palette) {
        while (m_slots.size() < 4 * size_t(palette.size()))
            m_slots.resize(m_slots.size() * 2);
        m_mask = quint32(m_slots.size() - 1);
        for (qsizetype i = 0; i < palette.size(); ++i) {
            quint32 at = slotOf(palette[i] | 0xFF000000u);
            while (m_slots[at].used)
                at = (at + 1) & m_mask;
            m_slots[at] = {palette[i] | 0xFF000000u, quint8(i), true};
        }
    }
    // -1 for a colour outside the palette.
    int operator()(QRgb colour) const {
        for (quint32 at = slotOf(colour);; at = (at + 1) & m_mask) {
            const Slot& s = m_slots[at];
            if (!s.used) return -1;
            if (s.colour == colour) return s.index;
        }
    }

private:
    struct Slot {
        QRgb colour = 0;
        quint8 index = 0;
        bool used = false;
    };
    quint32 slotOf(QRgb colour) const { return (colour * 0x9E3779B1u) >> 16 & m_mask; }
    std::vector<Slot> m_slots = std::vector<Slot>(16);
    quint32 m_mask = 15;
};
} // namespace

int PngEncoder::bitDepthFor(qsizetype colours) {
    if (colours <= 2) return 1;
    if (colours <= 4) return 2;
    if (colours <= 16) return 4;
    return 8;
}

struct PngEncoder::Impl {
    struct Piece {
        QByteArray bytes;
        uLong adler = 1;
        qsizetype inputSize = 0;
    };

    QSize size;
    QList<QRgb> palette;
    int depth = 8;
    int bpp = 3;           // bytes a pixel, as the filters count them
    qsizetype rowBytes = 0; // without the filter byte
    int level = 6;
    Sink sink;
    WorkerPool pool;
    // Rows are made raw and filtered on threads of their own: behind the deflating on the same
    // threads, each band waited for a piece to finish before it was filtered, and the bands were
    // handed over one after the other.
    WorkerPool rowPool;
    std::unique_ptr<PaletteIndex> index;

    int rowsDone = 0;
    QByteArray lastRow;     // the last row handed over, unfiltered, as the filters see it
    QByteArray window;      // the last 32 KiB of the filtered stream
    uLong adler = 1;
    bool headerWritten = false, streamStarted = false;
    struct InFlight {
        std::vector<std::future<Piece>> pieces;
        qsizetype bytes = 0;
    };
    std::deque<InFlight> inFlight; // being deflated, oldest first
    qsizetype inFlightBytes = 0;

    Impl(QSize s, const QList<QRgb>& p, int l, int threads, Sink out)
        : size(s), palette(p), level(l), sink(std::move(out)),
          pool(threads == 1 ? 0 : threads > 0 ? threads : QThread::idealThreadCount()),
          rowPool(threads == 1 ? 0 : threads > 0 ? threads : QThread::idealThreadCount()) {
        if (!palette.isEmpty()) {
            depth = bitDepthFor(palette.size());
            bpp = 1;
            rowBytes = (qsizetype(size.width()) * depth + 7) / 8;
            index = std::make_unique<PaletteIndex>(palette);
        } else {
            rowBytes = qsizetype(3) * size.width();
        }
        lastRow = QByteArray(rowBytes, '\0');
    }

    ~Impl() {
        for (InFlight& band : inFlight)
            for (auto& f : band.pieces)
                if (f.valid()) f.wait();
    }

    void chunk(const char* type, const char* data, qsizetype n) {
        QByteArray head;
        putBig32(head, quint32(n));
        head.append(type, 4);
        uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
        if (n > 0) crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data), size_t(n));
        QByteArray tail;
        putBig32(tail, quint32(crc));
        sink(head.constData(), head.size());
        if (n > 0) sink(data, n);
        sink(tail.constData(), tail.size());
    }

    void writeHeader() {
        sink("\x89PNG\r\n\x1a\n", 8);
        QByteArray header;
        putBig32(header, quint32(size.width()));
        putBig32(header, quint32(size.height()));
        header.append(char(depth)).append(char(palette.isEmpty() ? 2 : 3)).append(3, '\0');
        chunk("IHDR", header.constData(), header.size());
        if (!palette.isEmpty()) {
            QByteArray plte;
            for (QRgb c : palette)
                plte.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
            chunk("PLTE", plte.constData(), plte.size());
        }
        headerWritten = true;
    }

    // One row as the filters see it, RGB bytes or indices packed from the high bits down, written
    // over the row's own pixels: each byte lands at or before the pixels it comes from.
    bool toRawInPlace(uchar* line) const {
        const int width = size.width();
        if (!index) {
            for (int x = 0; x < width; ++x) {
                QRgb p;
                std::memcpy(&p, line + 4 * qsizetype(x), 4);
                line[3 * qsizetype(x)] = quint8(qRed(p));
                line[3 * qsizetype(x) + 1] = quint8(qGreen(p));
                line[3 * qsizetype(x) + 2] = quint8(qBlue(p));
            }
            return true;
        }
        const PaletteIndex& lookup = *index;
        const int perByte = 8 / depth;
        QRgb lastColour = 0;
        int lastIndex = -1;
        for (int x = 0; x < width; x += perByte) {
            int packed = 0;
            for (int k = 0; k < perByte; ++k) {
                int i = 0;
                if (x + k < width) {
                    QRgb p;
                    std::memcpy(&p, line + 4 * qsizetype(x + k), 4);
                    p |= 0xFF000000u;
                    if (p != lastColour || lastIndex < 0) {
                        lastIndex = lookup(p);
                        if (lastIndex < 0) return false;
                        lastColour = p;
                    }
                    i = lastIndex;
                }
                packed |= i << (8 - depth * (k + 1));
            }
            line[x / perByte] = quint8(packed);
        }
        return true;
    }

    // Rows [first, last) of a band already made raw, filtered, each after its filter byte, into
    // out; rowAbove is the raw row above the band.
    void filterRows(const uchar* rows, qsizetype stride, int first, int last, const QByteArray& rowAbove,
                    quint8* out) const {
        RowFilters filters(rowBytes, bpp);
        auto lineOf = [&](int y) { return rows + stride * y; };
        auto priorOf = [&](int y) {
            return y == 0 ? reinterpret_cast<const quint8*>(rowAbove.constData()) : lineOf(y - 1);
        };
        // Choices are made on rows counted from the band's start, so that the file does not
        // depend on how the band was shared out.
        const qsizetype group = filters.rowsAChoice();
        int type = -1;
        for (int y = first; y < last; ++y, out += rowBytes + 1) {
            if (type < 0 || y % group == 0) {
                const int chooser = int(y - y % group);
                type = filters.choose(lineOf(chooser), priorOf(chooser));
            }
            filters.filter(lineOf(y), priorOf(y), type, out);
        }
    }

    static Piece deflatePiece(const char* input, qsizetype n, const QByteArray& dictionary, bool last, int level) {
        z_stream z{};
        // At the default level, 6, map pictures (whole cells repeated) are deflated greedily, as at
        // level 3, but with every string remembered, matches as long as deflate allows and level
        // 6's search: as small as level 6 with those matches, in a sixth less time.
        const bool tuned = level == 6;
        if (deflateInit2(&z, tuned ? 3 : level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw DeflateFailed();
        if (!dictionary.isEmpty())
            deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.constData()), uInt(dictionary.size()));
        if (tuned) deflateTune(&z, 8, 258, 258, 128);
        QByteArray out(qsizetype(deflateBound(&z, uLong(n))) + 16, Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input));
        z.avail_in = uInt(n);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        const bool ok = (last ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0 && z.avail_out > 0;
        out.resize(qsizetype(z.total_out));
        out.squeeze();
        deflateEnd(&z);
        if (!ok) throw DeflateFailed();
        return {out, adler32_z(1L, reinterpret_cast<const Bytef*>(input), size_t(n)), n};
    }

    // Writes the pieces of the oldest band deflated.
    void writeOldest() {
        InFlight band = std::move(inFlight.front());
        inFlight.pop_front();
        inFlightBytes -= band.bytes;
        for (const Piece& piece : allOf(band.pieces)) {
            adler = adler32_combine(adler, piece.adler, piece.inputSize);
            if (!streamStarted) {
                chunk("IDAT", (QByteArray("\x78\xDA", 2) + piece.bytes).constData(), piece.bytes.size() + 2);
                streamStarted = true;
            } else {
                chunk("IDAT", piece.bytes.constData(), piece.bytes.size());
            }
        }
    }

    int sharesFor(int rows) const {
        return std::clamp<int>(int(qsizetype(rows) * rowBytes / kMinShare), 1, std::min(rows, rowPool.size()));
    }

    // Deflates filtered rows on the pool, in pieces, while the next bands are drawn and filtered.
    void deflateRows(const QByteArray& filtered, bool last) {
        const qsizetype n = filtered.size();
        // Pieces of a fixed size, however many cores: the file is the same on any machine.
        const qsizetype count = std::max<qsizetype>(1, n / kMinPiece);
        InFlight band;
        band.bytes = n;
        for (qsizetype p = 0; p < count; ++p) {
            const qsizetype from = n * p / count, to = n * (p + 1) / count;
            const QByteArray dictionary =
                from == 0 ? window : filtered.mid(std::max<qsizetype>(0, from - kWindow), std::min(from, kWindow));
            const bool finalPiece = last && p + 1 == count;
            band.pieces.push_back(pool.submit([filtered, from, to, dictionary, finalPiece, l = level] {
                return deflatePiece(filtered.constData() + from, to - from, dictionary, finalPiece, l);
            }));
        }
        window = n >= kWindow ? filtered.right(kWindow) : (window + filtered).right(kWindow);
        inFlightBytes += n;
        inFlight.push_back(std::move(band));
    }
};

PngEncoder::PngEncoder(QSize size, const QList<QRgb>& palette, int level, int threads, Sink sink)
    : d(std::make_unique<Impl>(size, palette, level, threads, std::move(sink))) {}

PngEncoder::~PngEncoder() = default;

void PngEncoder::addBand(QImage& band) {
    Impl& e = *d;
    const int rows = std::min(band.height(), e.size.height() - e.rowsDone);
    if (rows <= 0) return;
    // Each row is made raw where it lies, on the pool, a share of the band each. bits() detaches
    // here, once, never on the pool's threads.
    uchar* const pixels = band.bits();
    const qsizetype bytesPerLine = band.bytesPerLine();
    const int shares = e.sharesFor(rows);
    std::vector<std::future<bool>> converting;
    for (int s = 0; s < shares; ++s) {
        const int first = rows * s / shares, last = rows * (s + 1) / shares;
        converting.push_back(e.rowPool.submit(
            [&e, pixels, bytesPerLine, first, last] {
                for (int y = first; y < last; ++y)
                    if (!e.toRawInPlace(pixels + bytesPerLine * y)) return false;
                return true;
            }));
    }
    for (bool converted : allOf(converting))
        if (!converted) throw ColourOutsidePalette();
    addRawRows(pixels, bytesPerLine, rows);
}

void PngEncoder::addRawRows(const uchar* rows, qsizetype stride, int count) {
    Impl& e = *d;
    if (!e.headerWritten) e.writeHeader();
    count = std::min(count, e.size.height() - e.rowsDone);
    if (count <= 0) return;
    // Rows are filtered on the pool, a share each, ahead of the deflating.
    const qsizetype lineBytes = e.rowBytes + 1;
    // Bands in flight, each held with its deflated form, stay within the budget; a band wider
    // than that waits for the one before it.
    while (!e.inFlight.empty() && e.inFlightBytes + lineBytes * count > kInFlightBudget)
        e.writeOldest();
    QByteArray filtered(lineBytes * count, Qt::Uninitialized);
    quint8* out = reinterpret_cast<quint8*>(filtered.data());
    const int shares = e.sharesFor(count);
    std::vector<std::future<void>> filtering;
    for (int s = 0; s < shares; ++s) {
        const int first = count * s / shares, last = count * (s + 1) / shares;
        filtering.push_back(e.rowPool.submit(
            [&e, rows, stride, first, last, out, lineBytes] {
                e.filterRows(rows, stride, first, last, e.lastRow, out + lineBytes * first);
            }));
    }
    for (auto& f : filtering)
        f.wait();
    for (auto& f : filtering)
        f.get();
    std::memcpy(e.lastRow.data(), rows + stride * (count - 1), size_t(e.rowBytes));
    e.rowsDone += count;
    e.deflateRows(filtered, e.rowsDone >= e.size.height());
}

qsizetype PngEncoder::rowBytes() const {
    return d->rowBytes;
}

void PngEncoder::finish() {
    Impl& e = *d;
    if (!e.headerWritten) e.writeHeader();
    if (e.rowsDone < e.size.height()) throw std::logic_error("PngEncoder: rows missing");
    while (!e.inFlight.empty())
        e.writeOldest();
    QByteArray trailer;
    putBig32(trailer, quint32(e.adler));
    e.chunk("IDAT", trailer.constData(), trailer.size());
    e.chunk("IEND", nullptr, 0);
}
