/*
 * Paints the event icons from rectangles, without fonts or image files. styleOf picks the letter
 * and the colours, and drawIcon lays down the background, the bevel, the letter's shadow and the
 * letter in that order, as each layer covers the one below. The two make functions then give the
 * whole picture one alpha. EventIcons keeps the finished 32 pixel pictures and hands out
 * references to them.
 */
#include "core/events/EventIcons.h"

#include <QPainter>
#include <array>

namespace {
// Letters as 5 x 7 pixel shapes, so the icons look the same on every machine, with or
// without fonts.
using Glyph = std::array<const char*, 7>;
constexpr Glyph kGlyphW = {"X...X", "X...X", "X...X", "X.X.X", "X.X.X", "XX.XX", "X...X"};
constexpr Glyph kGlyphS = {".XXX.", "X...X", "X....", ".XXX.", "....X", "X...X", ".XXX."};
constexpr Glyph kGlyphP = {"XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."};
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

const QColor kLetter(255, 224, 0);
const QColor kLetterShadow(64, 40, 0);

struct Style {
    const Glyph* glyph;
    QColor top;
    QColor bottom;
};

Style styleOf(EventKind kind) {
    switch (kind) {
    case EventKind::Warp:
        return {&kGlyphW, QColor(128, 48, 192), QColor(128, 48, 192)};
    case EventKind::Signpost:
        return {&kGlyphS, QColor(240, 128, 24), QColor(240, 128, 24)};
    case EventKind::Person:
        return {&kGlyphP, QColor(32, 192, 64), QColor(32, 200, 224)};
    case EventKind::None:
        break;
    }
    // The null glyph tells drawIcon to leave the image blank.
    return {nullptr, {}, {}};
}

// Integer steps from a (num 0) to b (num equal to den); den must not be 0. On the 32 pixel person
// square, blue runs from 64 to 224 over 31 steps, so row 10 gets 64 + 160 * 10 / 31 = 115.
QColor mix(const QColor& a, const QColor& b, int num, int den) {
    auto part = [&](int x, int y) { return x + (y - x) * num / den; };
    return QColor(part(a.red(), b.red()), part(a.green(), b.green()), part(a.blue(), b.blue()));
}

// One colour a row, so the shading is exact and needs no gradient rasteriser.
void fillSquare(QPainter& p, int size, const Style& style) {
    for (int y = 0; y < size; ++y)
        p.fillRect(0, y, size, 1, mix(style.top, style.bottom, y, size - 1));
}

// Light top and left rings, dark bottom and right rings: the square looks raised.
void bevel(QPainter& p, int size, int width) {
    const QColor light(255, 255, 255, 144);
    const QColor dark(0, 0, 0, 112);
    // Each ring lies one pixel further in. The light strips stop one pixel short of the ring's
    // end, which leaves the top right and bottom left corners to the dark ones.
    for (int i = 0; i < width; ++i) {
        const int span = size - 2 * i;
        p.fillRect(i, i, span - 1, 1, light);
        p.fillRect(i, i, 1, span - 1, light);
        p.fillRect(i, size - 1 - i, span, 1, dark);
        p.fillRect(size - 1 - i, i, 1, span, dark);
    }
}

void drawGlyph(QPainter& p, const Glyph& glyph, int left, int top, int scale, const QColor& colour) {
    for (int row = 0; row < kGlyphHeight; ++row)
        for (int column = 0; column < kGlyphWidth; ++column)
            if (glyph[size_t(row)][column] == 'X')
                p.fillRect(left + column * scale, top + row * scale, scale, scale, colour);
}

QImage drawIcon(EventKind kind, int size, int bevelWidth, int scale) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const Style style = styleOf(kind);
    if (!style.glyph) return image;
    QPainter p(&image);
    fillSquare(p, size, style);
    bevel(p, size, bevelWidth);
    // Centres the letter, rounding down: at size 32 and scale 3 it is 15 x 21, so left is 8 and
    // top is 5; at size 16 and scale 2 it is 10 x 14, giving 3 and 1.
    const int left = (size - kGlyphWidth * scale) / 2;
    const int top = (size - kGlyphHeight * scale) / 2;
    // The shadow goes first, one pixel right and down, so that only its edge shows beside the
    // letter.
    drawGlyph(p, *style.glyph, left + 1, top + 1, scale, kLetterShadow);
    drawGlyph(p, *style.glyph, left, top, scale, kLetter);
    return image;
}

void setAlpha(QImage& image, int alpha) {
    for (int y = 0; y < image.height(); ++y) {
        // Needs 32-bit pixels that are not premultiplied, as drawIcon makes them: there the alpha
        // can change while red, green and blue stay as they are.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
    }
}
} // namespace

QImage makeEventIcon(EventKind kind) {
    QImage image = drawIcon(kind, 32, 2, 3);
    // Set after the drawing, so the layers do not show through one another, only the map through
    // the whole.
    setAlpha(image, 128);
    return image;
}

QImage makeWindowIcon(EventKind kind) {
    QImage image = drawIcon(kind, 16, 1, 2);
    setAlpha(image, 255);
    return image;
}

EventIcons::EventIcons()
    : warp(makeEventIcon(EventKind::Warp)), signpost(makeEventIcon(EventKind::Signpost)),
      person(makeEventIcon(EventKind::Person)) {}

const QImage& EventIcons::forKind(EventKind kind) const {
    // Static because a reference to it is returned and must outlive the call.
    static const QImage none;
    switch (kind) {
    case EventKind::Warp:
        return warp;
    case EventKind::Signpost:
        return signpost;
    case EventKind::Person:
        return person;
    case EventKind::None:
        break;
    }
    return none;
}
