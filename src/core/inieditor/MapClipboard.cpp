/*
 * Builds the clipboard text of a map definition and takes pasted text apart again. lines splits
 * the text, and the other checks work on that list by fixed line numbers.
 */
#include "core/inieditor/MapClipboard.h"

#include "core/inieditor/IniEditorRules.h"

namespace MapClipboard {

QString text(const QStringList& mapFields, const std::optional<QStringList>& eventFields) {
    QStringList all{kMarker};
    all += mapFields;
    if (eventFields)
        all += *eventFields;
    else
        all.append(kNoEvents);
    QString result;
    for (const QString& line : all)
        result += line + QStringLiteral("\r\n");
    return result;
}

QStringList lines(const QString& text) {
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        result.append(text.mid(start, i - start));
        // CR LF counts as one break; without this skip "a\r\nb" would give an empty line between
        // "a" and "b".
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) result.append(text.mid(start));
    return result;
}

bool hasMarker(const QStringList& lines) {
    if (lines.isEmpty()) throwListIndexError(0);
    return lines.constFirst() == kMarker;
}

bool hasEvents(const QStringList& lines) {
    // The size is tested first because at needs an existing index.
    return lines.size() > kFirstEventLine && lines.at(kFirstEventLine) != kNoEvents;
}

void requireComplete(const QStringList& lines) {
    // With events 7 + 6 = 13 lines are needed, without them 7 + 1 = 8. A list of seven lines or
    // fewer counts as having no events and is still refused.
    const int needed = kFirstEventLine + (hasEvents(lines) ? kFieldCount : 1);
    if (lines.size() < needed) throwListIndexError(int(lines.size()));
}

} // namespace MapClipboard
