// Every kind of file the program writes, made to fail in every way a user's system can: a read-only
// folder, a folder that takes no new file, a target that is a folder, a full disk, and each single
// write, the sync or the close failing. After each: the old file byte for byte, no temporary file
// beside it, a message naming the file and the system's reason, and a retry that succeeds.
#include "core/common/SafeFile.h"
#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/document/EditorDocument.h"
#include "core/document/LoadedMapPictures.h"
#include "core/document/MapFileParts.h"
#include "core/document/MapSession.h"
#include "core/map/PictureExport.h"
#include "support/FailingFolder.h"
#include "support/FileBytes.h"
#include "support/MapWorld.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using Step = SafeFileFaults::Step;
using Kind = FailingFolder::Kind;

namespace {
QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The files and how each is written by the program's own code.
enum class Target { Rom, MapFile, Png, Bmp, Ini };

QString nameOf(Target target) {
    switch (target) {
    case Target::Rom:
        return QStringLiteral("rom.gb");
    case Target::MapFile:
        return QStringLiteral("town.map");
    case Target::Png:
        return QStringLiteral("town.png");
    case Target::Bmp:
        return QStringLiteral("town.bmp");
    case Target::Ini:
        return QStringLiteral("Main.Ini");
    }
    return {};
}

// A loaded 20 x 18 map with one cell changed since it was read, so that each file written from
// it differs from the file it replaces.
struct World {
    MapWorld map{0x2000};
    std::unique_ptr<EditorState> state;

    World() {
        map.addStandardTileset();
        QByteArray blocks;
        for (int i = 0; i < 20 * 18; ++i)
            blocks.append(char(1 + i % MapWorld::kBlocks));
        map.addMap(QStringLiteral("Town"), 0x1000, 20, 18, blocks);
        map.defineArea(QStringLiteral("Harbor"), {QStringLiteral("Town")});
        state = map.openState();
        const MapLoadReport report = loadMap(*state, QStringLiteral("Town"));
        if (!report.ok()) qFatal("the test map does not load: %s", qPrintable(report.message));
        state->map.MapData[5] = char(3);
        state->MapChanged = true;
    }

    void write(Target target, const QString& path) {
        switch (target) {
        case Target::Rom:
            // The tests put the old file back between writes, as another program would: the
            // user's word to write over it is given here.
            SaveRom(*state, path, ChangedOnDisk::Overwrite);
            return;
        case Target::MapFile:
            writeMapFile(mapFileParts(*state), path);
            return;
        case Target::Png:
            exportMapPicture(*state, path, PictureFormat::Png);
            return;
        case Target::Bmp:
            exportMapPicture(*state, path, PictureFormat::Bmp);
            return;
        case Target::Ini:
            IniFile(std::filesystem::path(QFile::encodeName(path).toStdString()))
                .WriteString(QStringLiteral("Harbor"), QStringLiteral("1"), QStringLiteral("Town"));
            return;
        }
    }

    // What the file holds before the write: the ROM as opened, some other bytes for the others.
    QByteArray oldBytes(Target target) const {
        if (target == Target::Rom) return map.rom();
        if (target == Target::Ini) return QByteArrayLiteral("[Harbor]\r\n1=Old Town\r\n");
        return QByteArrayLiteral("the old file");
    }
};

// What the file holds after a write that succeeds, written into a folder where nothing fails.
QByteArray expectedBytes(World& world, Target target) {
    QTemporaryDir scratch;
    const QString path = scratch.filePath(nameOf(target));
    writeFile(path, world.oldBytes(target));
    world.write(target, path);
    return readFile(path);
}

QString errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const TolvaneError& e) {
        return e.text();
    }
    return {};
}

void addTargets() {
    QTest::addColumn<Target>("target");
    for (Target t : {Target::Rom, Target::MapFile, Target::Png, Target::Bmp, Target::Ini})
        QTest::newRow(qPrintable(nameOf(t))) << t;
}
} // namespace

Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Kind)

class TestFileWrites : public QObject {
    Q_OBJECT

    // The checks after a failed write of target into folder.
    void checkFailed(World& world, Target target, const QString& folder, const QString& error,
                     const QStringList& reasons) {
        const QString path = folder + QLatin1Char('/') + nameOf(target);
        QVERIFY2(!error.isEmpty(), "the write should have failed");
        QVERIFY2(error.contains(path), qPrintable(error));
        bool named = false;
        for (const QString& r : reasons)
            named = named || error.endsWith(r);
        QVERIFY2(named, qPrintable(error + " does not end with one of: " + reasons.join(", ")));
        QVERIFY2(!error.contains(QStringLiteral("Unknown error")), qPrintable(error));
        if (QFileInfo(path).isFile()) QCOMPARE(readFile(path), world.oldBytes(target));
    }

private slots:
    void initTestCase() { SafeFileFaults::reset(); }
    void cleanup() { SafeFileFaults::reset(); }

    void failingFolder_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<Kind>("kind");
        for (Target t : {Target::Rom, Target::MapFile, Target::Png, Target::Bmp, Target::Ini}) {
            QTest::newRow(qPrintable(nameOf(t) + " in a read-only folder")) << t << Kind::ReadOnly;
            QTest::newRow(qPrintable(nameOf(t) + " in a folder that takes no new file"))
                << t << Kind::NoNewFile;
            QTest::newRow(qPrintable(nameOf(t) + " on a full disk")) << t << Kind::Full;
        }
    }
    void failingFolder() {
        QFETCH(Target, target);
        QFETCH(Kind, kind);
        World world;
        const QByteArray expected = expectedBytes(world, target);
        FailingFolder folder(kind);
        if (!folder.skipReason().isEmpty()) QSKIP(qPrintable(folder.skipReason()));
        const QString path = folder.filePath(nameOf(target));
        writeFile(path, world.oldBytes(target));
        const QStringList before = entries(folder.path());

        folder.arm();
        SafeFileFaults::reset();
        const QString error = errorOf([&] { world.write(target, path); });
        const int writes = SafeFileFaults::count(Step::Write);
        folder.disarm();

        if (kind == Kind::NoNewFile && target == Target::Rom) {
            // The ROM is rewritten in place: the one cell that differs, and nothing else.
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(readFile(path), expected);
            QCOMPARE(writes, 1);
            QCOMPARE(world.state->RomChanged, false);
        } else {
            const QStringList reasons = kind == Kind::Full
                                            ? QStringList{folder.fullDiskReason()}
                                            : QStringList{reason(EACCES), reason(EPERM), reason(EROFS)};
            checkFailed(world, target, folder.path(), error, reasons);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(entries(folder.path()), before);
            if (target == Target::Rom) QCOMPARE(world.state->RomChanged, true);
            // Nothing in memory was lost: the same write succeeds once the folder allows it.
            world.write(target, path);
            QCOMPARE(readFile(path), expected);
        }
        QCOMPARE(entries(folder.path()), before);
    }

    void targetIsAFolder_data() { addTargets(); }
    void targetIsAFolder() {
        QFETCH(Target, target);
        World world;
        QTemporaryDir dir;
        const QString path = dir.filePath(nameOf(target));
        QVERIFY(QDir(dir.path()).mkpath(nameOf(target) + QStringLiteral("/inside")));
        const QString error = errorOf([&] { world.write(target, path); });
        checkFailed(world, target, dir.path(), error, {reason(EISDIR)});
        QCOMPARE(entries(dir.path()), QStringList{nameOf(target)});
        QCOMPARE(entries(path), QStringList{QStringLiteral("inside")});
    }

    // A link stays a link: the file it names is written, also when that file does not exist yet.
    void linkStaysALink_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("chain");
        for (Target t : {Target::Rom, Target::MapFile, Target::Png, Target::Ini}) {
            QTest::newRow(qPrintable(nameOf(t) + ", link to a missing file")) << t << false << false;
            QTest::newRow(qPrintable(nameOf(t) + ", link to a link to a missing file")) << t << false << true;
            QTest::newRow(qPrintable(nameOf(t) + ", link to a link to a file")) << t << true << true;
        }
    }
    void linkStaysALink() {
        QFETCH(Target, target);
        QFETCH(bool, targetExists);
        QFETCH(bool, chain);
        World world;
        const QByteArray expected = expectedBytes(world, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("real"));
        const QString real = dir.filePath("real/file");
        if (targetExists) writeFile(real, world.oldBytes(target));
        const QString path = dir.filePath(nameOf(target));
        if (chain) {
            QVERIFY(QFile::link("real/file", dir.filePath("middle")));
            QVERIFY(QFile::link("middle", path));
        } else {
            QVERIFY(QFile::link("real/file", path));
        }
        const QString error = errorOf([&] { world.write(target, path); });
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(readFile(real), expected);
    }

    void linkIntoAMissingFolderIsRefusedByName() {
        World world;
        QTemporaryDir dir;
        const QString path = dir.filePath("town.png");
        QVERIFY(QFile::link("gone/town.png", path));
        const QString error = errorOf([&] { world.write(Target::Png, path); });
        QVERIFY2(error.contains(path) && error.endsWith(reason(ENOENT)), qPrintable(error));
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(entries(dir.path()), QStringList{"town.png"});
    }

    // What is no file is left as it is, whether named or linked to.
    void targetThatIsNoFileIsLeftAlone_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<bool>("throughLink");
        for (Target t : {Target::Rom, Target::MapFile, Target::Png, Target::Ini}) {
            QTest::newRow(qPrintable(nameOf(t) + ", FIFO")) << t << false;
            QTest::newRow(qPrintable(nameOf(t) + ", link to a FIFO")) << t << true;
        }
    }
    void targetThatIsNoFileIsLeftAlone() {
        QFETCH(Target, target);
        QFETCH(bool, throughLink);
        World world;
        QTemporaryDir dir;
        const QString path = dir.filePath(nameOf(target));
        const QString fifo = throughLink ? dir.filePath("fifo") : path;
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (throughLink) QVERIFY(QFile::link("fifo", path));
        const QString error = errorOf([&] { world.write(target, path); });
        QVERIFY2(error.contains(path), qPrintable(error));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
        QCOMPARE(QFileInfo(path).isSymLink(), throughLink);
    }

    // A file made read-only is not replaced, although its folder would let it be, and although
    // the super-user may write any file.
    void readOnlyFileIsNotReplaced_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<bool>("immutable");
        for (Target t : {Target::Rom, Target::MapFile, Target::Png, Target::Bmp, Target::Ini}) {
            QTest::newRow(qPrintable(nameOf(t) + ", mode r--r--r--")) << t << false;
            QTest::newRow(qPrintable(nameOf(t) + ", immutable")) << t << true;
        }
    }
    void readOnlyFileIsNotReplaced() {
        QFETCH(Target, target);
        QFETCH(bool, immutable);
        World world;
        QTemporaryDir dir;
        const QString path = dir.filePath(nameOf(target));
        writeFile(path, world.oldBytes(target));
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        if (immutable && ::geteuid() != 0) QSKIP("only the super-user can make a file immutable");
        if (immutable && !setImmutable(path, true)) QSKIP("this file system has no immutable attribute");
        if (!immutable)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QString error = errorOf([&] { world.write(target, path); });
        if (immutable) setImmutable(path, false);
        checkFailed(world, target, dir.path(), error, {reason(EACCES), reason(EPERM)});
        QCOMPARE(entries(dir.path()), QStringList{nameOf(target)});
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
    }

    // Each write the file takes, and then its commit, fails in turn, as a disk that fills or a
    // device that fails part-way would make it.
    void everyWriteFailing_data() { addTargets(); }
    void everyWriteFailing() {
        QFETCH(Target, target);
        World world;
        const QByteArray expected = expectedBytes(world, target);
        QTemporaryDir dir;
        const QString path = dir.filePath(nameOf(target));
        writeFile(path, world.oldBytes(target));
        const QStringList before = entries(dir.path());

        SafeFileFaults::reset();
        world.write(target, path);
        QVERIFY(SafeFileFaults::count(Step::Write) >= 1);
        QCOMPARE(SafeFileFaults::count(Step::Close), 1);
        QVERIFY(SafeFileFaults::count(Step::Rename) >= 1);

        struct Fault {
            Step step;
            int nth;
            int error;
        };
        QList<Fault> faults;
        QCOMPARE(SafeFileFaults::count(Step::Commit), 1);
        const std::pair<Step, int> errors[] = {{Step::Create, EMFILE}, {Step::Write, ENOSPC},
                                               {Step::Sync, EIO},      {Step::Close, EIO},
                                               {Step::Rename, EXDEV},  {Step::Commit, EIO}};
        for (const auto& [step, error] : errors)
            for (int nth = 1; nth <= SafeFileFaults::count(step); ++nth)
                faults.append({step, nth, error});
        for (const Fault& fault : faults) {
            writeFile(path, world.oldBytes(target));
            SafeFileFaults::reset();
            SafeFileFaults::failAt(fault.step, fault.nth, fault.error);
            const QString error = errorOf([&] { world.write(target, path); });
            checkFailed(world, target, dir.path(), error, {reason(fault.error), reason(fault.error) + '.'});
            if (QTest::currentTestFailed()) {
                qWarning("at step %d, number %d", int(fault.step), fault.nth);
                return;
            }
            QCOMPARE(entries(dir.path()), before);
            SafeFileFaults::reset();
            world.write(target, path);
            QCOMPARE(readFile(path), expected);
        }
    }

    // An event table configured far past the end: Save is refused before anything is written, and
    // the edit stays unsaved, in memory and in the flags, so quitting still asks.
    void saveThatWouldGrowTheRomPast8MiBKeepsTheEdit() {
        MapWorld world;
        world.addStandardTileset();
        world.addMap(QStringLiteral("Town"), 0x400, 4, 4, filled(16, 1));
        world.addSection(QStringLiteral("Events.ini"), QStringLiteral("Town"),
                         {{"Warps", "1"},
                          {"Warp offset", "$7FFFFFF0"},
                          {"Singposts", "1"},
                          {"Singpost offset", "$300"},
                          {"Peoples", "1"},
                          {"People offset", "$310"}});
        EditorDocument document(world.files().folderPath());
        document.openRom(world.romPath());
        QVERIFY(document.loadMap(QStringLiteral("Town")).ok());
        document.push(new SetMapByte(document.stateForEdit(), 0, char(2)));
        QVERIFY(document.state().MapChanged);
        const QByteArray image = document.state().rom.bytes();

        const QString error = errorOf([&] { document.saveRom(world.romPath()); });
        QVERIFY2(error.contains(QStringLiteral("the warp table")) &&
                     error.contains(QStringLiteral("$7FFFFFF0")) && error.contains(QStringLiteral("8 MiB")),
                 qPrintable(error));
        QCOMPARE(document.state().rom.bytes(), image);
        QCOMPARE(readFile(world.romPath()), world.rom());
        QVERIFY(document.state().MapChanged);
        QVERIFY(!document.mapHistory().isClean());
    }

    // The writer keeps the file's permissions, and a link stays a link to the file it names.
    void replacedFileKeepsItsModeAndLinks() {
        QTemporaryDir dir;
        const QString real = dir.filePath("real.ini");
        writeFile(real, "old");
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(QFile::link(real, dir.filePath("link.ini")));
        writeFileSafely(dir.filePath("link.ini"), "new bytes");
        QVERIFY(QFileInfo(dir.filePath("link.ini")).isSymLink());
        QCOMPARE(readFile(real), QByteArray("new bytes"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        QCOMPARE(entries(dir.path()), (QStringList{"link.ini", "real.ini"}));
    }

    // The streaming form: what was written before a failure never reaches the target.
    void streamedFileAppearsOnlyWhenCommitted() {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.bin");
        writeFile(path, "old");
        {
            SafeFileWriter file(path);
            file.write("abc", 3);
            file.write(QByteArray(100000, 'x'));
            QCOMPARE(readFile(path), QByteArray("old"));
            QCOMPARE(entries(dir.path()), QStringList{"out.bin"});
            // Dropped without a commit, as a throwing encoder drops it.
        }
        QCOMPARE(readFile(path), QByteArray("old"));
        QCOMPARE(entries(dir.path()), QStringList{"out.bin"});
        SafeFileWriter file(path);
        file.write("abc", 3);
        file.commit();
        QCOMPARE(readFile(path), QByteArray("abc"));
    }

    // In place: only the runs that differ are written, then the growth; a failure part-way
    // leaves each byte old or new and the file never shorter.
    void inPlaceWritesOnlyTheRunsThatDiffer() {
        QTemporaryDir dir;
        const QString path = dir.filePath("rom.gb");
        QByteArray old(300000, 'a');
        writeFile(path, old);
        QByteArray updated = old;
        updated[10] = 'b';
        updated[11] = 'b';
        updated[250000] = 'c';
        updated.append(QByteArray(5000, 'd'));

        SafeFileFaults::reset();
        SafeFileFaults::failAt(Step::Write, 2, ENOSPC);
        const QString error = errorOf([&] { rewriteFileInPlace(path, updated); });
        QCOMPARE(error, QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason(ENOSPC)));
        QByteArray partial = old;
        partial[10] = 'b';
        partial[11] = 'b';
        QCOMPARE(readFile(path), partial);

        SafeFileFaults::reset();
        rewriteFileInPlace(path, updated);
        // The first run is already there: the second run and the growth remain.
        QCOMPARE(SafeFileFaults::count(Step::Write), 2);
        QCOMPARE(readFile(path), updated);
        QCOMPARE(entries(dir.path()), QStringList{"rom.gb"});
    }

    // Each run of changed bytes is one write, wherever it lies; growth is written after them.
    void inPlaceWritesEachRunOnce_data() {
        QTest::addColumn<QList<int>>("changed");
        QTest::addColumn<int>("growth");
        QTest::addColumn<int>("writes");
        QTest::newRow("nothing") << QList<int>{} << 0 << 0;
        QTest::newRow("first byte") << QList<int>{0} << 0 << 1;
        QTest::newRow("last byte") << QList<int>{99999} << 0 << 1;
        QTest::newRow("run across blocks") << QList<int>{4094, 4095, 4096, 4097} << 0 << 1;
        QTest::newRow("two runs in a block") << QList<int>{100, 102} << 0 << 2;
        QTest::newRow("run to the end, then growth") << QList<int>{99998, 99999} << 10 << 2;
        QTest::newRow("growth alone") << QList<int>{} << 3 << 1;
    }
    void inPlaceWritesEachRunOnce() {
        QFETCH(QList<int>, changed);
        QFETCH(int, growth);
        QFETCH(int, writes);
        QTemporaryDir dir;
        const QString path = dir.filePath("rom.gb");
        QByteArray old(100000, 'a');
        for (int i = 0; i < old.size(); i += 7)
            old[i] = 'z';
        writeFile(path, old);
        QByteArray updated = old;
        for (int i : changed)
            updated[i] = char(updated[i] + 1);
        updated.append(QByteArray(growth, 'g'));
        SafeFileFaults::reset();
        rewriteFileInPlace(path, updated);
        QCOMPARE(SafeFileFaults::count(Step::Write), writes);
        QCOMPARE(readFile(path), updated);
    }

    void inPlaceCutsALongerFileOnlyAtTheEnd() {
        QTemporaryDir dir;
        const QString path = dir.filePath("rom.gb");
        writeFile(path, QByteArray(1000, 'a'));
        SafeFileFaults::reset();
        SafeFileFaults::failAt(Step::Sync, 1, EIO);
        QVERIFY(!errorOf([&] { rewriteFileInPlace(path, QByteArray(10, 'b')); }).isEmpty());
        QCOMPARE(readFile(path), QByteArray(10, 'b') + QByteArray(990, 'a'));
        SafeFileFaults::reset();
        rewriteFileInPlace(path, QByteArray(10, 'b'));
        QCOMPARE(readFile(path), QByteArray(10, 'b'));
    }
};

QTEST_MAIN(TestFileWrites)
#include "tst_filewrites.moc"
