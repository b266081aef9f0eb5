/*
 * Turns full-colour tiles into Game Boy Color graphics and packs the tile bytes into a command
 * stream. fitToGbc first has choosePalettes group the tiles' colours into eight palettes, then
 * gives each tile its best palette and each pixel the nearest colour in it, writing the bit planes
 * and the preview picture in the same pass. Colour sets are costed by how much squared error it
 * takes to bring them down to four. Ordered maps and strict comparisons settle every tie alike, so
 * equal input gives equal output. compressTileData works separately, on plain bytes.
 */
#include "GbcTiles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace demo {

namespace {

constexpr int kPalettes = 8;
constexpr int kColoursEach = 4;

// A mean colour with the number of pixels it stands for. Channels are doubles so that repeated
// merging does not add up rounding errors.
struct Weighted {
    double r = 0, g = 0, b = 0;
    double weight = 0;
};

using Histogram = std::map<QRgb, int>;

double distance2(const Weighted& a, const Weighted& b) {
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

std::vector<Weighted> weightedOf(const Histogram& h) {
    std::vector<Weighted> colours;
    for (const auto& [rgb, n] : h)
        colours.push_back({double(qRed(rgb)), double(qGreen(rgb)), double(qBlue(rgb)), double(n)});
    return colours;
}

// Merges the two colours whose merge costs least until four are left; returns the cost.
double reduceToFour(std::vector<Weighted>& colours) {
    double cost = 0;
    while (colours.size() > size_t(kColoursEach)) {
        size_t bestI = 0, bestJ = 1;
        double best = std::numeric_limits<double>::max();
        for (size_t i = 0; i < colours.size(); ++i)
            for (size_t j = i + 1; j < colours.size(); ++j) {
                const Weighted& a = colours[i];
                const Weighted& b = colours[j];
                // The squared error this merge adds. Weights 1 and 3 with reds 4 apart cost 1 * 3
                // / 4 * 16 = 12: the mean lies 3 from the light one and 1 from the heavy one, and
                // 1 * 9 + 3 * 1 = 12.
                const double c = a.weight * b.weight / (a.weight + b.weight) * distance2(a, b);
                if (c < best) {
                    best = c;
                    bestI = i;
                    bestJ = j;
                }
            }
        Weighted& a = colours[bestI];
        const Weighted& b = colours[bestJ];
        const double w = a.weight + b.weight;
        a = {(a.r * a.weight + b.r * b.weight) / w, (a.g * a.weight + b.g * b.weight) / w,
             (a.b * a.weight + b.b * b.weight) / w, w};
        // bestJ is always above bestI, so erasing it does not move the merged colour. Both a and b
        // must be read before this line.
        colours.erase(colours.begin() + std::ptrdiff_t(bestJ));
        cost += best;
    }
    return cost;
}

double costOf(const Histogram& h) {
    std::vector<Weighted> colours = weightedOf(h);
    return reduceToFour(colours);
}

Histogram merged(const Histogram& a, const Histogram& b) {
    Histogram h = a;
    for (const auto& [rgb, n] : b)
        h[rgb] += n;
    return h;
}

// The nearest value a 5-bit channel shows, as the editor widens it.
int gbcChannel(double v) {
    // Rounds to the nearest of 32 steps, then widens again: 200 gives 24, which shows as 197.
    // fiveBits turns 197 back into 24.
    const int five = std::clamp(int(std::lround(v * 31.0 / 255.0)), 0, 31);
    return five * 255 / 31;
}

double luminance(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

double pixelError(QRgb a, QRgb b) {
    const double dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// A tie goes to the lower index, so where a palette repeats a colour, the first copy is used.
int nearest(const std::array<QRgb, 4>& palette, QRgb c) {
    int best = 0;
    for (int i = 1; i < kColoursEach; ++i)
        if (pixelError(palette[size_t(i)], c) < pixelError(palette[size_t(best)], c)) best = i;
    return best;
}

// Groups the tiles' colours into at most eight palettes, most alike first.
std::vector<std::array<QRgb, 4>> choosePalettes(const std::vector<std::array<QRgb, 64>>& tiles) {
    std::vector<Histogram> groups;
    // Tiles with exactly the same set of colours start in one group, which keeps the number of
    // pairs to compare down. The key works because a histogram lists its colours in ascending
    // order, whatever their order in the tile.
    std::map<std::vector<QRgb>, size_t> groupOfSet;
    for (const auto& tile : tiles) {
        Histogram h;
        for (const QRgb c : tile)
            ++h[c];
        std::vector<QRgb> set;
        for (const auto& [rgb, n] : h)
            set.push_back(rgb);
        const auto found = groupOfSet.find(set);
        if (found != groupOfSet.end()) {
            groups[found->second] = merged(groups[found->second], h);
        } else {
            groupOfSet[set] = groups.size();
            groups.push_back(h);
        }
    }
    std::vector<double> cost;
    for (const Histogram& h : groups)
        cost.push_back(costOf(h));
    // What merging each pair adds, kept between steps: only pairs with the merged group change.
    std::map<std::pair<size_t, size_t>, double> gain;
    // Reads cost[i] and cost[j] as they stand, so after a merge cost[i] must be renewed before any
    // gain is computed again.
    auto pairGain = [&](size_t i, size_t j) {
        return costOf(merged(groups[i], groups[j])) - cost[i] - cost[j];
    };
    for (size_t i = 0; i < groups.size(); ++i)
        for (size_t j = i + 1; j < groups.size(); ++j)
            gain[{i, j}] = pairGain(i, j);
    std::vector<bool> alive(groups.size(), true);
    size_t left = groups.size();
    while (left > size_t(kPalettes)) {
        auto best = gain.begin();
        for (auto it = gain.begin(); it != gain.end(); ++it)
            if (it->second < best->second) best = it;
        // A copy, not a reference: the entry best points to is erased below, while i and j are
        // still needed.
        const auto [i, j] = best->first;
        groups[i] = merged(groups[i], groups[j]);
        cost[i] = costOf(groups[i]);
        // The dead group keeps its slot, so the indices held in gain and cost stay valid.
        alive[j] = false;
        --left;
        for (auto it = gain.begin(); it != gain.end();)
            it = it->first.first == j || it->first.second == j ? gain.erase(it) : std::next(it);
        // The merged group has new colours, so its gain with each living group is stale. The
        // smaller index goes first because the keys are stored that way round.
        for (size_t k = 0; k < groups.size(); ++k)
            if (alive[k] && k != i)
                gain[{std::min(i, k), std::max(i, k)}] = pairGain(std::min(i, k), std::max(i, k));
    }
    std::vector<std::array<QRgb, 4>> palettes;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (!alive[g]) continue;
        // Never empty, since a group comes from at least one tile of 64 pixels; the index
        // colours.size() - 1 below relies on this.
        std::vector<Weighted> colours = weightedOf(groups[g]);
        reduceToFour(colours);
        std::array<QRgb, 4> palette;
        for (size_t i = 0; i < palette.size(); ++i) {
            // A group of fewer colours repeats its last one.
            const Weighted& w = colours[std::min(i, colours.size() - 1)];
            palette[i] = qRgb(gbcChannel(w.r), gbcChannel(w.g), gbcChannel(w.b));
        }
        // Colour 0 the lightest, as the hardware's own shades go.
        std::sort(palette.begin(), palette.end(), [](QRgb a, QRgb b) { return luminance(a) > luminance(b); });
        palettes.push_back(palette);
    }
    // With few groups, or no tiles at all, grey palettes fill the list up to eight, so the caller
    // always gets 32 colours.
    while (palettes.size() < size_t(kPalettes))
        palettes.push_back({qRgb(255, 255, 255), qRgb(170, 170, 170), qRgb(82, 82, 82), qRgb(0, 0, 0)});
    return palettes;
}

double tileError(const std::array<QRgb, 64>& tile, const std::array<QRgb, 4>& palette) {
    double error = 0;
    for (const QRgb c : tile)
        error += pixelError(c, palette[size_t(nearest(palette, c))]);
    return error;
}

// The 5-bit value v that shows as v * 255 / 31.
int fiveBits(int channel) {
    // Adding 127, about half of 255, makes the integer division round to the nearest: 197 * 31 +
    // 127 = 6234, and 6234 / 255 = 24.
    return (channel * 31 + 127) / 255;
}

quint16 wordOf(QRgb c) {
    // Red takes the low five bits, green the next five, blue the five above; white becomes 7FFF.
    return quint16(fiveBits(qRed(c)) | fiveBits(qGreen(c)) << 5 | fiveBits(qBlue(c)) << 10);
}

} // namespace

QByteArray GbcTiles::paletteWords() const {
    QByteArray words;
    for (const QRgb c : colours) {
        const quint16 w = wordOf(c);
        words.append(char(w & 0xFF)).append(char(w >> 8));
    }
    return words;
}

GbcTiles fitToGbc(const std::vector<std::array<QRgb, 64>>& tiles) {
    // The picture has room for 16 x 16 tiles of 16 pixels a side, and a 257th would fall outside
    // it.
    if (tiles.size() > 256) throw std::logic_error("more than 256 tiles in one tileset");
    const std::vector<std::array<QRgb, 4>> palettes = choosePalettes(tiles);
    GbcTiles gbc;
    for (const auto& palette : palettes)
        for (const QRgb c : palette)
            gbc.colours.append(c);
    // Rounded up, so that an odd last tile gets a byte too: 5 tiles need 3 bytes.
    gbc.paletteMap = QByteArray(int((tiles.size() + 1) / 2), '\0');
    gbc.picture = QImage(256, 256, QImage::Format_RGB32);
    gbc.picture.fill(Qt::black);
    for (size_t t = 0; t < tiles.size(); ++t) {
        // Tries every palette for the whole tile; on equal error the lowest number wins.
        size_t k = 0;
        for (size_t p = 1; p < palettes.size(); ++p)
            if (tileError(tiles[t], palettes[p]) < tileError(tiles[t], palettes[k])) k = p;
        // Odd tiles use the high four bits: tile 5 with palette 3 adds 30 (hexadecimal) to byte 2.
        // The byte starts as zero, so OR is enough.
        gbc.paletteMap[int(t / 2)] = char(gbc.paletteMap[int(t / 2)] | int(k) << (t % 2 ? 4 : 0));
        for (int y = 0; y < 8; ++y) {
            quint8 low = 0, high = 0;
            for (int x = 0; x < 8; ++x) {
                const int index = nearest(palettes[k], tiles[t][size_t(8 * y + x)]);
                // The colour index is split over two bit planes, with the leftmost pixel in bit 7.
                // Index 2 sets its bit in high only.
                low = quint8(low | (index & 1) << (7 - x));
                high = quint8(high | (index >> 1) << (7 - x));
                const QRgb shown = palettes[k][size_t(index)];
                // Each pixel is drawn as a 2 x 2 square; tile 17 starts at (16, 16).
                const int px = 16 * int(t % 16) + 2 * x, py = 16 * int(t / 16) + 2 * y;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        gbc.picture.setPixel(px + dx, py + dy, shown);
            }
            gbc.tileData.append(char(low)).append(char(high));
        }
    }
    return gbc;
}

namespace {
// One command: a short byte CCCLLLLL for n up to 32, else the long form with a 10-bit n - 1.
void putCommand(QByteArray& out, int command, int n) {
    // n must be 1 to 1024, as n - 1 is what gets stored. Command 1 with n = 5 is the byte 24;
    // command 4 with n = 300 is F1 2B, since 299 is 12B. The commands used here never start with
    // FF, which leaves that byte free to end the stream.
    if (n <= 32) {
        out.append(char(command << 5 | (n - 1)));
        return;
    }
    out.append(char(0xE0 | command << 2 | (n - 1) >> 8));
    out.append(char((n - 1) & 0xFF));
}

void putPosition(QByteArray& out, qsizetype written, qsizetype from) {
    // A near source is stored as a distance back with bit 7 set: from 90 at position 100 gives 89.
    // A farther one is an absolute offset, high byte first, told apart by a clear bit 7, so it
    // must lie below 8000. A full tileset is only 4096 bytes.
    const qsizetype back = written - from - 1;
    if (back < 0x80) {
        out.append(char(0x80 | back));
        return;
    }
    out.append(char(from >> 8)).append(char(from & 0xFF));
}
} // namespace

// Greedy: at each byte the longest zero run, repeated byte or earlier match (forward) of at
// least three bytes is taken, else the byte joins a literal run.
QByteArray compressTileData(const QByteArray& data) {
    constexpr int kMax = 1024;
    QByteArray out;
    QByteArray literal;
    auto flushLiteral = [&] {
        // Splits at 1024 bytes, the longest a command can count, and writes nothing when no
        // literals wait. It must run before any other command is put out, or the bytes would
        // decode in the wrong order.
        for (qsizetype at = 0; at < literal.size(); at += kMax) {
            const QByteArray part = literal.mid(at, kMax);
            putCommand(out, 0, int(part.size()));
            out.append(part);
        }
        literal.clear();
    };
    const qsizetype size = data.size();
    qsizetype i = 0;
    while (i < size) {
        qsizetype run = 1;
        while (i + run < size && run < kMax && data[i + run] == data[i])
            ++run;
        qsizetype matchLength = 0, matchFrom = 0;
        for (qsizetype from = 0; from < i; ++from) {
            qsizetype n = 0;
            // The match may run past i into bytes the copy itself produces. In ABABAB the copy at
            // 2 starts from 0 and is 4 long, giving 01 41 42 83 81 FF in all; the reader has to
            // copy byte by byte, forward.
            while (i + n < size && n < kMax && data[from + n] == data[i + n])
                ++n;
            if (n > matchLength) {
                matchLength = n;
                matchFrom = from;
            }
        }
        // A run wins a tie because it needs no position: zeros take the command alone, other
        // values one byte more.
        if (run >= 3 && run >= matchLength) {
            flushLiteral();
            if (data[i] == '\0') {
                putCommand(out, 3, int(run));
            } else {
                putCommand(out, 1, int(run));
                out.append(data[i]);
            }
            i += run;
        } else if (matchLength >= 3) {
            flushLiteral();
            putCommand(out, 4, int(matchLength));
            putPosition(out, i, matchFrom);
            i += matchLength;
        } else {
            literal.append(data[i]);
            ++i;
        }
    }
    // Literals at the very end have no later command to flush them.
    flushLiteral();
    out.append(char(0xFF));
    return out;
}

} // namespace demo
