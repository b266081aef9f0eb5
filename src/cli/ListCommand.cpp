/*
 * Prints the areas of the main configuration with the maps of each, as indented text or as one
 * JSON document. Both forms go through the same case-insensitive sort of areas and maps, so their
 * order agrees. It reads only the configuration and loads no map.
 */
#include "cli/CliCommand.h"
#include "core/common/SortedNames.h"
#include "core/document/EditorState.h"
#include "core/map/AreaMaps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

int runList(CliContext& context) {
    const IniFile& mainIni = context.state.config.MainIni;
    const QStringList areas = sortedCaseInsensitive(mainIni.ReadSections());
    if (context.has(QStringLiteral("--json"))) {
        QJsonArray list;
        for (const QString& area : areas)
            list.append(QJsonObject{{QStringLiteral("name"), area},
                                    {QStringLiteral("maps"), QJsonArray::fromStringList(sortedCaseInsensitive(
                                                                 mapsOfArea(mainIni, area)))}});
        // The list is wrapped in an object, in the shape {"areas": [{"maps": [...], "name":
        // "..."}]}. No newline is added because toJson() ends its indented output with one.
        context.out << QJsonDocument(QJsonObject{{QStringLiteral("areas"), list}}).toJson();
        return kExitOk;
    }
    for (const QString& area : areas) {
        context.out << area << '\n';
        for (const QString& map : sortedCaseInsensitive(mapsOfArea(mainIni, area)))
            context.out << "  " << map << '\n';
    }
    return kExitOk;
}
