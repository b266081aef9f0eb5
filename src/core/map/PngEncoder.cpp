#include "core/map/PngEncoder.h"

#include "core/map/DeflatePiece.h"

#include <QThread>
#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {
// Deflate pieces smaller than this gain less from another core than the handing over costs.
constexpr qsizetype kMinPiece = 512 * 1024;
// Rows of a band given as an image are made raw in shares of at least this many bytes.
constexpr qsizetype kMinShare = 256 * 1024;
// Raw rows waiting to be filtered and deflated, at most, beyond the newest band.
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

    template <typename F> auto submit(F task) -> std::future<decltype(task())> {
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
template <typename T> std::vector<T> allOf(std::vector<std::future<T>>& futures) {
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
    case 0:
        std::memcpy(out + head, row + head, size_t(to - head));
        break;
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

    // Narrow rows share one choice among so many rows that it looks at as many bytes as the
    // samples of a long row: choosing for each row of a thin picture cost more than filtering it.
    qsizetype rowsAChoice() const {
        return std::max<qsizetype>(1, kSegment * kSegments / std::max<qsizetype>(1, m_n));
    }

private:
    static constexpr qsizetype kSegment = 512;
    static constexpr qsizetype kSegments = 4;
    // None wins unless another filter leaves fewer than this share of its distinct values.
    static constexpr double kNoneWeight = 0.75;
    struct Sample {
        qsizetype from, to;
    };

    int chosenFilter(const quint8* row, const quint8* prior) {
        int best = 0;
        double bestCost = 0;
        for (int type = 0; type < 5; ++type) {
            // Distinct values counted approximately, by a hash into 4096 bits; counted as they
            // are set (a count of the bits afterwards is a library call where the processor's
            // own count is not assumed).
            std::bitset<4096> seen;
            int distinct = 0;
            for (const Sample& sample : m_samples) {
                applyFilter(type, row, prior, sample.from, sample.to, m_bpp, m_scratch.data());
                const quint8* v = m_scratch.data();
                for (qsizetype i = 0; i + 3 <= sample.to - sample.from; i += m_bpp) {
                    const size_t bit =
                        ((quint32(v[i]) << 16 | quint32(v[i + 1]) << 8 | v[i + 2]) * 0x9E3779B1u) >> 20;
                    if (!seen.test(bit)) {
                        seen.set(bit);
                        ++distinct;
                    }
                }
            }
            const double cost = double(distinct) * (type == 0 ? kNoneWeight : 1.0);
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
        quint32 adler = 1;
        qsizetype inputSize = 0;
    };
    // Raw rows being filtered and deflated: the row above the band, then the band's own rows.
    struct Band {
        std::vector<quint8> raw;
        int rows = 0;
        std::vector<std::future<Piece>> pieces;
    };

    QSize size;
    QList<QRgb> palette;
    int depth = 8;
    int bpp = 3;            // bytes a pixel, as the filters count them
    qsizetype rowBytes = 0; // without the filter byte
    int level = 6;
    int threads = 0;
    Sink sink;
    // Each piece's task filters its own rows and deflates them: the caller hands over a band and
    // goes on with the next, and no stage waits for another (on a busy machine each such wait
    // for the pool's threads grows long).
    WorkerPool pool;
    // Makes the rows of a band given as an image raw; made when the first such band comes.
    std::unique_ptr<WorkerPool> rowPool;
    std::unique_ptr<PaletteIndex> index;

    int rowsDone = 0;
    // The last row handed over, as the filters see it, in the buffer of its band (kept until the
    // next band has its copy); nullptr before the first, which has a row of zeros above it.
    const quint8* lastRow = nullptr;
    uLong adler = 1;
    bool headerWritten = false, streamStarted = false;
    std::deque<Band> inFlight; // being deflated, oldest first
    qsizetype inFlightBytes = 0;
    Band filling;                           // rows handed out by nextRows
    std::vector<std::vector<quint8>> spare; // buffers of bands written, for the next ones

    static int poolSize(int threads) {
        return threads == 1 ? 0 : threads > 0 ? threads : QThread::idealThreadCount();
    }

    Impl(QSize s, const QList<QRgb>& p, int l, int t, Sink out)
        : size(s), palette(p), level(l), threads(t), sink(std::move(out)), pool(poolSize(t)) {
        if (!palette.isEmpty()) {
            depth = bitDepthFor(palette.size());
            bpp = 1;
            rowBytes = (qsizetype(size.width()) * depth + 7) / 8;
            index = std::make_unique<PaletteIndex>(palette);
        } else {
            rowBytes = qsizetype(3) * size.width();
        }
    }

    ~Impl() {
        for (Band& band : inFlight)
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

    // Bytes [from, to) of a band's filtered stream (each row after its filter byte) into out;
    // raw holds the row above the band, then the band's rows. A row equal to the one above is all
    // zeros under Up, and no filter is chosen for it.
    void filterSpan(const quint8* raw, qsizetype from, qsizetype to, quint8* out) const {
        const qsizetype lineBytes = rowBytes + 1;
        RowFilters filters(rowBytes, bpp);
        // Choices are made on rows counted from the band's start, so that the file does not
        // depend on how the band was shared out.
        const qsizetype group = filters.rowsAChoice();
        qsizetype chosenFor = -1;
        int chosen = 0;
        for (qsizetype y = from / lineBytes; y * lineBytes < to; ++y) {
            const quint8* prior = raw + rowBytes * y;
            const quint8* row = prior + rowBytes;
            const bool same = std::memcmp(row, prior, size_t(rowBytes)) == 0;
            if (!same && y - y % group != chosenFor) {
                chosenFor = y - y % group;
                chosen = filters.choose(raw + rowBytes * (chosenFor + 1), raw + rowBytes * chosenFor);
            }
            qsizetype a = std::max(from, y * lineBytes) - y * lineBytes;
            const qsizetype b = std::min(to, (y + 1) * lineBytes) - y * lineBytes;
            quint8* at = out + (y * lineBytes + a - from);
            if (a == 0) {
                *at++ = quint8(same ? 2 : chosen);
                a = 1;
            }
            if (b <= a) continue;
            if (same)
                std::memset(at, 0, size_t(b - a));
            else
                applyFilter(chosen, row, prior, a - 1, b - 1, bpp, at);
        }
    }

    // What a piece's task works in, kept from one piece to the next: taking fresh memory for
    // each piece cost as much again in the kernel's time as filtering it.
    struct Workspace {
        explicit Workspace(int level) : compressor(level) {}
        deflatepiece::Compressor compressor;
        std::vector<quint8> filtered;
    };
    std::mutex workspacesMutex;
    std::vector<std::unique_ptr<Workspace>> workspaces; // not in use

    Piece deflatePiece(const quint8* raw, qsizetype from, qsizetype to, bool last) {
        std::unique_ptr<Workspace> space;
        {
            const std::lock_guard lock(workspacesMutex);
            if (!workspaces.empty()) {
                space = std::move(workspaces.back());
                workspaces.pop_back();
            }
        }
        try {
            if (!space) space = std::make_unique<Workspace>(level);
            const qsizetype n = to - from;
            space->filtered.resize(size_t(n));
            filterSpan(raw, from, to, space->filtered.data());
            const Piece piece{space->compressor.compress(space->filtered.data(), n, last),
                              deflatepiece::adler32(1, space->filtered.data(), n), n};
            const std::lock_guard lock(workspacesMutex);
            workspaces.push_back(std::move(space));
            return piece;
        } catch (const deflatepiece::Failed&) {
            throw DeflateFailed();
        }
    }

    // Writes the pieces of the oldest band deflated.
    void writeOldest() {
        Band band = std::move(inFlight.front());
        inFlight.pop_front();
        inFlightBytes -= qsizetype(band.raw.size());
        for (const Piece& piece : allOf(band.pieces)) {
            adler = adler32_combine(adler, piece.adler, piece.inputSize);
            if (!streamStarted) {
                chunk("IDAT", (QByteArray("\x78\xDA", 2) + piece.bytes).constData(), piece.bytes.size() + 2);
                streamStarted = true;
            } else {
                chunk("IDAT", piece.bytes.constData(), piece.bytes.size());
            }
        }
        // Kept for the next bands: they are never more than the budget allows in flight, and
        // fresh memory for each band cost more in the kernel's time than filtering it. The newest
        // is taken first: it holds the row above the next band.
        spare.push_back(std::move(band.raw));
    }

    // Room for the next count rows, rowBytes apart.
    quint8* nextRows(int count) {
        if (!headerWritten) writeHeader();
        const qsizetype bytes = rowBytes * (qsizetype(count) + 1);
        // Bands in flight, each held with its deflated form, stay within the budget; a band wider
        // than that waits for the one before it.
        while (!inFlight.empty() && inFlightBytes + bytes > kInFlightBudget)
            writeOldest();
        filling = Band();
        if (!spare.empty()) {
            filling.raw = std::move(spare.back());
            spare.pop_back();
        }
        std::vector<quint8>& raw = filling.raw;
        // The row above goes first; it may lie in this very buffer, as the last row of its band.
        if (!lastRow) {
            raw.resize(size_t(bytes));
            std::memset(raw.data(), 0, size_t(rowBytes));
        } else if (const std::less<const quint8*> before;
                   !raw.empty() && !before(lastRow, raw.data()) && before(lastRow, raw.data() + raw.size())) {
            std::memmove(raw.data(), lastRow, size_t(rowBytes));
            raw.resize(size_t(bytes));
        } else {
            raw.resize(size_t(bytes));
            std::memcpy(raw.data(), lastRow, size_t(rowBytes));
        }
        lastRow = nullptr;
        filling.rows = count;
        return raw.data() + rowBytes;
    }

    // Deflates the rows given by nextRows on the pool, in pieces, while the next bands are made.
    void addNextRows() {
        Band band = std::move(filling);
        const quint8* raw = band.raw.data();
        lastRow = raw + rowBytes * band.rows;
        rowsDone += band.rows;
        const bool last = rowsDone >= size.height();
        const qsizetype n = (rowBytes + 1) * band.rows;
        // Pieces of a fixed size, however many cores: the file is the same on any machine.
        const qsizetype count = std::max<qsizetype>(1, n / kMinPiece);
        for (qsizetype p = 0; p < count; ++p) {
            const qsizetype from = n * p / count, to = n * (p + 1) / count;
            const bool finalPiece = last && p + 1 == count;
            band.pieces.push_back(pool.submit(
                [this, raw, from, to, finalPiece] { return deflatePiece(raw, from, to, finalPiece); }));
        }
        inFlightBytes += qsizetype(band.raw.size());
        inFlight.push_back(std::move(band));
        // Bands deflated already are written now, so that their buffers serve the next bands:
        // on the calling thread alone (an export among many at once) one band's buffer serves all.
        while (!inFlight.empty() &&
               std::all_of(inFlight.front().pieces.begin(), inFlight.front().pieces.end(),
                           [](const std::future<Piece>& f) {
                               return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                           }))
            writeOldest();
    }
};

PngEncoder::PngEncoder(QSize size, const QList<QRgb>& palette, int level, int threads, Sink sink)
    : d(std::make_unique<Impl>(size, palette, level, threads, std::move(sink))) {}

PngEncoder::~PngEncoder() = default;

void PngEncoder::addBand(QImage& band) {
    Impl& e = *d;
    const int rows = std::min(band.height(), e.size.height() - e.rowsDone);
    if (rows <= 0) return;
    if (!e.rowPool) e.rowPool = std::make_unique<WorkerPool>(Impl::poolSize(e.threads));
    // Each row is made raw where it lies, on the pool, a share of the band each. bits() detaches
    // here, once, never on the pool's threads.
    uchar* const pixels = band.bits();
    const qsizetype bytesPerLine = band.bytesPerLine();
    const int shares =
        std::clamp<int>(int(qsizetype(rows) * e.rowBytes / kMinShare), 1, std::min(rows, e.rowPool->size()));
    std::vector<std::future<bool>> converting;
    for (int s = 0; s < shares; ++s) {
        const int first = rows * s / shares, last = rows * (s + 1) / shares;
        converting.push_back(e.rowPool->submit([&e, pixels, bytesPerLine, first, last] {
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
    count = std::min(count, d->size.height() - d->rowsDone);
    if (count <= 0) return;
    quint8* out = d->nextRows(count);
    for (int y = 0; y < count; ++y)
        std::memcpy(out + d->rowBytes * y, rows + stride * y, size_t(d->rowBytes));
    d->addNextRows();
}

uchar* PngEncoder::nextRows(int count) {
    count = std::min(count, d->size.height() - d->rowsDone);
    return count > 0 ? d->nextRows(count) : nullptr;
}

void PngEncoder::addNextRows() {
    if (d->filling.rows > 0) d->addNextRows();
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
