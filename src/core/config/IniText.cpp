/*
 * Parses the bytes of an INI file once and answers lookups and edits from the positions found. The
 * constructor walks the lines, parseLine records section headers and keys as offsets into m_bytes,
 * and buildIndexes sorts their hashes for findSection and findKey. The entries hold no text of
 * their own, so they are valid only for these exact bytes. Edits therefore return a new byte
 * array, made by splicing around the recorded offsets, which carries comments, line ends and
 * unread lines outside the edited place over unchanged.
 */
#include "core/config/IniText.h"

#include "core/common/HexText.h"

#include <QSet>
#include <algorithm>

namespace {
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Folds ASCII letters only, independent of the locale; "É" and "é" in Latin-1 stay different
// names.
char foldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

QByteArray folded(QByteArrayView text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = foldCase(text[i]);
    return out;
}

bool equalFolded(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    return true;
}

// FNV-1a over the case-folded bytes; `salt` separates equal key names of different sections.
quint64 foldedHash(QByteArrayView text, quint64 salt = 0) {
    quint64 hash = 14695981039346656037ull ^ (salt * 0x9E3779B97F4A7C15ull);
    for (char c : text) {
        hash ^= quint8(foldCase(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

// Index items sharing the hash of `name`, in file order.
template <typename Item> auto candidates(const std::vector<Item>& index, quint64 hash) {
    // Only the hash is compared, so the 0 in the probe plays no part and the items with that hash
    // form the range. Different names can share a hash, so callers still compare the names.
    return std::equal_range(index.begin(), index.end(), Item{hash, 0},
                            [](const Item& a, const Item& b) { return a.hash < b.hash; });
}
} // namespace

QByteArrayView IniText::trimmed(QByteArrayView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    // The result points into the caller's bytes even when it is empty. parseLine relies on this to
    // turn the view's data pointer back into an offset.
    return text.sliced(start, end - start);
}

IniText::IniText(QByteArray bytes) : m_bytes(std::move(bytes)) {
    // Done before any position is taken, so the offsets cast below stay within the cap.
    if (m_bytes.size() > maxSize) m_bytes.clear();
    Offset pos = 0;
    // Parsing starts behind the mark, but the mark stays in m_bytes, so an edit writes it back.
    if (m_bytes.startsWith(kUtf8Bom))
        pos = Offset(qstrlen(kUtf8Bom));
    else if (m_bytes.startsWith("\xFF\xFE") || m_bytes.startsWith("\xFE\xFF"))
        m_problem = Problem{1, QStringLiteral("the file is UTF-16 text, and only single-byte text is read")};
    const Offset size = Offset(m_bytes.size());
    for (int line = 1; pos < size; ++line) {
        const auto [contentEnd, lineEnd] = lineEndsFrom(pos);
        // The first line break met becomes the one for added lines, so a file with LF endings gets
        // LF. A last line without a break has equal ends and is passed over.
        if (lineEnd > contentEnd && m_eol.isEmpty()) m_eol = m_bytes.sliced(contentEnd, lineEnd - contentEnd);
        const QByteArrayView content(m_bytes.constData() + pos, contentEnd - pos);
        // Keeps the first problem only. Parsing goes on regardless; it is up to the reader of
        // problem() to refuse the text.
        if (!m_problem) noteProblem(line, content);
        parseLine(pos, Offset(contentEnd), Offset(lineEnd));
        // Overwritten on each pass, so after the loop it describes the last line; withValue uses
        // it to decide on a blank line before a new section.
        m_lastLineBlank = trimmed(content).isEmpty();
        pos = Offset(lineEnd);
    }
    // Files made on the platform the configuration comes from use CRLF.
    if (m_eol.isEmpty()) m_eol = QByteArrayLiteral("\r\n");
    buildIndexes();
}

std::pair<qsizetype, qsizetype> IniText::lineEndsFrom(qsizetype pos) const {
    const char* data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    qsizetype end = pos;
    while (end < size && data[end] != '\n' && data[end] != '\r')
        ++end;
    // Equal ends tell the caller that the last line has no break.
    if (end == size) return {size, size};
    // CR LF counts as one break: from 0, "a\r\nb" gives {1, 3} and "a\rb" gives {1, 2}. Otherwise
    // each CR LF would add an empty line and upset the line numbers in messages.
    const bool crlf = data[end] == '\r' && end + 1 < size && data[end + 1] == '\n';
    return {end, end + (crlf ? 2 : 1)};
}

// Text files hold no control characters but blanks and line breaks; anything else means the
// file is binary or in another encoding, whose lines would read as something else.
void IniText::noteProblem(int line, QByteArrayView content) {
    for (char c : content) {
        if (quint8(c) >= 0x20 || isBlank(c)) continue;
        const QString what = c == '\0' ? QStringLiteral("a NUL byte")
                                       : QStringLiteral("the control byte %1").arg(hexText(quint8(c), 2));
        m_problem = Problem{line, QStringLiteral("line %1 holds %2").arg(line).arg(what)};
        return;
    }
}

void IniText::parseLine(Offset start, Offset contentEnd, Offset lineEnd) {
    const QByteArrayView content = trimmed(QByteArrayView(m_bytes.constData() + start, contentEnd - start));
    if (content.isEmpty() || content.front() == ';') return;
    const Offset s = Offset(content.data() - m_bytes.constData());
    const Offset e = s + Offset(content.size());

    if (content.front() == '[') {
        const qsizetype close = content.indexOf(']');
        // A line with "[" but no "]" is no header and is read as a key line below. Text after the
        // "]" is ignored.
        if (close > 0) {
            const QByteArrayView name = trimmed(content.sliced(1, close - 1));
            const Offset nameStart = Offset(name.data() - m_bytes.constData());
            // Must come before the header's entry is added: the entry count is then the header's
            // own index, and a keyEnd one past it means a section without keys.
            m_sections.push_back({Offset(m_entries.size()), Offset(m_entries.size() + 1)});
            m_entries.push_back(
                {start, contentEnd, lineEnd, nameStart, nameStart + Offset(name.size()), -1, -1});
            return;
        }
    }
    if (m_sections.empty()) return; // keys before the first section belong to none and are only carried along

    // Starts out as a line without "=": the whole trimmed line is the name, and -1 marks the
    // absent value.
    Entry entry{start, contentEnd, lineEnd, s, e, -1, -1};
    // Splits at the first "=", so "a = b=c" gives the name "a" and the value "b=c".
    const qsizetype equals = content.indexOf('=');
    if (equals >= 0) {
        const QByteArrayView name = trimmed(content.first(equals));
        const QByteArrayView value = trimmed(content.sliced(equals + 1));
        entry.nameStart = Offset(name.data() - m_bytes.constData());
        entry.nameEnd = entry.nameStart + Offset(name.size());
        entry.valueStart = Offset(value.data() - m_bytes.constData());
        entry.valueEnd = entry.valueStart + Offset(value.size());
    }
    m_entries.push_back(entry);
    // Entries are added in file order, so a section's keys are the unbroken run from header + 1 up
    // to, but not including, keyEnd.
    m_sections.back().keyEnd = Offset(m_entries.size());
}

void IniText::buildIndexes() {
    m_sectionIndex.reserve(m_sections.size());
    m_keyIndex.reserve(m_entries.size() - m_sections.size());
    for (Offset s = 0; s < Offset(m_sections.size()); ++s) {
        const Section& section = m_sections[size_t(s)];
        m_sectionIndex.push_back({foldedHash(nameOf(m_entries[size_t(section.header)])), s});
        for (Offset k = section.header + 1; k < section.keyEnd; ++k)
            m_keyIndex.push_back({foldedHash(nameOf(m_entries[size_t(k)]), quint64(s) + 1), k});
    }
    std::sort(m_sectionIndex.begin(), m_sectionIndex.end());
    std::sort(m_keyIndex.begin(), m_keyIndex.end());
}

QByteArrayView IniText::nameOf(const Entry& e) const {
    return QByteArrayView(m_bytes.constData() + e.nameStart, e.nameEnd - e.nameStart);
}

std::optional<qsizetype> IniText::findSection(QByteArrayView name) const {
    const auto [first, last] = candidates(m_sectionIndex, foldedHash(name));
    for (auto it = first; it != last; ++it)
        if (equalFolded(nameOf(m_entries[size_t(m_sections[size_t(it->item)].header)]), name))
            return it->item;
    return std::nullopt;
}

std::optional<qsizetype> IniText::findKey(qsizetype section, QByteArrayView name) const {
    // The salt has to be the one buildIndexes used, the section's number plus one, or no key would
    // be found.
    const auto [first, last] = candidates(m_keyIndex, foldedHash(name, quint64(section) + 1));
    const Section& s = m_sections[size_t(section)];
    // A key of another section can still have the same hash, so the position is checked against
    // this section's range as well as the name.
    for (auto it = first; it != last; ++it)
        if (it->item > s.header && it->item < s.keyEnd &&
            equalFolded(nameOf(m_entries[size_t(it->item)]), name))
            return it->item;
    return std::nullopt;
}

std::optional<QByteArray> IniText::value(QByteArrayView section, QByteArrayView key) const {
    const auto s = findSection(section);
    const auto k = s ? findKey(*s, key) : std::nullopt;
    // A key without "=" is reported like a missing one, while "key=" yields an empty value.
    if (!k || m_entries[size_t(*k)].valueStart < 0) return std::nullopt;
    const Entry& e = m_entries[size_t(*k)];
    return m_bytes.sliced(e.valueStart, e.valueEnd - e.valueStart);
}

QList<QByteArray> IniText::keyNames(QByteArrayView section) const {
    QList<QByteArray> names;
    // Finds the first section of that name; keys of a later duplicate are not listed, just as
    // value() does not see them.
    const auto s = findSection(section);
    if (!s) return names;
    QSet<QByteArray> seen;
    const Section& sec = m_sections[size_t(*s)];
    for (Offset k = sec.header + 1; k < sec.keyEnd; ++k) {
        const QByteArray name = nameOf(m_entries[size_t(k)]).toByteArray();
        // Compared folded but listed as spelled first: "Map" followed by "map" gives only "Map".
        if (!seen.contains(folded(name))) {
            seen.insert(folded(name));
            names.append(name);
        }
    }
    return names;
}

QList<QByteArray> IniText::sectionNames() const {
    QList<QByteArray> names;
    QSet<QByteArray> seen;
    for (const Section& sec : m_sections) {
        const QByteArray name = nameOf(m_entries[size_t(sec.header)]).toByteArray();
        if (!seen.contains(folded(name))) {
            seen.insert(folded(name));
            names.append(name);
        }
    }
    return names;
}

QByteArray IniText::withValue(QByteArrayView section, QByteArrayView key, QByteArrayView value) const {
    const QByteArray keyLine = key.toByteArray() + '=' + value.toByteArray();
    const auto s = findSection(section);
    if (!s) {
        QByteArray out = m_bytes;
        // An unfinished last line is ended first, then a blank line is added unless one is there:
        // adding y=2 in [b] to "[a]\nx=1" gives "[a]\nx=1\n\n[b]\ny=2\n".
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r')) out += m_eol;
        if (!m_lastLineBlank) out += m_eol;
        return out + '[' + section.toByteArray() + ']' + m_eol + keyLine + m_eol;
    }
    if (const auto k = findKey(*s, key)) {
        const Entry& e = m_entries[size_t(*k)];
        // An equal value returns the bytes untouched, so the blanks around "=" survive and
        // IniFile::rewrite sees nothing to store.
        if (e.valueStart >= 0 &&
            QByteArrayView(m_bytes).sliced(e.valueStart, e.valueEnd - e.valueStart) == value)
            return m_bytes;
        // The key keeps the spelling it has in the file.
        const QByteArray line = nameOf(e).toByteArray() + '=' + value.toByteArray();
        // Cutting at contentEnd keeps the line's own break. Indentation and blanks around "=" are
        // lost: "  Key = 1" becomes "Key=2".
        return m_bytes.first(e.lineStart) + line + m_bytes.sliced(e.contentEnd);
    }
    // The section's last key, or its header when it has none. The new key goes directly behind it,
    // ahead of any blank lines or comments that follow.
    const Entry& last = m_entries[size_t(m_sections[size_t(*s)].keyEnd - 1)];
    // When that line ends the file without a break, one is added first, or the new key would run
    // on from it.
    const QByteArray lineBreak = last.lineEnd == last.contentEnd ? m_eol : QByteArray();
    return m_bytes.first(last.lineEnd) + lineBreak + keyLine + m_eol + m_bytes.sliced(last.lineEnd);
}

// Returns the start of the first line at or after pos that is not blank, or the size when only
// blank lines follow.
qsizetype IniText::endOfBlankLines(qsizetype pos) const {
    while (pos < m_bytes.size()) {
        const auto [contentEnd, lineEnd] = lineEndsFrom(pos);
        if (!trimmed(QByteArrayView(m_bytes).sliced(pos, contentEnd - pos)).isEmpty()) break;
        pos = lineEnd;
    }
    return pos;
}

QByteArray IniText::withoutSection(QByteArrayView section) const {
    QByteArray out;
    qsizetype kept = 0;
    bool removed = false;
    // Goes through all sections rather than stopping at the first match; otherwise a later
    // duplicate would become the one that reads find.
    for (const Section& sec : m_sections) {
        const Entry& header = m_entries[size_t(sec.header)];
        if (!equalFolded(nameOf(header), section)) continue;
        // Comments and blank lines inside the section go with it; a comment after its last key
        // may belong to what follows, so it stays.
        const qsizetype end = endOfBlankLines(m_entries[size_t(sec.keyEnd - 1)].lineEnd);
        // Copies what lies between the previous cut and this header. The cut ends at a line that
        // is not blank or at the end of the file, so it cannot pass the next header.
        out += m_bytes.sliced(kept, header.lineStart - kept);
        kept = end;
        removed = true;
    }
    if (!removed) return m_bytes;
    return out + m_bytes.sliced(kept);
}
