/*
 * Builds eight palettes of four colours from fixed greys, a colour list or packed 15-bit words,
 * and turns colour lists into text and back. A list that parseColourList accepts has 4 or 32
 * opaque entries, the two sizes that palettesOfColours tells apart. The functions keep no state
 * between calls.
 */
#include "core/map/TileColours.h"

#include <QStringList>
#include <cctype>

namespace {
// Multiplying before dividing keeps the precision: 16 gives 4080 / 31 = 131, and 31 gives exactly
// 255.
int widened(int five) {
    return five * 255 / 31;
}
bool isSixHexDigits(const QString& item) {
    if (item.size() != 6) return false;
    for (const QChar c : item)
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7F) return false;
    return true;
}
} // namespace

QRgb gbcColour(quint16 word) {
    return qRgb(widened(word & 0x1F), widened((word >> 5) & 0x1F), widened((word >> 10) & 0x1F));
}

TilePalettes greyPalettes() {
    TilePalettes palettes;
    palettes.fill({qRgb(0xFF, 0xFF, 0xFF), qRgb(0xAA, 0xAA, 0xAA), qRgb(0x55, 0x55, 0x55), qRgb(0, 0, 0)});
    return palettes;
}

TilePalettes palettesOfColours(const QList<QRgb>& colours) {
    // Starting from the greys means that a list of fewer than 4 colours leaves the missing entries
    // grey.
    TilePalettes palettes = greyPalettes();
    for (size_t k = 0; k < palettes.size(); ++k)
        for (size_t i = 0; i < 4; ++i) {
            // With 32 colours, k = 2 and i = 1 pick colour 9; with fewer, every palette reads the
            // first four.
            const qsizetype at = colours.size() >= 32 ? qsizetype(4 * k + i) : qsizetype(i);
            if (at < colours.size()) palettes[k][i] = colours.at(at) | 0xFF000000u;
        }
    return palettes;
}

TilePalettes palettesOfWords(const quint8* data) {
    TilePalettes palettes;
    for (size_t k = 0; k < palettes.size(); ++k)
        for (size_t i = 0; i < 4; ++i) {
            // Palette 1, colour 2 lies at byte 12; bytes FF 7F there make the word 7FFF, which is
            // white.
            const quint8* word = data + 8 * k + 2 * i;
            palettes[k][i] = gbcColour(quint16(word[0] | word[1] << 8));
        }
    return palettes;
}

std::optional<QList<QRgb>> parseColourList(const QString& text, QString* error) {
    const QStringList items = text.split(QLatin1Char(','));
    QList<QRgb> colours;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString item = items.at(i).trimmed();
        // Empty text or a trailing comma yields an empty item, which is refused here.
        if (!isSixHexDigits(item)) {
            if (error)
                *error = QStringLiteral("colour %1, \"%2\", is not six hexadecimal digits RRGGBB")
                             .arg(i + 1)
                             .arg(item);
            return std::nullopt;
        }
        colours.append(0xFF000000u | item.toUInt(nullptr, 16));
    }
    if (colours.size() != 4 && colours.size() != 32) {
        if (error)
            *error = QStringLiteral("%1 colours are given; it takes 4 (one palette) or 32 (eight palettes)")
                         .arg(colours.size());
        return std::nullopt;
    }
    return colours;
}

// Alpha is masked off and zeros pad the left, so FF00000A becomes 00000A.
QString colourListText(const QList<QRgb>& colours) {
    QStringList items;
    for (const QRgb c : colours)
        items.append(QStringLiteral("%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper());
    return items.join(QLatin1Char(','));
}
