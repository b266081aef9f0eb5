/*
 * Keeps pictures as one string of palette characters, row after row, and turns them into images
 * through a Palette. at and set both go through index, which throws outside the picture, so
 * drawing mistakes surface at once. Crop, recolour and mirror return new grids; blit changes its
 * target.
 */
#include "PixelGrid.h"

#include <stdexcept>

namespace demo {

PixelGrid::PixelGrid(int width, int height, char fill)
    : m_width(width), m_height(height), m_pixels(std::size_t(width) * std::size_t(height), fill) {}

PixelGrid::PixelGrid(std::initializer_list<std::string_view> rows)
    : m_width(rows.size() ? int(rows.begin()->size()) : 0), m_height(int(rows.size())) {
    for (std::string_view row : rows) {
        if (int(row.size()) != m_width)
            throw std::logic_error("pixel art row of the wrong length: " + std::string(row));
        m_pixels.append(row);
    }
}

int PixelGrid::index(int x, int y) const {
    if (!contains(x, y)) throw std::logic_error("pixel outside the picture");
    return y * m_width + x;
}

PixelGrid PixelGrid::crop(int x, int y, int width, int height) const {
    PixelGrid part(width, height, ' ');
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            part.set(column, row, at(x + column, y + row));
    return part;
}

// Unlike set, this clips: source pixels that fall outside the target are silently dropped.
void PixelGrid::blit(const PixelGrid& source, int x, int y, char key) {
    for (int row = 0; row < source.height(); ++row)
        for (int column = 0; column < source.width(); ++column) {
            const char c = source.at(column, row);
            if (c != key && contains(x + column, y + row)) set(x + column, y + row, c);
        }
}

PixelGrid PixelGrid::recoloured(std::string_view from, std::string_view to) const {
    PixelGrid copy = *this;
    // Each pixel is replaced at most once, so "ab" to "ba" swaps two characters. A match beyond
    // the end of to throws.
    for (char& c : copy.m_pixels) {
        const auto found = from.find(c);
        if (found != std::string_view::npos) c = to.at(found);
    }
    return copy;
}

PixelGrid PixelGrid::mirrored() const {
    PixelGrid copy = *this;
    // Reads from this grid and writes to the copy; in place, the second half of a row would read
    // pixels already overwritten.
    for (int row = 0; row < m_height; ++row)
        for (int column = 0; column < m_width; ++column)
            copy.set(column, row, at(m_width - 1 - column, row));
    return copy;
}

Palette::Palette(std::initializer_list<std::pair<char, QRgb>> colours) {
    for (const auto& [c, rgb] : colours) {
        const auto slot = std::size_t(static_cast<unsigned char>(c));
        if (slot >= m_colours.size() || m_defined[slot])
            throw std::logic_error(std::string("palette character defined twice or not ASCII: ") + c);
        m_colours[slot] = rgb;
        m_defined[slot] = true;
    }
}

QRgb Palette::colour(char c) const {
    const auto slot = std::size_t(static_cast<unsigned char>(c));
    if (slot >= m_colours.size() || !m_defined[slot])
        throw std::logic_error(std::string("no colour for pixel character '") + c + "'");
    return m_colours[slot];
}

QImage renderPixels(const PixelGrid& grid, const Palette& palette, int scale) {
    QImage image(grid.width() * scale, grid.height() * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // RGB32 stores each pixel as one QRgb, which makes the cast valid. Dividing by scale
        // repeats pixels: at scale 2, image columns 6 and 7 both read grid column 3.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = palette.colour(grid.at(x / scale, y / scale));
    }
    return image;
}

} // namespace demo
