// The INI reader on any file, and one edit of it: every key the edit does not touch reads as
// before, the edited key reads back what was written, and a refused edit leaves the file alone.
#include "FuzzSupport.h"

#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/config/IniText.h"

#include <QFile>
#include <QHash>

namespace {
// Every key as the readers see it, keyed by lower-case section and key names.
using Snapshot = QHash<QPair<QString, QString>, QString>;
const QString kAbsent = QStringLiteral("\x01absent");

Snapshot snapshot(const IniFile& ini) {
    Snapshot all;
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section)) {
            const auto id = qMakePair(asciiLower(section), asciiLower(key));
            if (!all.contains(id)) all.insert(id, ini.ReadString(section, key, kAbsent));
        }
    return all;
}

QString describe(const QString& section, const QString& key) {
    return QStringLiteral("[%1] %2").arg(section, key);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t operation = input.byte();
    const QString section = QString::fromLatin1(input.piece());
    const QString key = QString::fromLatin1(input.piece());
    const QString value = QString::fromLatin1(input.piece());
    const QByteArray text = input.rest();

    const std::filesystem::path path = scratchFolder() / "fuzz.ini";
    writeFuzzFile(path, text);
    IniFile ini(path);
    Snapshot before;
    try {
        before = snapshot(ini);
    } catch (const TolvaneError& error) {
        // Text that is no INI file (a NUL or control byte, UTF-16) is refused, naming the file.
        FUZZ_CHECK(error.text().contains(ini.displayPath()),
                   QStringLiteral("a refused file is not named: ") + error.text());
        return 0;
    }
    // Every reader answers for names that are not in the file, too.
    ini.ReadString(section, key, QString());
    ini.ReadInteger(section, key, 7);
    ini.ReadBool(section, key, false);
    ini.ReadSection(section);

    const bool erase = operation % 4 == 0;
    try {
        if (erase)
            ini.EraseSection(section);
        else
            ini.WriteString(section, key, value);
    } catch (const TolvaneError& error) {
        FUZZ_CHECK(fileBytes(ini) == text,
                   QStringLiteral("a refused edit changed the file: ") + error.text());
        return 0;
    }

    const Snapshot after = snapshot(ini);
    const QString editedSection = asciiLower(iniTrimmed(section));
    const QString editedKey = asciiLower(iniTrimmed(key));
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const bool edited = it.key().first == editedSection && (erase || it.key().second == editedKey);
        if (edited) continue;
        FUZZ_CHECK(after.value(it.key(), kAbsent) == it.value(),
                   QStringLiteral("an edit changed another key: ") +
                       describe(it.key().first, it.key().second));
    }
    if (erase) {
        bool gone = true;
        for (const QString& name : ini.ReadSections())
            gone = gone && asciiLower(name) != editedSection;
        FUZZ_CHECK(gone, QStringLiteral("an erased section is still there: ") + section);
    } else {
        FUZZ_CHECK(ini.ReadString(section, key, kAbsent) == iniTrimmed(value),
                   QStringLiteral("a written value does not read back: ") + describe(section, key));
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            FUZZ_CHECK(before.contains(it.key()) ||
                           (it.key().first == editedSection && it.key().second == editedKey),
                       QStringLiteral("an edit added another key: ") +
                           describe(it.key().first, it.key().second));
    }
    return 0;
}
