#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace demo {

// Lays out the demo ROM: every table gets its own range, and nothing may overlap.
class RomBuilder {
public:
    struct Region {
        QString what;
        int offset;
        int size;
    };

    RomBuilder(int size, char fill);

    // Puts the bytes at the next free offset at or after `from` on the given alignment.
    int append(const QString& what, const QByteArray& bytes, int from, int alignment);
    // Puts the bytes at a fixed offset.
    void place(const QString& what, int offset, const QByteArray& bytes);

    const QByteArray& bytes() const { return m_rom; }
    const std::vector<Region>& regions() const { return m_regions; }

private:
    bool isFree(int offset, int size) const;

    QByteArray m_rom;
    std::vector<Region> m_regions;
};

} // namespace demo
