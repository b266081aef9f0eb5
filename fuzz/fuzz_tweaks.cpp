// Tweaks.ini on the demo ROM: states and writes are computed for any file, the writes stay
// inside the image, each tweak switched alone reads back in the state it was switched to, and
// undoing the writes gives back the image byte for byte.
#include "FuzzSupport.h"

#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/rom/RomImage.h"
#include "core/tweaks/ByteList.h"
#include "core/tweaks/Tweaks.h"

namespace {
// The byte list as the tweak computation reads it, or nothing when it does not parse.
std::optional<QByteArray> byteList(const IniFile& ini, const QString& name, const char* key) {
    try {
        return StrToByteArray(ini.ReadString(name, QLatin1String(key), QString()));
    } catch (const TolvaneError&) {
        return std::nullopt;
    }
}

void switchAlone(const IniFile& ini, const QString& name, bool on, RomImage& rom) {
    const QByteArray original = rom.bytes();
    TweakWrites computed = tweakWrites(ini, {name}, {on}, rom);
    computed.writes.apply(rom);
    FUZZ_CHECK(rom.size() == original.size(), QStringLiteral("a tweak grew the image: ") + name);
    const auto defaults = byteList(ini, name, "DefaultData");
    const auto changed = byteList(ini, name, "ChangedData");
    if (computed.error.isEmpty() && defaults && changed && !computed.writes.isEmpty()) {
        const TweakStates states = tweakStates(ini, {name}, rom);
        const int offset = ini.ReadInteger(name, QStringLiteral("Offset"), 0);
        const bool reachable = !defaults->isEmpty() && liesInside(rom, offset, defaults->size());
        // Switched on with data that covers and differs from the defaults, it reads as on; off, as off.
        const bool surelyOn =
            changed->size() >= defaults->size() && changed->left(defaults->size()) != *defaults;
        if (reachable && (!on || surelyOn))
            FUZZ_CHECK(states.checked.value(0) == on,
                       QStringLiteral("a switched tweak reads back wrong: ") + name);
    }
    computed.writes.revert(rom);
    FUZZ_CHECK(rom.bytes() == original, QStringLiteral("undoing a tweak did not restore the image: ") + name);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray demoRom = demoFileBytes(QStringLiteral("demo.gb"));
    FuzzInput input(data, size);
    const std::uint8_t pattern = input.byte();
    const std::filesystem::path path = scratchFolder() / "Tweaks.ini";
    writeFuzzFile(path, input.rest());
    const IniFile ini(path);

    RomImage rom;
    rom.setBytes(demoRom);
    QStringList names;
    try {
        names = tweakNames(ini);
    } catch (const TolvaneError& error) {
        // A Tweaks.ini that cannot be read as an INI file is refused, naming it.
        FUZZ_CHECK(error.text().contains(ini.displayPath()), error.text());
        return 0;
    }
    const TweakStates states = tweakStates(ini, names, rom);
    FUZZ_CHECK(states.checked.size() == names.size(), QString());
    QList<bool> wanted;
    for (qsizetype i = 0; i < names.size(); ++i)
        wanted.append(((pattern >> (i % 8)) & 1) != 0);
    TweakWrites all = tweakWrites(ini, names, wanted, rom);
    FUZZ_CHECK(all.computed <= names.size() && (all.error.isEmpty() == (all.computed == names.size())),
               all.error);
    all.writes.apply(rom);
    FUZZ_CHECK(rom.size() == demoRom.size(), QStringLiteral("the tweaks grew the image"));
    tweakStates(ini, names, rom);
    all.writes.revert(rom);
    FUZZ_CHECK(rom.bytes() == demoRom, QStringLiteral("undoing the tweaks did not restore the image"));

    for (qsizetype i = 0; i < names.size() && i < 8; ++i)
        switchAlone(ini, names[i], wanted[i], rom);
    return 0;
}
