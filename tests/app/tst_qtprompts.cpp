// The prompts the user sees: Qt's message boxes and file dialogs, opened by the editor's own
// commands, with the map tester open or not.
#include "gui/mainwindow/TMainForm.h"
#include "gui/map/TTryForm.h"
#include "gui/widgets/FileFilter.h"
#include "gui/widgets/QtPrompts.h"
#include "gui/widgets/SpinEdit.h"
#include "support/MapWorld.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {
// What a modal window showed when it opened.
struct Seen {
    QString kind;
    QString text;
    QWidget* parent = nullptr;
    bool staysOnTop = false;
    bool visible = false;
    QStringList nameFilters;
    QString directory;
    // The box's text and its informative line as a user reads them.
    QString read;
    QString readInformative;
};

// Waits for the next modal window, notes what it shows and closes it as a user would (OK, or
// Cancel in a file dialog).
void closeNextModal(Seen& seen) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        seen.parent = modal->parentWidget();
        seen.staysOnTop = modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.visible = modal->isVisible();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.kind = QStringLiteral("box");
            seen.text = box->text();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                if (QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(label))
                    seen.read = shown->text(QAccessible::Name);
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
                if (QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(label))
                    seen.readInformative = shown->text(QAccessible::Name);
            QAbstractButton* button = box->button(QMessageBox::Ok);
            if (!button) button = box->button(QMessageBox::Cancel);
            if (!button) button = box->buttons().constFirst();
            button->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            seen.kind = QStringLiteral("file dialog");
            seen.nameFilters = dialog->nameFilters();
            seen.directory = dialog->directory().absolutePath();
            dialog->reject();
        } else {
            modal->close();
        }
    });
    timer->start();
}
} // namespace

class TestQtPrompts : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    QtPrompts prompts;
    std::unique_ptr<TMainForm> form;

    QAction* action(const char* name) { return form->findChild<QAction*>(name); }
    void openTown() {
        auto* main = form->findChild<QComboBox*>("MainBox");
        main->setCurrentIndex(main->findText("Valley"));
        auto* sub = form->findChild<QComboBox*>("SubBox");
        sub->setCurrentIndex(sub->findText("Town"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
    }
    TTryForm* openTester() {
        action("TryMap1")->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* tester = qobject_cast<TTryForm*>(widget); tester && tester->isVisible()) return tester;
        return nullptr;
    }
    static void activate(QWidget* window) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    // Runs the user's command and returns what the message box or dialog it opened showed.
    static Seen promptOf(const std::function<void()>& command) {
        Seen seen;
        closeNextModal(seen);
        command();
        return seen;
    }

private slots:
    void init() {
        world = std::make_unique<MapWorld>();
        world->addStandardTileset();
        world->addMap("Town", 0x400, 4, 3, filled(12, 1));
        world->defineArea("Valley", {"Town"});
        form = std::make_unique<TMainForm>(world->files().folderPath(), prompts);
        form->openRomPath(world->romPath());
        form->show();
        activate(form.get());
    }
    void cleanup() { form.reset(); }

    // A box opened from the main window belongs to it.
    void aBoxLiesOnTheWindowItBelongsTo() {
        const Seen seen = promptOf([this] { action("LoadMap1")->trigger(); });
        QCOMPARE(seen.kind, QStringLiteral("box"));
        QCOMPARE(seen.text, QStringLiteral("Please select a map where you want the file to be loaded."));
        QCOMPARE(seen.parent, form.get());
        QVERIFY(seen.visible);
        QVERIFY(!seen.staysOnTop);
    }

    // A question whose buttons say what they do: each answers for itself, Esc cancels, and Enter
    // gives the answer that writes over nothing.
    void chooseAnswersByItsButtons_data() {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << "Overwrite" << int(Prompts::Answer::Yes);
        QTest::newRow("second") << "Save As..." << int(Prompts::Answer::No);
        QTest::newRow("Esc") << "Esc" << int(Prompts::Answer::Cancel);
        QTest::newRow("Enter") << "Enter" << int(Prompts::Answer::No);
    }
    void chooseAnswersByItsButtons() {
        QFETCH(QString, press);
        QFETCH(int, expected);
        QStringList captions;
        auto* timer = new QTimer(this);
        timer->setInterval(5);
        connect(timer, &QTimer::timeout, this, [&captions, timer, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            timer->stop();
            timer->deleteLater();
            for (QAbstractButton* button : box->buttons())
                captions << button->text().remove(QLatin1Char('&'));
            if (press == "Esc" || press == "Enter") {
                QTest::keyClick(box, press == "Esc" ? Qt::Key_Escape : Qt::Key_Return);
                return;
            }
            for (QAbstractButton* button : box->buttons())
                if (button->text() == press) button->click();
        });
        timer->start();
        const Prompts::Answer answer =
            prompts.choose(QStringLiteral("rom.gb changed on disk."), "Overwrite", "Save As...");
        QCOMPARE(int(answer), expected);
        captions.sort();
        QCOMPARE(captions, (QStringList{"Cancel", "Overwrite", "Save As..."}));
    }

    // A file or folder name that looks like markup is read as written, the lines kept.
    void aBoxShowsItsTextAsWritten() {
        const QString text =
            QStringLiteral("There is no configuration in \"/home/<b>me/.config\" yet.\n\nPut it there.");
        const Seen seen = promptOf([&] { prompts.information(text); });
        QCOMPARE(seen.kind, QStringLiteral("box"));
        QCOMPARE(seen.read, text);
    }

    // The question's informative line says what each answer does, in a map's name as written.
    void aQuestionsInformativeLineIsShownAsWritten() {
        const QString line = QStringLiteral("Yes keeps the edits of <b>Route</b> 29; Cancel stays on it.");
        const Seen seen = promptOf([&] { prompts.confirm(QStringLiteral("Accept changes?"), line); });
        QCOMPARE(seen.read, QStringLiteral("Accept changes?"));
        QCOMPARE(seen.readInformative, line);
    }

    // The tester stays on top of the other windows: its own boxes, and the main window's while it
    // is open, stay on top too, so that none opens under it.
    void boxesLieAboveTheMapTester() {
        TTryForm* tester = openTester();
        QVERIFY(tester);
        QVERIFY(tester->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        activate(tester);
        tester->Edit1->setText(QStringLiteral("$12"));
        Seen seen = promptOf([tester] { QTest::mouseClick(tester->Button1, Qt::LeftButton); });
        QCOMPARE(seen.text, QStringLiteral("Please enter valid map starting address, in hexadecimal."));
        QCOMPARE(seen.parent, tester);
        QVERIFY(seen.staysOnTop);

        activate(form.get());
        seen = promptOf([this] { action("SaveMap1")->trigger(); });
        QCOMPARE(seen.text, QStringLiteral("Please load a map first, which you want to write to file."));
        QCOMPARE(seen.parent, form.get());
        QVERIFY(seen.staysOnTop);

        tester->close();
        seen = promptOf([this] { action("SaveMap1")->trigger(); });
        QVERIFY(!seen.staysOnTop);
    }

    // The map-file dialogs: each file type once, in the folder used last, above the tester too.
    void mapFileDialogs() {
        openTown();
        QVERIFY(QDir(world->files().folder()).mkpath("maps"));
        world->files().writeBytes("maps/town.map", filled(12, 2));
        Seen seen = promptOf([this] { action("LoadMap1")->trigger(); });
        QCOMPARE(seen.kind, QStringLiteral("file dialog"));
        QCOMPARE(seen.nameFilters, QStringList({"Maps (*.map)", "All Files (*.*)"}));
        QCOMPARE(seen.parent, form.get());
        QVERIFY(!seen.staysOnTop);
        QCOMPARE(form->state().map.MapData, filled(12, 1));

        // A file read through the dialog makes its folder the one the next dialogs start in.
        Seen opened;
        auto* timer = new QTimer(this);
        timer->setInterval(5);
        connect(timer, &QTimer::timeout, this, [this, timer] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            timer->stop();
            dialog->selectFile(world->files().filePath("maps/town"));
            static_cast<QDialog*>(dialog)->accept();
        });
        timer->start();
        action("LoadMap1")->trigger();
        QCOMPARE(form->state().map.MapData, filled(12, 2));

        TTryForm* tester = openTester();
        QVERIFY(tester);
        activate(form.get());
        seen = promptOf([this] { action("SaveMap1")->trigger(); });
        QCOMPARE(seen.kind, QStringLiteral("file dialog"));
        QCOMPARE(seen.nameFilters, QStringList({"Maps (*.map)", "All Files (*.*)"}));
        QCOMPARE(seen.directory, QFileInfo(world->files().filePath("maps")).absoluteFilePath());
        QVERIFY(seen.staysOnTop);
        seen = promptOf([this] { action("LoadMap1")->trigger(); });
        QCOMPARE(seen.directory, QFileInfo(world->files().filePath("maps")).absoluteFilePath());
    }

    // Each file type is shown once with its patterns, matched in every letter case.
    void fileTypeLines_data() {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("maps") << "Maps (*.map)|*.map|All Files (*.*)|*.*"
                              << QStringList{"Maps (*.map)", "All Files (*.*)"};
        QTest::newRow("pictures")
            << "Portable Network Graphics (*.png)|*.png|Bitmap (*.bmp)|*.bmp|All files (*.*)|*.*"
            << QStringList{"Portable Network Graphics (*.png)", "Bitmap (*.bmp)", "All files (*.*)"};
        QTest::newRow("text without patterns") << "Maps|*.map" << QStringList{"Maps (*.map)"};
        QTest::newRow("upper-case patterns named")
            << "Roms (*.GB;*.GBC)|*.GB;*.GBC" << QStringList{"Roms (*.GB *.gb *.GBC *.gbc)"};
        QTest::newRow("parentheses naming other patterns")
            << "Roms (*.GB),(*.GBC)|*.GB;*.GBC" << QStringList{"Roms (*.GB),(*.GBC) (*.GB *.gb *.GBC *.gbc)"};
        QTest::newRow("other words in parentheses")
            << "Maps (old)|*.map" << QStringList{"Maps (old) (*.map)"};
    }
    void fileTypeLines() {
        QFETCH(QString, pairs);
        QFETCH(QStringList, lines);
        QCOMPARE(qtFileFilters(pairs), lines);
    }
};

QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
