/*
 * Shows the events over the map, or a note when the map has no event tables, and turns mouse input
 * into event drags. A left press on an event starts a drag kept in m_drag, moves carry the event
 * along, and the release ends the drag and opens the property window for the event's kind. The
 * events themselves live in the document, whose signals make the view repaint, so changes made
 * elsewhere show here too. The property windows come later, from createPropertyWindows; until then
 * windowOf returns null and its callers skip them.
 */
#include "gui/events/EventPage.h"

#include "core/document/EditorDocument.h"
#include "core/document/EventEditing.h"
#include "core/document/MapLoadSteps.h"
#include "core/events/EventDrawing.h"
#include "core/events/EventIo.h"
#include "core/events/HideShowNames.h"
#include "core/map/MapDrawing.h"
#include "core/map/MapZoom.h"
#include "gui/events/TPeopleForm.h"
#include "gui/events/TSingpostForm.h"
#include "gui/events/TWarpForm.h"
#include "gui/widgets/PageHost.h"
#include "gui/widgets/PaintSurface.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace {
const QString kNoEventsText =
    QStringLiteral("The event editor does not work for this map: Events.ini names no event tables for it. "
                   "They are the keys \"Warp offset\", \"Singpost offset\" and \"People offset\" (with "
                   "\"Warps\", \"Singposts\" and \"Peoples\") in the map's section; set them with the "
                   "Ini Editor of the Utils menu.");
} // namespace

EventPage::EventPage(PageHost& form, QWidget* page) : m_form(form) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    EventScrollBox = new QScrollArea(page);
    EventScrollBox->setObjectName(QStringLiteral("EventScrollBox"));
    EventScrollBox->setFrameShape(QFrame::NoFrame);
    showWindowBackground(EventScrollBox);
    // The view and the note both start hidden; showLoadedEvents shows one of the two once it is
    // known whether the map has tables.
    EventScrollBox->hide();
    // Needs no parent here: setWidget below makes the scroll area its owner.
    EventBox = new PaintSurface;
    EventBox->setObjectName(QStringLiteral("EventBox"));
    EventBox->resize(0, 0);
    EventScrollBox->setWidget(EventBox);
    layout->addWidget(EventScrollBox);
    WarpImage = makeIconPicture("WarpImage", m_icons.warp);
    SignpostImage = makeIconPicture("SignpostImage", m_icons.signpost);
    PeopleImage = makeIconPicture("PeopleImage", m_icons.person);
    NoEventsLabel = new QLabel(kNoEventsText, page);
    NoEventsLabel->setObjectName(QStringLiteral("NoEventsLabel"));
    NoEventsLabel->setWordWrap(true);
    NoEventsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    NoEventsLabel->setMargin(16);
    NoEventsLabel->hide();
    layout->addWidget(NoEventsLabel);

    // EventPage is no QObject, so each connection names another object as its context. Qt drops a
    // connection when its sender or context is destroyed, but not when the page is, so the page
    // must live as long as they can still signal.
    QObject::connect(EventBox, &PaintSurface::painting, &form.hostWindow(),
                     [this](QPainter& painter, const QRect& region) { EventBoxPaint(painter, region); });
    QObject::connect(EventBox, &PaintSurface::mouseMoved, &form.hostWindow(),
                     [this](int x, int y) { m_form.guarded([&] { EventBoxMouseMove(x, y); }); });
    EditorDocument& document = form.document();
    // The signal gives columns and rows, not pixels. QRect::right() and bottom() are inclusive, so
    // for columns 2 to 4 the area runs from the left edge of column 2 to the right edge of column
    // 4.
    QObject::connect(&document, &EditorDocument::eventCellsChanged, EventBox, [this](const QRect& cells) {
        EventBox->updateArea(QRect(eventCellRect(cells.left(), cells.top()).topLeft(),
                                   eventCellRect(cells.right(), cells.bottom()).bottomRight()));
    });
    // The event view shows the map under the events.
    QObject::connect(&document, &EditorDocument::cellsChanged, EventBox, [this](const QRect& cells) {
        EventBox->updateArea(QRect(cellRect(cells.left(), cells.top()).topLeft(),
                                   cellRect(cells.right(), cells.bottom()).bottomRight()));
    });
    // Tables replaced (rebuilt, undone, read from a map file) may have come or gone.
    QObject::connect(&document, &EditorDocument::eventsChanged, EventBox, [this] {
        showLoadedEvents(m_form.document().state().events.hasTables());
        EventBox->update();
    });
    QObject::connect(&document, &EditorDocument::mapReplaced, EventBox, [this] { EventBox->update(); });
    QObject::connect(&document, &EditorDocument::blocksChanged, EventBox, [this] { EventBox->update(); });
    QObject::connect(&document, &EditorDocument::gridChanged, EventBox, [this] {
        if (m_form.document().state().map.isLoaded()) EventBox->update();
    });
    QObject::connect(
        EventBox, &PaintSurface::mousePressed, &form.hostWindow(),
        [this](Qt::MouseButton b, int x, int y) { m_form.guarded([&] { EventBoxMouseDown(b, x, y); }); });
    QObject::connect(
        EventBox, &PaintSurface::mouseReleased, &form.hostWindow(),
        [this](Qt::MouseButton b, int x, int y) { m_form.guarded([&] { EventBoxMouseUp(b, x, y); }); });
}

// The windows are the main window's children: Qt deletes them with it.
EventPage::~EventPage() = default;

// The picture is a hidden child of the scroll box, which deletes it. EventBoxPaint draws the
// events from m_icons, not from these labels.
QLabel* EventPage::makeIconPicture(const char* name, const QImage& icon) {
    auto* picture = new QLabel(EventScrollBox);
    picture->setObjectName(QLatin1String(name));
    picture->setPixmap(QPixmap::fromImage(icon));
    picture->setFixedSize(32, 32);
    picture->hide();
    return picture;
}

void EventPage::createPropertyWindows() {
    const EditorState& state = m_form.document().state();
    // Declared outside the guarded call, so the windows below are still made, with an empty list,
    // if the call returns without filling it.
    QStringList names;
    m_form.guarded([&] { names = hideShowNames(state.config.HideShowIni); });
    EditorDocument& document = m_form.document();
    WarpForm = new TWarpForm(document, m_form.hostWindow(), m_form.mapView());
    SingpostForm = new TSingpostForm(document, m_form.hostWindow(), m_form.mapView());
    PeopleForm = new TPeopleForm(document, m_form.hostWindow(), m_form.mapView(), names);
    // With PeopleForm as the context, the connection ends when that window is deleted, so the
    // pointer used inside is not null.
    QObject::connect(&document, &EditorDocument::hideShowNamesChanged, PeopleForm, [this, &state] {
        PeopleForm->setHideShowNames(hideShowNames(state.config.HideShowIni));
    });
}

void EventPage::LoadEvents(const QString& name) {
    // The page follows eventsChanged.
    m_form.document().reloadEvents(name);
}

// The map view must already have the new map's size when this runs, because the event view copies
// it.
void EventPage::showLoadedEvents(bool hasTables) {
    EventScrollBox->setVisible(hasTables);
    NoEventsLabel->setVisible(!hasTables);
    m_form.eventTablesShown(hasTables);
    refreshHint();
    // The map view's unscaled size: the two views share the zoom.
    const auto* mapView = qobject_cast<const PaintSurface*>(&m_form.mapView());
    // A widget's own size would include the zoom, so it serves just as the fallback for a map view
    // that is no PaintSurface.
    EventBox->setContentSize(mapView ? mapView->contentSize() : m_form.mapView().size());
    refreshPropertyWindows();
}

// Changes visibility and nothing else: unlike showLoadedEvents and showNoMap, it does not call
// eventTablesShown and leaves the view's size and the property windows alone.
void EventPage::showNoEventsNote() {
    EventScrollBox->hide();
    NoEventsLabel->show();
}

void EventPage::showNoMap() {
    EventScrollBox->hide();
    NoEventsLabel->hide();
    m_form.eventTablesShown(false);
    EventBox->setContentSize(QSize(0, 0));
    refreshHint();
    hidePropertyWindows();
}

void EventPage::hidePropertyWindows() {
    for (EventKind kind : {EventKind::Warp, EventKind::Signpost, EventKind::Person})
        if (EventWindow* window = windowOf(kind)) window->hide();
}

void EventPage::refreshHint() {
    const QString& hint = m_form.document().state().map.eventHint;
    EventBox->setStatusTip(hint);
    // Qt sends a status tip when the pointer enters a widget. If it is already over the view, the
    // new text would not appear until it left and came back, so the event is sent by hand.
    if (EventBox->isVisible() && EventBox->underMouse()) {
        QStatusTipEvent tip(hint);
        QCoreApplication::sendEvent(&m_form.hostWindow(), &tip);
    }
}

void EventPage::refreshPropertyWindows() {
    for (EventKind kind : {EventKind::Warp, EventKind::Signpost, EventKind::Person})
        if (EventWindow* window = windowOf(kind)) window->refreshRecord();
}

// Null for EventKind::None, and also for a window not yet created or already deleted, since the
// QPointers then hold null. Callers must test the result.
EventWindow* EventPage::windowOf(EventKind kind) const {
    switch (kind) {
    case EventKind::Warp:
        return WarpForm.data();
    case EventKind::Signpost:
        return SingpostForm.data();
    case EventKind::Person:
        return PeopleForm.data();
    case EventKind::None:
        break;
    }
    return nullptr;
}

void EventPage::EventBoxPaint(QPainter& painter, const QRect& region) {
    const EditorState& state = m_form.document().state();
    // The face colour, as on the map view.
    m_zoomedBlocks.setCellSize(zoomedCellSize(EventBox->zoom()), state.grid);
    const DrawReport report =
        DrawEvents(painter, region, state.map, state.tileset, state.grid, state.events, m_icons,
                   EventBox->palette().color(QPalette::Button), &m_zoomedBlocks);
    // An illegal block drawn here warns on the map view too.
    if (m_form.document().noteDrawReport(report)) m_form.refreshViewHints();
}

EventHit EventPage::GetEventData(int column, int row) const {
    // The :: is needed to reach the free function, which the member of the same name would
    // otherwise hide.
    return ::GetEventData(m_form.document().state().events, column, row);
}

void EventPage::EventBoxMouseMove(int x, int y) {
    // Division rounds toward zero, so a slightly negative position would count as column or row 0;
    // eventStatusText also expects both to be 0 or more.
    if (x < 0 || y < 0) return;
    const EditorState& state = m_form.document().state();
    // The host gets the text and also a function that builds it again for the same point from the
    // events as they are by then.
    m_form.setPointerStatusText(eventStatusText(state.events, x, y),
                                [&state, x, y] { return eventStatusText(state.events, x, y); });
    // Called on every move, with or without a drag; m_drag tells which it is.
    continueEventDrag(m_form.document(), m_drag, x / kEventCellSize, y / kEventCellSize);
}

void EventPage::EventBoxMouseDown(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton) return;
    beginEventDrag(m_form.document(), m_drag, x, y);
}

void EventPage::EventBoxMouseUp(Qt::MouseButton, int, int) {
    // A release with no drag under way, as after a press on an empty cell, opens nothing. A plain
    // click on an event counts as a drag that went nowhere, so it opens the window too.
    if (!endEventDrag(m_form.document(), m_drag)) return;
    showPropertyWindow(m_form.document().state().SelectedEvent.kind);
}

void EventPage::showPropertyWindow(EventKind kind) {
    EventWindow* window = windowOf(kind);
    if (!window) return;
    // Filled here as well as on activation: the desktop may refuse to activate it.
    window->fillFromSelection();
    // The window may already be open behind others, where show() alone would change nothing;
    // raise() brings it to the front.
    window->show();
    window->raise();
    window->activateWindow();
}
