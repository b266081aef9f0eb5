#include "cli/CliCommand.h"

namespace {
CliOption jsonOption(const QString& what) {
    return {QStringLiteral("--json"), {}, QStringLiteral("Writes %1 as JSON.").arg(what)};
}
} // namespace

const QList<CliCommand>& cliCommands() {
    static const QList<CliCommand> commands = {
        {QStringLiteral("list"),
         {},
         {jsonOption(QStringLiteral("the list"))},
         QStringLiteral("Lists the areas and their maps."),
         QStringLiteral("Lists the areas of Main.Ini and the maps of each, sorted as the editor's lists show "
                        "them."),
         runList},
        {QStringLiteral("check"),
         {},
         {jsonOption(QStringLiteral("the findings"))},
         QStringLiteral("Checks the configuration against the ROM."),
         QStringLiteral("Checks every map, tileset, area entry, event table and wild-data table of the\n"
                        "configuration against the ROM and says what is wrong.\n"
                        "Exit status: 0 when nothing is wrong, 1 when problems were found, 2 when the\n"
                        "check could not run."),
         runCheck},
    };
    return commands;
}
