#pragma once

#include <QImage>
#include <QRgb>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace demo {

// A picture in Game Boy pixels, one palette character a pixel. Art is written as rows of
// characters so it can be read and edited like a sketch; it is turned into colours only at the end.
class PixelGrid {
public:
    PixelGrid() = default;
    PixelGrid(int width, int height, char fill);
    // Every row must have the same length.
    PixelGrid(std::initializer_list<std::string_view> rows);

    int width() const { return m_width; }
    int height() const { return m_height; }
    char at(int x, int y) const { return m_pixels[index(x, y)]; }
    void set(int x, int y, char c) { m_pixels[index(x, y)] = c; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    PixelGrid crop(int x, int y, int width, int height) const;
    // Copies source with its top-left corner at (x, y); pixels of the key colour are left out.
    void blit(const PixelGrid& source, int x, int y, char key = '\0');
    // The same picture with some characters swapped, e.g. a red roof turned blue.
    PixelGrid recoloured(std::string_view from, std::string_view to) const;
    PixelGrid mirrored() const;

private:
    int index(int x, int y) const;

    int m_width = 0;
    int m_height = 0;
    std::string m_pixels;
};

// Colours of the palette characters of one tileset.
class Palette {
public:
    Palette(std::initializer_list<std::pair<char, QRgb>> colours);
    QRgb colour(char c) const;

private:
    std::array<QRgb, 128> m_colours{};
    std::array<bool, 128> m_defined{};
};

// Each Game Boy pixel becomes a scale x scale square of its palette colour.
QImage renderPixels(const PixelGrid& grid, const Palette& palette, int scale);

} // namespace demo
