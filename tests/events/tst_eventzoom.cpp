// The event view at a zoom: picking, dragging and texts in event cells, drawn as at 100 %.
#include "EventFixture.h"
#include "core/map/MapDrawing.h"
#include "support/MainFormControls.h"

#include <QScrollArea>
#include <QtTest>

namespace {
const QString kTown = QStringLiteral("Town");
} // namespace

// Every test loads the same 8 x 6 map, sets a zoom and compares what the view does with values
// known at 100 %. Cell positions pass through zoomed() before they reach the mouse helpers, which
// take points of the zoomed view.
class TestEventZoom : public QObject {
    Q_OBJECT

    std::unique_ptr<EventMainWindow> w;

    // The screen point of the view showing map pixel p.
    QPoint zoomed(QPoint p) const { return p * w->form->zoom() / 100; }
    QString status() const { return w->form->statusText(0); }

private slots:
    void init() {
        w = std::make_unique<EventMainWindow>();
        QVERIFY(w->world.isValid());
    }
    void cleanup() {
        // The prompts belong to the window, so they are checked before it goes.
        QVERIFY(w->prompts.shown().isEmpty());
        w.reset();
    }

    void dragAtHalfSizeMovesTheEventByCells() {
        w->loadMap(kTown, townLayout(), townRom(), 8, 6);
        QVERIFY(w->showEventPage());
        w->form->setZoom(50);
        // At 100 % the view is 512 x 384: each map square is 64 pixels, two event cells of 32, so
        // half size gives 256 x 192.
        QCOMPARE(w->view()->size(), QSize(256, 192));
        QCOMPARE(ui(w->form).MapBox()->size(), QSize(256, 192));
        w->press(zoomed(cellCentre(1, 2)));
        for (QPoint cell : {QPoint(2, 2), QPoint(3, 3), QPoint(5, 3)}) {
            w->move(zoomed(cellCentre(cell.x(), cell.y())));
            QCoreApplication::processEvents();
        }
        w->release(zoomed(cellCentre(5, 3)));
        // Byte 1 of a warp is its column and byte 0 its row.
        QCOMPARE(int(w->events().WarpTable[0].bytes[1]), 5);
        QCOMPARE(int(w->events().WarpTable[0].bytes[0]), 3);
        QVERIFY(w->form->findChild<QWidget*>(QStringLiteral("WarpForm"))->isVisible());
    }

    void pointerTextsAtEveryZoom_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("text");
        for (int zoom : {50, 100, 200}) {
            QTest::addRow("%d%% first warp", zoom) << zoom << QPoint(1, 2) << "Y: 2 X: 1 Warp1 Offset: 100";
            QTest::addRow("%d%% second signpost", zoom)
                << zoom << QPoint(6, 4) << "Y: 4 X: 6 Singpost 2 Offset: 205";
        }
    }
    void pointerTextsAtEveryZoom() {
        QFETCH(int, zoom);
        QFETCH(QPoint, cell);
        QFETCH(QString, text);
        w->loadMap(kTown, townLayout(), townRom(), 8, 6);
        QVERIFY(w->showEventPage());
        w->form->setZoom(zoom);
        const QPoint at = zoomed(cellCentre(cell.x(), cell.y()));
        // At 200 % the cell may lie outside the scrolled part, so it is brought into view first.
        w->page().EventScrollBox->ensureVisible(at.x(), at.y());
        w->move(at);
        QCOMPARE(status(), text);
    }

    void zoomedViewIsRepaintedWhereAnEventMoved() {
        w->loadMap(kTown, townLayout(), townRom(), 8, 6);
        QVERIFY(w->showEventPage());
        w->form->setZoom(200);
        // Both compared cells end at pixel 191, so the top left corner has to be showing.
        w->page().EventScrollBox->ensureVisible(0, 0, 0, 0);
        w->press(zoomed(cellCentre(1, 2)));
        w->move(zoomed(cellCentre(2, 2)));
        w->release(zoomed(cellCentre(2, 2)));
        QCOMPARE(int(w->events().WarpTable[0].bytes[1]), 2);
        // The old cell shows the map again and the new one the warp, as a 200 % picture of the
        // view drawn from the tables.
        QImage expected(w->view()->size(), QImage::Format_RGB32);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&expected);
            // The scale does the zooming here, so DrawEvents gets the size at 100 %.
            painter.scale(2, 2);
            DrawEvents(painter, QRect(QPoint(0, 0), w->view()->contentSize()), w->state(), w->page().icons(),
                       w->view()->palette().color(QPalette::Button));
        }
        const QImage shown = w->shownView();
        for (QPoint cell : {QPoint(1, 2), QPoint(2, 2)}) {
            // An event cell of 32 pixels is 64 at this zoom: cell (1, 2) starts at (64, 128).
            const QRect square(cell * 64, QSize(64, 64));
            QCOMPARE(shown.copy(square), expected.copy(square));
        }
    }
};

QTEST_MAIN(TestEventZoom)
#include "tst_eventzoom.moc"
