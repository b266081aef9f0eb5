// What the screen shows beside a map smaller than its view: the window's background, after every
// load, resize and page switch, never a picture left by an earlier map or another page.
#include "gui/events/EventPage.h"
#include "gui/mainwindow/TMainForm.h"
#include "support/MainFormControls.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

namespace {
// The Warp offset is decimal: 1280 is 0x500, where setRomBytes puts five bytes. Both maps name the
// same offsets, so switching maps changes the picture's size but not the events read.
void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    QByteArray large;
    // The 96 blocks cycle through 1 to 8. A row holds 12, so the second row starts with 5 (12 % 8
    // is 4) and neighbouring rows differ.
    for (int i = 0; i < 12 * 8; ++i)
        large.append(char(1 + i % 8));
    world.addMap("Large", 0x400, 12, 8, large);
    world.addMap("Small", 0x480, 2, 2, filled(4, 3));
    world.setRomBytes(0x500, QByteArray::fromHex("0000030405"));
    for (const char* map : {"Large", "Small"})
        world.addSection(QStringLiteral("Events.ini"), QString::fromLatin1(map),
                         {{"Warps", "1"},
                          {"Warp offset", "1280"},
                          {"Singpost offset", "1290"},
                          {"People offset", "1300"}});
}
} // namespace

class TestViewBackground : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<ScriptedPrompts> prompts;
    // Built on *prompts and the world's folder, so it is declared last and destroyed first.
    std::unique_ptr<TMainForm> form;

    // Reads the pixels off the screen. QWidget::grab() would paint the window afresh and so hide a
    // stale picture. RGB32 gives opaque pixels that compare equal to QColor::rgb().
    QImage shown() {
        QCoreApplication::processEvents();
        return form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QScrollArea* view(int page) {
        return page == 0 ? ui(form).MapScrollBox() : form->eventPage().EventScrollBox;
    }
    // The colours the screen shows in the view's area right of and below a 2 x 2 map.
    QList<QRgb> besideTheSmallMap(int page) {
        // Taken before the viewport is measured: shown() handles the pending resize and layout
        // events, so the corner point below uses the final size.
        const QImage image = shown();
        QWidget* viewport = view(page)->viewport();
        QList<QRgb> colours;
        for (QPoint p :
             {QPoint(200, 40), QPoint(40, 200), QPoint(viewport->width() - 5, viewport->height() - 5)})
            colours << image.pixel(viewport->mapTo(form.get(), p));
        return colours;
    }
    // One entry for each of the three points that besideTheSmallMap() reads.
    QList<QRgb> background() {
        const QRgb window = form->palette().color(QPalette::Window).rgb();
        return {window, window, window};
    }

private slots:
    void init() {
        world = std::make_unique<MapWorld>();
        buildWorld(*world);
        prompts = std::make_unique<ScriptedPrompts>();
        form = std::make_unique<TMainForm>(world->files().folderPath(), *prompts);
        form->createPropertyWindows();
        // At this size Large must overflow the view and Small must fit; the scroll bar checks
        // depend on it.
        form->resize(700, 500);
        form->show();
        // Until the window is exposed, a grab of the screen would not show it.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->openRomPath(world->romPath());
    }
    void cleanup() {
        form.reset();
        prompts.reset();
        world.reset();
    }

    void aSmallerMapLeavesNoOldPicture_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("map page") << 0;
        QTest::newRow("event page") << 1;
    }
    void aSmallerMapLeavesNoOldPicture() {
        QFETCH(int, page);
        ui(form).PageControl1()->setCurrentIndex(page);
        form->LoadMap("Large");
        // Called for its event processing alone: Large has to reach the screen before it can leave
        // anything behind.
        shown();
        // Guards the test itself: if Large fitted the view, the zero ranges checked later would
        // prove nothing.
        QVERIFY(view(page)->verticalScrollBar()->maximum() > 0);
        form->LoadMap("Small");
        QCOMPARE(besideTheSmallMap(page), background());
        // The scroll ranges follow the new map's size.
        QCOMPARE(view(page)->verticalScrollBar()->maximum(), 0);
        QCOMPARE(view(page)->horizontalScrollBar()->maximum(), 0);
    }

    // The corner point moves with the viewport, so after the resize it lies in the newly opened
    // area.
    void aLargerWindowShowsTheBackgroundBesideTheMap() {
        form->LoadMap("Small");
        shown();
        form->resize(1000, 760);
        QCOMPARE(besideTheSmallMap(0), background());
    }

    void anotherPageSeenLeavesNothingBehind() {
        form->LoadMap("Small");
        shown();
        // The third page is painted over the same part of the window, then both map views are
        // checked in turn.
        ui(form).PageControl1()->setCurrentIndex(2);
        shown();
        ui(form).PageControl1()->setCurrentIndex(1);
        QCOMPARE(besideTheSmallMap(1), background());
        ui(form).PageControl1()->setCurrentIndex(0);
        QCOMPARE(besideTheSmallMap(0), background());
    }
};

QTEST_MAIN(TestViewBackground)
#include "tst_viewbackground.moc"
