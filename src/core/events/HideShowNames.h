#pragma once

#include <QStringList>

class IniFile;

// The 256 entries of the person window's hide/show list: entry n is key n of section
// "Hidden/shown" of HideShow.ini when that text is not empty, else n in decimal.
QStringList hideShowNames(const IniFile& hideShowIni);
