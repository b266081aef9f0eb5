/*
 * Fills a ROM image of fixed size with tables and records the range each one takes; append
 * searches for a gap, and place does all checking and writing.
 */
#include "RomBuilder.h"

#include <stdexcept>

namespace demo {

RomBuilder::RomBuilder(int size, char fill) : m_rom(size, fill) {}

bool RomBuilder::isFree(int offset, int size) const {
    for (const Region& r : m_regions)
        if (offset < r.offset + r.size && r.offset < offset + size) return false;
    return true;
}

int RomBuilder::append(const QString& what, const QByteArray& bytes, int from, int alignment) {
    // Rounds up to the alignment, which must be positive: 100 at alignment 16 gives 112. Running
    // past the end is left to place, which throws.
    int offset = (from + alignment - 1) / alignment * alignment;
    while (!isFree(offset, int(bytes.size())))
        offset += alignment;
    place(what, offset, bytes);
    return offset;
}

void RomBuilder::place(const QString& what, int offset, const QByteArray& bytes) {
    const int size = int(bytes.size());
    // Offset 0 means "not defined" to every reader of the configuration files.
    if (offset <= 0 || offset + size > m_rom.size())
        throw std::logic_error("no room in the demo ROM for " + what.toStdString());
    if (!isFree(offset, size)) throw std::logic_error("demo ROM tables overlap at " + what.toStdString());
    m_rom.replace(offset, size, bytes);
    m_regions.push_back({what, offset, size});
}

} // namespace demo
