// Help's "Keyboard Shortcuts" lists every key of the main window's commands, read from the
// commands themselves: those of the menus and those added later, by a tool bar or at run time.
#include "gui/mainwindow/TMainForm.h"
#include "gui/mainwindow/TShortcutsForm.h"
#include "support/MainFormControls.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {
const QString kSep = QStringLiteral(" \u203A ");

// The list's rows as "command = keys".
QStringList rowsOf(const TShortcutsForm& list) {
    QStringList rows;
    const QTableWidget* table = list.ShortcutTable;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text() + QStringLiteral(" = ") + table->item(row, 1)->text();
    return rows;
}

QString caption(const QString& text) {
    return text.section(u'\t', 0, 0).remove(u'&').trimmed();
}
} // namespace

class TestShortcuts : public QObject, private MainWindowTest {
    Q_OBJECT

private slots:
    void init() { QVERIFY(startWindow({.openRom = false})); }
    void cleanup() { QVERIFY(finishWindow()); }

    void menuItemsAreListedWithTheirPaths_data() {
        QTest::addColumn<QString>("row");
        QTest::newRow("Open") << "File" + kSep + "Open = Ctrl+O";
        QTest::newRow("Save") << "File" + kSep + "Save = Ctrl+S";
        QTest::newRow("Redo") << "Edit" + kSep + "Redo = Ctrl+Shift+Z, Ctrl+Y";
        QTest::newRow("Grid") << "Grid" + kSep + "Show Grid = Ctrl+Alt+G";
        QTest::newRow("Tweaker") << "Utils" + kSep + "ROM Tweaker = Ctrl+T";
        QTest::newRow("Map picture") << "Utils" + kSep + "Export Map Picture = Ctrl+Alt+M";
        QTest::newRow("About") << "Help" + kSep + "About = F1";
    }
    void menuItemsAreListedWithTheirPaths() {
        QFETCH(QString, row);
        const TShortcutsForm list(*form);
        QVERIFY2(rowsOf(list).contains(row), qPrintable(rowsOf(list).join(u'\n')));
    }

    // Every action of the window that has keys is in the list, once, with all its keys; commands
    // without keys are not.
    void everyActionWithKeysIsListed() {
        const TShortcutsForm list(*form);
        const QStringList rows = rowsOf(list);
        int withKeys = 0;
        for (const QAction* action : form->findChildren<QAction*>()) {
            if (action->menu() || action->isSeparator()) continue;
            const QString name = caption(action->text());
            QStringList keys;
            for (const QKeySequence& key : action->shortcuts())
                keys << key.toString(QKeySequence::NativeText);
            const auto matching = [&](const QString& row) {
                return row.section(QStringLiteral(" = "), 0, 0).endsWith(name);
            };
            const qsizetype listed = std::count_if(rows.begin(), rows.end(), matching);
            if (keys.isEmpty()) {
                // A blank caption (an unused Recent ROMs entry) would match every row's end.
                if (!name.isEmpty()) QVERIFY2(listed == 0, qPrintable(name));
                continue;
            }
            ++withKeys;
            QCOMPARE(listed, 1);
            const QString row = *std::find_if(rows.begin(), rows.end(), matching);
            QCOMPARE(row.section(QStringLiteral(" = "), 1), keys.join(QStringLiteral(", ")));
        }
        QCOMPARE(rows.size(), withKeys);
        QVERIFY(withKeys >= 12);
        QVERIFY(!rows.join(u'\n').contains(QStringLiteral("Keyboard Shortcuts")));
    }

    // Rows follow the menus left to right and their items top to bottom.
    void rowsFollowTheMenus() {
        const QStringList rows = rowsOf(TShortcutsForm(*form));
        const QStringList order = {"File" + kSep + "Open",          "File" + kSep + "Save",
                                   "Edit" + kSep + "Undo",          "Grid" + kSep,
                                   "Utils" + kSep + "Block Editor", "Utils" + kSep + "Ini Editor",
                                   "Help" + kSep + "About"};
        qsizetype last = -1;
        for (const QString& start : order) {
            const auto found = std::find_if(rows.begin(), rows.end(),
                                            [&](const QString& row) { return row.startsWith(start); });
            QVERIFY2(found != rows.end(), qPrintable(start));
            QVERIFY2(found - rows.begin() > last, qPrintable(start));
            last = found - rows.begin();
        }
    }

    // Commands added after the window was built are listed the next time the list opens: keys of
    // the window, a submenu's item, a tool bar's tool, a described QShortcut. Hidden ones are not.
    void commandsAddedLaterAreListed() {
        auto* fill = new QAction(QStringLiteral("&Fill  "), form.get());
        fill->setShortcut(Qt::Key_F);
        form->addAction(fill);

        QMenu* file = form->menuBar()->actions().first()->menu();
        QMenu* recent = file->addMenu(QStringLiteral("Recent &ROMs"));
        recent->addAction(QStringLiteral("&1 demo.gb"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));

        auto* tools = new QToolBar(QStringLiteral("Tools"), form.get());
        form->addToolBar(tools);
        tools->addAction(QStringLiteral("Paint"))->setShortcut(Qt::Key_B);
        tools->addAction(QStringLiteral("Copy && Paste"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

        auto* drop = new QShortcut(QKeySequence(Qt::Key_Escape), form.get());
        drop->setWhatsThis(QStringLiteral("Drop the stamp"));
        new QShortcut(QKeySequence(Qt::Key_F5), form.get()); // says nothing of itself

        auto* hidden = new QAction(QStringLiteral("Hidden"), form.get());
        hidden->setShortcut(Qt::Key_H);
        hidden->setVisible(false);
        form->addAction(hidden);

        const QStringList rows = rowsOf(TShortcutsForm(*form));
        for (const QString& row :
             {QStringLiteral("Fill = F"), "File" + kSep + "Recent ROMs" + kSep + "1 demo.gb = Ctrl+1",
              "Tools" + kSep + "Paint = B", "Tools" + kSep + "Copy & Paste = Ctrl+C",
              QStringLiteral("Drop the stamp = Esc")})
            QVERIFY2(rows.contains(row), qPrintable(row + u'\n' + rows.join(u'\n')));
        QVERIFY(!rows.join(u'\n').contains(QStringLiteral("Hidden")));
        QVERIFY(!rows.join(u'\n').contains(QStringLiteral("F5")));
    }

    // The items of a hidden submenu, and of the submenus inside it, have no keys that work:
    // they are not listed; an item also on a tool bar still is, under the tool bar's name.
    void itemsOfHiddenMenusAreLeftOut() {
        QMenu* file = form->menuBar()->actions().first()->menu();
        QMenu* hidden = file->addMenu(QStringLiteral("Hidden Menu"));
        hidden->addAction(QStringLiteral("Gone Item"))->setShortcut(Qt::Key_F7);
        hidden->addMenu(QStringLiteral("Inner"))
            ->addAction(QStringLiteral("Gone Inner"))
            ->setShortcut(Qt::Key_F9);
        QAction* shared = hidden->addAction(QStringLiteral("Shared Item"));
        shared->setShortcut(Qt::Key_F8);
        hidden->menuAction()->setVisible(false);
        auto* tools = new QToolBar(QStringLiteral("Tools"), form.get());
        form->addToolBar(tools);
        tools->addAction(shared);

        const QStringList rows = rowsOf(TShortcutsForm(*form));
        QVERIFY2(!rows.join(u'\n').contains(QStringLiteral("Gone")), qPrintable(rows.join(u'\n')));
        QVERIFY2(rows.contains("Tools" + kSep + "Shared Item = F8"), qPrintable(rows.join(u'\n')));
    }

    // The window shows every row and every text whole, without scrolling.
    void windowFitsItsTexts() {
        TShortcutsForm list(*form);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTableWidget* table = list.ShortcutTable;
        QCOMPARE(list.windowTitle(), QStringLiteral("Keyboard Shortcuts"));
        QVERIFY(table->rowCount() > 0);
        QVERIFY(!table->horizontalScrollBar()->isVisible());
        QVERIFY(!table->verticalScrollBar()->isVisible());
        const QFontMetrics metrics(table->font());
        for (int row = 0; row < table->rowCount(); ++row) {
            QVERIFY(table->visualItemRect(table->item(row, 0)).bottom() < table->viewport()->height());
            for (int column = 0; column < 2; ++column) {
                const QString text = table->item(row, column)->text();
                QVERIFY2(metrics.horizontalAdvance(text) < table->columnWidth(column), qPrintable(text));
            }
        }
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void escapeClosesIt() {
        TShortcutsForm list(*form);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::keyClick(list.ShortcutTable, Qt::Key_Escape);
        QVERIFY(!list.isVisible());
        QCOMPARE(list.result(), int(QDialog::Rejected));
    }

    // The Help menu's item opens the list modally, over the main window.
    void helpMenuOpensIt() {
        QStringList rows;
        bool modal = false;
        QTimer::singleShot(0, this, [&] {
            auto* list = qobject_cast<TShortcutsForm*>(QApplication::activeModalWidget());
            if (!list) return;
            modal = list->isModal();
            rows = rowsOf(*list);
            QTest::keyClick(list->ShortcutTable, Qt::Key_Escape);
        });
        ui(form).Shortcuts1()->trigger();
        QVERIFY(modal);
        QVERIFY(rows.contains("Help" + kSep + "About = F1"));
        QCOMPARE(ui(form).Shortcuts1()->text(), QStringLiteral("Keyboard Shortcuts"));
        QVERIFY(ui(form).Shortcuts1()->shortcut().isEmpty());
    }
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
