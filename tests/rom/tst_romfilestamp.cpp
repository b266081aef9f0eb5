// The stamp of the ROM file: what another program may do to the file after the editor read it,
// and whether the stamp tells it apart from the file the editor holds.
#include "core/rom/RomFileStamp.h"
#include "support/FileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
enum class Op {
    Nothing,
    Touch,              // a new modification time, the bytes kept
    SameBytesInPlace,   // the same bytes written again
    SameBytesByRename,  // the same bytes, as a new file renamed over the old one
    ByteInPlace,        // one byte changed, the size kept
    ByteTimeRestored,   // one byte changed, then the old modification time put back
    OtherBytesByRename, // other bytes of the same size renamed over the old file
    LastByteInPlace,    // the last byte changed
    Grown,              // one byte more
    Cut,                // one byte less
    Removed,
    RenamedAway,
};

QByteArray romBytes() {
    QByteArray bytes(0x4000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

void setModified(const QString& path, const struct timespec& when) {
    const struct timespec times[2] = {when, when};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

struct timespec modifiedOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

// Writes bytes over the file at path without making a new file.
void writeInPlace(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.resize(bytes.size()));
}

void replaceByRename(const QString& path, const QByteArray& bytes) {
    const QString fresh = path + QStringLiteral(".new");
    writeFile(fresh, bytes);
    QFile::remove(path);
    QVERIFY(QFile::rename(fresh, path));
}

void apply(Op op, const QString& path, const QByteArray& bytes) {
    QByteArray changed = bytes;
    switch (op) {
    case Op::Nothing:
        return;
    case Op::Touch: {
        struct timespec later = modifiedOf(path);
        later.tv_sec += 5;
        setModified(path, later);
        return;
    }
    case Op::SameBytesInPlace:
        writeInPlace(path, bytes);
        return;
    case Op::SameBytesByRename:
        replaceByRename(path, bytes);
        return;
    case Op::ByteInPlace:
        changed[0x100] = char(changed[0x100] ^ 0x40);
        writeInPlace(path, changed);
        return;
    case Op::ByteTimeRestored: {
        const struct timespec before = modifiedOf(path);
        changed[0x2000] = char(changed[0x2000] ^ 1);
        writeInPlace(path, changed);
        setModified(path, before);
        return;
    }
    case Op::OtherBytesByRename:
        changed[0x10] = char(changed[0x10] ^ 0x55);
        replaceByRename(path, changed);
        return;
    case Op::LastByteInPlace:
        changed[changed.size() - 1] = char(changed[changed.size() - 1] ^ 0x80);
        writeInPlace(path, changed);
        return;
    case Op::Grown:
        writeInPlace(path, bytes + QByteArray(1, '\0'));
        return;
    case Op::Cut:
        writeInPlace(path, bytes.left(bytes.size() - 1));
        return;
    case Op::Removed:
        QVERIFY(QFile::remove(path));
        return;
    case Op::RenamedAway:
        QVERIFY(QFile::rename(path, path + QStringLiteral(".old")));
        return;
    }
}
} // namespace

Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(RomOnDisk)

class TestRomFileStamp : public QObject {
    Q_OBJECT
private slots:
    void whatAnotherProgramDid_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<RomOnDisk>("expected");
        QTest::newRow("nothing") << Op::Nothing << RomOnDisk::Unchanged;
        QTest::newRow("touched") << Op::Touch << RomOnDisk::Unchanged;
        QTest::newRow("same bytes in place") << Op::SameBytesInPlace << RomOnDisk::Unchanged;
        QTest::newRow("same bytes by rename") << Op::SameBytesByRename << RomOnDisk::Unchanged;
        QTest::newRow("a byte in place") << Op::ByteInPlace << RomOnDisk::Changed;
        QTest::newRow("a byte, time put back") << Op::ByteTimeRestored << RomOnDisk::Changed;
        QTest::newRow("other bytes by rename") << Op::OtherBytesByRename << RomOnDisk::Changed;
        QTest::newRow("the last byte") << Op::LastByteInPlace << RomOnDisk::Changed;
        QTest::newRow("grown") << Op::Grown << RomOnDisk::Changed;
        QTest::newRow("cut") << Op::Cut << RomOnDisk::Changed;
        QTest::newRow("removed") << Op::Removed << RomOnDisk::Missing;
        QTest::newRow("renamed away") << Op::RenamedAway << RomOnDisk::Missing;
    }
    // Right after the read, as a tool run at once would write: the file system's clock may not
    // have moved on, so the facts alone cannot vouch for the bytes.
    void whatAnotherProgramDid() {
        QFETCH(Op, op);
        QFETCH(RomOnDisk, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("rom.gb");
        const QByteArray bytes = romBytes();
        writeFile(path, bytes);
        RomFileStamp stamp(path, romFileFacts(path), readFile(path));
        apply(op, path, bytes);
        QCOMPARE(stamp.check(), expected);
        // The answer holds when asked again (a touch is taken in, a change stays a change).
        QCOMPARE(stamp.check(), expected);
    }

    // A touch is taken in; a change after it is still seen.
    void changeAfterATouch() {
        QTemporaryDir dir;
        const QString path = dir.filePath("rom.gb");
        const QByteArray bytes = romBytes();
        writeFile(path, bytes);
        RomFileStamp stamp = RomFileStamp::ofFile(path);
        apply(Op::Touch, path, bytes);
        QCOMPARE(stamp.check(), RomOnDisk::Unchanged);
        apply(Op::ByteInPlace, path, bytes);
        QCOMPARE(stamp.check(), RomOnDisk::Changed);
    }

    // The facts are taken before the read: a file that changed between the two holds the bytes
    // read, and is not taken for changed.
    void changeBetweenFactsAndReadIsTheEditorsOwn() {
        QTemporaryDir dir;
        const QString path = dir.filePath("rom.gb");
        writeFile(path, romBytes());
        const RomFileFacts facts = romFileFacts(path);
        QByteArray other = romBytes();
        other[5] = 'x';
        replaceByRename(path, other);
        RomFileStamp stamp(path, facts, readFile(path));
        QCOMPARE(stamp.check(), RomOnDisk::Unchanged);
    }

    // A write whose file another program changed at once (before it could be read back) does not
    // count as the editor's.
    void writeChangedAtOnceIsNotTheEditors() {
        QTemporaryDir dir;
        const QString path = dir.filePath("rom.gb");
        const QByteArray written = romBytes();
        QByteArray other = written;
        other[0] = 'z';
        writeFile(path, other);
        RomFileStamp stamp = RomFileStamp::afterWrite(path, written);
        QCOMPARE(stamp.check(), RomOnDisk::Changed);
        writeInPlace(path, written);
        QCOMPARE(stamp.check(), RomOnDisk::Unchanged);
    }

    void namesTheSameFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("rom.gb");
        writeFile(path, romBytes());
        QVERIFY(QFile::link(path, dir.filePath("link.gb")));
        const RomFileStamp stamp = RomFileStamp::ofFile(path);
        QVERIFY(stamp.isFile(path));
        QVERIFY(stamp.isFile(dir.filePath("./rom.gb")));
        QVERIFY(stamp.isFile(dir.filePath("link.gb")));
        QVERIFY(!stamp.isFile(dir.filePath("other.gb")));
        QVERIFY(!RomFileStamp().isFile(path));
        // Nothing stamped: nothing to lose.
        QCOMPARE(RomFileStamp().check(), RomOnDisk::Unchanged);
    }
};

QTEST_GUILESS_MAIN(TestRomFileStamp)
#include "tst_romfilestamp.moc"
