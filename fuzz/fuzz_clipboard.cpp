// The clipboard text of a map definition: any text is split, refused or pasted into Maps.Ini and
// Events.ini; a refused paste leaves both files as they were, a paste keeps every other map's
// keys, and a definition copied from the files reads back field for field.
#include "FuzzSupport.h"

#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/config/IniText.h"
#include "core/config/NumberForms.h"
#include "core/inieditor/IniEditorRules.h"
#include "core/inieditor/MapClipboard.h"

#include <QFile>

namespace {
// Every key of every section except one, as read.
QStringList othersOf(const IniFile& ini, const QString& except) {
    QStringList all;
    for (const QString& section : ini.ReadSections()) {
        // Names are compared as the INI reader compares them, so a paste named " ROUTE 1 " leaves
        // out the section "Route 1" and not just an exact match.
        if (asciiLower(section) == asciiLower(iniTrimmed(except))) continue;
        for (const QString& key : ini.ReadSection(section))
            all << section + QLatin1Char('/') + key + QLatin1Char('=') +
                       ini.ReadString(section, key, QString());
    }
    return all;
}

int numberOr(const QString& text, int fallback) {
    // Text that does not parse gives the fallback, so a bad number in the pasted text does not end
    // the run here.
    return parseIntegerText(text).value_or(fallback);
}

// Pastes into one file: refused with the file as it was, or written with the others kept.
template <typename Write> bool pasteInto(IniFile& ini, const QString& name, Write write) {
    // Both records are taken before the write: the raw bytes serve the refused case, where nothing
    // may change, and the key list serves the written case, where the bytes of the pasted section
    // may differ.
    const QByteArray before = fileBytes(ini);
    const QStringList others = othersOf(ini, name);
    try {
        // Only a TolvaneError counts as a refusal; any other exception leaves this function and
        // fails the run.
        write();
    } catch (const TolvaneError& error) {
        FUZZ_CHECK(fileBytes(ini) == before, QStringLiteral("a refused paste changed ") + ini.displayPath());
        return false;
    }
    // The lists are compared in order, so a write that moves other sections or keys about fails as
    // well as one that changes a value.
    FUZZ_CHECK(othersOf(ini, name) == others,
               QStringLiteral("a paste changed another map in ") + ini.displayPath());
    return true;
}

void checkCopy(const IniFile& mapsIni, const IniFile& eventsIni, const QString& name) {
    QStringList mapFields{name};
    for (const char* key : {"Start Offset", "X Size", "Y Size", "Tileset", "Comment"})
        mapFields << mapsIni.ReadString(name, QLatin1String(key), QString());
    const EventEntry entry = readEventEntry(eventsIni, name);
    const QStringList eventFields{QString::number(entry.warps),  QString::number(entry.signposts),
                                  QString::number(entry.people), entry.warpsAddress,
                                  entry.signpostsAddress,        entry.peopleAddress};
    const QStringList lines = MapClipboard::lines(MapClipboard::text(mapFields, eventFields));
    FUZZ_CHECK(MapClipboard::hasMarker(lines), name);
    MapClipboard::requireComplete(lines);
    // The second mid() runs to the end of the list, so a surplus line after the event fields fails
    // too.
    FUZZ_CHECK(lines.mid(1, 6) == mapFields && lines.mid(7) == eventFields,
               QStringLiteral("a copied definition does not read back: ") + name);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray mapsText = demoFileBytes(QStringLiteral("Maps.Ini"));
    static const QByteArray eventsText = demoFileBytes(QStringLiteral("Events.ini"));
    // Both files are written afresh for each input, as an earlier paste may have changed them.
    writeFuzzFile(scratchFolder() / "Maps.Ini", mapsText);
    writeFuzzFile(scratchFolder() / "Events.ini", eventsText);
    IniFile mapsIni(scratchFolder() / "Maps.Ini");
    IniFile eventsIni(scratchFolder() / "Events.ini");

    using namespace MapClipboard;
    const QStringList lines =
        MapClipboard::lines(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        // Text without the marker is no definition and ends the input before anything is pasted.
        if (!hasMarker(lines)) return 0;
        requireComplete(lines);
    } catch (const TolvaneError& error) {
        FUZZ_CHECK(error.text().startsWith(QLatin1String("List index out of bounds (")), error.text());
        return 0;
    }
    // The reads by fixed index below rely on this length; those of the event lines wait for
    // hasEvents().
    FUZZ_CHECK(lines.size() >= kFirstEventLine + 1, QString());
    const QString name = lines.at(kNameLine);
    // A size or tileset that is no number becomes 1: an X Size of "abc" is written, and must read
    // back, as 1.
    const MapDefinition map{lines.at(2), numberOr(lines.at(3), 1), numberOr(lines.at(4), 1),
                            numberOr(lines.at(5), 1), lines.at(6)};
    const bool mapWritten = pasteInto(mapsIni, name, [&] { writeMapDefinition(mapsIni, name, map); });
    if (!mapWritten) return 0;
    // The texts are compared trimmed, since the reader drops the blanks around a value.
    FUZZ_CHECK(
        mapsIni.ReadString(name, QStringLiteral("Start Offset"), QString()) == iniTrimmed(map.startOffset) &&
            mapsIni.ReadString(name, QStringLiteral("Comment"), QString()) == iniTrimmed(map.comment) &&
            mapsIni.ReadInteger(name, QStringLiteral("X Size"), -1) == map.xSize,
        QStringLiteral("a pasted map does not read back: ") + name);
    if (hasEvents(lines)) {
        const EventEntry entry{numberOr(lines.at(7), 0),
                               numberOr(lines.at(8), 0),
                               numberOr(lines.at(9), 0),
                               lines.at(10),
                               lines.at(11),
                               lines.at(12)};
        // The result is not needed: after a refusal Events.ini is as it was, and the copy below is
        // made from whatever it holds for this name.
        pasteInto(eventsIni, name, [&] { writeEventEntry(eventsIni, name, entry); });
    }
    checkCopy(mapsIni, eventsIni, name);
    return 0;
}
