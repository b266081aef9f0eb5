// tolvane-cli killed (SIGKILL) at random moments while it writes: every file it writes is found
// either as it was or as a run to the end leaves it, never cut, and no temporary file is left.
#include "support/FailingFolder.h"
#include "support/FileBytes.h"
#include "support/MapWorld.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <chrono>
#include <thread>

namespace {
// Whether now holds, at every offset, the byte of before or the byte of after (of one size).
bool eachByteOldOrNew(const QByteArray& now, const QByteArray& before, const QByteArray& after) {
    if (now.size() != before.size() || now.size() != after.size()) return false;
    for (qsizetype i = 0; i < now.size(); ++i)
        if (now[i] != before[i] && now[i] != after[i]) return false;
    return true;
}

constexpr int kKills = 30;
constexpr int kRomSize = 4 << 20;

// The entries of folder other than the expected files. A kill in the instant between naming a
// temporary file and renaming it leaves that name; anything else is a fault.
int strayTemporaries(const QString& folder, const QStringList& expected) {
    int strays = 0;
    for (const QString& name : entries(folder)) {
        if (expected.contains(name)) continue;
        bool temporary = false;
        for (const QString& file : expected)
            temporary = temporary || name.startsWith(QLatin1Char('.') + file + QLatin1String(".tmp"));
        if (!temporary) {
            qWarning("unexpected file %s", qPrintable(name));
            return 1000;
        }
        ++strays;
    }
    return strays;
}

// Runs the tool to its end; returns how long it took.
qint64 runToEnd(const QStringList& args) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(TOLVANE_CLI_PATH), args);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        qWarning("%s", process.readAllStandardError().constData());
    return timer.elapsed();
}

// Starts the tool and kills it after the given number of microseconds (if it still runs).
void runAndKill(const QStringList& args, qint64 micros) {
    QProcess process;
    process.start(QStringLiteral(TOLVANE_CLI_PATH), args);
    process.waitForStarted();
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
    process.kill();
    process.waitForFinished();
}

// A 4 MiB ROM with six maps of 32 x 32 blocks in area "Harbor", the first one "Town" at $4000,
// and a tweak "Fast text" at $200 that is off.
void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    QStringList names;
    for (int m = 0; m < 6; ++m) {
        QByteArray blocks;
        for (int i = 0; i < 32 * 32; ++i)
            blocks.append(char(1 + (i * (m + 3) / 7) % MapWorld::kBlocks));
        const QString name = m == 0 ? QStringLiteral("Town") : QStringLiteral("Map %1").arg(m);
        world.addMap(name, 0x4000 + m * 0x800, 32, 32, blocks);
        names.append(name);
    }
    world.defineArea(QStringLiteral("Harbor"), names);
    world.setRomBytes(0x200, QByteArray::fromHex("0102"));
    world.addSection(QStringLiteral("Tweaks.ini"), QStringLiteral("Fast text"),
                     {{"Offset", "$200"}, {"DefaultData", "1,2"}, {"ChangedData", "9,9"}});
    world.resizeRom(kRomSize);
}

// A map file for Town: its blocks all 2, no events, wild slots of 1.
QByteArray townMapFile() {
    return QByteArray(32 * 32, '\x02') + QByteArray(42, '\x01');
}
} // namespace

class TestKills : public QObject {
    Q_OBJECT

    QRandomGenerator random;

private slots:
    void initTestCase() {
        const quint32 seed = QRandomGenerator::global()->generate();
        random.seed(seed);
        qInfo("kill moments drawn with seed %u", seed);
    }

    // The ROM replaced by --write, atomically; in a folder that takes no new file, rewritten in
    // place, each byte old or new and the file never shorter.
    void romWrite_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("load-map --write") << "load-map" << false;
        QTest::newRow("tweak --write") << "tweak" << false;
        QTest::newRow("load-map --write in place") << "load-map" << true;
    }
    void romWrite() {
        QFETCH(QString, command);
        QFETCH(bool, inPlace);
        MapWorld world(0x1000);
        buildWorld(world);
        FailingFolder folder(FailingFolder::Kind::NoNewFile);
        if (inPlace && !folder.skipReason().isEmpty()) QSKIP(qPrintable(folder.skipReason()));
        const QString romFolder = inPlace ? folder.path() : world.files().filePath("roms");
        QVERIFY(QDir().mkpath(romFolder));
        const QString rom = romFolder + QStringLiteral("/rom.gb");
        const QString mapFile = world.files().filePath("town.map");
        writeFile(mapFile, townMapFile());
        const QStringList args = command == "tweak"
                                     ? QStringList{"tweak", rom, "Fast text", "on", "--write"}
                                     : QStringList{"load-map", rom, "Town", mapFile, "--write"};
        const QStringList withConfig = args + QStringList{"--config", world.files().folder()};

        const QByteArray old = world.rom();
        writeFile(rom, old);
        if (inPlace) folder.arm();
        // Timed on the second run: the first one meets cold caches.
        runToEnd(withConfig);
        if (inPlace) folder.disarm();
        writeFile(rom, old);
        if (inPlace) folder.arm();
        const qint64 took = runToEnd(withConfig);
        const QByteArray complete = readFile(rom);
        QVERIFY(complete != old);
        QCOMPARE(complete.size(), old.size());

        // In place the ranges are written one after the other: a kill between two leaves some new and
        // some old, but never a byte that is neither, and never a shorter file.
        int cut = 0, mixed = 0, oldSeen = 0, newSeen = 0, strays = 0;
        for (int i = 0; i < kKills; ++i) {
            if (inPlace) folder.disarm();
            writeFile(rom, old);
            if (inPlace) folder.arm();
            runAndKill(withConfig, random.bounded(qint64(took) * 1000 + 1));
            const QByteArray now = readFile(rom);
            if (now == old)
                ++oldSeen;
            else if (now == complete)
                ++newSeen;
            else if (inPlace && eachByteOldOrNew(now, old, complete))
                ++mixed;
            else
                ++cut;
            strays += std::min(1, strayTemporaries(romFolder, {"rom.gb"}));
            QVERIFY(strayTemporaries(romFolder, {"rom.gb"}) < 1000);
        }
        // The next write of the ROM removes what a kill may have left.
        runToEnd(withConfig);
        if (inPlace) folder.disarm();
        qInfo("%d kills: %d left the old ROM, %d the new one, %d some ranges of each, %d a cut one, %d a "
              "temporary "
              "file until the next write (a run takes %lld ms)",
              kKills, oldSeen, newSeen, mixed, cut, strays, took);
        QCOMPARE(cut, 0);
        QCOMPARE(entries(romFolder), QStringList{"rom.gb"});
    }

    // Pictures of an area: each file is the old one or the complete new one, never a part.
    void exportAll() {
        MapWorld world(0x1000);
        buildWorld(world);
        const QString out = world.files().filePath("pictures");
        const QStringList args{"export-all", world.romPath(), out, "--config", world.files().folder()};
        runToEnd(args);
        const qint64 took = runToEnd(args);
        QMap<QString, QByteArray> complete;
        for (const QString& name : entries(out))
            complete[name] = readFile(out + QLatin1Char('/') + name);
        QCOMPARE(complete.size(), 6);

        int partial = 0, strays = 0;
        for (int i = 0; i < kKills; ++i) {
            for (auto it = complete.cbegin(); it != complete.cend(); ++it)
                writeFile(out + QLatin1Char('/') + it.key(), "old picture");
            runAndKill(args, random.bounded(qint64(took) * 1000 + 1));
            for (auto it = complete.cbegin(); it != complete.cend(); ++it) {
                const QByteArray now = readFile(out + QLatin1Char('/') + it.key());
                QVERIFY2(now == "old picture" || now == it.value(), qPrintable(it.key() + " was cut"));
                partial += now == it.value() ? 0 : 1;
            }
            const int left = strayTemporaries(out, complete.keys());
            QVERIFY(left < 1000);
            strays += left;
        }
        // The next write of each picture removes what a kill may have left.
        runToEnd(args);
        QCOMPARE(entries(out), complete.keys());
        for (auto it = complete.cbegin(); it != complete.cend(); ++it)
            QCOMPARE(readFile(out + QLatin1Char('/') + it.key()), it.value());
        qInfo("%d kills: %d of %d pictures left old, %d temporary files until the next write (a run takes "
              "%lld ms)",
              kKills, partial, kKills * 6, strays, took);
    }
};

QTEST_GUILESS_MAIN(TestKills)
#include "tst_kills.moc"
