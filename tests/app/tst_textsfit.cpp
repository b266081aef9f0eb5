// The main window shows its status texts and list entries whole in the font in use.
#include "gui/events/EventPage.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/PaintSurface.h"
#include "support/MainFormControls.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include "core/events/EventIo.h"
#include "core/map/DrawReport.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QtTest>

namespace {
constexpr int kSignposts = 0x1224B6;

// The room a closed drop-down gives its text: the style's text field, less the pixel it keeps
// free on each side.
int textRoom(const QComboBox* box) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    const QStyle* style = box->style();
    return style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width() - 2;
}

int advance(const QWidget* widget, const QString& text) {
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

const QString kLongArea = QStringLiteral("Islands of the Far Western Sea and their Caves");
const QString kLongMap = QStringLiteral("Celadon Mansion Roof House Back Room Upper Floor");
} // namespace

class TestTextsFit : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TMainForm> form;

    void choose(QComboBox* box, const QString& entry) {
        const int row = box->findText(entry);
        QVERIFY2(row >= 0, qPrintable(entry));
        box->setCurrentIndex(row);
    }
    // Each entry of the list fits the closed box whole.
    static void verifyEntriesWhole(const QComboBox* box) {
        for (int i = 0; i < box->count(); ++i)
            QVERIFY2(advance(box, box->itemText(i)) <= textRoom(box), qPrintable(box->itemText(i)));
    }
    void verifyListsApart() {
        QVERIFY(ui(form).SubBox()->x() > ui(form).MainBox()->geometry().right() + 1);
        QVERIFY(ui(form).SubBox()->geometry().right() < ui(form).Panel1()->width());
    }
    // The first panel shows text whole, inside the status bar and left of the second panel.
    void verifyPanelWhole(const QString& text) {
        QLabel* panel = ui(form).StatusPanel1();
        QVERIFY2(advance(panel, text) <= panel->contentsRect().width(), qPrintable(text));
        QWidget* bar = form->findChild<QStatusBar*>("StatusBar1");
        QVERIFY(bar->rect().contains(panel->geometry()));
        QVERIFY(ui(form).StatusPanel2()->x() > panel->geometry().right());
        QVERIFY(panel->height() >= QFontMetrics(panel->font()).height());
    }

private slots:
    void init() {
        world = std::make_unique<MapWorld>(kSignposts + 0x100);
        world->addStandardTileset();
        world->addMap("Town", 0x400, 6, 8, filled(48, 1));
        world->addMap(kLongMap, 0x500, 2, 2, filled(4, 2));
        world->addEvents("Town", 0x600, QByteArray::fromHex("0102030405"), kSignposts,
                         QByteArray::fromHex("0E0A010000"), 0x620,
                         QByteArray::fromHex("05060701000000000000000000"));
        world->defineArea("Valley", {"Town", kLongMap});
        world->defineArea(kLongArea, {"Town"});
        world->defineArea("Cove", {"Town"});
        prompts = std::make_unique<ScriptedPrompts>();
        form = std::make_unique<TMainForm>(world->files().folderPath(), *prompts);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->openRomPath(world->romPath());
    }
    void cleanup() {
        form.reset();
        QVERIFY(prompts->allAnswersUsed());
    }

    // The panel is wide enough for the longest status texts from the start, so it never jumps.
    void statusPanelHoldsTheLongestTexts_data() {
        QTest::addColumn<QString>("text");
        for (const char* text :
             {"Y: 14 X: 10 Singpost 1 Offset: 1224B6", "Y: 255 X: 255 Singpost 51 Offset: 7FFFFF",
              "Y: 255 X: 255 People 51 Offset: 7FFFFF", "Y: 255 X: 255 Warp51 Offset: 7FFFFF",
              "X: 255 Y: 255 Block: FF Offset: 7FFFFF", "Loading Tileset 255 please wait...",
              "Tileset 255 loaded.", "Block: 100 Offset: 7FFFFF", "Select map."})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void statusPanelHoldsTheLongestTexts() {
        QFETCH(QString, text);
        const int width = ui(form).StatusPanel1()->width();
        verifyPanelWhole(text);
        form->setStatusText(text);
        QCOMPARE(ui(form).StatusPanel1()->width(), width);
        verifyPanelWhole(text);
    }

    // At the start size the hint panel shows the views' warnings whole, the zoom panel beside it.
    void viewWarningsFitTheHintPanel_data() {
        QTest::addColumn<QString>("hint");
        QTest::newRow("people") << QString::fromLatin1(kCorruptedPeopleHint);
        QTest::newRow("illegal block") << QString::fromLatin1(kIllegalBlockHint);
        QTest::newRow("recovered edits no longer undone")
            << romStepDroppedText(QStringLiteral("Recovered edits"));
    }
    void viewWarningsFitTheHintPanel() {
        QFETCH(QString, hint);
        QWidget* panel = ui(form).StatusPanel2();
        QCoreApplication::processEvents();
        QVERIFY2(advance(panel, hint) <= panel->contentsRect().width(),
                 qPrintable(
                     QStringLiteral("%1 > %2").arg(advance(panel, hint)).arg(panel->contentsRect().width())));
    }

    // A text longer than any foreseen (a column of a very wide test map) widens the panel.
    void aLongerTextWidensThePanel() {
        const QString text = QStringLiteral("X: 104999 Y: 104999 Block: FF Offset: 7FFFFF and more words");
        QVERIFY(advance(ui(form).StatusPanel1(), text) > ui(form).StatusPanel1()->contentsRect().width());
        form->setStatusText(text);
        // The second panel moves along once the status bar is laid out again.
        QTRY_VERIFY(ui(form).StatusPanel2()->x() > ui(form).StatusPanel1()->geometry().right());
        verifyPanelWhole(text);
    }

    // The pointer over the signpost of a table far into the ROM: the offset is read whole.
    void pointerOverAnEventShowsItsOffsetWhole() {
        choose(ui(form).MainBox(), "Valley");
        choose(ui(form).SubBox(), "Town");
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
        ui(form).PageControl1()->setCurrentWidget(ui(form).TabSheet2());
        QWidget* view = form->eventPage().EventBox;
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseMove(form->windowHandle(), view->mapTo(form.get(), QPoint(10 * 32 + 16, 14 * 32 + 16)));
        QCOMPARE(form->statusText(0), QStringLiteral("Y: 14 X: 10 Singpost 1 Offset: 1224B6"));
        verifyPanelWhole(form->statusText(0));
    }

    // Both lists show their longest entry whole and never touch, however they are filled.
    void listsShowTheirEntriesWhole() {
        verifyEntriesWhole(ui(form).MainBox());
        QVERIFY(ui(form).MainBox()->findText(kLongArea) >= 0);
        verifyListsApart();
        choose(ui(form).MainBox(), "Valley");
        QVERIFY(ui(form).SubBox()->findText(kLongMap) >= 0);
        verifyEntriesWhole(ui(form).SubBox());
        verifyListsApart();
        choose(ui(form).SubBox(), kLongMap);
        QCOMPARE(ui(form).SubBox()->currentText(), kLongMap);
        // The window's start size holds both lists.
        QVERIFY(form->width() >= ui(form).SubBox()->geometry().right() + 1);

        // A list of short names is no narrower than designed.
        choose(ui(form).MainBox(), "Cove");
        QCOMPARE(ui(form).SubBox()->count(), 1);
        QCOMPARE(ui(form).SubBox()->width(), 200);
        verifyListsApart();
        // A new area list (the Ini Editor's) is measured again.
        form->fillAreaList({"A", "B"});
        QCOMPARE(ui(form).MainBox()->width(), 200);
        verifyListsApart();
        form->fillAreaList({"A", kLongArea + QStringLiteral(" and the Sea Routes")});
        verifyEntriesWhole(ui(form).MainBox());
        verifyListsApart();
    }
};

QTEST_MAIN(TestTextsFit)
#include "tst_textsfit.moc"
