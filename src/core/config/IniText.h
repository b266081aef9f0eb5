#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// The bytes of one INI file with an index of its section and key lines. Lookups take names that
// are already trimmed and compare them without regard to ASCII letter case; the first section
// and the first key of a name win. A line ends at CR, LF or CR LF; a UTF-8 byte-order mark at
// the start is not part of the first line. Edits return new bytes in which every line the edit
// does not touch keeps its exact bytes, whatever the file holds (comments, odd line endings,
// NUL bytes).
class IniText {
public:
    // Larger files are not parsed (they read as empty); IniFile refuses to read or rewrite them.
    static constexpr qsizetype maxSize = 16 * 1024 * 1024;

    // Why the bytes are no INI text although they parse: text of another encoding, or binary.
    struct Problem {
        int line = 0; // from 1
        QString what;
    };

    explicit IniText(QByteArray bytes = {});

    const QByteArray& bytes() const { return m_bytes; }
    // The first line that shows the file is not an INI text, if any.
    const std::optional<Problem>& problem() const { return m_problem; }

    // Nullopt when the section or key is missing, or when the key's line holds no "=".
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;
    // Each key name of the section once, in file order; a line without "=" counts as a key.
    QList<QByteArray> keyNames(QByteArrayView section) const;
    // Each section name once, in file order.
    QList<QByteArray> sectionNames() const;

    // Replaces the key's value in place, or adds the key at the end of its section, or adds the
    // section at the end of the file. Returns bytes() itself when the key already holds the value.
    QByteArray withValue(QByteArrayView section, QByteArrayView key, QByteArrayView value) const;
    // Removes every section of that name with its keys and the blank lines after them.
    QByteArray withoutSection(QByteArrayView section) const;

    // The name or value as a reader sees it: without blanks around it.
    static QByteArrayView trimmed(QByteArrayView text);

private:
    // 32-bit offsets keep the index small; the file size is capped far below 2 GiB.
    using Offset = qint32;
    // One section or key line; offsets into m_bytes. valueStart < 0: a key line without "=".
    struct Entry {
        Offset lineStart, contentEnd, lineEnd;
        Offset nameStart, nameEnd, valueStart, valueEnd;
    };
    // Entries header + 1 up to keyEnd (exclusive) are the section's keys.
    struct Section {
        Offset header, keyEnd;
    };
    struct IndexItem {
        quint64 hash;
        Offset item;
        bool operator<(const IndexItem& o) const { return hash != o.hash ? hash < o.hash : item < o.item; }
    };

    // The end of the line's content (before its line break) and the start of the next line.
    std::pair<qsizetype, qsizetype> lineEndsFrom(qsizetype pos) const;
    void noteProblem(int line, QByteArrayView content);
    void parseLine(Offset start, Offset contentEnd, Offset lineEnd);
    void buildIndexes();
    QByteArrayView nameOf(const Entry& e) const;
    std::optional<qsizetype> findSection(QByteArrayView name) const;
    std::optional<qsizetype> findKey(qsizetype section, QByteArrayView name) const;
    qsizetype endOfBlankLines(qsizetype pos) const;

    QByteArray m_bytes;
    std::vector<Entry> m_entries;
    std::vector<Section> m_sections;
    std::vector<IndexItem> m_sectionIndex; // item: section number
    std::vector<IndexItem> m_keyIndex;     // item: entry number; the hash includes the section
    QByteArray m_eol;
    bool m_lastLineBlank = true;
    std::optional<Problem> m_problem;
};
