#pragma once

#include <QImage>
#include <array>

// The tileset's block images at the cell size of a zoom, so a zoomed view blits each cell
// unscaled instead of scaling 64 x 64 pixels per cell on every paint. An image is made when a
// block is first drawn at the size and made anew only when its block image changed since (its
// cache key moved), so the memory held is that of the blocks a view showed (256 KiB a block at
// 400 %).
class ZoomedBlocks {
public:
    // A new size or grid drops every image made for the old one. With the grid each image holds
    // its cell's one-pixel outline, as the grid is drawn at 100 %: a zoomed grid then costs no
    // drawing of its own.
    void setCellSize(int cellSize, bool grid = false);
    int cellSize() const { return m_cellSize; }
    bool grid() const { return m_grid; }
    // Block number n (1-based) made from source at the cell size: reduced averaging its pixels,
    // enlarged pixel by pixel so the tiles stay sharp. Null for a null source or no cell size.
    const QImage* image(int blockNumber, const QImage& source) const;

private:
    int m_cellSize = 0;
    bool m_grid = false;
    mutable std::array<QImage, 256> m_images;
    mutable std::array<qint64, 256> m_keys{};
};
