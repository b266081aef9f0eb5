// The recovery file: its runs, its format, its keeper, and edits recovered after a kill.
#include "core/common/SafeFile.h"
#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/document/RecoveredEdits.h"
#include "core/document/Recovery.h"
#include "core/document/RecoveryKeeper.h"
#include "support/MapWorld.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// ROM offset of Town's first map byte. The map is 4 by 3, so its twelve bytes fill 0x400 to 0x40B,
// and an edit of map byte n should show up as a run at kTown + n.
constexpr int kTown = 0x400;

// The map bytes start 01, 02, 03, 04, and the edits in the tests below write values that differ
// from them; writing the value already there would leave image and file equal. The first person's
// bytes 1 and 2 are 06 and 07, both above the bias of 4.
void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    world.addMap("Town", kTown, 4, 3, QByteArray::fromHex("010203040506070801020304"));
    world.addEvents("Town", 0x500, QByteArray::fromHex("0102030405"), 0x510,
                    QByteArray::fromHex("0203040506"), 0x520,
                    QByteArray::fromHex("11060712131415161718191A1B"));
}

// Rebuilds the image from the old file and the runs. The resize comes first so that runs in the
// grown tail have room, and QByteArray leaves added bytes uninitialised, so the runs must cover
// all of the growth. Each replace swaps equal lengths and so shifts nothing: 200 bytes grown to
// 203 need a run at 200 of length 3.
QByteArray applyRuns(QByteArray file, const RecoveryRecord& record) {
    file.resize(record.imageSize);
    for (const RecoveryRun& run : record.runs)
        file.replace(run.offset, run.bytes.size(), run.bytes);
    return file;
}

// A well-formed record whose numbers sit on the limits: the second run covers 98 to 103 and so
// ends exactly at imageSize 104, past the 100 bytes of the ROM. The path has a space and the time
// has milliseconds, so that the round trip would show a loss of either. The malformed rows search
// for these very values in the encoded text.
RecoveryRecord sampleRecord() {
    RecoveryRecord r;
    r.romPath = QStringLiteral("/roms/a b.gb");
    r.romSize = 100;
    r.romSha256 = sha256Of("x");
    r.written = QDateTime(QDate(2026, 5, 1), QTime(10, 20, 30, 400), QTimeZone::utc());
    r.imageSize = 104;
    r.runs = {{3, "\x01\x02"}, {98, QByteArray(6, '\xFF')}};
    return r;
}
} // namespace

// Each test gets a fresh ROM folder, document and recovery folder. Most build a RecoveryKeeper on
// the document, open the ROM, load Town and push edits; the keeper then compares the image with
// the ROM file and writes or removes its file, either from the event loop (the QTRY checks run it)
// or at once through update(). The reading side is tested through findRecoveryFiles, romStateOf
// and recoverEdits. Keepers are locals that refer to the document, so they are gone before
// cleanup() resets it.
class TestRecovery : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<EditorDocument> doc;
    std::unique_ptr<QTemporaryDir> recoveryDir;

    QStringList recoveryFiles() const {
        return QDir(recoveryDir->path()).entryList({QStringLiteral("*.tolvane-recovery")}, QDir::Files);
    }

private slots:
    void init() {
        world = std::make_unique<MapWorld>();
        buildWorld(*world);
        doc = std::make_unique<EditorDocument>(world->files().folderPath());
        recoveryDir = std::make_unique<QTemporaryDir>();
    }
    // The document goes before the world, because it was opened on the world's folder.
    void cleanup() {
        doc.reset();
        world.reset();
        recoveryDir.reset();
    }

    // Each row gives the old file, the new image and the runs expected between them, as offsets
    // with matching lengths.
    void differingRuns_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QList<qint64>>("offsets");
        QTest::addColumn<QList<int>>("lengths");
        const QByteArray base(200, 'a');
        QByteArray one = base, far = base, near = base, grownNear = base, last = base;
        one[50] = 'b';
        far[10] = 'b';
        far[100] = 'c';
        // Bytes 10 and 14 differ with three equal bytes between them. The run is expected to go on
        // over that gap, giving offset 10 and length 5, while the changes at 10 and 100 stay two
        // runs.
        near[10] = 'b';
        near[14] = 'c';
        // Byte 198 changes, 199 stays equal and "tail" adds 200 to 203, so one run from 198 takes
        // in the lot: 6 bytes.
        grownNear[198] = 'z';
        grownNear += "tail";
        last[199] = 'q';
        QTest::newRow("equal") << base << base << QList<qint64>{} << QList<int>{};
        QTest::newRow("one byte") << base << one << QList<qint64>{50} << QList<int>{1};
        QTest::newRow("two far apart") << base << far << QList<qint64>{10, 100} << QList<int>{1, 1};
        QTest::newRow("two close, joined") << base << near << QList<qint64>{10} << QList<int>{5};
        QTest::newRow("growth only") << base << base + "xyz" << QList<qint64>{200} << QList<int>{3};
        QTest::newRow("change near the end joins the growth")
            << base << grownNear << QList<qint64>{198} << QList<int>{6};
        QTest::newRow("last byte") << base << last << QList<qint64>{199} << QList<int>{1};
        const QByteArray big(1000, 'a');
        QByteArray edges = big, blockEnd = big;
        // The changes sit on both sides of multiples of 256: 255 is the last byte before the first
        // boundary, 256 the first after it, and 767 the last before 768. A comparison that skips
        // equal blocks must neither miss them nor move their offsets.
        edges[256] = 'b';
        edges[767] = 'c';
        blockEnd[255] = 'd';
        QTest::newRow("across blocks") << big << edges << QList<qint64>{256, 767} << QList<int>{1, 1};
        QTest::newRow("end of the first block") << big << blockEnd << QList<qint64>{255} << QList<int>{1};
        QTest::newRow("from nothing")
            << QByteArray() << QByteArray("ab") << QList<qint64>{0} << QList<int>{2};
    }
    void differingRuns() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, image);
        QFETCH(QList<qint64>, offsets);
        QFETCH(QList<int>, lengths);
        RecoveryRecord record;
        record.imageSize = image.size();
        // The :: is needed, since the test method of the same name hides the free function here.
        record.runs = ::differingRuns(file, image);
        // Checked before the loop, which indexes the runs by the number of expected offsets; a
        // failed QCOMPARE leaves the method.
        QCOMPARE(record.runs.size(), offsets.size());
        for (int i = 0; i < offsets.size(); ++i) {
            QCOMPARE(record.runs[i].offset, offsets[i]);
            QCOMPARE(record.runs[i].bytes.size(), lengths[i]);
        }
        // Whatever way the runs are cut, laying them over the old file must give the image
        // exactly.
        QCOMPARE(applyRuns(file, record), image);
    }

    void encodedRecordReadsBack() {
        const RecoveryRecord r = sampleRecord();
        const RecoveryRecord back = decodeRecovery(encodeRecovery(r), "f");
        QCOMPARE(back.romPath, r.romPath);
        QCOMPARE(back.romSize, r.romSize);
        QCOMPARE(back.romSha256, r.romSha256);
        QCOMPARE(back.written, r.written);
        QCOMPARE(back.imageSize, r.imageSize);
        QCOMPARE(back.runs, r.runs);
        QCOMPARE(back.mapName, QString());
    }

    // The map shown is named when there is one; a file without the name (no map was shown, or an
    // older editor wrote it) reads as naming none.
    void theMapShownIsNamed() {
        RecoveryRecord r = sampleRecord();
        r.mapName = QStringLiteral("Route 29");
        QCOMPARE(decodeRecovery(encodeRecovery(r), "f").mapName, r.mapName);

        // The same name by way of the keeper, which takes it from the map loaded in the document.
        RecoveryKeeper keeper(*doc, recoveryDir->path());
        doc->openRom(world->romPath());
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(doc->stateForEdit(), 2, 6));
        // update() writes at once, so the file can be read on the next line without running the
        // event loop.
        keeper.update();
        QCOMPARE(readRecoveryFile(keeper.filePath()).mapName, QStringLiteral("Town"));
    }

    // Each row damages a good file by one text replacement, so the file breaks one way at a time.
    // The texts depend on how encodeRecovery lays out its JSON, such as the single space after a
    // colon.
    void malformedFileIsRefused_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::newRow("not JSON") << QByteArray("{") << QByteArray("{{");
        QTest::newRow("cut") << QByteArray("\"runs\"") << QByteArray("");
        QTest::newRow("other format") << QByteArray("Tolvane recovery") << QByteArray("Other");
        QTest::newRow("other version") << QByteArray("\"version\": 1") << QByteArray("\"version\": 2");
        // Puts 00 in front of the digest, which makes it two characters longer than a SHA-256
        // digest is.
        QTest::newRow("short hash") << QByteArray("\"romSha256\": \"") << QByteArray("\"romSha256\": \"00");
        // The run holds 6 bytes, so from 99 it would end at 105, one past imageSize 104.
        QTest::newRow("run past the end") << QByteArray("\"offset\": 98") << QByteArray("\"offset\": 99");
        QTest::newRow("negative offset") << QByteArray("\"offset\": 3") << QByteArray("\"offset\": -3");
        // AQI= is the Base64 of the first run's bytes 01 02; the asterisk lies outside that
        // alphabet.
        QTest::newRow("bad Base64") << QByteArray("\"AQI=\"") << QByteArray("\"A*I=\"");
        QTest::newRow("image over 8 MiB")
            << QByteArray("\"imageSize\": 104") << QByteArray("\"imageSize\": 8388609");
        QTest::newRow("image smaller than the ROM")
            << QByteArray("\"imageSize\": 104") << QByteArray("\"imageSize\": 99");
    }
    void malformedFileIsRefused() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QByteArray contents = encodeRecovery(sampleRecord());
        // Without this, a change in the encoder's layout would make the replacement do nothing,
        // and the test would be run on a good file.
        QVERIFY2(contents.contains(from), contents.constData());
        contents.replace(from, to);
        const QString path = recoveryDir->filePath("bad.tolvane-recovery");
        writeRecoveryFile(path, contents);
        try {
            readRecoveryFile(path);
            QFAIL("a malformed recovery file was read");
        } catch (const TolvaneError& e) {
            QVERIFY2(e.text().contains(path), qPrintable(e.text()));
        }
        // A search must not throw over a bad file or drop it: it is listed with its error, so the
        // user can be told.
        const QList<RecoveryCandidate> found = findRecoveryFiles(recoveryDir->path());
        QCOMPARE(found.size(), 1);
        QVERIFY(!found[0].error.isEmpty());
    }

    void keeperWritesAMomentAfterAnEditAndRemovesOnSave() {
        // The folder "sub" does not exist yet; the keeper has to make it before its first write.
        RecoveryKeeper keeper(*doc, recoveryDir->filePath("sub"));
        doc->openRom(world->romPath());
        QVERIFY(doc->loadMap("Town").ok());
        // A load changes no byte: no file.
        QTRY_VERIFY(!keeper.pending());
        QVERIFY(!QFile::exists(keeper.filePath()));
        doc->push(new SetMapByte(doc->stateForEdit(), 2, 6));
        // Not inside the edit: a moment later.
        QVERIFY(keeper.pending());
        QVERIFY(!QFile::exists(keeper.filePath()));
        QTRY_VERIFY(QFile::exists(keeper.filePath()));
        const RecoveryRecord record = readRecoveryFile(keeper.filePath());
        QCOMPARE(record.romPath, QFileInfo(world->romPath()).absoluteFilePath());
        QCOMPARE(record.romSize, world->rom().size());
        QCOMPARE(record.romSha256, sha256Of(world->rom()));
        QCOMPARE(record.runs.size(), 1);
        // Map byte 2 went from 03 to 06, so the whole difference is one byte at 0x402.
        QCOMPARE(record.runs[0].offset, kTown + 2);
        QCOMPARE(record.runs[0].bytes, QByteArray("\x06", 1));
        QCOMPARE(romStateOf(record), RecoveryRomState::Unchanged);

        doc->saveRom(world->romPath());
        // No event loop runs between the save and this check, so the removal must happen within
        // the save itself.
        QVERIFY(!QFile::exists(keeper.filePath()));
        // The saved file is the new reference: one more edit is recorded against it.
        doc->push(new SetMapByte(doc->stateForEdit(), 3, 1));
        keeper.update();
        const RecoveryRecord next = readRecoveryFile(keeper.filePath());
        QCOMPARE(next.romSha256, sha256Of(world->files().readBytes("rom.gb")));
        QCOMPARE(next.runs.size(), 1);
        // Had the keeper still compared with the ROM as first opened, the neighbouring bytes 2 and
        // 3 would both differ and the run would start at kTown + 2.
        QCOMPARE(next.runs[0].offset, kTown + 3);
    }

    // A person byte below the bias that nobody edited is no edit: loading the map writes no
    // recovery file, and a plain Save leaves the ROM file byte for byte.
    void untouchedPersonBelowTheBiasIsNoEdit_data() {
        QTest::addColumn<int>("byte");
        QTest::newRow("y byte 1") << 1;
        QTest::newRow("x byte 2") << 2;
    }
    void untouchedPersonBelowTheBiasIsNoEdit() {
        QFETCH(int, byte);
        // The byte becomes 2, which is under the bias of 4. It is set before the ROM is opened, so
        // the document reads it as part of the file.
        world->setRomBytes(0x520 + byte, QByteArray(1, '\x02'));
        const QByteArray original = world->files().readBytes("rom.gb");
        RecoveryKeeper keeper(*doc, recoveryDir->path());
        doc->openRom(world->romPath());
        QVERIFY(doc->loadMap("Town").ok());
        keeper.update();
        QVERIFY(!QFile::exists(keeper.filePath()));
        doc->saveRom(world->romPath());
        QCOMPARE(world->files().readBytes("rom.gb"), original);
    }

    void undoneToTheFileRemovesIt() {
        RecoveryKeeper keeper(*doc, recoveryDir->path());
        doc->openRom(world->romPath());
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(doc->stateForEdit(), 0, 5));
        QTRY_VERIFY(QFile::exists(keeper.filePath()));
        // Byte 0 is 01 again and the image equals the file. What counts is that comparison, not
        // whether edits were ever made.
        doc->undo();
        QTRY_VERIFY(!QFile::exists(keeper.filePath()));
    }

    void discardRemovesTheFileAndWritesNoMore() {
        RecoveryKeeper keeper(*doc, recoveryDir->path());
        doc->openRom(world->romPath());
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(doc->stateForEdit(), 0, 5));
        keeper.update();
        QVERIFY(QFile::exists(keeper.filePath()));
        keeper.discard();
        QVERIFY(!QFile::exists(keeper.filePath()));
        doc->push(new SetMapByte(doc->stateForEdit(), 1, 5));
        QVERIFY(!keeper.pending());
        // Even a direct call writes nothing after discard(), so a late update cannot bring the
        // file back.
        keeper.update();
        QVERIFY(!QFile::exists(keeper.filePath()));
    }

    void failedWriteKeepsTheLastFileAndSaysWhich() {
        RecoveryKeeper keeper(*doc, recoveryDir->path());
        doc->openRom(world->romPath());
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(doc->stateForEdit(), 0, 5));
        keeper.update();
        const QByteArray before = [&] {
            QFile f(keeper.filePath());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // The next write fails as on a full disk, for every user (permission bits would not stop
        // the super-user).
        SafeFileFaults::failAt(SafeFileFaults::Step::Write, 1, ENOSPC);
        doc->push(new SetMapByte(doc->stateForEdit(), 1, 5));
        // Made after the edit but still in time: the write is tried later, from the event loop
        // that the next line runs.
        QSignalSpy failed(&keeper, &RecoveryKeeper::failed);
        QTRY_COMPARE(failed.size(), 1);
        // The fault is set by static calls and belongs to no object of this test, so it is cleared
        // before anything else writes.
        SafeFileFaults::reset();
        QVERIFY(failed[0][0].toString().contains(keeper.filePath()));
        QFile f(keeper.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void writeIntoAFolderFailsNamingTheFile() {
        RecoveryKeeper keeper(*doc, recoveryDir->path());
        doc->openRom(world->romPath());
        QVERIFY(doc->loadMap("Town").ok());
        // A folder standing at the file's own path makes the write fail.
        QVERIFY(QDir().mkpath(keeper.filePath()));
        QSignalSpy failed(&keeper, &RecoveryKeeper::failed);
        doc->push(new SetMapByte(doc->stateForEdit(), 0, 5));
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY2(failed[0][0].toString().contains(keeper.filePath()), qPrintable(failed[0][0].toString()));
        QVERIFY(QFileInfo(keeper.filePath()).isDir());
        // No temporary file is left beside it; only the keeper's lock is there.
        const QStringList left = QDir(recoveryDir->path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{QFileInfo(keeper.filePath()).fileName() + ".lock"});
        // The edit is still held and the next change tries again.
        doc->push(new SetMapByte(doc->stateForEdit(), 1, 5));
        QTRY_COMPARE(failed.size(), 2);
    }

    void fileOfARunningEditorIsLeftAlone() {
        // Held by pointer so that it can be destroyed halfway through the test, which stands for
        // an editor that went away without calling discard().
        auto keeper = std::make_unique<RecoveryKeeper>(*doc, recoveryDir->path());
        doc->openRom(world->romPath());
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(doc->stateForEdit(), 0, 5));
        keeper->update();
        QVERIFY(QFile::exists(keeper->filePath()));
        QCOMPARE(findRecoveryFiles(recoveryDir->path()).size(), 0);
        // Its editor gone without removing it, the file is offered.
        keeper.reset();
        // This result stays in scope during the second search below, which has to come back empty
        // while it exists.
        const QList<RecoveryCandidate> found = findRecoveryFiles(recoveryDir->path());
        QCOMPARE(found.size(), 1);
        // Found, it is held: another editor starting now would not offer it a second time.
        QCOMPARE(findRecoveryFiles(recoveryDir->path()).size(), 0);
    }

    void romChangedSinceIsNeverApplied() {
        {
            RecoveryKeeper keeper(*doc, recoveryDir->path());
            doc->openRom(world->romPath());
            QVERIFY(doc->loadMap("Town").ok());
            doc->push(new SetMapByte(doc->stateForEdit(), 0, 5));
            keeper.update();
        }
        // Done once the keeper is gone and its record written, so the digest in the record no
        // longer matches the ROM file.
        world->setRomBytes(0x10, "\x99");
        const QList<RecoveryCandidate> found = findRecoveryFiles(recoveryDir->path());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].romState, RecoveryRomState::Changed);
        EditorDocument other(world->files().folderPath());
        QVERIFY_THROWS_EXCEPTION(TolvaneError, recoverEdits(other, found[0].record));
        QCOMPARE(other.romHistory().count(), 0);
        // The refusal leaves the ROM open as it now is on disk, with no run laid over it and no
        // step in the history.
        QCOMPARE(other.state().rom.bytes(), world->rom());
        QFile::remove(world->romPath());
        // romStateOf looks at the disk anew, whereas found[0].romState keeps what the search saw.
        QCOMPARE(romStateOf(found[0].record), RecoveryRomState::Missing);
    }

    // A recovery file naming a FIFO or a device: the ROM counts as missing, at once; opening a
    // FIFO the ordinary way would wait for a writer for ever.
    void romThatIsNoFileCountsAsMissing_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO") << true;
        QTest::newRow("link to a device") << false;
    }
    void romThatIsNoFileCountsAsMissing() {
        QFETCH(bool, fifo);
        const QString rom = recoveryDir->filePath("rom.gb");
        const QByteArray native = QFile::encodeName(rom);
        // Both calls return 0 on success. /dev/zero never reaches an end, so reading it whole to
        // take a digest would not finish.
        QCOMPARE(fifo ? ::mkfifo(native.constData(), 0600) : ::symlink("/dev/zero", native.constData()), 0);
        RecoveryRecord record = sampleRecord();
        record.romPath = rom;
        writeRecoveryFile(recoveryDir->filePath("a.tolvane-recovery"), encodeRecovery(record));
        const QList<RecoveryCandidate> found = findRecoveryFiles(recoveryDir->path());
        QCOMPARE(found.size(), 1);
        // The recovery file itself is well formed; the trouble with the ROM is told by romState
        // alone.
        QCOMPARE(found[0].error, QString());
        QCOMPARE(found[0].romState, RecoveryRomState::Missing);
    }

    void killedEditorsEditsAreRecoveredByteForByte() {
        const QByteArray original = world->rom();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(RECOVERY_CHILD, {world->files().folder(), world->romPath(), recoveryDir->path(), "Town"});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        // Output may come in pieces, so it is gathered until the word is complete. The loop also
        // ends when the child exits or stays silent for 20 seconds, and the check after it then
        // fails with what was received.
        while (!out.contains("ready") && child.waitForReadyRead(20000))
            out += child.readAllStandardOutput();
        QVERIFY2(out.contains("ready"), out.constData());
        child.kill(); // SIGKILL: no handler of the child runs
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // The child never saved, so its edits live in the recovery file alone.
        QCOMPARE(world->files().readBytes("rom.gb"), original);

        const QList<RecoveryCandidate> found = findRecoveryFiles(recoveryDir->path());
        QCOMPARE(found.size(), 1);
        QVERIFY2(found[0].error.isEmpty(), qPrintable(found[0].error));
        QCOMPARE(found[0].romState, RecoveryRomState::Unchanged);

        // The document has no ROM open at this point; recoverEdits opens the one the record names.
        recoverEdits(*doc, found[0].record);
        QCOMPARE(doc->romHistory().count(), 1);
        QCOMPARE(doc->romHistory().text(0), QStringLiteral("Recovered edits"));
        QVERIFY(doc->state().RomChanged);
        doc->saveRom(world->romPath());

        QByteArray expected = original;
        expected[kTown + 0] = 7;
        expected[kTown + 5] = 8;
        // The length is given because the literal starts with zero bytes and would otherwise be
        // taken as empty. The child's image grew by these five bytes, so the undo below must also
        // shorten it again.
        expected += QByteArray("\0\0\x11\x22\x33", 5);
        QCOMPARE(world->files().readBytes("rom.gb"), expected);

        // Undone, the step gives back the file as it was.
        doc->undo();
        QCOMPARE(doc->state().rom.bytes(), original);
    }
};

// Gives the tests a QCoreApplication without a GUI; the keeper's delayed writes need its event
// loop.
QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
