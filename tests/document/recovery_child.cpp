// An editor that is killed with unsaved edits: opens a ROM, loads a map, edits it through the
// document, waits for its recovery file and then waits to be killed.
// Arguments: program folder, ROM, recovery folder, map name.
#include "core/document/EditorDocument.h"
#include "core/document/RecoveryKeeper.h"
#include "core/document/commands/RomWritesCommand.h"
#include "support/MapWorld.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) return 2;
    EditorDocument document(args[1].toStdString());
    RecoveryKeeper keeper(document, args[3]);
    document.openRom(args[2]);
    if (!document.loadMap(args[4]).ok()) return 3;
    // Two cells of the map, then bytes past the ROM's end.
    document.push(new SetMapByte(document.stateForEdit(), 0, 7));
    document.push(new SetMapByte(document.stateForEdit(), 5, 8));
    RomWrites growth;
    growth.add(document.state().rom.size() + 2, QByteArray("\x11\x22\x33", 3));
    document.push(new RomWritesCommand(document, QStringLiteral("Apply tweaks"), std::move(growth)));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (keeper.pending() || !QFileInfo::exists(keeper.filePath())) return;
        poll.stop();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    poll.start(10);
    return app.exec();
}
