/*
 * Lists an area's maps by counting the section's keys, then reading the numbered keys up to that
 * count.
 */
#include "core/map/AreaMaps.h"

#include "core/config/IniFile.h"

QStringList mapsOfArea(const IniFile& mainIni, const QString& area) {
    const qsizetype count = mainIni.ReadSection(area).size();
    QStringList maps;
    maps.reserve(count);
    for (qsizetype i = 1; i <= count; ++i)
        maps << mainIni.ReadString(area, QString::number(i), QString());
    return maps;
}
