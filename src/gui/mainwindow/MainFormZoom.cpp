// The main window's zoom of the map and event views: one zoom for both, its menu, keys, wheel,
// status panel and setting.
#include "gui/mainwindow/TMainForm.h"

#include "core/map/MapZoom.h"
#include "gui/events/EventPage.h"
#include "gui/widgets/FitToText.h"
#include "gui/widgets/PaintSurface.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <algorithm>

namespace {
const QString kZoomKey = QStringLiteral("View/Zoom");

// QScrollArea puts its widget inside its viewport, so the scroll area is the view's grandparent. A
// view without a parent, or one held by something else, gives null, and zoomAround then sets the
// zoom without scrolling.
QScrollArea* scrollAreaOf(PaintSurface& view) {
    QWidget* viewport = view.parentWidget();
    return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

// Ctrl+wheel beside a view smaller than its scroll area (a map zoomed out) zooms as over the view.
class ViewportWheel : public QObject {
public:
    // The viewport is the filter's QObject parent and deletes it, so the caller keeps no pointer
    // to it. The view is only referred to.
    ViewportWheel(QWidget* viewport, PaintSurface* view) : QObject(viewport), m_view(view) {
        viewport->installEventFilter(this);
    }
    // A wheel turn without Ctrl returns false and scrolls as usual. With Ctrl it returns true,
    // which keeps the scroll area from scrolling on the turn that zooms.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        auto* turn = static_cast<QWheelEvent*>(event);
        if (!(turn->modifiers() & Qt::ControlModifier)) return false;
        // The position is translated from the viewport to the view and may lie outside the view's
        // rectangle, below zero or past its far edge.
        const QPointF at = m_view->mapFrom(static_cast<QWidget*>(watched), turn->position());
        QWheelEvent forwarded(at, turn->globalPosition(), turn->pixelDelta(), turn->angleDelta(),
                              turn->buttons(), turn->modifiers(), turn->phase(), turn->inverted(),
                              turn->source());
        // sendEvent delivers before it returns, so the event can live on the stack.
        QCoreApplication::sendEvent(m_view, &forwarded);
        return true;
    }

private:
    PaintSurface* m_view;
};

// The sign of steps gives the direction: 2 calls zoomedIn twice, -1 calls zoomedOut once, and 0
// gives percent back unchanged.
int zoomedBySteps(int percent, int steps) {
    for (; steps > 0; --steps)
        percent = zoomedIn(percent);
    for (; steps < 0; ++steps)
        percent = zoomedOut(percent);
    return percent;
}
} // namespace

QMenu* TMainForm::buildViewMenu() {
    QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("View1"));
    ZoomIn1 = addMenuItem(view, "ZoomIn1", QStringLiteral("Zoom In"),
                          QStringLiteral("Show the map and its events larger."),
                          QKeySequence(Qt::CTRL | Qt::Key_Plus), true, &TMainForm::ZoomIn1Click);
    // Ctrl+= is Ctrl and the plus key without Shift on many keyboards.
    ZoomIn1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOut1 = addMenuItem(view, "ZoomOut1", QStringLiteral("Zoom Out"),
                           QStringLiteral("Show the map and its events smaller."),
                           QKeySequence(Qt::CTRL | Qt::Key_Minus), true, &TMainForm::ZoomOut1Click);
    ZoomReset1 = addMenuItem(view, "ZoomReset1", QStringLiteral("Actual Size"),
                             QStringLiteral("Show the map at 100%, one screen pixel a pixel."),
                             QKeySequence(Qt::CTRL | Qt::Key_0), true, &TMainForm::ZoomReset1Click);
    return view;
}

void TMainForm::buildZoomPanel() {
    StatusPanel3 = new QLabel(zoomText(kDefaultZoom), statusBar());
    StatusPanel3->setObjectName(QStringLiteral("StatusPanel3"));
    StatusPanel3->setAlignment(Qt::AlignCenter);
    // The width is fixed for three wide digits, so the panels beside it do not shift when the zoom
    // goes from two digits to three.
    StatusPanel3->setFixedWidth(labelWidthFor(StatusPanel3, QStringLiteral(" 888% ")));
    StatusPanel3->setToolTip(QStringLiteral("Zoom of the map and event views (View menu, Ctrl+wheel)"));
    statusBar()->addPermanentWidget(StatusPanel3);

    // The views exist by now: Ctrl+wheel over either zooms around the pointer.
    const auto wheel = [this](PaintSurface* surface) {
        // Each connection keeps its own surface, because the pointer's place is in that surface's
        // coordinates. The zoom is read at each turn, so steps add to the one in force.
        connect(surface, &PaintSurface::zoomWheel, this, [this, surface](int steps, const QPointF& at) {
            zoomAround(zoomedBySteps(zoom(), steps), *surface, at);
        });
    };
    wheel(MapBox);
    wheel(eventPage().EventBox);
    new ViewportWheel(MapScrollBox->viewport(), MapBox);
    new ViewportWheel(eventPage().EventScrollBox->viewport(), eventPage().EventBox);
}

// The map view holds the zoom for both views; zoomAround is where the two are set together, which
// keeps them equal.
int TMainForm::zoom() const {
    return MapBox->zoom();
}

void TMainForm::ZoomIn1Click() {
    setZoom(zoomedIn(zoom()));
}

void TMainForm::ZoomOut1Click() {
    setZoom(zoomedOut(zoom()));
}

void TMainForm::ZoomReset1Click() {
    setZoom(kDefaultZoom);
}

// Zooms around the middle of what is visible, for the menu, the keys and the restored setting. The
// event view counts when its tab is in front; on the other tabs the map view does.
void TMainForm::setZoom(int percent) {
    PaintSurface& view = PageControl1->currentWidget() == TabSheet2 ? *eventPage().EventBox : *MapBox;
    const QWidget* viewport = view.parentWidget();
    const QPointF middle = viewport ? view.mapFrom(viewport, QPointF(viewport->rect().center())) : QPointF();
    zoomAround(percent, view, middle);
}

// Sets both views to percent and keeps the content under at in its place on the viewport. The
// content point is taken at the old zoom and found again at the new one. If toScreen now gives x
// 200 for a point that was 60 from the viewport's left edge, the scroll bar goes to 140.
void TMainForm::zoomAround(int percent, PaintSurface& view, const QPointF& at) {
    // A percent that validZoom would alter is not rounded here: the present zoom stays.
    percent = std::clamp(validZoom(percent) == percent ? percent : zoom(), kMinZoom, kMaxZoom);
    QScrollArea* area = scrollAreaOf(view);
    // Both points must be taken before setZoom, while the view still has its old scale and scroll
    // position.
    const QPointF content = view.toContent(at);
    const QPointF onViewport = area ? view.mapTo(area->viewport(), at) : QPointF();

    MapBox->setZoom(percent);
    eventPage().EventBox->setZoom(percent);
    StatusPanel3->setText(zoomText(percent));
    ZoomIn1->setEnabled(percent < kMaxZoom);
    ZoomOut1->setEnabled(percent > kMinZoom);
    fitPaletteToWidth();

    // A view on a hidden tab, or in a window not yet shown, gets its zoom but is not scrolled.
    if (!area || !view.isVisible()) return;
    const QPointF now = view.toScreen(content);
    // A scroll bar limits the value to its range, so near the edges of the map the point may move
    // after all.
    area->horizontalScrollBar()->setValue(qRound(now.x() - onViewport.x()));
    area->verticalScrollBar()->setValue(qRound(now.y() - onViewport.y()));
}

void TMainForm::restoreZoom(QSettings& settings) {
    // A missing setting gives the default zoom. Text that is no number becomes 0, and validZoom
    // turns whatever was read into a zoom that zoomAround accepts.
    setZoom(validZoom(settings.value(kZoomKey, kDefaultZoom).toInt()));
}

void TMainForm::keepZoom(QSettings& settings) const {
    settings.setValue(kZoomKey, zoom());
}
