/*
 * Exercises RomImage as a byte buffer with a cursor: reads cut short at its end, writes that
 * overwrite or grow it, loads and saves through real files. Images for the buffer tests are built
 * in memory by imageOf, while the file tests work in a TestWorld folder. Failures are expected as
 * TolvaneError, and the tests then check that the failed call left the image, or the file on disk,
 * as it was. WriteLock makes a save target unwritable and must be let go before the folder is
 * cleaned up.
 */
#include "core/common/TolvaneError.h"
#include "core/rom/RomImage.h"
#include "support/TestWorld.h"

#include <QtTest>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Closes a file or folder to writing: with the immutable flag for root, whom no permission
// stops, else by taking away the write permission.
class WriteLock {
public:
    // An empty path locks nothing and leaves held() false, so a test can declare the lock for its
    // unlocked rows too.
    explicit WriteLock(const QString& path) : m_path(path) {
        if (!m_path.isEmpty()) m_held = apply(true);
    }
    ~WriteLock() { release(); }
    bool held() const { return m_held; }
    // Clearing m_held makes a second call harmless: the destructor runs after an explicit release
    // and then does nothing.
    void release() {
        if (m_held) apply(false);
        m_held = false;
    }

private:
    bool apply(bool lock) {
        const QByteArray name = QFile::encodeName(m_path);
        if (::geteuid() != 0) {
            struct stat st {};
            if (::stat(name.constData(), &st) != 0) return false;
            // Locking clears all three write bits, unlocking sets the owner's alone: 0644 becomes
            // 0444 and then 0644 again, but 0664 would come back as 0644.
            const mode_t mode = lock ? (st.st_mode & ~mode_t(0222)) : (st.st_mode | S_IWUSR);
            return ::chmod(name.constData(), mode) == 0;
        }
        // A folder can be opened for reading only, and the flag calls below need no more than
        // that.
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        // The set call replaces the whole flag word, so the present flags are read first and only
        // the immutable bit is changed in them. A file system without such flags fails here, and
        // held() stays false.
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = lock ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    QString m_path;
    bool m_held = false;
};

RomImage imageOf(const QByteArray& bytes) {
    RomImage rom;
    rom.setBytes(bytes);
    return rom;
}
} // namespace

class TestRomImage : public QObject {
    Q_OBJECT
private slots:
    void shortRead_data() {
        QTest::addColumn<qint64>("cursor");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<qint64>("copied");
        QTest::addColumn<QByteArray>("buffer");
        // The image holds 10 20 30 40; the buffer starts as EE EE EE.
        QTest::newRow("inside") << qint64(1) << qint64(2) << qint64(2) << QByteArray("\x14\x1E\xEE", 3);
        // Two bytes remain from cursor 2, so asking for three copies 1E 28 and leaves the third
        // buffer byte at EE.
        QTest::newRow("reaching the end")
            << qint64(2) << qint64(3) << qint64(2) << QByteArray("\x1E\x28\xEE", 3);
        QTest::newRow("at the end") << qint64(4) << qint64(3) << qint64(0) << QByteArray("\xEE\xEE\xEE", 3);
        QTest::newRow("past the end")
            << qint64(100) << qint64(3) << qint64(0) << QByteArray("\xEE\xEE\xEE", 3);
        QTest::newRow("negative cursor")
            << qint64(-1) << qint64(3) << qint64(0) << QByteArray("\xEE\xEE\xEE", 3);
    }
    void shortRead() {
        QFETCH(qint64, cursor);
        QFETCH(qint64, asked);
        QFETCH(qint64, copied);
        QFETCH(QByteArray, buffer);
        // In decimal these are the 10, 20, 30 and 40 that the rows speak of.
        RomImage rom = imageOf(QByteArray("\x0A\x14\x1E\x28", 4));
        QByteArray out(3, '\xEE');
        rom.setCursor(cursor);
        QCOMPARE(rom.read(out.data(), asked), copied);
        QCOMPARE(out, buffer);
        // A cursor outside the image is neither clamped nor moved by an empty read: 100 stays 100
        // and -1 stays -1.
        QCOMPARE(rom.cursor(), cursor + copied);
    }

    void exactReadFailsWhenShort() {
        RomImage rom = imageOf(QByteArray(42, '\x01'));
        QByteArray out(14, '\0');
        // 28 + 14 = 42 ends exactly at the image's end and passes; from 29 the read would need a
        // 43rd byte.
        rom.setCursor(28);
        rom.readExactly(out.data(), 14);
        QCOMPARE(out, QByteArray(14, '\x01'));
        rom.setCursor(29);
        try {
            rom.readExactly(out.data(), 14);
            QFAIL("a read past the end must fail");
        } catch (const TolvaneError& e) {
            QCOMPARE(e.text(), QStringLiteral("Stream read error"));
        }
    }

    void writeGrowsWithZeros() {
        RomImage rom = imageOf(QByteArray("\x01\x02", 2));
        rom.setCursor(5);
        rom.write("\xAA\xBB", 2);
        // The gap between the old end at 2 and the cursor at 5 is filled with three zeros. The
        // explicit length 7 is needed because the literal holds zero bytes.
        QCOMPARE(rom.bytes(), QByteArray("\x01\x02\x00\x00\x00\xAA\xBB", 7));
        QCOMPARE(rom.cursor(), 7);
        rom.setCursor(1);
        rom.write("\xCC", 1);
        QCOMPARE(rom.size(), 7);
        QCOMPARE(rom.bytes().at(1), '\xCC');
    }

    void writeGrowsUpToTheLargestRom_data() {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("refused");
        QTest::newRow("ends at 8 MiB") << qint64(RomImage::kMaxSize - 2) << qint64(2) << false;
        QTest::newRow("one byte past 8 MiB") << qint64(RomImage::kMaxSize - 1) << qint64(2) << true;
        // The end, 0x7FFFFFF0 + 25 = 0x80000009, does not fit a signed 32-bit int, so a limit
        // check done in that type would overflow.
        QTest::newRow("event table far past the end") << qint64(0x7FFFFFF0) << qint64(25) << true;
    }

    void writeGrowsUpToTheLargestRom() {
        QFETCH(qint64, offset);
        QFETCH(qint64, count);
        QFETCH(bool, refused);
        RomImage rom = imageOf(QByteArray("\x01\x02", 2));
        rom.setCursor(offset);
        const QByteArray bytes(int(count), '\xAA');
        try {
            rom.write(bytes.constData(), count);
            // Reached only when the write did not throw, so a row that expects a refusal fails
            // here.
            QVERIFY(!refused);
            QCOMPARE(rom.size(), offset + count);
            QCOMPARE(rom.bytes().right(int(count)), bytes);
        } catch (const TolvaneError& e) {
            QVERIFY(refused);
            // The message must name the offset in upper-case hex, such as $7FFFFFF0.
            QVERIFY2(e.text().contains(QStringLiteral("$%1").arg(QString::number(offset, 16).toUpper())),
                     qPrintable(e.text()));
            QCOMPARE(rom.bytes(), QByteArray("\x01\x02", 2));
            QCOMPARE(rom.cursor(), offset);
        }
    }

    // Unlike a write past the limit, this one is dropped without an exception; a throw would fail
    // the test.
    void writeAtNegativeCursorWritesNothing() {
        RomImage rom = imageOf(QByteArray("\x01\x02", 2));
        rom.setCursor(-3);
        rom.write("\xAA\xBB", 2);
        QCOMPARE(rom.bytes(), QByteArray("\x01\x02", 2));
    }

    void loadAndSaveAreByteExact() {
        TestWorld world;
        // 13 is odd, so i * 13 runs through all 256 byte values every 256 bytes. Zeros and line
        // ends are among them, and a load or save that treated the data as text would show.
        QByteArray bytes(5000, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 13);
        world.writeBytes("a.gb", bytes);
        RomImage rom;
        rom.loadFromFile(world.filePath("a.gb"));
        QCOMPARE(rom.size(), 5000);
        rom.saveToFile(world.filePath("b.gb"));
        QCOMPARE(world.readBytes("b.gb"), bytes);
    }

    void loadOfMissingFileKeepsImage() {
        TestWorld world;
        RomImage rom = imageOf("keep");
        QVERIFY_THROWS_EXCEPTION(TolvaneError, rom.loadFromFile(world.filePath("missing.gb")));
        QCOMPARE(rom.bytes(), QByteArray("keep"));
    }

    void loadOfSomethingElseThanAFileFailsAndKeepsImage_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        // Neither may hang the editor: a pipe blocks its reader, a device never ends.
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("device") << "device";
    }
    void loadOfSomethingElseThanAFileFailsAndKeepsImage() {
        QFETCH(QString, kind);
        TestWorld world;
        QString path = world.filePath("roms.gb");
        if (kind == "folder")
            QVERIFY(QDir(world.folder()).mkdir(QStringLiteral("roms.gb")));
        else if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            path = QStringLiteral("/dev/zero");
        // The image starts with contents so that a load which emptied it before failing would be
        // noticed.
        RomImage rom = imageOf("keep");
        QVERIFY_THROWS_EXCEPTION(TolvaneError, rom.loadFromFile(path));
        QCOMPARE(rom.bytes(), QByteArray("keep"));
    }

    // Saves over <world>/shared/rom.gb, with the file or its folder closed to writing (as far as
    // the user running the test can be kept out: root passes any permission, not an immutable flag).
    void failedSaveLeavesFileIntact_data() {
        QTest::addColumn<QString>("locked");
        QTest::addColumn<bool>("saves");
        QTest::newRow("plain folder") << "" << true;
        // The folder stays open here, so for an ordinary user a save that renamed a new file over
        // the old one would get past the file's permission. The save must fail instead.
        QTest::newRow("read-only file") << "file" << false;
        // No file can be created in the folder, but the existing one may still be written, so
        // saving must not depend on a temporary file beside it.
        QTest::newRow("folder without new files") << "folder" << true;
    }
    void failedSaveLeavesFileIntact() {
        QFETCH(QString, locked);
        QFETCH(bool, saves);
        TestWorld world;
        QVERIFY(QDir(world.folder()).mkdir(QStringLiteral("shared")));
        world.writeBytes("shared/rom.gb", "original");
        const QString target = world.filePath("shared/rom.gb");
        const QString lockedPath = locked == "file" ? target : world.filePath("shared");
        // Declared after world, the lock is destroyed first, so the folder is writable again even
        // when a failed check returns early.
        WriteLock lock(locked.isEmpty() ? QString() : lockedPath);
        if (!locked.isEmpty() && !lock.held()) QSKIP("cannot close a file to writing here");
        RomImage rom = imageOf("changed");
        if (saves) {
            rom.saveToFile(target);
        } else {
            try {
                rom.saveToFile(target);
                QFAIL("saving over a file that may not be written must fail");
            } catch (const TolvaneError& e) {
                QVERIFY2(e.text().contains(QStringLiteral("shared/rom.gb")), qPrintable(e.text()));
            }
        }
        lock.release();
        QCOMPARE(world.readBytes("shared/rom.gb"), saves ? QByteArray("changed") : QByteArray("original"));
        // A temporary or backup file left behind by the save would appear as a second entry.
        QCOMPARE(QDir(world.filePath("shared")).entryList(QDir::Files), QStringList{"rom.gb"});
    }

    // The largest Game Boy ROM is 8 MiB: a write may grow the image up to it, never past it.
    void writePastTheLimitIsRefusedAndChangesNothing_data() {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("refused");
        QTest::newRow("ends at the limit") << qint64(RomImage::kMaxSize - 4) << 4 << false;
        QTest::newRow("one byte past") << qint64(RomImage::kMaxSize - 4) << 5 << true;
        QTest::newRow("far past the end") << qint64(0x7FFFFFF0) << 5 << true;
    }
    void writePastTheLimitIsRefusedAndChangesNothing() {
        QFETCH(qint64, offset);
        QFETCH(int, length);
        QFETCH(bool, refused);
        RomImage rom = imageOf("rom");
        rom.setCursor(offset);
        const QByteArray bytes(length, 'x');
        if (!refused) {
            rom.write(bytes.constData(), length);
            QCOMPARE(rom.size(), offset + length);
            return;
        }
        try {
            rom.write(bytes.constData(), length);
            QFAIL("the write should have been refused");
        } catch (const TolvaneError& e) {
            QVERIFY2(e.text().contains(QLatin1Char('$') + QString::number(offset, 16).toUpper()),
                     qPrintable(e.text()));
            QVERIFY2(e.text().contains(QStringLiteral("%1 bytes").arg(length)), qPrintable(e.text()));
            QVERIFY2(e.text().contains(QStringLiteral("8 MiB")), qPrintable(e.text()));
        }
        // The refusal must come before any growth: zeros added up to the offset would already
        // change the image.
        QCOMPARE(rom.bytes(), QByteArray("rom"));
    }

    // An image larger than the limit (a file opened as it was) may still be written within itself.
    void largerImageIsWrittenWithinItself() {
        // setBytes takes an image over the limit as it is; the limit applies to growth by write.
        RomImage rom = imageOf(QByteArray(int(RomImage::kMaxSize) + 16, 'a'));
        rom.setCursor(RomImage::kMaxSize + 10);
        rom.write("bb", 2);
        QCOMPARE(rom.bytes().mid(int(RomImage::kMaxSize) + 10, 3), QByteArray("bba"));
        // The cursor now stands at kMaxSize + 12, so eight more bytes would end at kMaxSize + 20,
        // past the image's end at kMaxSize + 16. That is growth, and it is refused.
        QVERIFY_THROWS_EXCEPTION(TolvaneError, rom.write("cccccccc", 8));
    }
};

// The test class is declared in this source file, so the moc output has to be included after it.
QTEST_APPLESS_MAIN(TestRomImage)
#include "tst_romimage.moc"
