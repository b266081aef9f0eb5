#pragma once

#include <QImage>
#include <array>

struct TilesetState;

// The tileset's block images reduced to the cell size of a zoom below 100 %, so a view showing
// many small cells blits each one unscaled instead of scaling 64 x 64 pixels per cell on every
// paint. Each image is redone only when its block image changed since (its cache key moved);
// enlarged views draw the 64-pixel images scaled, since they show few cells.
class ZoomedBlocks {
public:
    // Brings the images up to date for cells of cellSize screen pixels; above 63 it holds none.
    void refresh(const TilesetState& tileset, int cellSize);
    int cellSize() const { return m_cellSize; }
    // The reduced image of block number n (1-based), or null when none is held for it.
    const QImage* image(int blockNumber) const;

private:
    int m_cellSize = 0;
    std::array<QImage, 256> m_images;
    std::array<qint64, 256> m_keys{};
};
