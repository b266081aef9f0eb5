// File > Create Patch and Apply Patch as a user meets them: the patch holds the edits not yet
// saved, applying is one undo step that shows the map as patched, and a refused patch changes
// nothing.
#include "core/document/RomPatching.h"
#include "gui/mainwindow/TMainForm.h"
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include "core/config/UserSettingsFile.h"
#include <QAction>

#include <QSettings>
#include <QUndoStack>
#include <QtTest>

namespace {
constexpr int kTown = 0x400;
constexpr int kWarps = 0x500, kSignposts = 0x510, kPeople = 0x520;
constexpr int kWild = 0x600;

void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    world.addMap("Town", kTown, 6, 4, filled(24, 1), "Town comment");
    world.addEvents("Town", kWarps, QByteArray::fromHex("0201030405"), kSignposts,
                    QByteArray::fromHex("0605040506"), kPeople,
                    QByteArray::fromHex("110C0D12131415161718191A1B"));
    QByteArray wild;
    for (int i = 0; i < 42; ++i)
        wild.append(char(i % 2 ? 10 + i : 5 + i));
    world.addWild("Town", kWild, wild);
}

QPoint mapCell(int column, int row) {
    return {64 * column + 32, 64 * row + 32};
}
} // namespace

class TestApplyPatch : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<QTemporaryDir> userFolder;
    std::unique_ptr<UserSettingsFile> settings;

    EditorState& state() { return form->document().stateForEdit(); }
    const QUndoStack& history() { return form->document().mapHistory(); }
    QString path(const QString& name) { return world->files().filePath(name); }
    void trigger(const char* name) {
        QAction* item = form->findChild<QAction*>(QLatin1String(name));
        QVERIFY(item && item->isEnabled());
        item->trigger();
    }
    // A held edit: block 3 painted into the first cells of the top row.
    void paint() {
        state().paint.CurrentBlock = 3;
        form->MapBoxMouseDown(Qt::LeftButton, mapCell(0, 0).x(), mapCell(0, 0).y());
        form->MapBoxMouseMove(mapCell(1, 0).x(), mapCell(1, 0).y());
        form->MapBoxMouseUp(Qt::LeftButton, 0, 0);
        QVERIFY(state().MapChanged);
    }
    QByteArray savedAs(const QString& name) {
        form->document().saveRom(path(name));
        return world->files().readBytes(name);
    }
    // A patch, written beside the ROM, from the ROM file as it is to edited.
    QString writePatch(const QString& name, const QByteArray& edited) {
        const QByteArray patch = makePatch(patchFormatForPath(name), world->rom(), edited);
        world->files().writeBytes(name, patch);
        return path(name);
    }
    // The ROM's bytes with the map's cells, a warp's byte, a wild level and block 1's tiles changed.
    QByteArray editedRom() {
        QByteArray rom = world->rom();
        rom[kTown + 5] = char(4);
        rom[kWarps + 2] = char(0x33);
        rom[kWild] = char(77);
        rom[MapWorld::kBlocksetOffset] = char(9);
        return rom;
    }

private slots:
    void init() {
        world = std::make_unique<MapWorld>();
        buildWorld(*world);
        userFolder = std::make_unique<QTemporaryDir>();
        settings = std::make_unique<UserSettingsFile>(userFolder->filePath("Tolvane.ini"));
        prompts = std::make_unique<ScriptedPrompts>();
        MainWindowStart how;
        how.settings = settings.get();
        form = startMainWindow(world->files().folderPath(), *prompts, world->romPath(), how);
        QVERIFY(form);
        form->LoadMap("Town");
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Town"));
    }
    void cleanup() {
        if (form) QVERIFY(finishMainWindow(form, *prompts));
        settings.reset();
        prompts.reset();
        world.reset();
    }

    // The patch is made from the image as Save would write it: a held paint stroke is in it, and
    // nothing is saved for it. The file type chosen names the format of a name typed bare.
    void createPatchHoldsTheUnsavedEdits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("bps by default") << "hack" << 0 << "hack.bps" << QByteArray("BPS1");
        QTest::newRow("ips by the file type") << "hack" << 1 << "hack.ips" << QByteArray("PATCH");
        QTest::newRow("ips by the name") << "hack.ips" << 0 << "hack.ips" << QByteArray("PATCH");
    }
    void createPatchHoldsTheUnsavedEdits() {
        QFETCH(QString, typed);
        QFETCH(int, filterIndex);
        QFETCH(QString, written);
        QFETCH(QByteArray, magic);
        world->files().writeBytes("original.gb", world->rom());
        paint();
        prompts->answerFile(path("original.gb"));
        prompts->answerFile(Prompts::FileChoice{path(typed), filterIndex});
        trigger("CreatePatch1");
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Error), QStringList());
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::PlatformError), QStringList());
        const QByteArray patch = world->files().readBytes(written);
        QVERIFY(patch.startsWith(magic));
        // Nothing was saved: the ROM file is as it was and the edit is still held.
        QCOMPARE(readFile(world->romPath()), world->rom());
        QVERIFY(state().MapChanged);
        QCOMPARE(applyPatch(patch, world->rom()), savedAs("saved.gb"));
    }

    // The original chosen is offered again for the same ROM, in a later run too.
    void theOriginalIsRememberedPerRom() {
        world->files().writeBytes("original.gb", world->rom());
        prompts->answerFile(path("original.gb"));
        prompts->answerFile(path("one.bps"));
        trigger("CreatePatch1");
        QVERIFY(QFile::exists(path("one.bps")));
        QVERIFY(form->close());
        QVERIFY(finishMainWindow(form, *prompts));
        settings = std::make_unique<UserSettingsFile>(userFolder->filePath("Tolvane.ini"));
        MainWindowStart how;
        how.settings = settings.get();
        form = startMainWindow(world->files().folderPath(), *prompts, world->romPath(), how);
        QVERIFY(form);
        prompts->clear();
        prompts->answerFile(std::nullopt);
        trigger("CreatePatch1");
        QCOMPARE(prompts->shown().constFirst().kind, ScriptedPrompts::Kind::OpenFile);
        QCOMPARE(prompts->shown().constFirst().initialPath, path("original.gb"));
    }

    // The patch never goes over a ROM it is made from.
    void createPatchKeepsTheRoms() {
        world->files().writeBytes("original.gb", world->rom());
        for (const QString& target : {world->romPath(), path("original.gb")}) {
            prompts->clear();
            prompts->answerFile(path("original.gb"));
            prompts->answerFile(target);
            trigger("CreatePatch1");
            QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Error).size(), 1);
            QVERIFY(prompts->last().contains("choose another file for the patch"));
            QCOMPARE(readFile(target), world->rom());
        }
    }

    // One step, "Apply patch NAME": the map, events, wild slots and blocks shown as the patched
    // image holds them; undo gives back the image and the view, redo the patch again; Save
    // writes the patched ROM byte for byte.
    void applyIsOneStep_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bps") << "hack.bps";
        QTest::newRow("ips") << "hack.ips";
    }
    void applyIsOneStep() {
        QFETCH(QString, name);
        const QByteArray edited = editedRom();
        const QString patch = writePatch(name, edited);
        const QByteArray mapBefore = state().map.MapData;
        const QImage blockBefore = state().tileset.BlockImages[0];
        prompts->answerFile(patch);
        trigger("ApplyPatch1");
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Error), QStringList());
        QCOMPARE(history().count(), 1);
        QCOMPARE(history().undoText(), "Apply patch " + name);
        QCOMPARE(state().rom.bytes(), edited);
        QCOMPARE(state().map.MapData.at(5), char(4));
        QCOMPARE(state().events.WarpTable[0].bytes[2], std::uint8_t(0x33));
        QCOMPARE(state().wild.MorningSlots[0].level, std::uint8_t(77));
        QVERIFY(state().tileset.BlockImages[0] != blockBefore);
        QVERIFY(!state().MapChanged);
        QVERIFY(state().RomChanged);
        QCOMPARE(readFile(world->romPath()), world->rom());

        form->document().undo();
        QCOMPARE(state().rom.bytes(), world->rom());
        QCOMPARE(state().map.MapData, mapBefore);
        QCOMPARE(state().events.WarpTable[0].bytes[2], std::uint8_t(0x03));
        QCOMPARE(state().tileset.BlockImages[0], blockBefore);
        form->document().redo();
        QCOMPARE(state().map.MapData.at(5), char(4));
        QCOMPARE(savedAs("saved.gb"), edited);
    }

    // Held edits stay: the patch goes over them, and undo gives them back still held.
    void applyOverHeldEdits() {
        paint();
        const QByteArray held = state().map.MapData;
        const QByteArray romBefore = state().rom.bytes();
        QByteArray edited = world->rom();
        edited[kTown + 10] = char(5);
        const QString patch = writePatch("over.ips", edited);
        prompts->answerFile(patch);
        trigger("ApplyPatch1");
        QCOMPARE(state().map.MapData.at(0), char(3));
        QCOMPARE(state().map.MapData.at(1), char(3));
        QCOMPARE(state().map.MapData.at(10), char(5));
        QByteArray expected = held;
        expected[10] = char(5);
        QCOMPARE(state().map.MapData, expected);
        form->document().undo();
        QCOMPARE(state().map.MapData, held);
        QCOMPARE(state().rom.bytes(), romBefore);
        QVERIFY(state().MapChanged);
    }

    // A patch that cuts the ROM inside the people table: the bytes no longer in the image keep
    // what they showed, the person's place included.
    void cutInsideAnEventTable() {
        const PersonRecord before = state().events.PeopleTable[0];
        const QString patch = writePatch("cut.ips", world->rom().left(kPeople + 1));
        prompts->answerFile(patch);
        trigger("ApplyPatch1");
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Error), QStringList());
        QCOMPARE(state().rom.size(), qint64(kPeople + 1));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(state().events.PeopleTable[0].bytes), 13),
                 QByteArray(reinterpret_cast<const char*>(before.bytes), 13));
        form->document().undo();
        QCOMPARE(state().rom.bytes(), world->rom());
    }

    // A paint stroke after the patch: undoing both and redoing both gives the image and the map
    // of the two edits, and Save writes exactly that; a patch that grows the ROM included.
    void paintAfterThePatchUndoneAndRedone_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("grow");
        QTest::newRow("bps") << "hack.bps" << 0;
        QTest::newRow("ips, grown") << "hack.ips" << 300;
        QTest::newRow("bps, grown") << "hack.bps" << 300;
    }
    void paintAfterThePatchUndoneAndRedone() {
        QFETCH(QString, name);
        QFETCH(int, grow);
        QByteArray edited = editedRom();
        edited.append(QByteArray(grow, '\x3C'));
        prompts->answerFile(writePatch(name, edited));
        trigger("ApplyPatch1");
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Error), QStringList());
        paint();
        const QByteArray mapPainted = state().map.MapData;
        QByteArray expected = edited;
        expected[kTown] = char(3);
        expected[kTown + 1] = char(3);
        form->document().undo();
        form->document().undo();
        QCOMPARE(state().rom.bytes(), world->rom());
        QCOMPARE(state().map.MapData, world->rom().mid(kTown, 24));
        form->document().redo();
        form->document().redo();
        QCOMPARE(state().map.MapData, mapPainted);
        QCOMPARE(savedAs("saved.gb"), expected);
    }

    // A refused patch: its name and reason in an error box, nothing of the image or the history
    // changed. A BPS patch checks the image as Save would write it, held edits included.
    void refusedPatchesChangeNothing_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<bool>("heldEdit");
        QTest::addColumn<QString>("reason");
        QByteArray other(64, 'x');
        QTest::newRow("another rom") << makePatch(PatchFormat::Bps, other, other + "y") << false
                                     << "this patch was made for another ROM (of 64 bytes";
        QTest::newRow("not a patch") << QByteArray("hello there") << false << "it is not a BPS or IPS patch";
        QTest::newRow("cut ips") << QByteArray("PATCH\x00\x00\x01\x00\x05xy", 12) << false
                                 << "the patch is cut short inside the record at offset $000005";
    }
    void refusedPatchesChangeNothing() {
        QFETCH(QByteArray, patch);
        QFETCH(bool, heldEdit);
        QFETCH(QString, reason);
        if (heldEdit) paint();
        world->files().writeBytes("bad.bps", patch);
        const QByteArray romBefore = state().rom.bytes();
        const QByteArray mapBefore = state().map.MapData;
        const int steps = history().count();
        prompts->answerFile(path("bad.bps"));
        trigger("ApplyPatch1");
        const QStringList errors = prompts->texts(ScriptedPrompts::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("Cannot apply the patch \"bad.bps\": " + reason),
                 qPrintable(errors[0]));
        QVERIFY(errors[0].endsWith("Nothing was changed."));
        QCOMPARE(state().rom.bytes(), romBefore);
        QCOMPARE(state().map.MapData, mapBefore);
        QCOMPARE(history().count(), steps);
    }

    // A BPS patch made for the saved ROM is refused while edits are held that it was not made with.
    void bpsChecksTheHeldEdits() {
        QByteArray edited = world->rom();
        edited[kTown + 10] = char(5);
        const QString patch = writePatch("hack.bps", edited);
        paint();
        prompts->answerFile(patch);
        trigger("ApplyPatch1");
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Error).size(), 1);
        QVERIFY(prompts->last().contains("this patch was made for another ROM (CRC-32 "));
        QCOMPARE(history().count(), 1);
    }

    void aPatchThatChangesNothingMakesNoStep() {
        const QString patch = writePatch("same.bps", world->rom());
        prompts->answerFile(patch);
        trigger("ApplyPatch1");
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Information).size(), 1);
        QVERIFY(prompts->last().contains("changes nothing"));
        QCOMPARE(history().count(), 0);
        QVERIFY(!state().RomChanged);
    }
};

QTEST_MAIN(TestApplyPatch)
#include "tst_applypatch.moc"
