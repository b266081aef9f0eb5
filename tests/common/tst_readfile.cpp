// Every file the program reads goes through one reader: only regular files, opened without
// blocking, and never more than a file of its kind can hold.
#include "core/common/TolvaneError.h"
#include "core/common/WholeFile.h"
#include "core/rom/RomImage.h"
#include "support/FileBytes.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const TolvaneError& e) {
        return e.text();
    }
    return {};
}

// A file of size bytes that takes no room on disk.
bool makeSparseFile(const QString& path, qint64 size) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, off_t(size)) == 0;
    ::close(fd);
    return ok;
}

enum class Thing { Fifo, LinkToFifo, LinkToDevice, Folder, Missing, DanglingLink };

// Makes the thing at path; false when this system cannot.
bool make(Thing thing, const QTemporaryDir& dir, const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const QByteArray fifo = QFile::encodeName(dir.filePath("fifo"));
    switch (thing) {
    case Thing::Fifo:
        return ::mkfifo(native.constData(), 0600) == 0;
    case Thing::LinkToFifo:
        return ::mkfifo(fifo.constData(), 0600) == 0 && ::symlink(fifo.constData(), native.constData()) == 0;
    case Thing::LinkToDevice:
        // Only looked at, never opened: a device of the system, reached through a link of ours.
        return ::symlink("/dev/zero", native.constData()) == 0;
    case Thing::Folder:
        return QDir(dir.path()).mkdir(QFileInfo(path).fileName());
    case Thing::Missing:
        return true;
    case Thing::DanglingLink:
        return ::symlink("nowhere", native.constData()) == 0;
    }
    return false;
}
} // namespace

Q_DECLARE_METATYPE(Thing)

class TestReadFile : public QObject {
    Q_OBJECT
private slots:
    // Each read returns at once with a message naming the file; a FIFO opened for reading the
    // ordinary way would block until a writer came, and /dev/zero never ends.
    void notARegularFileIsRefusedAtOnce_data() {
        QTest::addColumn<Thing>("thing");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << Thing::Fifo << "It is not a file.";
        QTest::newRow("link to a FIFO") << Thing::LinkToFifo << "It is not a file.";
        QTest::newRow("link to a device") << Thing::LinkToDevice << "It is not a file.";
        QTest::newRow("folder") << Thing::Folder << "It is not a file.";
        QTest::newRow("missing") << Thing::Missing << QString::fromLocal8Bit(std::strerror(ENOENT));
        QTest::newRow("dangling link")
            << Thing::DanglingLink << QString::fromLocal8Bit(std::strerror(ENOENT));
    }
    void notARegularFileIsRefusedAtOnce() {
        QFETCH(Thing, thing);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("rom.gb");
        QVERIFY(make(thing, dir, path));
        const QString expected = QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
        QCOMPARE(errorOf([&] { readWholeFile(path, 1024, QStringLiteral("a test file")); }), expected);
        QCOMPARE(errorOf([&] { readFileStart(path, 1024); }), expected);
        RomImage rom;
        QCOMPARE(errorOf([&] { rom.loadFromFile(path); }), expected);
    }

    // A file larger than its kind can be is refused before it is read, naming its size; one of
    // exactly the largest size is read.
    void romOverEightMiBIsRefusedNamingItsSize_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("error");
        QTest::newRow("8 MiB") << qint64(8 << 20) << QString();
        QTest::newRow("8 MiB and a byte")
            << qint64((8 << 20) + 1)
            << "It is 8388609 bytes (8 MiB), more than a Game Boy ROM can have (8 MiB).";
        QTest::newRow("3 GiB")
            << (qint64(3) << 30)
            << "It is 3221225472 bytes (3 GiB), more than a Game Boy ROM can have (8 MiB).";
    }
    void romOverEightMiBIsRefusedNamingItsSize() {
        QFETCH(qint64, size);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("rom.gb");
        QVERIFY(makeSparseFile(path, size));
        RomImage rom;
        const QString got = errorOf([&] { rom.loadFromFile(path); });
        if (error.isEmpty()) {
            QVERIFY2(got.isEmpty(), qPrintable(got));
            QCOMPARE(rom.size(), size);
        } else {
            QCOMPARE(got, QStringLiteral("Cannot open file \"%1\". %2").arg(path, error));
            QCOMPARE(rom.size(), 0);
        }
    }

    void startOfAFileIsReadUpToTheCap_data() {
        QTest::addColumn<int>("cap");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("shorter than the file") << 3 << QByteArray("abc");
        QTest::newRow("as long as the file") << 6 << QByteArray("abcdef");
        QTest::newRow("longer than the file") << 100 << QByteArray("abcdef");
        QTest::newRow("nothing") << 0 << QByteArray();
    }
    void startOfAFileIsReadUpToTheCap() {
        QFETCH(int, cap);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("town.map");
        writeFile(path, "abcdef");
        QCOMPARE(readFileStart(path, cap), expected);
        QCOMPARE(errorOf([&] { readWholeFile(path, 6, QStringLiteral("a test file")); }), QString());
        QCOMPARE(readWholeFile(path, 6, QStringLiteral("a test file")), QByteArray("abcdef"));
    }

    void sizeText_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << qint64(1023) << "1023 bytes";
        QTest::newRow("KiB") << qint64(1536) << "1.5 KiB";
        QTest::newRow("MiB") << qint64(8 << 20) << "8 MiB";
        QTest::newRow("GiB") << (qint64(3) << 30) << "3 GiB";
    }
    void sizeText() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(::sizeText(bytes), text);
    }
};

QTEST_APPLESS_MAIN(TestReadFile)
#include "tst_readfile.moc"
