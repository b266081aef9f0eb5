// Which folder holds the configuration when --config is not given, and where the demo lies.
#include "core/config/ConfigFolderOption.h"
#include "core/config/DemoConfiguration.h"
#include "support/FileBytes.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Goes through Qt's file name encoding, so the path holds the same bytes Qt uses when it creates
// the folder.
std::filesystem::path pathOf(const QString& folder) {
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
}
} // namespace

// A slot ending in _data fills a table, and the slot with the same base name runs once for each of
// its rows. Each run makes its own temporary folder, so files of one row cannot decide another.
class TestConfigRule : public QObject {
    Q_OBJECT

private slots:
    void programFolderOrTheUsers_data() {
        QTest::addColumn<QStringList>("programFiles"); // a trailing '/' makes a folder
        QTest::addColumn<bool>("program");
        QTest::newRow("Main.Ini beside the program") << QStringList{"Main.Ini", "Maps.Ini"} << true;
        QTest::newRow("only Main.Ini") << QStringList{"Main.Ini"} << true;
        QTest::newRow("no configuration (installed)") << QStringList{} << false;
        QTest::newRow("other files, no Main.Ini") << QStringList{"Maps.Ini", "Events.ini"} << false;
        // Needs a file system that tells upper from lower case: there main.ini is a different name
        // and does not count as Main.Ini.
        QTest::newRow("another spelling") << QStringList{"main.ini"} << false;
        // The name alone must not decide: a folder called Main.Ini leaves the choice with the
        // user's folder.
        QTest::newRow("a folder named Main.Ini") << QStringList{"Main.Ini/"} << false;
    }
    void programFolderOrTheUsers() {
        QFETCH(QStringList, programFiles);
        QFETCH(bool, program);
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        for (const QString& name : programFiles) {
            if (name.endsWith(QLatin1Char('/')))
                QVERIFY(QDir(bin).mkdir(name.chopped(1)));
            else
                writeFile(bin + QLatin1Char('/') + name, "[Area]\n");
        }
        // This folder is not created, so the rule has to hand it back without asking whether it
        // exists.
        const std::filesystem::path user = pathOf(dir.filePath(QStringLiteral("user")));
        const std::filesystem::path chosen = defaultConfigFolder(pathOf(bin), user);
        QCOMPARE(QString::fromStdString(chosen.string()),
                 QString::fromStdString((program ? pathOf(bin) : user).string()));
    }

    // The command-line tool shares the editor's folder although its application name differs.
    void userFolderIsTheEditorsAppConfigLocation() {
        QStandardPaths::setTestModeEnabled(true);
        const QString ownName = QCoreApplication::applicationName();
        // Set before userConfigFolder() is called, because Qt builds AppConfigLocation from the
        // application name. Under the editor's name both sides would agree even if the function
        // simply used the running program's own.
        QCoreApplication::setApplicationName(QStringLiteral("tolvane-cli"));
        const std::filesystem::path fromTheTool = userConfigFolder();
        QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
        const QString editors = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // Name and test mode are put back before the checks: a failing check leaves the slot at
        // once, and later slots would inherit them.
        QCoreApplication::setApplicationName(ownName);
        QStandardPaths::setTestModeEnabled(false);
        QVERIFY(editors.endsWith(QStringLiteral("/Tolvane")));
        QCOMPARE(QString::fromStdString(fromTheTool.string()), editors);
    }

    void demoFolder_data() {
        QTest::addColumn<QStringList>("files"); // under the prefix
        QTest::addColumn<QString>("expected");  // relative to the prefix; empty: none
        QTest::newRow("installed") << QStringList{"share/tolvane/demo/Main.Ini", "share/tolvane/demo/demo.gb"}
                                   << QStringLiteral("share/tolvane/demo");
        // Both places are complete here, so this row settles the order: the installed folder wins
        // over the program folder.
        QTest::newRow("installed, also in the program folder")
            << QStringList{"share/tolvane/demo/Main.Ini", "bin/Main.Ini", "bin/demo.gb"}
            << QStringLiteral("share/tolvane/demo");
        QTest::newRow("a build's program folder")
            << QStringList{"bin/Main.Ini", "bin/demo.gb"} << QStringLiteral("bin");
        // Main.Ini alone is not enough; demo.gb has to lie beside it.
        QTest::newRow("a configuration without the demo") << QStringList{"bin/Main.Ini"} << QString();
        QTest::newRow("an installed folder without Main.Ini")
            << QStringList{"share/tolvane/demo/demo.gb"} << QString();
        QTest::newRow("nothing") << QStringList{} << QString();
    }
    void demoFolder() {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        QVERIFY(QDir().mkpath(prefix.filePath(QStringLiteral("bin"))));
        for (const QString& name : files) {
            QVERIFY(QDir().mkpath(QFileInfo(prefix.filePath(name)).path()));
            writeFile(prefix.filePath(name), "x");
        }
        // With a prefix of /p the call gets /p/bin, and the first row expects
        // /p/share/tolvane/demo. The comparison is on the text, so /p/bin/../share/tolvane/demo
        // would not pass.
        const std::filesystem::path found = demoFolderBeside(pathOf(prefix.filePath(QStringLiteral("bin"))));
        if (expected.isEmpty()) {
            QVERIFY2(found.empty(), found.c_str());
            return;
        }
        QCOMPARE(QString::fromStdString(found.string()), prefix.filePath(expected));
    }
};

QTEST_GUILESS_MAIN(TestConfigRule)
#include "tst_configrule.moc"
