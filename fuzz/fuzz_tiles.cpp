// A tiles picture given to the tileset loader: any file is refused with the loader's message or
// cut into block images that the palette draws.
#include "FuzzSupport.h"

#include "core/common/TolvaneError.h"
#include "core/document/EditorState.h"
#include "core/document/MapSession.h"
#include "core/map/MapDrawing.h"

#include <QImage>
#include <QPainter>

namespace {
// A program folder with the demo's Tilesets.ini, whose tileset 1 names the fuzzed picture.
const std::filesystem::path& tilesFolder() {
    // Runs on the first call only, so Tilesets.ini is in place before the state is built on this
    // folder; later inputs replace just the picture.
    static const std::filesystem::path folder = [] {
        writeFuzzFile(scratchFolder() / "Tilesets.ini", demoFileBytes(QStringLiteral("Tilesets.ini")));
        return scratchFolder();
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray demoRom = demoFileBytes(QStringLiteral("demo.gb"));
    static EditorState state(tilesFolder());
    // The picture's file name comes from the configuration, so the input lands where tileset 1
    // looks for it.
    const QString tiles =
        state.config.TilesetsIni.ReadString(QStringLiteral("1"), QStringLiteral("Tiles"), {});
    writeFuzzFile(tilesFolder() / tiles.toStdString(),
                  QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    state.rom.setBytes(demoRom);
    state.romOpen = true;
    // The state outlives the input, and an earlier one may have left tileset 1 current. Starting
    // from 0 lets the check after the load show that this load set it.
    state.tileset.CurrentTileset = 0;
    try {
        const TilesetReport report = loadTileset(state, 1);
        // A refusal has to arrive as a TolvaneError; a load that returns must report Built.
        FUZZ_CHECK(report.outcome == TilesetReport::Outcome::Built, report.message);
    } catch (const TolvaneError& error) {
        FUZZ_CHECK(error.text().contains(tiles),
                   QStringLiteral("a refusal that does not name the picture: ") + error.text());
        return 0;
    }
    FUZZ_CHECK(state.tileset.CurrentTileset == 1 && !state.tileset.TilesBitmap.isNull(), QString());
    for (int i = 0; i < state.tileset.BlockCount; ++i)
        FUZZ_CHECK(state.tileset.BlockImages[i].size() == QSize(64, 64), QString::number(i));
    // One column of blocks, 64 pixels each: 128 blocks would make it 8192 high.
    QImage palette(64, 64 * state.tileset.BlockCount, QImage::Format_RGB32);
    QPainter painter(&palette);
    // The lowest bit of the picture's first byte picks the flag: the "B" of a BMP (0x42) gives
    // false, a PNG's 0x89 true. The size test keeps an empty input from being read.
    DrawBlocks(painter, state.tileset, size > 0 && (data[0] & 1) != 0);
    return 0;
}
