// A ROM image of any bytes and length under the demo configuration, whose offsets then point
// anywhere in it or past its end: check, tweaks, and every map loaded, drawn, dumped, read back
// and written, then the ROM saved.
#include "FuzzSession.h"
#include "FuzzSupport.h"

#include "core/document/EditorDocument.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static EditorDocument document(demoFolder());
    const std::filesystem::path rom = scratchFolder() / "fuzz.gb";
    writeFuzzFile(rom, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    document.openRom(QString::fromStdString(rom.string()));
    exerciseEveryMap(document, 16);
    return 0;
}
