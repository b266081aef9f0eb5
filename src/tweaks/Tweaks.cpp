/*
 * Reads tweaks, one INI section each, and compares them with the ROM or turns the user's choices
 * into writes. tweakStates() finds which tweaks are on, and tweakWrites() collects the bytes to
 * write without touching the image. Both stop at the first byte list that does not parse and hand
 * back the error text with what they had so far.
 */
#include "tweaks/Tweaks.h"

#include "common/TolvaneError.h"
#include "config/IniFile.h"
#include "rom/RomImage.h"
#include "tweaks/ByteList.h"

namespace {
int tweakOffset(const IniFile& ini, const QString& name) {
    return ini.ReadInteger(name, QStringLiteral("Offset"), 0);
}
QByteArray tweakData(const IniFile& ini, const QString& name, const char* key) {
    return StrToByteArray(ini.ReadString(name, QLatin1String(key), QString()));
}
} // namespace

QStringList tweakNames(const IniFile& tweaksIni) {
    return tweaksIni.ReadSections();
}

// The sum is taken in 64 bits, so an int offset near its upper limit does not wrap. A range may
// end exactly at the end: offset 14 with 2 bytes fits a 16-byte image.
bool liesInside(const RomImage& rom, std::int64_t offset, std::int64_t n) {
    return offset >= 0 && n >= 0 && offset + n <= rom.size();
}

TweakStates tweakStates(const IniFile& tweaksIni, const QStringList& names, const RomImage& rom) {
    TweakStates states;
    states.checked = QList<bool>(names.size(), false);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int offset = tweakOffset(tweaksIni, names[i]);
        QByteArray defaults;
        try {
            defaults = tweakData(tweaksIni, names[i], "DefaultData");
        } catch (const TolvaneError& e) {
            states.error = e.text();
            return states;
        }
        if (defaults.isEmpty() || !liesInside(rom, offset, defaults.size())) continue;
        // Bytes that differ from the defaults count as on, whether or not they match ChangedData.
        states.checked[i] = rom.bytes().mid(offset, defaults.size()) != defaults;
    }
    return states;
}

TweakWrites tweakWrites(const IniFile& tweaksIni, const QStringList& names, const QList<bool>& checked,
                        const RomImage& rom) {
    TweakWrites result;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int offset = tweakOffset(tweaksIni, names[i]);
        QByteArray defaults, changed;
        try {
            defaults = tweakData(tweaksIni, names[i], "DefaultData");
            changed = tweakData(tweaksIni, names[i], "ChangedData");
        } catch (const TolvaneError& e) {
            result.error = e.text();
            return result;
        }
        const QByteArray& bytes = i < checked.size() && checked[i] ? changed : defaults;
        if (!bytes.isEmpty() && liesInside(rom, offset, bytes.size())) result.writes.add(offset, bytes);
        // Counts the tweaks handled, skipped ones included: an error at index 2 leaves 2.
        result.computed = int(i) + 1;
    }
    return result;
}
