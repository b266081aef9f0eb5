#include "core/map/ZoomedBlocks.h"

#include "core/map/TilesetState.h"

#include <algorithm>

void ZoomedBlocks::refresh(const TilesetState& tileset, int cellSize) {
    if (cellSize != m_cellSize) {
        m_images.fill(QImage());
        m_keys.fill(0);
        m_cellSize = cellSize;
    }
    if (cellSize <= 0 || cellSize >= TilesetState::kBlockSize) return;
    const int count = std::clamp(tileset.BlockCount, 0, int(TilesetState::kSlotCount));
    for (int i = 0; i < count; ++i) {
        const QImage& source = tileset.BlockImages[size_t(i)];
        if (source.isNull()) {
            m_images[size_t(i)] = QImage();
            m_keys[size_t(i)] = 0;
            continue;
        }
        if (m_keys[size_t(i)] == source.cacheKey() && !m_images[size_t(i)].isNull()) continue;
        // Averaged, so a reduced block keeps its colours' balance instead of dropping pixel rows.
        m_images[size_t(i)] = source.scaled(cellSize, cellSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
        m_keys[size_t(i)] = source.cacheKey();
    }
}

const QImage* ZoomedBlocks::image(int blockNumber) const {
    if (blockNumber < 1 || blockNumber > int(m_images.size())) return nullptr;
    const QImage& image = m_images[size_t(blockNumber - 1)];
    return image.isNull() ? nullptr : &image;
}
