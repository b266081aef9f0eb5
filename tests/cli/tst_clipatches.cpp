// tolvane-cli make-patch and apply-patch: the real executable, checked by its exit status, its
// words and the files it leaves.
#include "CliRun.h"
#include "support/FileBytes.h"
#include "support/MapWorld.h"

#include <QDir>
#include <QProcess>
#include <QtTest>
#include <unistd.h>

namespace {
// A world with the original ROM "original.gb" and "edited.gb": bytes changed, a run filled, grown.
struct PatchWorld {
    // The ROM is 0x2000 = 8192 bytes long. The sizes spelled out in the expected messages further
    // down (8192, 8196, 8208) follow from this number.
    MapWorld world{0x2000};
    QString original;
    QString edited;
    QByteArray editedBytes;

    PatchWorld() {
        world.addStandardTileset();
        original = world.files().filePath(QStringLiteral("original.gb"));
        edited = world.files().filePath(QStringLiteral("edited.gb"));
        editedBytes = world.rom();
        editedBytes[0x10] = 'x';
        // The run replaces 100 bytes with 100 others, so nothing behind it shifts. Only the four
        // bytes appended next change the length, to 8196.
        editedBytes.replace(0x400, 100, QByteArray(100, '\x07'));
        editedBytes.append("tail");
        // original.gb is a copy of the world's ROM bytes. world.rom() stays the untouched
        // reference after a run has rewritten the file.
        world.files().writeBytes(QStringLiteral("original.gb"), world.rom());
        world.files().writeBytes(QStringLiteral("edited.gb"), editedBytes);
    }
    QString path(const QString& name) { return world.files().filePath(name); }
    // Goes at the end of each command line so that the tool takes its configuration from this
    // world's own folder.
    QStringList config() { return {QStringLiteral("--config"), world.files().folder()}; }
};
} // namespace

// Each test builds its own PatchWorld, so a ROM rewritten by one row is not seen by the next. A
// slot ending in _data fills the table for the slot of the same name, which Qt Test runs once per
// row.
class TestCliPatches : public QObject {
    Q_OBJECT
private slots:
    void makeThenApply_data() {
        QTest::addColumn<QString>("patchName");
        QTest::addColumn<QByteArray>("magic");
        // No option names the patch format. The two command lines differ only in the ending of the
        // output file, and the leading bytes show which format came out.
        QTest::newRow("bps") << "hack.bps" << QByteArray("BPS1");
        QTest::newRow("ips") << "hack.ips" << QByteArray("PATCH");
    }
    void makeThenApply() {
        QFETCH(QString, patchName);
        QFETCH(QByteArray, magic);
        PatchWorld w;
        const QString patch = w.path(patchName);
        const Result made = runTool(QStringList{"make-patch", w.original, w.edited, patch} + w.config());
        QCOMPARE(made.exitCode, 0);
        QVERIFY2(made.out.contains(QStringLiteral("patch \"%1\"").arg(patch)), qPrintable(made.out));
        QVERIFY(readFile(patch).startsWith(magic));
        // The edits touch 1 + 100 + 4 = 105 bytes. Even with the run stored in full there is room
        // for the format's own bytes, while a patch that carried the 8 KB ROM would fail here.
        QVERIFY(readFile(patch).size() < 200);

        // Without --write or --output: only what would change.
        const Result dry = runTool(QStringList{"apply-patch", w.original, patch} + w.config());
        QCOMPARE(dry.exitCode, 0);
        QVERIFY2(dry.out.startsWith("Would change"), qPrintable(dry.out));
        QCOMPARE(readFile(w.original), w.world.rom());

        // The order of the runs matters: the dry run and the copy both need the original as it
        // was, and the --write run after them replaces it.
        const QString out = w.path(QStringLiteral("out.gb"));
        const Result copied =
            runTool(QStringList{"apply-patch", w.original, patch, "--output", out} + w.config());
        QCOMPARE(copied.exitCode, 0);
        QCOMPARE(readFile(out), w.editedBytes);
        QCOMPARE(readFile(w.original), w.world.rom());

        const Result written = runTool(QStringList{"apply-patch", w.original, patch, "--write"} + w.config());
        QCOMPARE(written.exitCode, 0);
        QCOMPARE(readFile(w.original), w.editedBytes);
    }

    // A refused patch: its name and reason, exit status 1, and no byte written anywhere.
    void refusedPatches_data() {
        QTest::addColumn<QByteArray>("patch");
        // When this is empty, the bytes in "patch" are written as they are. That is how the
        // "empty" row, with both columns empty, gets a patch file of no bytes.
        QTest::addColumn<QString>("madeFrom"); // a patch made from this file to the edited ROM instead
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a patch") << QByteArray("hello") << ""
                                     << "it is not a BPS or IPS patch";
        QTest::newRow("empty") << QByteArray() << ""
                               << "the file is empty";
        // The length 11 is given because the literal holds zero bytes and would otherwise end at
        // the first. It is the 5-byte header, a 3-byte offset, a 2-byte length and one data byte,
        // so the end mark is due at offset 11, $0B.
        QTest::newRow("ips without eof") << QByteArray("PATCH\x00\x00\x01\x00\x01x", 11) << ""
                                         << "the patch is cut short at offset $00000B: it has no \"EOF\"";
        // edited.gb is four bytes longer than original.gb, so the patch expects a source of 8196
        // bytes and is given one of 8192.
        QTest::newRow("bps of a rom of another size") << QByteArray() << "edited.gb"
                                                      << "this patch was made for another ROM (of 8196 bytes";
        // other.gb has the right size and differs in one byte, so only the checksum can tell it
        // apart. The row stops before the checksum's value, which depends on the ROM's contents.
        QTest::newRow("bps of another rom") << QByteArray() << "other.gb"
                                            << "this patch was made for another ROM (CRC-32 ";
    }
    void refusedPatches() {
        QFETCH(QByteArray, patch);
        QFETCH(QString, madeFrom);
        QFETCH(QString, reason);
        PatchWorld w;
        // The name ends in .bps for the IPS row too. That row still expects the IPS complaint, so
        // apply-patch must judge a patch by its contents.
        const QString patchPath = w.path(QStringLiteral("bad.bps"));
        QByteArray other = w.world.rom();
        // Inverting the bits changes the byte whatever its value was. ~ yields an int, hence the
        // cast back to char.
        other[0] = char(~other[0]);
        w.world.files().writeBytes(QStringLiteral("other.gb"), other);
        if (madeFrom.isEmpty())
            w.world.files().writeBytes(QStringLiteral("bad.bps"), patch);
        else
            QCOMPARE(runTool(QStringList{"make-patch", w.path(madeFrom), w.edited, patchPath} + w.config())
                         .exitCode,
                     0);
        const QString out = w.path(QStringLiteral("out.gb"));
        // Both ways of writing run against the same world. This works only because a refusal must
        // leave everything as it was, which the end of the loop checks each time.
        for (const QStringList& write : {QStringList{"--write"}, QStringList{"--output", out}}) {
            const Result result =
                runTool(QStringList{"apply-patch", w.original, patchPath} + write + w.config());
            QCOMPARE(result.exitCode, 1);
            QVERIFY2(result.err.contains(QStringLiteral("Cannot apply the patch \"bad.bps\": ") + reason) &&
                         result.err.contains(QStringLiteral("Nothing was changed.")),
                     qPrintable(result.err));
            QVERIFY(result.out.isEmpty());
            QCOMPARE(readFile(w.original), w.world.rom());
            QVERIFY(!QFile::exists(out));
        }
    }

    // What apply-patch says of a patch that changes the ROM's size: it grows or it is cut.
    void sizeChangeSaid_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("said");
        // + binds tighter than <<, so the row receives the sum 8208 and not two values.
        QTest::newRow("grown") << 0x2000 + 16 << "the file grows from 8192 bytes to 8208 bytes";
        QTest::newRow("cut") << 0x1000 << "the file is cut from 8192 bytes to 4096 bytes";
    }
    void sizeChangeSaid() {
        QFETCH(int, size);
        QFETCH(QString, said);
        PatchWorld w;
        QByteArray target = w.world.rom();
        // The fill byte is used only for bytes added at the end. In the "cut" row the array just
        // loses its second half.
        target.resize(size, '\x5A');
        w.world.files().writeBytes(QStringLiteral("target.gb"), target);
        // IPS records place bytes at offsets, so for the "cut" row the patch must also carry the
        // shorter length. The last comparison, with the whole target, would show it missing.
        const QString patch = w.path(QStringLiteral("size.ips"));
        QCOMPARE(
            runTool(QStringList{"make-patch", w.original, w.path("target.gb"), patch} + w.config()).exitCode,
            0);
        const Result dry = runTool(QStringList{"apply-patch", w.original, patch} + w.config());
        QCOMPARE(dry.exitCode, 0);
        QVERIFY2(dry.out.contains(said), qPrintable(dry.out));
        const QString out = w.path(QStringLiteral("out.gb"));
        const Result copied =
            runTool(QStringList{"apply-patch", w.original, patch, "--output", out} + w.config());
        QCOMPARE(copied.exitCode, 0);
        QVERIFY2(copied.out.contains(said), qPrintable(copied.out));
        QCOMPARE(readFile(out), target);
    }

    // The patch is never written over what it is made from.
    void makePatchKeepsItsInputs_data() {
        QTest::addColumn<QString>("over");
        QTest::newRow("over the original") << QStringLiteral("original");
        QTest::newRow("over the rom") << QStringLiteral("rom");
        QTest::newRow("over another name of the original") << QStringLiteral("hard link");
    }
    void makePatchKeepsItsInputs() {
        QFETCH(QString, over);
        PatchWorld w;
        QString out = over == QLatin1String("original") ? w.original : w.edited;
        if (over == QLatin1String("hard link")) {
            out = w.path(QStringLiteral("other.gb"));
            // A hard link is a second name for the same file. Comparing paths would not notice
            // that writing to other.gb overwrites original.gb, so this row needs the tool to
            // compare the files themselves.
            QCOMPARE(::link(QFile::encodeName(w.original).constData(), QFile::encodeName(out).constData()),
                     0);
        }
        // A wrong command line also ends with status 2, as usage() shows, so the message is
        // checked to tell this refusal apart.
        const Result result = runTool(QStringList{"make-patch", w.original, w.edited, out} + w.config());
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(QStringLiteral("choose another file")), qPrintable(result.err));
        QCOMPARE(readFile(w.original), w.world.rom());
        QCOMPARE(readFile(w.edited), w.editedBytes);
    }

    void makePatchOfAMissingOriginal() {
        PatchWorld w;
        const QString missing = w.path(QStringLiteral("missing.gb"));
        const QString out = w.path(QStringLiteral("out.bps"));
        // Only the original is missing here. The message must give its full path, and no output
        // may be left behind.
        const Result result = runTool(QStringList{"make-patch", missing, w.edited, out} + w.config());
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(missing), qPrintable(result.err));
        QVERIFY(!QFile::exists(out));
    }

    // The original comes before ROM, in the usage line and on the command line.
    void usage() {
        PatchWorld w;
        // With two files given, the tool takes them as ORIGINAL and ROM and must report the third,
        // OUT, as missing.
        const Result result = runTool(QStringList{"make-patch", w.original, w.edited} + w.config());
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(QStringLiteral("missing OUT.bps|OUT.ips")), qPrintable(result.err));
        QVERIFY2(
            result.err.contains(QStringLiteral("Usage: tolvane-cli make-patch ORIGINAL ROM OUT.bps|OUT.ips")),
            qPrintable(result.err));
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The .moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCliPatches)
#include "tst_clipatches.moc"
