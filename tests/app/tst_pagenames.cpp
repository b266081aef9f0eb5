// The event and wild Pokémon pages, whose tab captions say nothing, tell what they are in tool
// tips and to screen readers, with their captions unchanged.
#include "gui/mainwindow/TMainForm.h"
#include "support/Hover.h"
#include "support/MainFormControls.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

class TestPageNames : public QObject, private MainWindowTest {
    Q_OBJECT

    // What a pointer resting on the tab shows.
    QString hoverTip(int tab) {
        QTabBar* bar = ui(form).PageControl1()->tabBar();
        return ::hoverTip(bar, bar->tabRect(tab).center());
    }

private slots:
    void init() { QVERIFY(startWindow({.openRom = false})); }
    void cleanup() { QVERIFY(finishWindow()); }

    void pagesAreNamed_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::newRow("events") << 1 << "Void  "
                                << "Events"
                                << "Events: the map's warps, signposts and people";
        QTest::newRow("wild") << 2 << "Void         "
                              << "Wild Pokémon"
                              << "Wild Pokémon: the map's morning, day and night encounter slots";
    }
    void pagesAreNamed() {
        QFETCH(int, tab);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QFETCH(QString, tip);
        QTabWidget* pages = ui(form).PageControl1();
        QCOMPARE(pages->tabText(tab), caption);
        QCOMPARE(pages->tabToolTip(tab), tip);
        QCOMPARE(hoverTip(tab), tip);
        QCOMPARE(pages->tabBar()->accessibleTabName(tab), name);
        QCOMPARE(pages->widget(tab)->accessibleName(), name);
        QCOMPARE(pages->widget(tab)->accessibleDescription(), tip);
    }

    // The map page's caption says what it is already, and gets nothing.
    void mapPageKeepsItsCaptionAlone() {
        QTabWidget* pages = ui(form).PageControl1();
        QCOMPARE(pages->tabText(0), QStringLiteral("Map"));
        QVERIFY(pages->tabToolTip(0).isEmpty());
        QVERIFY(hoverTip(0).isEmpty());
    }
};

QTEST_MAIN(TestPageNames)
#include "tst_pagenames.moc"
