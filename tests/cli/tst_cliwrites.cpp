// tolvane-cli's writes where they fail: a full disk, a ROM that would grow past 8 MiB, an output
// that cannot be written. The real executable, checked by its exit status, its words and the files.
#include "CliRun.h"
#include "support/FailingFolder.h"
#include "support/FileBytes.h"
#include "support/MapWorld.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <csignal>

#include <cerrno>
#include <cstring>

namespace {
QString noSpace() {
    return QString::fromLocal8Bit(std::strerror(ENOSPC));
}

// "Town", 4 x 4 at $100, with a tweak "Fast text" at $200 that is off, in a ROM of the given size.
void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    world.addMap(QStringLiteral("Town"), 0x100, 4, 4,
                 QByteArray::fromHex("01020304050607080102030405060708"));
    world.defineArea(QStringLiteral("Harbor"), {QStringLiteral("Town")});
    world.setRomBytes(0x200, QByteArray::fromHex("0102"));
    world.addSection(QStringLiteral("Tweaks.ini"), QStringLiteral("Fast text"),
                     {{"Offset", "$200"}, {"DefaultData", "1,2"}, {"ChangedData", "9,9"}});
}
} // namespace

class TestCliWrites : public QObject {
    Q_OBJECT
private slots:
    // A ROM of 16 KiB, small enough to sit in a write buffer until the file is closed, on a disk
    // that is full: the tweak is not reported as written and the ROM stays whole.
    void tweakOnAFullDiskKeepsTheRom() {
        MapWorld world(0x4000);
        buildWorld(world);
        FailingFolder folder(FailingFolder::Kind::Full);
        if (!folder.skipReason().isEmpty()) QSKIP(qPrintable(folder.skipReason()));
        const QString rom = folder.filePath("rom.gb");
        QVERIFY(QFile::copy(world.romPath(), rom));
        folder.arm();
        const Result result =
            runTool({"tweak", rom, "Fast text", "on", "--write", "--config", world.files().folder()});
        folder.disarm();
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(!result.out.contains("Changed"), qPrintable(result.out));
        QVERIFY2(result.err.contains(rom) && result.err.contains(folder.fullDiskReason()),
                 qPrintable(result.err));
        QCOMPARE(readFile(rom), world.rom());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"rom.gb"});
    }

    // Every file the tool writes, onto a full disk: an error naming the file and the reason, no
    // "Wrote", the old file byte for byte and nothing beside it.
    void outputOnAFullDiskKeepsTheOldFile_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::newRow("dump-map") << QStringList{"dump-map", "ROM", "Town", "OUT"} << "town.map";
        QTest::newRow("export-map PNG") << QStringList{"export-map", "ROM", "Town", "OUT"} << "town.png";
        QTest::newRow("export-map BMP") << QStringList{"export-map", "ROM", "Town", "OUT"} << "town.bmp";
        QTest::newRow("export-blocks") << QStringList{"export-blocks", "ROM", "1", "OUT"} << "blocks.png";
        QTest::newRow("export-all") << QStringList{"export-all", "ROM", "FOLDER"} << "Town.png";
        QTest::newRow("tweak --output")
            << QStringList{"tweak", "ROM", "Fast text", "on", "--output", "OUT"} << "copy.gb";
        QTest::newRow("load-map --output")
            << QStringList{"load-map", "ROM", "Town", "MAP", "--output", "OUT"} << "copy.gb";
    }
    void outputOnAFullDiskKeepsTheOldFile() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        MapWorld world;
        buildWorld(world);
        world.files().writeBytes("town.map", QByteArray(16, '\x02') + QByteArray(42, '\x01'));
        FailingFolder folder(FailingFolder::Kind::Full);
        if (!folder.skipReason().isEmpty()) QSKIP(qPrintable(folder.skipReason()));
        const QString out = folder.filePath(file);
        {
            QFile old(out);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old file");
        }
        for (QString& arg : arguments) {
            if (arg == "ROM") arg = world.romPath();
            if (arg == "OUT") arg = out;
            if (arg == "FOLDER") arg = folder.path();
            if (arg == "MAP") arg = world.files().filePath("town.map");
        }
        folder.arm();
        const Result result = runTool(arguments + QStringList{"--config", world.files().folder()});
        folder.disarm();
        QVERIFY(result.exitCode != 0);
        // export-all counts what it wrote, which is nothing here.
        QVERIFY2(!result.out.contains("Wrote") || result.out.startsWith("Wrote 0 of 1 map pictures"),
                 qPrintable(result.out));
        QVERIFY2(result.err.contains(out) && result.err.contains(folder.fullDiskReason()),
                 qPrintable(result.err));
        QCOMPARE(readFile(out), QByteArray("old file"));
        QCOMPARE(readFile(world.romPath()), world.rom());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{file});
    }

    // An event table far past the end would grow the image to 2 GiB: refused, naming the table
    // and its offset, before anything is written.
    void writeThatWouldGrowTheRomPast8MiBIsRefused_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("--write") << "--write";
        QTest::newRow("--output") << "--output";
    }
    void writeThatWouldGrowTheRomPast8MiBIsRefused() {
        QFETCH(QString, option);
        MapWorld world;
        buildWorld(world);
        world.addSection(QStringLiteral("Events.ini"), QStringLiteral("Town"),
                         {{"Warps", "1"},
                          {"Warp offset", "$7FFFFFF0"},
                          {"Singposts", "0"},
                          {"Singpost offset", "$300"},
                          {"Peoples", "0"},
                          {"People offset", "$300"}});
        const QString mapFile = world.files().filePath("town.map");
        QByteArray bytes = QByteArray::fromHex("02020202020202020202020202020202");
        bytes += QByteArray::fromHex("0102030405") + QByteArray(42, '\x01');
        world.files().writeBytes("town.map", bytes);
        QStringList args{"load-map", world.romPath(), "Town", mapFile, option};
        const QString copy = world.files().filePath("copy.gb");
        if (option == "--output") args << copy;
        const Result result = runTool(args + QStringList{"--config", world.files().folder()});
        QVERIFY(result.exitCode != 0);
        QVERIFY2(result.err.contains("the warp table") && result.err.contains("$7FFFFFF0") &&
                     result.err.contains("8 MiB"),
                 qPrintable(result.err));
        QCOMPARE(readFile(world.romPath()), world.rom());
        QVERIFY(!QFileInfo::exists(copy));
    }

    // A reader that stops early ("| head -1") closes the pipe: the tool says its output was cut
    // and exits 1, even when it was started with the broken-pipe signal at its default, which
    // would end it without a word.
    void closedPipeIsReportedNotASignal() {
        MapWorld world;
        buildWorld(world);
        for (int i = 0; i < 2000; ++i)
            world.defineArea(QStringLiteral("Area %1").arg(i), {QStringLiteral("Town")});
        QProcess process;
        process.setChildProcessModifier([] { std::signal(SIGPIPE, SIG_DFL); });
        // More than a pipe holds, so the tool is still writing when head has gone.
        process.start(QStringLiteral("bash"), {"-c", "\"$@\" | head -1 >/dev/null; exit ${PIPESTATUS[0]}",
                                               "bash", QStringLiteral(TOLVANE_CLI_PATH), "list",
                                               world.romPath(), "--config", world.files().folder()});
        QVERIFY(process.waitForFinished(120000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 1, qPrintable(QString::number(process.exitCode()) + ": " + err));
        QVERIFY2(err.contains("cannot write the standard output") &&
                     err.contains(QString::fromLocal8Bit(std::strerror(EPIPE))),
                 qPrintable(err));
    }

    // Standard output on a full device: the listing is not reported as done.
    void standardOutputThatCannotBeWrittenIsAFailure() {
        if (!QFileInfo::exists("/dev/full")) QSKIP("this system has no /dev/full");
        MapWorld world;
        buildWorld(world);
        const Result result =
            runTool({"list", world.romPath(), "--config", world.files().folder()}, "/dev/full");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("cannot write the standard output") && result.err.contains(noSpace()),
                 qPrintable(result.err));
    }
};

QTEST_GUILESS_MAIN(TestCliWrites)
#include "tst_cliwrites.moc"
