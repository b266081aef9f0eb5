/*
 * Checks the texts typed for maps and events, and writes maps, events, areas and hide/show names
 * as sections of the INI files. The checked functions test one field at a time and name it in the
 * error; the write functions then pass the texts bound for the file through requireStorable. Both
 * refuse by throwing TolvaneError, and the write functions check before their first change, so a
 * refused text leaves the IniFile untouched. Event addresses travel as hexadecimal digits without
 * "$", which is added on writing.
 */
#include "core/inieditor/IniEditorRules.h"

#include "core/common/HexText.h"
#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/config/IniText.h"
#include "core/config/NumberForms.h"

#include <algorithm>

namespace {
const QString kHideShowSection = QStringLiteral("Hidden/Shown");

[[noreturn]] void refuse(const IniFile& file, const QString& problem) {
    throw TolvaneError(QStringLiteral("Cannot write to \"%1\": %2.").arg(file.displayPath(), problem));
}

bool holdsLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// The reader refuses a file holding a control character other than a blank or a line break.
bool holdsControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 && c != u'\t' && c != u'\v' && c != u'\f' && c != u'\r' && c != u'\n';
    });
}

// The files are single-byte text: anything beyond Latin-1 would be stored as "?".
void requireLatin1(const IniFile& file, const QString& text) {
    // Stops at the first character that does not fit. Its code is padded to four digits: 0x100 is
    // shown as U+0100.
    for (const QChar c : text) {
        if (c.unicode() <= 0xFF) continue;
        const char32_t code = c.isSurrogate() ? QChar::surrogateToUcs4(c, QChar(u' ')) : c.unicode();
        const QString shown = c.isSurrogate() ? QStringLiteral("?") : QString(c);
        refuse(file, QStringLiteral("the character \"%1\" (U+%2) cannot be stored in this file")
                         .arg(shown, QString::number(quint32(code), 16).toUpper().rightJustified(4, u'0')));
    }
}
} // namespace

void throwListIndexError(int index) {
    throw TolvaneError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

QString hexDisplay(qint64 value) {
    return hexText(value, 1);
}

// The offset of the last byte, at one byte a cell: a 20 by 10 map at 0x1000 ends at 0x1000 + 200 -
// 1 = 0x10C7. The product is taken in 64 bits so that it cannot overflow an int.
QString endOffsetCaption(qint64 start, int width, int height) {
    return QStringLiteral("End Offset: ") + hexDisplay(start + qint64(width) * height - 1);
}

int parseHexField(const QString& fieldText) {
    const QString text = QStringLiteral("$") + fieldText;
    // Only "$" and hexadecimal digits: "$$1" and "$0x1" are not numbers.
    const bool digitsOnly =
        !fieldText.isEmpty() && std::all_of(fieldText.begin(), fieldText.end(), [](QChar c) {
            return c.isDigit() || (c.toUpper() >= u'A' && c.toUpper() <= u'F');
        });
    // Passing the digit test is not enough: text that parseIntegerText turns down ends in the same
    // error.
    const std::optional<int> value = digitsOnly ? parseIntegerText(text) : std::nullopt;
    if (!value) throw TolvaneError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return *value;
}

// For the field "Warp offset" and the text "xyz" the message starts "Warp offset: '$xyz' is not a
// valid integer value".
int checkedHexField(const QString& field, const QString& text) {
    try {
        return parseHexField(text);
    } catch (const TolvaneError& e) {
        // The doubled "$" of the platform's text puzzles: say what the field takes.
        throw TolvaneError(field + QStringLiteral(": ") + e.text() +
                           QStringLiteral("; type the address in hexadecimal digits, without a prefix"));
    }
}

int checkedNumberField(const QString& field, const QString& text, int minimum, int maximum) {
    bool ok = false;
    // Parsed in 64 bits so that the range is tested before the value is narrowed: 3000000000 is
    // reported as out of range instead of wrapping. Empty text and numbers too long for 64 bits
    // fail the parse itself. Both limits are allowed values.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok) throw TolvaneError(QStringLiteral("%1: '%2' is not a valid integer value").arg(field, text));
    if (value < minimum || value > maximum)
        throw TolvaneError(
            QStringLiteral("%1: %2 is out of range, it must be from %3 to %4")
                .arg(field, text.trimmed(), QString::number(minimum), QString::number(maximum)));
    return int(value);
}

// The first field that fails throws, so one problem is reported at a time. The comment is taken as
// typed; writeMapDefinition has it checked.
MapDefinition checkedMapDefinition(const MapFieldTexts& fields, StartOffsetForm form) {
    const int start = checkedHexField(QStringLiteral("Start Address"), fields.startAddress);
    MapDefinition map;
    // For "1F" the decimal form stores "31" and the other stores "$1F", keeping the digits as
    // typed.
    map.startOffset =
        form == StartOffsetForm::Decimal ? QString::number(start) : QStringLiteral("$") + fields.startAddress;
    map.xSize = checkedNumberField(QStringLiteral("X Size"), fields.xSize, kMapSideMin, kMapSideMax);
    map.ySize = checkedNumberField(QStringLiteral("Y Size"), fields.ySize, kMapSideMin, kMapSideMax);
    map.tileset =
        checkedNumberField(QStringLiteral("Tileset Number"), fields.tileset, kTilesetMin, kTilesetMax);
    map.comment = fields.comment;
    return map;
}

EventEntry checkedEventEntry(const QString& warps, const QString& warpsAddress, const QString& signposts,
                             const QString& signpostsAddress, const QString& people,
                             const QString& peopleAddress) {
    const auto count = [](const char* field, const QString& text) {
        return checkedNumberField(QLatin1String(field), text, kEventCountMin, kEventCountMax);
    };
    // The parsed number is dropped: the call is made for its error, and the entry keeps the typed
    // digits for writeEventEntry to prefix.
    const auto address = [](const char* field, const QString& text) {
        checkedHexField(QLatin1String(field), text);
        return text;
    };
    EventEntry entry;
    entry.warps = count("Warps", warps);
    entry.warpsAddress = address("Warp offset", warpsAddress);
    entry.signposts = count("Signposts", signposts);
    entry.signpostsAddress = address("Signpost offset", signpostsAddress);
    entry.people = count("People", people);
    entry.peopleAddress = address("People offset", peopleAddress);
    return entry;
}

// The name without what IniText::trimmed drops at its ends. The result is cut from name rather
// than from the bytes, so characters that Latin-1 cannot hold come through unchanged.
QString storedName(const QString& name) {
    // Latin-1 gives one byte a character, so the trimmed bytes mark the characters kept.
    const QByteArray bytes = name.toLatin1();
    const QByteArrayView kept = IniText::trimmed(bytes);
    if (kept.isEmpty()) return QString();
    // The distance between the pointers is the number of characters dropped in front. It needs
    // bytes to stay alive, as kept is a view into it.
    return name.mid(kept.data() - bytes.constData(), kept.size());
}

// Names that differ just in case, or in what storedName trims, count as one section; saveArea
// decides by this whether an area was renamed.
bool sameStoredName(const QString& a, const QString& b) {
    return QString::compare(storedName(a), storedName(b), Qt::CaseInsensitive) == 0;
}

// Throws at the first problem and changes nothing, so call it before touching the file. Values may
// be empty; the section name may not.
void requireStorable(const IniFile& file, const QString& section, const QStringList& values) {
    if (section.trimmed().isEmpty()) refuse(file, QStringLiteral("a section name cannot be empty"));
    if (holdsLineBreak(section)) refuse(file, QStringLiteral("a section name cannot contain a line break"));
    if (section.contains(u']')) refuse(file, QStringLiteral("a section name cannot contain \"]\""));
    requireLatin1(file, section);
    for (const QString& value : values) {
        if (holdsLineBreak(value)) refuse(file, QStringLiteral("a value cannot contain a line break"));
        requireLatin1(file, value);
    }
    // Line breaks need their own tests above because holdsControlCharacter lets them pass, as it
    // does tabs.
    if (holdsControlCharacter(section) || std::any_of(values.begin(), values.end(), holdsControlCharacter))
        refuse(file, QStringLiteral("names and values cannot contain control characters"));
}

// Just the start offset and the comment are free text, so they alone are checked. The section is
// not erased first, unlike in writeEventEntry, so its other keys are not cleared here.
void writeMapDefinition(IniFile& mapsIni, const QString& section, const MapDefinition& map) {
    requireStorable(mapsIni, section, {map.startOffset, map.comment});
    mapsIni.WriteString(section, QStringLiteral("Start Offset"), map.startOffset);
    mapsIni.WriteInteger(section, QStringLiteral("X Size"), map.xSize);
    mapsIni.WriteInteger(section, QStringLiteral("Y Size"), map.ySize);
    mapsIni.WriteInteger(section, QStringLiteral("Tileset"), map.tileset);
    mapsIni.WriteString(section, QStringLiteral("Comment"), map.comment);
}

EventEntry readEventEntry(const IniFile& eventsIni, const QString& section) {
    const auto count = [&](const char* key) {
        // A missing key counts as 0, and a stored count is pulled into range: 300 becomes 255 and
        // -1 becomes 0.
        return std::clamp(eventsIni.ReadInteger(section, QLatin1String(key), 0), 0, 255);
    };
    const auto address = [&](const char* key) {
        return hexDisplay(eventsIni.ReadInteger(section, QLatin1String(key), 0));
    };
    // Filled by position, so this order must follow the members of EventEntry: three counts, then
    // three addresses.
    return EventEntry{count("Warps"),         count("Singposts"),         count("Peoples"),
                      address("Warp Offset"), address("Singpost Offset"), address("People Offset")};
}

void writeEventEntry(IniFile& eventsIni, const QString& section, const EventEntry& entry) {
    const QString dollar = QStringLiteral("$");
    requireStorable(
        eventsIni, section,
        {dollar + entry.warpsAddress, dollar + entry.signpostsAddress, dollar + entry.peopleAddress});
    // Comes after the check, since it drops the whole section, including keys other than the six
    // written below.
    eventsIni.EraseSection(section);
    eventsIni.WriteInteger(section, QStringLiteral("Warps"), entry.warps);
    // readEventEntry and ReadEvents look the count up under this same spelling; changed here
    // alone, it would read as 0.
    eventsIni.WriteInteger(section, QStringLiteral("Singposts"), entry.signposts);
    eventsIni.WriteInteger(section, QStringLiteral("Peoples"), entry.people);
    eventsIni.WriteString(section, QStringLiteral("Warp Offset"), dollar + entry.warpsAddress);
    eventsIni.WriteString(section, QStringLiteral("Singpost Offset"), dollar + entry.signpostsAddress);
    eventsIni.WriteString(section, QStringLiteral("People Offset"), dollar + entry.peopleAddress);
}

void saveArea(IniFile& mainIni, const QString& oldName, const QString& newName, const QStringList& maps) {
    requireStorable(mainIni, newName, maps);
    // A renamed area is written under its new name before the old one goes, so a failed write
    // loses nothing; kept under its name, the old entries go first so that none is left over.
    const bool renamed = !sameStoredName(oldName, newName);
    // A change of case alone takes this branch. Treated as a rename, it would end in the erase
    // below, which could remove the entries just written if both names reach one section.
    if (!renamed) mainIni.EraseSection(oldName);
    // The keys count from 1: the first map is stored under "1", the second under "2".
    for (int i = 0; i < maps.size(); ++i)
        mainIni.WriteString(newName, QString::number(i + 1), maps.at(i));
    if (renamed) mainIni.EraseSection(oldName);
}

// The key is the flag in decimal, the number by which hideShowNames finds its entry. An empty name
// is accepted, and that list then shows the number instead.
void writeHideShowName(IniFile& hideShowIni, int flag, const QString& name) {
    requireStorable(hideShowIni, kHideShowSection, {name});
    hideShowIni.WriteString(kHideShowSection, QString::number(flag), name);
}
