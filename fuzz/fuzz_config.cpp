// Fuzzed configuration files over the demo ROM and tiles pictures: the seven files come from one
// input, in the order below, parted by a line "%%". Everything the ROM target does runs on them.
#include "FuzzSession.h"
#include "FuzzSupport.h"

#include "core/config/ConfigFiles.h"
#include "core/document/EditorDocument.h"

namespace {
const char* const kFiles[] = {"Main.Ini",   "Maps.Ini",     "Tilesets.ini", "Pokémons.ini",
                              "Events.ini", "HideShow.ini", "Tweaks.ini"};

// The scratch program folder with the demo's ROM and tiles pictures.
const std::filesystem::path& fuzzProgramFolder() {
    static const std::filesystem::path folder = [] {
        for (const char* name : {"demo.gb", "outdoor.bmp", "indoor.bmp", "cave.bmp"})
            writeFuzzFile(scratchFolder() / name, demoFileBytes(QLatin1String(name)));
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
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype at = 0;
    for (const char* name : kFiles) {
        const qsizetype next = all.indexOf("\n%%\n", at);
        const qsizetype end = next < 0 ? all.size() : next;
        writeFuzzFile(fuzzProgramFolder() / name, all.mid(at, end - at));
        at = next < 0 ? all.size() : next + 4;
    }
    EditorDocument document(fuzzProgramFolder());
    document.openRom(QString::fromStdString((fuzzProgramFolder() / "demo.gb").string()));
    exerciseEveryMap(document, 16);
    return 0;
}
