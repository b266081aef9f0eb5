#pragma once

#include "core/rom/RomWrites.h"

#include <QList>
#include <QString>
#include <QStringList>

class IniFile;
class RomImage;

// The tweaks of Tweaks.ini: one section each, in file order, with "Offset", "DefaultData" and
// "ChangedData". Offsets and byte lists are read from the file again whenever they are needed.
QStringList tweakNames(const IniFile& tweaksIni);

// Whether a run of n bytes at offset lies wholly inside the image.
bool liesInside(const RomImage& rom, std::int64_t offset, std::int64_t n);

struct TweakStates {
    // One check mark a tweak: set when the ROM does not hold its default bytes.
    QList<bool> checked;
    // The conversion error that stopped the computation (that tweak and the ones after it stay
    // unchecked), or empty.
    QString error;
};

// A tweak is checked when the ROM's bytes at its offset differ from its DefaultData; a tweak
// with an empty DefaultData, or whose DefaultData does not lie wholly inside the image (so it
// cannot be switched there), is unchecked.
TweakStates tweakStates(const IniFile& tweaksIni, const QStringList& names, const RomImage& rom);

// A checked tweak whose ChangedData could not be written: it does not lie wholly inside the image.
struct TweakOutside {
    QString name;
    std::int64_t offset = 0;
    int size = 0;
};

struct TweakWrites {
    // For each tweak from the first, its ChangedData when checked, else its DefaultData; a list
    // that does not lie wholly inside the image is left out, so nothing is written past its end.
    RomWrites writes;
    // The checked tweaks left out that way, in list order.
    QList<TweakOutside> notInside;
    // How many tweaks were computed before a conversion error, and that error (empty when all were).
    int computed = 0;
    QString error;
};

TweakWrites tweakWrites(const IniFile& tweaksIni, const QStringList& names, const QList<bool>& checked,
                        const RomImage& rom);

// Tells the user which checked tweaks were not written and why, naming each one's bytes.
QString tweaksNotWrittenText(const QList<TweakOutside>& tweaks, std::int64_t romSize);
