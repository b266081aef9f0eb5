#pragma once

#include <QStringList>

class IniFile;

// The maps of an area: the values of keys "1" to n of the area's section in Main.Ini, where n is
// the number of keys the section has. Keys are looked up by number, so a missing number gives an
// empty entry and a key beyond n is not listed. Duplicates stay.
QStringList mapsOfArea(const IniFile& mainIni, const QString& area);
