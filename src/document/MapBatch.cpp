/*
 * Collects map names from an ini file's areas without repeats, then pairs each with its own
 * picture file name. File names are compared in lower case, so the pictures stay apart where the
 * file system ignores case.
 */
#include "document/MapBatch.h"

#include "common/SortedNames.h"
#include "config/IniFile.h"
#include "map/AreaMaps.h"

#include <QSet>

QStringList mapsNamedInAreas(const IniFile& mainIni) {
    QStringList maps;
    QSet<QString> seen;
    for (const QString& area : sortedCaseInsensitive(mainIni.ReadSections()))
        for (const QString& map : sortedCaseInsensitive(mapsOfArea(mainIni, area))) {
            // The comparison is exact, so names that differ only in case both stay; a repeated
            // name keeps its first place.
            if (map.isEmpty() || seen.contains(map)) continue;
            seen.insert(map);
            maps.append(map);
        }
    return maps;
}

QString pictureFileName(const QString& mapName) {
    QString name = mapName;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        const bool kept = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                          u == '.' || u == '-' || u == '_';
        if (!kept) c = QLatin1Char('_');
    }
    return name + QStringLiteral(".png");
}

QList<BatchItem> batchPlan(const QStringList& maps) {
    QList<BatchItem> plan;
    QSet<QString> taken; // lower case
    QList<qsizetype> collided;
    for (const QString& map : maps) {
        const QString file = pictureFileName(map);
        if (taken.contains(file.toLower())) {
            collided.append(plan.size());
            plan.append({map, QString()});
            continue;
        }
        taken.insert(file.toLower());
        plan.append({map, file});
    }
    // Clashes wait until the plain names are taken. For "A B", "A_B" and "A_B_2" the first pass
    // gives out A_B.png and A_B_2.png, so the middle map finds 2 in use and gets A_B_3.png.
    for (qsizetype i : collided) {
        const QString stem = pictureFileName(plan[i].map).chopped(4);
        for (int n = 2;; ++n) {
            const QString file = QStringLiteral("%1_%2.png").arg(stem).arg(n);
            if (taken.contains(file.toLower())) continue;
            taken.insert(file.toLower());
            plan[i].fileName = file;
            break;
        }
    }
    return plan;
}
