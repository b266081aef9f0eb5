// The map-file reader on each demo map: any file changes exactly the bytes it covers, undo
// gives the map back as it was, and the map written into the ROM and loaded again holds what
// the file gave it.
#include "FuzzSupport.h"

#include "core/document/EditorDocument.h"
#include "core/document/MapFileParts.h"
#include "core/document/StateDrawing.h"
#include "core/document/commands/LoadMapFileCommand.h"
#include "core/events/EventDrawing.h"
#include "core/events/EventIcons.h"

#include <QImage>
#include <QPainter>

namespace {
// Person coordinates of FC to FF cannot be stored with the ROM's bias of 4; they are the only
// bytes allowed to read back otherwise.
bool storable(const EditorState& state, qsizetype at, const QByteArray& bytes) {
    // The map file holds one byte per block, then 5 bytes per warp and signpost, then 13 per
    // person. A map of 10 x 9 blocks with 2 warps and 1 signpost has its people from 90 + 15 =
    // 105.
    const qsizetype blocks = qsizetype(state.map.MapWidth) * state.map.MapHeight;
    const qsizetype people = blocks + 5 * (state.events.recordCount(EventKind::Warp) +
                                           state.events.recordCount(EventKind::Signpost));
    const qsizetype personEnd = people + 13 * state.events.recordCount(EventKind::Person);
    if (at < people || at >= personEnd) return true;
    // Bytes 1 and 2 of a person record are its coordinates. With people from 105, those of the
    // first person are at 106 and 107, those of the second at 119 and 120.
    const qsizetype field = (at - people) % 13;
    // Adding the bias to FC gives 100 hex, which no longer fits a byte; FB becomes FF and still
    // does.
    return !((field == 1 || field == 2) && quint8(bytes[at]) >= 0xFC);
}

void draw(const EditorState& state) {
    // Loaded once and shared by all inputs. The picture itself is not checked; drawing only has to
    // get through whatever events the file produced.
    static const EventIcons icons;
    QImage view(320, 320, QImage::Format_RGB32);
    QPainter painter(&view);
    DrawEvents(painter, view.rect(), state, icons, Qt::white);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static EditorDocument document(demoFolder());
    static const QByteArray demoRom = demoFileBytes(QStringLiteral("demo.gb"));
    static const QStringList maps = document.state().config.MapsIni.ReadSections();
    static const bool opened = (document.openRom(demoFile("demo.gb")), true);
    (void)opened;

    FuzzInput input(data, size);
    const QString name = maps.at(input.byte() % maps.size());
    const QByteArray file = input.rest();
    EditorState& state = document.stateForEdit();
    state.rom.setBytes(demoRom);
    const MapLoadReport loaded = document.loadMap(name);
    FUZZ_CHECK(loaded.ok(), name + QStringLiteral(": ") + loaded.message);

    const QByteArray before = mapFileBytes(mapFileParts(state));
    const MapFileCoverage coverage = mapFileCoverage(mapFileParts(state), file.size());
    // A file that changes nothing makes no step: an undo would then take back an older step of
    // the map's history, which a load brings back with the map.
    const int stepsBefore = document.mapHistory().index();
    document.push(new LoadMapFileCommand(document, file));
    const bool stepped = document.mapHistory().index() != stepsBefore;
    const QByteArray after = mapFileBytes(mapFileParts(state));
    const qsizetype used = coverage.bytesUsed;
    FUZZ_CHECK(used == qMin(file.size(), before.size()) && after.size() == before.size(), name);
    FUZZ_CHECK(after.left(used) == file.left(used) && after.mid(used) == before.mid(used),
               name + QStringLiteral(": the file did not land where it belongs"));
    draw(state);

    if (stepped) {
        document.undo();
        FUZZ_CHECK(mapFileBytes(mapFileParts(state)) == before,
                   name + QStringLiteral(": undo did not restore the map"));
        document.redo();
        FUZZ_CHECK(mapFileBytes(mapFileParts(state)) == after,
                   name + QStringLiteral(": redo did not repeat the file"));
    } else {
        FUZZ_CHECK(after == before, name + QStringLiteral(": a change made no step"));
    }

    document.saveMap();
    FUZZ_CHECK(state.rom.size() == demoRom.size(), name + QStringLiteral(": saving the map grew the ROM"));
    const MapLoadReport reloaded = document.loadMap(name);
    FUZZ_CHECK(reloaded.ok(), name + QStringLiteral(": ") + reloaded.message);
    const QByteArray again = mapFileBytes(mapFileParts(state));
    FUZZ_CHECK(again.size() == after.size(), name);
    for (qsizetype i = 0; i < again.size(); ++i)
        FUZZ_CHECK(again[i] == after[i] || !storable(state, i, after),
                   name + QStringLiteral(": byte %1 of the map file did not survive the ROM").arg(i));
    draw(state);
    return 0;
}
