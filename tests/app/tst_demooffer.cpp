// The first start with no configuration: where the seven files go, and the demo's copied there.
#include "core/common/SafeFile.h"
#include "core/config/DemoConfiguration.h"
#include "gui/mainwindow/DemoConfigurationOffer.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>

namespace {
using Answer = Prompts::Answer;

// Goes through Qt's own file name encoding, so that the path under test and the QFile calls here
// name the same bytes on disk.
std::filesystem::path pathOf(const QString& folder) {
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

// Distinct bytes for each file: a mixed-up copy shows.
QByteArray demoBytes(const QString& name) {
    // A single line ended by a newline, so one fgets call can read the whole content back.
    return "demo " + name.toUtf8() + "\n";
}
QByteArray userBytes(const QString& name) {
    return "the user's own " + name.toUtf8() + "\n";
}
} // namespace

// Each test gets a fresh temporary root with a complete demo folder in it, queues the user's
// answers, calls offer() and then compares prompts and files. The configuration folder is left to
// the test, since its absence is one of the cases.
class TestDemoOffer : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    ScriptedPrompts prompts;

    QString demo() const { return root->filePath(QStringLiteral("demo")); }
    // The user's configuration folder, not made yet on a first start.
    QString config() const { return root->filePath(QStringLiteral("config/Tolvane")); }
    // Gives the path of the copied demo ROM, or an empty string when nothing was copied.
    QString offer() { return offerDemoConfiguration(pathOf(config()), pathOf(demo()), prompts); }

    void placeUserFiles(const QStringList& names) {
        QVERIFY(QDir().mkpath(config()));
        for (const QString& name : names)
            writeFile(config() + QLatin1Char('/') + name, userBytes(name));
    }
    // The entry count also catches leftovers such as temporary files, so this fits only a folder
    // that held no other files before the offer.
    void verifyDemoCopied() {
        for (const QString& name : demoFileNames())
            QCOMPARE(readFile(config() + QLatin1Char('/') + name), demoBytes(name));
        QCOMPARE(entries(config()).size(), demoFileNames().size());
    }

private slots:
    void init() {
        // Replacing the pointer deletes the previous test's folder with all its files.
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(demo()));
        for (const QString& name : demoFileNames())
            writeFile(demo() + QLatin1Char('/') + name, demoBytes(name));
        prompts.clear();
    }
    void cleanup() {
        // A fault still armed here would strike a write of the next test.
        SafeFileFaults::reset();
        // An answer left over means that an expected question was never asked.
        QVERIFY(prompts.allAnswersUsed());
    }

    void saysWhereTheFilesGoAndCopiesTheDemo() {
        prompts.answerConfirm(Answer::Yes);
        QCOMPARE(offer(), config() + QStringLiteral("/demo.gb"));
        QCOMPARE(prompts.shown().size(), 1);
        const QString question = prompts.last();
        QVERIFY2(question.contains(QLatin1Char('"') + config() + QLatin1Char('"')), qPrintable(question));
        for (const QString& name : configurationFileNames())
            QVERIFY2(question.contains(name), qPrintable(name));
        QVERIFY(question.contains(QStringLiteral("seven files")));
        verifyDemoCopied();
    }

    void refusedOrKept_data() {
        QTest::addColumn<QStringList>("userFiles");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("replaceQuestion"); // the start of the second question, if any
        // Qt Test builds the rows before init() makes the folder for each of them, so CONFIG holds
        // the place until the test body puts in the real path.
        const QString folderLine = QStringLiteral("\"CONFIG\" already holds ");
        QTest::newRow("refused, no folder yet")
            << QStringList() << QList<Answer>{Answer::No} << false << QString();
        QTest::newRow("refused, other files there")
            << QStringList{"Maps.Ini"} << QList<Answer>{Answer::No} << false << QString();
        // The first Yes accepts the demo, and the No then declines to replace the files listed.
        QTest::newRow("files there kept")
            << QStringList{"Maps.Ini", "Tweaks.ini", "cave.bmp"} << QList<Answer>{Answer::Yes, Answer::No}
            << false << folderLine + "Maps.Ini, Tweaks.ini and cave.bmp.";
        QTest::newRow("files there replaced")
            << QStringList{"Events.ini"} << QList<Answer>{Answer::Yes, Answer::Yes} << true
            << folderLine + "Events.ini.\n\nReplace it with the demo's?";
        // Tolvane.conf is not a demo file, so it clashes with nothing and a single answer is
        // enough.
        QTest::newRow("unrelated files stay")
            << QStringList{"Tolvane.conf"} << QList<Answer>{Answer::Yes} << true << QString();
    }
    void refusedOrKept() {
        QFETCH(QStringList, userFiles);
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, copied);
        QFETCH(QString, replaceQuestion);
        placeUserFiles(userFiles);
        const QStringList before = entries(config());
        for (Answer answer : answers)
            prompts.answerConfirm(answer);

        const QString rom = offer();
        QCOMPARE(rom.isEmpty(), !copied);
        // One prompt for each answer: neither a further question nor an error message came up.
        QCOMPARE(prompts.shown().size(), answers.size());
        if (!replaceQuestion.isEmpty()) {
            replaceQuestion.replace(QStringLiteral("CONFIG"), config());
            QVERIFY2(prompts.last().startsWith(replaceQuestion), qPrintable(prompts.last()));
        }
        for (const QString& name : userFiles) {
            // With both answers Yes, Events.ini takes the demo's bytes, while Tolvane.conf keeps
            // the user's even though the copy went through.
            const bool replaced = copied && demoFileNames().contains(name);
            QCOMPARE(readFile(config() + QLatin1Char('/') + name),
                     replaced ? demoBytes(name) : userBytes(name));
        }
        if (!copied) {
            QCOMPARE(entries(config()), before);
            return;
        }
        // verifyDemoCopied() would fail here on its entry count, because Tolvane.conf stays beside
        // the demo's files.
        for (const QString& name : demoFileNames())
            QCOMPARE(readFile(config() + QLatin1Char('/') + name), demoBytes(name));
    }

    // A folder copied from a single-byte system spells Pokémons.ini with the byte E9; the
    // editor reads that file, so it is the one replaced, never shadowed by a second spelling.
    void replacesTheSingleBytePokemonsSpelling() {
        QVERIFY(QDir().mkpath(config()));
        // The name is built from raw bytes and opened with fopen, since a QString name would be
        // encoded by Qt and could reach a different file.
        const std::filesystem::path latin1 = pathOf(config()) / std::string("Pok\xE9mons.ini");
        {
            std::FILE* file = std::fopen(latin1.c_str(), "wb");
            QVERIFY(file);
            std::fputs("old wild data\n", file);
            std::fclose(file);
        }
        prompts.answerConfirm(Answer::Yes);
        // The second Yes allows the replacement: the E9 spelling has to be recognised as a file
        // already there.
        prompts.answerConfirm(Answer::Yes);
        QVERIFY(!offer().isEmpty());
        QVERIFY2(prompts.last().contains(QStringLiteral("Pokémons.ini")), qPrintable(prompts.last()));
        std::FILE* file = std::fopen(latin1.c_str(), "rb");
        QVERIFY(file);
        char line[64] = {};
        QVERIFY(std::fgets(line, sizeof line, file));
        std::fclose(file);
        // The new content has to be under the old spelling, and the check below shows that no
        // second file was made beside it.
        QCOMPARE(QByteArray(line), demoBytes(QStringLiteral("Pokémons.ini")));
        QVERIFY(!QFile::exists(config() + QStringLiteral("/Pokémons.ini")));
    }

    void noOfferWhereAConfigurationIs() {
        // Main.Ini alone counts as a configuration, even with the other files absent.
        placeUserFiles({QStringLiteral("Main.Ini")});
        QVERIFY(offer().isEmpty());
        QVERIFY(prompts.shown().isEmpty());
        QCOMPARE(entries(config()), QStringList{QStringLiteral("Main.Ini")});
    }

    void withoutADemoOnlySaysWhereTheFilesGo() {
        // An empty demo path stands for no demo. The user is then only informed, so no answer is
        // queued.
        QVERIFY(offerDemoConfiguration(pathOf(config()), {}, prompts).isEmpty());
        QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Information).size(), 1);
        QCOMPARE(prompts.shown().size(), 1);
        for (const QString& name : configurationFileNames())
            QVERIFY(prompts.last().contains(name));
        QVERIFY(prompts.last().contains(config()));
        QVERIFY(prompts.last().contains(QStringLiteral("--config DIR")));
        // Telling the user about the folder must not create it.
        QVERIFY(!QFileInfo::exists(config()));
    }

    // A copy that fails names the file and the reason, and takes back what it had made: no
    // Main.Ini is left to pass for a configuration, so the next start offers again.
    void failedCopyIsNamedAndTakenBack_data() {
        // Counts writes from 1 across the whole copy, so the numbers depend on the copying order:
        // adding, removing or moving a demo file shifts them. Main.Ini has to stay last, because
        // its presence is what stops the next offer.
        QTest::addColumn<int>("failingWrite");
        QTest::addColumn<QString>("failingFile");
        QTest::newRow("first file") << 1 << QStringLiteral("Maps.Ini");
        QTest::newRow("the ROM") << 7 << QStringLiteral("demo.gb");
        QTest::newRow("Main.Ini, last") << 11 << QStringLiteral("Main.Ini");
    }
    void failedCopyIsNamedAndTakenBack() {
        QFETCH(int, failingWrite);
        QFETCH(QString, failingFile);
        // An unrelated file of the user's shows that the clean-up removes just what the copy made:
        // it must be the sole entry left at the end.
        placeUserFiles({QStringLiteral("Tolvane.conf")});
        prompts.answerConfirm(Answer::Yes);
        // Simulates a full disk at the chosen write; the message must then carry the system's text
        // for ENOSPC.
        SafeFileFaults::failAt(SafeFileFaults::Step::Write, failingWrite, ENOSPC);
        QVERIFY(offer().isEmpty());
        const QStringList errors = prompts.texts(ScriptedPrompts::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(config() + QLatin1Char('/') + failingFile),
                 qPrintable(errors.first()));
        QVERIFY2(errors.first().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(errors.first()));
        QCOMPARE(entries(config()), QStringList{QStringLiteral("Tolvane.conf")});
    }

    void unreadableDemoChangesNothing() {
        // The fault is on the reading side this time, so the error must name the file in the demo
        // folder and not its destination.
        QVERIFY(QFile::remove(demo() + QStringLiteral("/cave.bmp")));
        prompts.answerConfirm(Answer::Yes);
        QVERIFY(offer().isEmpty());
        const QStringList errors = prompts.texts(ScriptedPrompts::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(demo() + QStringLiteral("/cave.bmp")), qPrintable(errors.first()));
        // The user said Yes, yet not even an empty configuration folder may remain.
        QVERIFY(!QFileInfo::exists(config()));
    }
};

QTEST_MAIN(TestDemoOffer)
#include "tst_demooffer.moc"
