#include "cli/CliCommand.h"

// Waits for the map session of the core.
int runExportMap(CliContext& context) {
    context.error(QStringLiteral("not yet"));
    return kExitCannotRun;
}
int runExportAll(CliContext& context) {
    return runExportMap(context);
}
int runDumpMap(CliContext& context) {
    return runExportMap(context);
}
int runLoadMap(CliContext& context) {
    return runExportMap(context);
}
