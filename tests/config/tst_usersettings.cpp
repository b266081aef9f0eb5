// The user's settings file: read and written only by the program's own reader and safe writer,
// whatever stands in its place.
#include "core/config/UserSettingsFile.h"
#include "support/FailingFolder.h"
#include "support/FileBytes.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// What stands where the settings file is looked for.
enum class Place {
    Missing,
    File,
    LinkToFile,
    DanglingLink,
    Fifo,
    LinkToFifo,
    Folder,
    FolderIsAFile,
    ReadOnly,
    Unreadable,
    Immutable,
    Oversized,
};

// The two paths differ when a link or a parent folder is involved: the settings are given the
// link, while the checks look at its target.
struct Setup {
    QString path;      // given to the settings
    QString watched;   // what must stay as it was, or receive the settings
    bool kept = false; // the settings reach watched
};

// QSettings reads this as View/Zoom = 200. The tests write other numbers, so an old value left in
// place shows.
const QByteArray kOld = "[View]\nZoom=200\n";

// Builds one case inside dir and tells the test what to expect of it. Cases with kept set must end
// with the new settings in watched; the others must leave watched unchanged.
Setup make(Place place, const QTemporaryDir& dir) {
    const QString conf = dir.filePath("Tolvane.conf");
    const QString real = dir.filePath("real.conf");
    auto fifo = [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
    switch (place) {
    case Place::Missing:
        return {conf, conf, true};
    case Place::File:
        writeFile(conf, kOld);
        return {conf, conf, true};
    case Place::LinkToFile:
        writeFile(real, kOld);
        // The target is relative, so it resolves against the folder of the link and not against
        // the working folder of the test.
        QFile::link("real.conf", conf);
        return {conf, real, true};
    case Place::DanglingLink:
        // real.conf is not created here. The first sync has to create it through the link, which
        // itself must remain.
        QFile::link("real.conf", conf);
        return {conf, real, true};
    case Place::Fifo:
        fifo(conf);
        return {conf, conf, false};
    case Place::LinkToFifo:
        fifo(real);
        QFile::link("real.conf", conf);
        return {conf, real, false};
    case Place::Folder:
        QDir(dir.path()).mkdir("Tolvane.conf");
        return {conf, conf, false};
    case Place::FolderIsAFile:
        writeFile(dir.filePath("Tolvane"), kOld);
        // The path runs through a regular file, so no folder can be made for the settings. That
        // file is watched, since its bytes must survive.
        return {dir.filePath("Tolvane/Tolvane.conf"), dir.filePath("Tolvane"), false};
    case Place::ReadOnly:
        writeFile(conf, kOld);
        // Replacing a file by renaming needs write permission on the folder only, which the test
        // has. The row therefore demands that the file's own read-only mode is respected.
        QFile::setPermissions(conf, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        return {conf, conf, false};
    case Place::Unreadable:
        writeFile(conf, kOld);
        QFile::setPermissions(conf, {});
        return {conf, conf, false};
    case Place::Immutable:
        writeFile(conf, kOld);
        setImmutable(conf, true);
        return {conf, conf, false};
    case Place::Oversized:
        // 2 << 20 is 2097152, so the file is 2 MiB plus the 16 bytes of kOld. A line starting with
        // ';' is a comment in an INI file, which leaves the size as the reason to refuse it.
        writeFile(conf, kOld + QByteArray(2 << 20, ';'));
        return {conf, conf, false};
    }
    // Each enumerator returns above; this only serves a value outside the enum.
    return {};
}

// A snapshot for comparing before and after. Type 0 means that nothing is there, so two looks at a
// missing path are equal.
struct Look {
    mode_t type = 0;
    QByteArray bytes;
    bool operator==(const Look&) const = default;
};

Look lookAt(const QString& path) {
    struct stat info {};
    // lstat does not follow links, so a link put in place of a file shows up as a changed type.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return {};
    Look look{mode_t(info.st_mode & S_IFMT), {}};
    // Never opened unless a regular file: a FIFO would block.
    if (S_ISREG(info.st_mode)) {
        // The unreadable case has mode 0, so the owner is given access for the read, and the mode
        // found by lstat is put back afterwards. Otherwise the look itself would change what the
        // next sync meets.
        const QByteArray native = QFile::encodeName(path);
        ::chmod(native.constData(), 0600);
        look.bytes = readFile(path);
        ::chmod(native.constData(), info.st_mode & 07777);
    }
    return look;
}
} // namespace

// Lets Place be a column type for addColumn and QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Place)

class TestUserSettings : public QObject {
    Q_OBJECT
private slots:
    void whateverStandsThereIsLeftAloneOrWrittenAsAFile_data() {
        QTest::addColumn<Place>("place");
        QTest::newRow("missing") << Place::Missing;
        QTest::newRow("a file") << Place::File;
        QTest::newRow("a link to a file") << Place::LinkToFile;
        QTest::newRow("a link to a missing file") << Place::DanglingLink;
        QTest::newRow("a FIFO") << Place::Fifo;
        QTest::newRow("a link to a FIFO") << Place::LinkToFifo;
        QTest::newRow("a folder") << Place::Folder;
        QTest::newRow("its folder is a file") << Place::FolderIsAFile;
        QTest::newRow("read-only") << Place::ReadOnly;
        QTest::newRow("unreadable") << Place::Unreadable;
        QTest::newRow("immutable") << Place::Immutable;
        QTest::newRow("over 1 MiB") << Place::Oversized;
    }
    void whateverStandsThereIsLeftAloneOrWrittenAsAFile() {
        QFETCH(Place, place);
        if (place == Place::Immutable && ::geteuid() != 0)
            QSKIP("only the super-user can make a file immutable");
        QTemporaryDir dir;
        const Setup setup = make(place, dir);
        // An immutable file cannot be deleted, not even by the super-user. The guard is declared
        // after dir and so runs first, before dir removes its contents.
        auto undo = qScopeGuard([&] {
            if (place == Place::Immutable) setImmutable(setup.watched, false);
        });
        if (place == Place::Immutable && lookAt(setup.watched).type == 0)
            QSKIP("no immutable attribute here");
        const Look before = lookAt(setup.watched);
        const bool linked = QFileInfo(setup.path).isSymLink();

        UserSettingsFile settings(setup.path);
        QStringList reports;
        settings.onProblem([&](const QString& problem) { reports << problem; });
        settings.settings().setValue("View/Zoom", 150);
        const bool synced = settings.sync();
        // A second change and sync show that the first one left the file usable for the next, and
        // that a lasting problem is not reported again.
        settings.settings().setValue("View/Tool", "fill");
        settings.sync();

        // A link must still be a link: the settings go to its target and do not replace it.
        QCOMPARE(QFileInfo(setup.path).isSymLink(), linked);
        if (setup.kept) {
            QVERIFY2(synced, qPrintable(settings.problem()));
            QCOMPARE(reports, QStringList());
            QCOMPARE(lookAt(setup.watched).type, mode_t(S_IFREG));
            // Read back with a plain QSettings on the target, so the check does not depend on the
            // class under test.
            QSettings onDisk(setup.watched, QSettings::IniFormat);
            QCOMPARE(onDisk.value("View/Zoom").toInt(), 150);
            QCOMPARE(onDisk.value("View/Tool").toString(), QStringLiteral("fill"));
        } else {
            QVERIFY(!synced);
            // Said once, naming the file.
            QCOMPARE(reports.size(), 1);
            QCOMPARE(reports[0], settings.problem());
            QVERIFY2(settings.problem().startsWith("Your settings are not kept: ") &&
                         settings.problem().contains(setup.path),
                     qPrintable(settings.problem()));
            // problem() names the file in full, while reason() has to explain the failure without
            // the folder's path.
            QVERIFY2(!settings.reason().isEmpty() && !settings.reason().contains(dir.path()),
                     qPrintable(settings.reason()));
            QVERIFY(lookAt(setup.watched) == before);
            // Kept for the run.
            QCOMPARE(settings.settings().value("View/Zoom").toInt(), 150);
        }
        // Holds for both outcomes: neither a finished nor a refused write may leave a temporary
        // file behind.
        const QStringList left = entries(dir.path());
        QVERIFY2(!left.join(' ').contains(".tmp"), qPrintable(left.join(' ')));
    }

    // The file's values are read at the start, and a value another editor wrote meanwhile is kept
    // beside this one's changes.
    void readsTheFileAndKeepsAnotherEditorsChanges() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tolvane.conf");
        writeFile(path, kOld);
        UserSettingsFile settings(path);
        QCOMPARE(settings.settings().value("View/Zoom").toInt(), 200);
        {
            // The inner scope matters: QSettings writes its changes when it is destroyed, so the
            // other editor's value is on disk before the sync below.
            QSettings other(path, QSettings::IniFormat);
            other.setValue("RecentRoms/files", QStringList{"/a.gb", "/b.gb"});
        }
        settings.settings().setValue("View/Zoom", 50);
        QVERIFY(settings.sync());
        QSettings onDisk(path, QSettings::IniFormat);
        // The other editor's file still said Zoom=200. The value changed here wins, while the key
        // not touched here is taken over from the file, also into the values in memory.
        QCOMPARE(onDisk.value("View/Zoom").toInt(), 50);
        QCOMPARE(onDisk.value("RecentRoms/files").toStringList(), QStringList({"/a.gb", "/b.gb"}));
        QCOMPARE(settings.settings().value("RecentRoms/files").toStringList(),
                 QStringList({"/a.gb", "/b.gb"}));
    }

    // The values are held in a private folder of their own; without one they are not kept, and
    // the file is left as it is.
    void noFolderForTheValuesIsAProblemToo() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tolvane.conf");
        writeFile(path, kOld);
        const QByteArray before = qgetenv("TMPDIR");
        // A file where the system's temporary folder should be.
        writeFile(dir.filePath("not a folder"), "x");
        // Set after dir was made, since QTemporaryDir needs a working temporary folder itself, and
        // put back right after the constructor so that nothing else runs with it.
        qputenv("TMPDIR", QFile::encodeName(dir.filePath("not a folder")));
        auto restore = qScopeGuard([&] { qputenv("TMPDIR", before); });
        UserSettingsFile settings(path);
        restore.dismiss();
        qputenv("TMPDIR", before);
        QVERIFY2(settings.problem().startsWith("Your settings are not kept: Cannot create a folder in"),
                 qPrintable(settings.problem()));
        settings.settings().setValue("View/Zoom", 50);
        QVERIFY(!settings.sync());
        QCOMPARE(readFile(path), kOld);
    }

    // Folders of values left by editors that were killed go at the next start; those of running
    // editors, other names and what is no folder stay.
    void staleStoresAreRemoved() {
        QTemporaryDir dir;
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        auto restore = qScopeGuard([&] { qputenv("TMPDIR", before); });
        // The id of a process that has ended.
        const pid_t child = ::fork();
        // _exit ends the child without running the exit handlers or flushing the output buffers it
        // copied from the test.
        if (child == 0) ::_exit(0);
        QVERIFY(child > 0);
        // Until it is waited for, an ended child stays a zombie and its id still counts as taken.
        QCOMPARE(::waitpid(child, nullptr, 0), child);
        const QString dead = QString::number(child);
        QDir folder(dir.path());
        // Only the first name should go: it carries a dead process id. The second has the id of
        // this running test, and the third does not have the prefix.
        for (const QString& name : {"tolvane-settings-" + dead + "-aaaaaa",
                                    "tolvane-settings-" + QString::number(::getpid()) + "-bbbbbb",
                                    QStringLiteral("other-1-cccccc")}) {
            QVERIFY(folder.mkdir(name));
            writeFile(folder.filePath(name + "/settings.ini"), kOld);
        }
        writeFile(folder.filePath("tolvane-settings-" + dead + "-file"), kOld);
        {
            UserSettingsFile live(dir.filePath("Tolvane.conf"));
            live.settings().setValue("View/Zoom", 50);
            // Called while live still holds its values in the same temporary folder. The sync
            // after it proves that they were not swept away.
            UserSettingsFile::removeStaleStores();
            QVERIFY(live.sync());
            QCOMPARE(QSettings(dir.filePath("Tolvane.conf"), QSettings::IniFormat).value("View/Zoom").toInt(),
                     50);
        }
        QStringList kept{"Tolvane.conf", "other-1-cccccc", "tolvane-settings-" + dead + "-file",
                         "tolvane-settings-" + QString::number(::getpid()) + "-bbbbbb"};
        // The lists are compared in order. Leaving the scope above has to remove the store of
        // live, as it is not among the names expected.
        kept.sort();
        QCOMPARE(entries(dir.path()), kept);
    }

    // A sync with nothing changed leaves the file as it is, not even rewritten.
    void syncWithoutChangesWritesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tolvane.conf");
        writeFile(path, kOld);
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        UserSettingsFile settings(path);
        QVERIFY(settings.sync());
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        // Replacing the file with a new one would give another inode even if the bytes were the
        // same, which the content check alone would miss.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readFile(path), kOld);
    }
};

QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_usersettings.moc"
