// Saves of the ROM after another program changed the file or took it away since it was read:
// refused with nothing written, into the image or onto the disk, unless the user's word is given.
// The command-line tool's --write runs saveImage.
#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/document/MapSession.h"
#include "support/FileBytes.h"
#include "support/MapWorld.h"

#include <QtTest>

namespace {
enum class Save { SaveRom, SaveImage };
enum class Change { Rewritten, Removed, RenamedAway };

constexpr int kMap = 0x400;

QString refusalOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const TolvaneError& e) {
        return e.text();
    }
    return {};
}
} // namespace

Q_DECLARE_METATYPE(Save)
Q_DECLARE_METATYPE(Change)

class TestRomOnDisk : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;

    QByteArray othersBytes() const {
        QByteArray bytes = world->rom();
        bytes[0x20] = 'Z';
        return bytes;
    }

    void change(Change how) {
        switch (how) {
        case Change::Rewritten:
            writeFile(world->romPath(), othersBytes());
            return;
        case Change::Removed:
            QVERIFY(QFile::remove(world->romPath()));
            return;
        case Change::RenamedAway:
            QVERIFY(QFile::rename(world->romPath(), world->files().filePath("moved.gb")));
            return;
        }
    }

private slots:
    void init() {
        world = std::make_unique<MapWorld>();
        world->addStandardTileset();
        world->addMap("Town", kMap, 4, 2, filled(8, 1));
        world->defineArea("Harbor", {"Town"});
    }
    void cleanup() { world.reset(); }

    void refusedUnlessTold_data() {
        QTest::addColumn<Save>("save");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("words");
        const QString changed =
            QStringLiteral("changed on disk while it was being edited; nothing was written.");
        const QString gone =
            QStringLiteral("was removed or renamed on disk while it was being edited; nothing was written.");
        QTest::newRow("save, rewritten") << Save::SaveRom << Change::Rewritten << changed;
        QTest::newRow("save, removed") << Save::SaveRom << Change::Removed << gone;
        QTest::newRow("save, renamed away") << Save::SaveRom << Change::RenamedAway << gone;
        QTest::newRow("--write, rewritten") << Save::SaveImage << Change::Rewritten << changed;
        QTest::newRow("--write, removed") << Save::SaveImage << Change::Removed << gone;
    }
    void refusedUnlessTold() {
        QFETCH(Save, save);
        QFETCH(Change, change);
        QFETCH(QString, words);
        auto state = world->openState();
        QVERIFY(loadMap(*state, "Town").ok());
        state->map.MapData[0] = char(2);
        state->MapChanged = true;
        if (save == Save::SaveImage) {
            state->rom.setCursor(kMap);
            state->rom.write("\x03", 1);
            state->RomChanged = true;
        }
        const QByteArray image = state->rom.bytes();
        this->change(change);
        const QByteArray onDisk = readFile(world->romPath());
        const auto run = [&](ChangedOnDisk allowed) {
            if (save == Save::SaveRom)
                SaveRom(*state, world->romPath(), allowed);
            else
                saveImage(*state, world->romPath(), allowed);
        };

        const QString refusal = refusalOf([&] { run(ChangedOnDisk::Refuse); });
        QCOMPARE(refusal, QStringLiteral("\"%1\" %2").arg(world->romPath(), words));
        QCOMPARE(readFile(world->romPath()), onDisk);
        QCOMPARE(QFileInfo::exists(world->romPath()), change == Change::Rewritten);
        // Not even the image took the held map.
        QCOMPARE(state->rom.bytes(), image);
        QVERIFY(state->RomChanged == (save == Save::SaveImage));
        QVERIFY(state->MapChanged);

        // Refused again while nobody answered; written at the user's word.
        QVERIFY(!refusalOf([&] { run(ChangedOnDisk::Refuse); }).isEmpty());
        QCOMPARE(refusalOf([&] { run(ChangedOnDisk::Overwrite); }), QString());
        const QByteArray written = readFile(world->romPath());
        QCOMPARE(written.at(kMap), save == Save::SaveRom ? char(2) : char(3));
        QCOMPARE(written.at(0x20), world->rom().at(0x20));
        QVERIFY(!state->RomChanged);
        // The file written is the editor's again.
        QCOMPARE(refusalOf([&] { run(ChangedOnDisk::Refuse); }), QString());
    }

    // A file rewritten with the very bytes it held, or only touched, is no change.
    void sameBytesAreNoChange() {
        auto state = world->openState();
        writeFile(world->romPath(), world->rom());
        QCOMPARE(romFileOnDisk(*state, world->romPath()), RomOnDisk::Unchanged);
        QCOMPARE(refusalOf([&] { SaveRom(*state, world->romPath()); }), QString());
    }

    // Another file, even one that exists, is not the ROM file: a save there asks nothing of it.
    void anotherFileIsNotTheRom() {
        auto state = world->openState();
        writeFile(world->romPath(), othersBytes());
        const QString other = world->files().filePath("other.gb");
        writeFile(other, "old");
        QCOMPARE(romFileOnDisk(*state, other), RomOnDisk::Unchanged);
        QCOMPARE(refusalOf([&] { SaveRom(*state, other); }), QString());
        QCOMPARE(readFile(other), world->rom());
        // From then on the file saved to is the ROM file, and the old one no longer matters.
        QCOMPARE(romFileOnDisk(*state, world->romPath()), RomOnDisk::Unchanged);
    }

    // "Accept changes?" answered Yes saves the ROM open before: refused the same way, and the
    // other ROM is not opened.
    void openWithYesRefusedWhenTheOldFileChanged() {
        EditorDocument document(world->files().folderPath());
        document.openRom(world->romPath());
        QVERIFY(document.loadMap("Town").ok());
        document.stateForEdit().MapChanged = true;
        writeFile(world->romPath(), othersBytes());
        const QString other = world->files().filePath("other.gb");
        writeFile(other, QByteArray(0x1000, '\x44'));
        const QString refusal = refusalOf([&] { document.openRom(other, AcceptAnswer::Yes); });
        QVERIFY2(refusal.contains("changed on disk while it was being edited"), qPrintable(refusal));
        QCOMPARE(document.state().RomFileName, world->romPath());
        QCOMPARE(readFile(world->romPath()), othersBytes());
    }
};

QTEST_GUILESS_MAIN(TestRomOnDisk)
#include "tst_romondisk.moc"
