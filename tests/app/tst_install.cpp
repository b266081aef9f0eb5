// `cmake --install` of this build into a temporary prefix: the files a desktop needs, and
// installed programs that start and find their configuration folder.
#include "core/config/DemoConfiguration.h"
#include "gui/widgets/AppIcon.h"
#include "support/FileBytes.h"

#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The outcome of one child process. exitCode starts at -1, and run() returns the same value for a
// child that did not start, crashed or ran out of time, so a check for 0 or 2 fails for those too.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs program to its end, in env when given.
Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env = {}) {
    QProcess process;
    // Without an environment of its own the child inherits this process's, which is what the
    // install and the desktop file validator get.
    if (!env.isEmpty()) process.setProcessEnvironment(env);
    process.start(program, args);
    // waitForFinished() also returns false when the program could not be started. A crashed child
    // does finish, so its exit status has to be looked at as well. The limit is 240000 ms, four
    // minutes.
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        // Waits for the killed child to be gone before the QProcess is destroyed.
        process.waitForFinished();
        // The reason goes into err, so a test that prints err on failure tells why no exit code
        // came back.
        return {-1, {}, QStringLiteral("%1 did not finish: %2").arg(program, process.errorString())};
    }
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// encodeName() gives the bytes the file system uses for the name, so the standard path and the Qt
// path reach the same folder even when it holds letters outside ASCII.
std::filesystem::path pathOf(const QString& folder) {
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

// One area with one map: mainIni("User") gives "[User]" and "1=User map". The area name tells
// which of several Main.Ini files a program has read.
QString mainIni(const QString& area) {
    return QStringLiteral("[%1]\n1=%1 map\n").arg(area);
}
} // namespace

// One install, made by initTestCase(), serves all the tests, so a test that puts something into
// the prefix has to take it out again. The home folder is shared in the same way: tests that
// depend on its contents clear userFolder() first.
class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir prefix;
    QTemporaryDir home;

    // The path has to be relative to the prefix; QTemporaryDir does not accept absolute ones.
    QString installed(const QString& path) const { return prefix.filePath(path); }
    QString bin() const { return installed(QStringLiteral(TOLVANE_INSTALL_BINDIR)); }
    QString data() const { return installed(QStringLiteral(TOLVANE_INSTALL_DATADIR)); }
    QString demo() const { return data() + QStringLiteral("/tolvane/demo"); }
    // childEnvironment() hands this same folder to the child as XDG_CONFIG_HOME, so what a test
    // puts into userFolder() lies where the child looks.
    QString xdgConfig() const { return home.filePath(QStringLiteral("config")); }
    QString userFolder() const { return xdgConfig() + QStringLiteral("/Tolvane"); }

    // A child's world of its own: the user's folders in the temporary home, no display.
    QProcessEnvironment childEnvironment() const {
        // Starts from the real environment so that PATH and the library settings stay in place;
        // each insert below replaces a single variable.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), xdgConfig());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        // What the editor keeps in the temporary folder stays in the test's own, even when killed.
        QDir().mkpath(home.filePath(QStringLiteral("tmp")));
        // TMPDIR is only a name to the child, so the folder has to exist before the child starts.
        env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
        return env;
    }

private slots:
    // Runs once before the tests. When it fails, Qt Test skips the rest, so none of them looks
    // into an empty prefix.
    void initTestCase() {
        QVERIFY(prefix.isValid() && home.isValid());
        const Run install = run(QStringLiteral(TOLVANE_CMAKE_COMMAND),
                                {QStringLiteral("--install"), QStringLiteral(TOLVANE_BUILD_DIR),
                                 QStringLiteral("--prefix"), prefix.path()});
        // CMake's own output becomes the failure message, both streams together.
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
    }

    void installsTheFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        QTest::newRow("tolvane") << QStringLiteral(TOLVANE_INSTALL_BINDIR "/tolvane") << true;
        QTest::newRow("tolvane-cli") << QStringLiteral(TOLVANE_INSTALL_BINDIR "/tolvane-cli") << true;
        const QString share = QStringLiteral(TOLVANE_INSTALL_DATADIR);
        QTest::newRow("desktop entry") << share + "/applications/tolvane.desktop" << false;
        // The rows follow the lists the program itself uses, so an icon size or a demo file added
        // there is asked of the install without a change here.
        for (int size : appIconSizes())
            QTest::addRow("icon %d", size)
                << share + QStringLiteral("/icons/hicolor/%1x%1/apps/tolvane.png").arg(size) << false;
        for (const QString& name : demoFileNames())
            QTest::addRow("demo %s", qPrintable(name)) << share + "/tolvane/demo/" + name << false;
    }
    void installsTheFiles() {
        QFETCH(QString, path);
        QFETCH(bool, executable);
        const QFileInfo info(installed(path));
        QVERIFY2(info.isFile(), qPrintable(info.filePath()));
        // An empty file would pass isFile(), so the size is checked separately.
        QVERIFY(info.size() > 0);
        // Works in both directions: a program without its execute permission fails, and so does a
        // data file that has one.
        QCOMPARE(info.isExecutable(), executable);
    }

    // Nothing of the configuration lies beside the installed programs, so the user's folder is
    // theirs; the demo is found from the program's folder.
    void installedProgramFindsItsDemo() {
        QVERIFY(!QFileInfo::exists(bin() + QStringLiteral("/Main.Ini")));
        // The two paths are compared as text, so the right folder spelled another way, for
        // instance with a ".." left in it, would fail too.
        QCOMPARE(QString::fromStdString(demoFolderBeside(pathOf(bin())).string()), demo());
    }

    void desktopEntryIsValid() {
        const QString entry = data() + QStringLiteral("/applications/tolvane.desktop");
        const Run check = run(QStringLiteral("desktop-file-validate"), {entry});
        // The validator can print warnings and still exit with 0, so both streams have to be empty
        // too. If the tool is not installed, run() returns -1 and the message names it.
        QVERIFY2(check.exitCode == 0 && check.out.isEmpty() && check.err.isEmpty(),
                 qPrintable(QStringLiteral("desktop-file-validate (from desktop-file-utils): %1 %2%3")
                                .arg(check.exitCode)
                                .arg(check.out, check.err)));
        // It names what was installed.
        QSettings desktop(entry, QSettings::IniFormat);
        desktop.beginGroup(QStringLiteral("Desktop Entry"));
        // Exec may carry arguments after the program, so only the first word counts: "tolvane %f"
        // would give "tolvane".
        QCOMPARE(desktop.value(QStringLiteral("Exec")).toString().section(QLatin1Char(' '), 0, 0),
                 QStringLiteral("tolvane"));
        QCOMPARE(desktop.value(QStringLiteral("Icon")).toString(), QStringLiteral("tolvane"));
        QCOMPARE(desktop.value(QStringLiteral("Name")).toString(), QStringLiteral("Tolvane"));
    }

    void iconFilesAreTheWindowIcon_data() {
        QTest::addColumn<int>("size");
        for (int size : appIconSizes())
            QTest::addRow("%d", size) << size;
    }
    void iconFilesAreTheWindowIcon() {
        QFETCH(int, size);
        const QImage file(data() + QStringLiteral("/icons/hicolor/%1x%1/apps/tolvane.png").arg(size));
        QCOMPARE(file.size(), QSize(size, size));
        // QImage treats images of different formats as unequal, so both sides are brought to
        // ARGB32 before their pixels are compared.
        QCOMPARE(file.convertToFormat(QImage::Format_ARGB32),
                 appIconImage(size).convertToFormat(QImage::Format_ARGB32));
        // Transparent corners around an opaque middle.
        QCOMPARE(qAlpha(file.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(file.pixel(size / 2, size / 2)), 255);
    }

    void installedToolRuns() {
        const Run help =
            run(bin() + QStringLiteral("/tolvane-cli"), {QStringLiteral("--help")}, childEnvironment());
        QVERIFY2(help.exitCode == 0, qPrintable(help.err));
        // Help that was asked for belongs on standard output; the usage line on standard error
        // would fail here.
        QVERIFY2(help.out.contains(QStringLiteral("tolvane-cli COMMAND ROM")), qPrintable(help.out));
    }

    // The rule, seen through the installed tool: its list names the areas of the Main.Ini found.
    void configFolderRule_data() {
        QTest::addColumn<bool>("besideTheProgram");
        QTest::addColumn<bool>("usersOwn");
        QTest::addColumn<bool>("option");
        QTest::addColumn<QString>("area"); // empty: no configuration found
        // Together the rows fix the order of precedence: --config first, then a Main.Ini beside
        // the program, then the user's folder.
        QTest::newRow("installed: the user's folder") << false << true << false << "User";
        QTest::newRow("installed, nothing yet") << false << false << false << "";
        QTest::newRow("Main.Ini beside the program") << true << true << false << "Program";
        QTest::newRow("--config over the user's") << false << true << true << "Option";
        QTest::newRow("--config over the program's") << true << true << true << "Option";
    }
    void configFolderRule() {
        QFETCH(bool, besideTheProgram);
        QFETCH(bool, usersOwn);
        QFETCH(bool, option);
        QFETCH(QString, area);
        QTemporaryDir world;
        const QString rom = world.filePath(QStringLiteral("game.gb"));
        // 0x8000 zero bytes, 32 KiB. The rows differ in where Main.Ini lies, not in the ROM.
        writeFile(rom, QByteArray(0x8000, '\0'));
        const QString besideProgram = bin() + QStringLiteral("/Main.Ini");
        // A failed check returns from the function at once, so the removal cannot stand at its
        // end. A file left in the shared bin folder would win over the user's folder in the rows
        // that follow.
        auto removeBeside = qScopeGuard([&] { QFile::remove(besideProgram); });
        // Earlier rows and tests share this home, so each row starts without a user's folder.
        QDir(userFolder()).removeRecursively();
        if (besideTheProgram) writeFile(besideProgram, mainIni(QStringLiteral("Program")).toUtf8());
        if (usersOwn) {
            QVERIFY(QDir().mkpath(userFolder()));
            writeFile(userFolder() + QStringLiteral("/Main.Ini"), mainIni(QStringLiteral("User")).toUtf8());
        }
        QStringList args{QStringLiteral("list"), rom};
        if (option) {
            // The folder that holds the ROM also serves as the folder named by --config.
            writeFile(world.filePath(QStringLiteral("Main.Ini")), mainIni(QStringLiteral("Option")).toUtf8());
            args << QStringLiteral("--config") << world.path();
        }

        const Run list = run(bin() + QStringLiteral("/tolvane-cli"), args, childEnvironment());
        if (area.isEmpty()) {
            // No configuration anywhere: said so, naming the folder looked in and the way out.
            QCOMPARE(list.exitCode, 2);
            QCOMPARE(list.out, QString());
            QCOMPARE(list.err,
                     QStringLiteral("tolvane-cli: The configuration folder \"%1\" holds no Main.Ini. "
                                    "Choose the folder of the configuration files with --config DIR.\n")
                         .arg(userFolder()));
            QVERIFY(!QFileInfo::exists(userFolder())); // looking creates nothing
            return;
        }
        QVERIFY2(list.exitCode == 0, qPrintable(list.err));
        const QStringList lines = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // value(0) gives an empty string when nothing was printed, so the comparison fails with a
        // message instead of reading past the list's end.
        QCOMPARE(lines.value(0), area);
    }

    // Started as a desktop starts it, on the demo copied into the user's folder.
    void installedEditorStarts() {
        QDir(userFolder()).removeRecursively();
        // The user's folder was removed just above, so copyDemoFiles() has to create it as well as
        // fill it.
        copyDemoFiles(pathOf(demo()), pathOf(userFolder()));
        QProcess editor;
        editor.setProcessEnvironment(childEnvironment());
        // No --config is given: the editor has to find the copied configuration by itself.
        editor.start(bin() + QStringLiteral("/tolvane"), {userFolder() + QStringLiteral("/demo.gb")});
        QVERIFY2(editor.waitForStarted(30000), qPrintable(editor.errorString()));
        // Still running a while later: it did not stop on its arguments or its configuration.
        const bool ended = editor.waitForFinished(2000);
        // Read before the editor is told to stop, so it holds only what was printed while the
        // editor ran by itself.
        const QString err = QString::fromLocal8Bit(editor.readAllStandardError());
        if (!ended) {
            // A polite request first; kill() follows only if the editor is still there after ten
            // seconds. Either way no child outlives the test.
            editor.terminate();
            if (!editor.waitForFinished(10000)) {
                editor.kill();
                editor.waitForFinished();
            }
        }
        QVERIFY2(!ended, qPrintable(QStringLiteral("exit %1: %2").arg(editor.exitCode()).arg(err)));
    }

    void installedEditorRefusesAMissingConfigFolder() {
        // Nothing creates this folder in the temporary home.
        const QString missing = home.filePath(QStringLiteral("missing"));
        const Run editor = run(bin() + QStringLiteral("/tolvane"), {QStringLiteral("--config"), missing},
                               childEnvironment());
        // An editor that opened its window instead of refusing would be killed at run()'s time
        // limit and show up here as -1.
        QCOMPARE(editor.exitCode, 2);
        QVERIFY2(editor.err.contains(QStringLiteral("\"%1\" does not exist.").arg(missing)),
                 qPrintable(editor.err));
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
