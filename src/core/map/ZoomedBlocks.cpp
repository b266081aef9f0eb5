/*
 * Holds one scaled copy per block: image() fills a slot on demand and remakes it when its key no
 * longer matches the source, while setCellSize() empties all slots.
 */
#include "core/map/ZoomedBlocks.h"

#include "core/map/TilesetState.h"

#include <QPainter>

void ZoomedBlocks::setCellSize(int cellSize, bool grid) {
    if (cellSize == m_cellSize && grid == m_grid) return;
    m_images.fill(QImage());
    m_keys.fill(0);
    m_cellSize = cellSize;
    m_grid = grid;
}

// The pointer leads to the slot itself, so a later setCellSize() or a remake changes what the
// caller sees through it.
const QImage* ZoomedBlocks::image(int blockNumber, const QImage& source) const {
    if (blockNumber < 1 || blockNumber > int(m_images.size()) || source.isNull() || m_cellSize <= 0)
        return nullptr;
    QImage& image = m_images[size_t(blockNumber - 1)];
    qint64& key = m_keys[size_t(blockNumber - 1)];
    if (image.isNull() || key != source.cacheKey()) {
        const Qt::TransformationMode mode =
            m_cellSize < source.width() ? Qt::SmoothTransformation : Qt::FastTransformation;
        image = source.scaled(m_cellSize, m_cellSize, Qt::IgnoreAspectRatio, mode)
                    .convertToFormat(QImage::Format_RGB32);
        if (m_grid) {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            // A one-pixel outline reaches one pixel beyond the given width and height, hence the -
            // 1.
            painter.drawRect(0, 0, m_cellSize - 1, m_cellSize - 1);
        }
        key = source.cacheKey();
    }
    return &image;
}
