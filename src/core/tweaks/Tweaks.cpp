/*
 * Compares the tweaks of an ini file with a ROM and prepares the byte runs that switch them. Both
 * passes walk the names in order, read each offset and byte list afresh, and stop at the first
 * list that does not parse, returning what they have with the error text. The ROM is only read
 * here: the runs are collected in a RomWrites, which the caller applies.
 */
#include "core/tweaks/Tweaks.h"

#include "core/common/HexText.h"
#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/rom/RomImage.h"
#include "core/tweaks/ByteList.h"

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

// The run may end exactly at the image's end: with size 100, offset 98 takes n = 2 but not n = 3.
bool liesInside(const RomImage& rom, std::int64_t offset, std::int64_t n) {
    return offset >= 0 && n >= 0 && offset + n <= rom.size();
}

TweakStates tweakStates(const IniFile& tweaksIni, const QStringList& names, const RomImage& rom) {
    TweakStates states;
    // Sized before the loop so that an early return still gives one entry for each name, false
    // from the failing tweak on.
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
            // Both lists are parsed whichever one is wanted, so an unreadable ChangedData stops
            // the computation even for an unchecked tweak.
            changed = tweakData(tweaksIni, names[i], "ChangedData");
        } catch (const TolvaneError& e) {
            result.error = e.text();
            return result;
        }
        // Names past the end of a shorter checked list count as unchecked and get their default
        // bytes.
        const bool on = i < checked.size() && checked[i];
        const QByteArray& bytes = on ? changed : defaults;
        if (!bytes.isEmpty()) {
            // A run that does not fit is reported only for a checked tweak; for an unchecked one
            // it is dropped silently.
            if (liesInside(rom, offset, bytes.size()))
                result.writes.add(offset, bytes);
            else if (on)
                result.notInside.append({names[i], offset, int(bytes.size())});
        }
        // Tweaks with nothing to write count too. If the third tweak fails to parse, computed
        // stays 2 and writes holds the runs of the first two.
        result.computed = int(i) + 1;
    }
    return result;
}

namespace {
QString offsetText(std::int64_t offset) {
    return offset < 0 ? QStringLiteral("-") + hexText(-offset, 1) : hexText(offset, 1);
}
} // namespace

QString tweaksNotWrittenText(const QList<TweakOutside>& tweaks, std::int64_t romSize) {
    QString text =
        QStringLiteral("These checked tweaks were not written: their bytes do not lie inside the ROM, ");
    text += romSize > 0 ? QStringLiteral("which holds offsets 0 to %1.").arg(hexText(romSize - 1, 1))
                        : QStringLiteral("which is empty.");
    for (const TweakOutside& tweak : tweaks)
        text += QStringLiteral("\n\"%1\": %2 %3 at offset %4")
                    .arg(tweak.name)
                    .arg(tweak.size)
                    .arg(tweak.size == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"),
                         offsetText(tweak.offset));
    return text;
}
