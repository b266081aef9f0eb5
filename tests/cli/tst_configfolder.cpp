// The "--config DIR" option shared by the editor and the command-line tool.
#include "core/config/ConfigFiles.h"
#include "core/config/ConfigFolderOption.h"

#include <QTemporaryDir>
#include <QtTest>

// Passes argument lists to takeConfigFolder and checks both the choice it returns and the list it
// leaves behind, since the call edits that list in place. Each _data slot fills the rows for the
// test of the same name. Rows hold placeholder words because the temporary paths exist only once
// the test body runs.
class TestConfigFolder : public QObject {
    Q_OBJECT

private slots:
    void takesTheOption_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("rest");
        QTest::addColumn<bool>("given");
        QTest::newRow("absent") << QStringList{"rom.gb"} << QStringList{"rom.gb"} << false;
        QTest::newRow("after the ROM")
            << QStringList{"rom.gb", "--config", "DIR"} << QStringList{"rom.gb"} << true;
        QTest::newRow("before the ROM")
            << QStringList{"--config", "DIR", "rom.gb"} << QStringList{"rom.gb"} << true;
        QTest::newRow("with =") << QStringList{"--config=DIR", "rom.gb"} << QStringList{"rom.gb"} << true;
        QTest::newRow("no ROM") << QStringList{"--config", "DIR"} << QStringList{} << true;
    }
    void takesTheOption() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, rest);
        QFETCH(bool, given);
        QTemporaryDir dir;
        // Replaces inside each string, so "--config=DIR" also becomes "--config=" plus the real
        // path.
        args.replaceInStrings(QStringLiteral("DIR"), dir.path());
        const ConfigFolderChoice choice = takeConfigFolder(args);
        QVERIFY(choice.ok());
        // Only the option and its value may go: {"--config", "DIR", "rom.gb"} must come back as
        // {"rom.gb"}.
        QCOMPARE(args, rest);
        // Without the option: the program folder or the user's, which need not exist yet.
        if (!given) {
            QVERIFY(choice.folder == defaultConfigFolder());
            return;
        }
        // Compares the folders on disk, not their spelling, so a symbolic link in the temporary
        // path does no harm. Both must exist, so dir has to outlive this check.
        QCOMPARE(std::filesystem::equivalent(choice.folder, std::filesystem::path(dir.path().toStdString())),
                 true);
    }

    void refuses_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("missingValue");
        QTest::newRow("no folder") << QStringList{"rom.gb", "--config"} << true;
        // An empty value after "=" counts as no value, not as a path.
        QTest::newRow("empty folder") << QStringList{"--config=", "rom.gb"} << true;
        QTest::newRow("folder missing") << QStringList{"--config", "MISSING", "rom.gb"} << false;
        QTest::newRow("a file, not a folder") << QStringList{"--config", "FILE"} << false;
    }
    void refuses() {
        QFETCH(QStringList, args);
        QFETCH(bool, missingValue);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Never created, so this path inside the fresh folder is sure to be absent.
        args.replaceInStrings(QStringLiteral("MISSING"), dir.filePath(QStringLiteral("missing")));
        args.replaceInStrings(QStringLiteral("FILE"), file.fileName());
        const ConfigFolderChoice choice = takeConfigFolder(args);
        QVERIFY(!choice.ok());
        QCOMPARE(choice.missingValue, missingValue);
        // An existing file gets the same ending as an absent path.
        if (!missingValue)
            QVERIFY2(choice.error.endsWith(QStringLiteral("\" does not exist.")), qPrintable(choice.error));
    }
};

QTEST_GUILESS_MAIN(TestConfigFolder)
#include "tst_configfolder.moc"
