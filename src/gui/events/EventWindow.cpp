#include "gui/events/EventWindow.h"

#include "core/common/NextRandom.h"
#include "core/document/EditorDocument.h"
#include "core/document/commands/EventCommands.h"
#include "core/events/EventIcons.h"
#include "gui/widgets/FitToText.h"
#include "gui/widgets/ScreenPlacement.h"
#include "gui/widgets/SpinEdit.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <memory>

EventWindow::EventWindow(EditorDocument& document, EventKind kind, const QString& designCaption,
                         QWidget& mainWindow, QWidget& mapBox)
    // A tool window of the main window: the desktop keeps it above the main window.
    : QWidget(&mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      m_document(document), m_state(document.state()), m_kind(kind), m_mainWindow(mainWindow),
      m_mapBox(mapBox) {
    switch (kind) {
    case EventKind::Warp:
        m_captionWord = QStringLiteral("Warp ");
        break;
    case EventKind::Signpost:
        m_captionWord = QStringLiteral("Signpost ");
        break;
    default:
        m_captionWord = QStringLiteral("People ");
        break;
    }
    setWindowTitle(designCaption);
    setWindowIcon(QIcon(QPixmap::fromImage(makeWindowIcon(kind))));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("Controls"));
    connect(&document, &EditorDocument::eventRecordChanged, this, &EventWindow::recordChanged);
    connect(&document, &EditorDocument::eventsChanged, this, &EventWindow::refreshRecord);
}

EventWindow::~EventWindow() {
    // The fields go after the window's own part, and one that loses the focus as it goes clamps
    // its text: none of their changes may reach the window any more.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void EventWindow::recordChanged(EventKind kind, int index) {
    if (!m_storing && kind == m_kind && index == m_index) showRecord();
}

const std::uint8_t* EventWindow::record() const {
    return m_state.events.recordBytes(m_kind, m_index);
}

void EventWindow::store(int byte, int value, int typingRun) {
    if (m_filling) return;
    push({{byte, static_cast<std::uint8_t>(value)}}, typingRun);
}

void EventWindow::storeBytes(const std::vector<std::pair<int, int>>& bytes) {
    if (m_filling) return;
    SetEventBytesCommand::Bytes values;
    for (const auto& [byte, value] : bytes)
        values.emplace_back(byte, static_cast<std::uint8_t>(value));
    push(std::move(values), SetEventBytesCommand::kOwnStep);
}

void EventWindow::push(SetEventBytesCommand::Bytes bytes, int typingRun) {
    if (!record()) {
        // The record is gone (the tables changed under the window): it edits nothing now.
        m_body->setEnabled(false);
        return;
    }
    auto command =
        std::make_unique<SetEventBytesCommand>(m_document, m_kind, m_index, std::move(bytes), typingRun);
    m_storing = true;
    m_document.push(command.release());
    m_storing = false;
}

SpinEdit* EventWindow::addSpin(const char* name, int x, int y, int width, int byte, bool ranged) {
    auto* spin = new SpinEdit(m_body);
    spin->setObjectName(QLatin1String(name));
    spin->setGeometry(x, y, width, 22);
    if (ranged) spin->setRange(0, 255);
    connect(spin, &SpinEdit::valueChanged, this,
            [this, byte, spin](int value) { store(byte, value, spin->editRun()); });
    return spin;
}

void EventWindow::addLabel(const QString& text, int x, int y) {
    auto* label = new QLabel(text, m_body);
    label->move(x, y);
    label->adjustSize();
}

void EventWindow::setClientSize(int width, int height) {
    setFixedSize(width, height);
    m_body->setGeometry(0, 0, width, height);
}

void EventWindow::fillFromSelection() {
    if (m_state.SelectedEvent.kind == m_kind) m_index = m_state.SelectedEvent.index;
    showRecord();
}

void EventWindow::refreshRecord() {
    showRecord();
}

void EventWindow::showRecord() {
    const std::uint8_t* bytes = record();
    m_body->setEnabled(bytes != nullptr);
    if (!bytes) return;
    setWindowTitle(m_captionWord + QString::number(m_index + 1));
    m_filling = true;
    fillControls(bytes);
    m_filling = false;
}

void EventWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_fitted) {
        // Every control is in place by now: grow the design to the font in use, once.
        m_fitted = true;
        const QSize size = fitChildrenToText(m_body);
        setFixedSize(size);
        m_body->setGeometry(QRect(QPoint(), size));
    }
    // A spontaneous show is the desktop restoring a minimized window, not hidden -> visible.
    if (!event->spontaneous()) {
        placeBesideMap();
        // Again once the desktop has framed the window and its title bar height is known.
        QTimer::singleShot(0, this, [this] { moveOntoScreen(this); });
    }
}

void EventWindow::placeBesideMap() {
    const QRect main = m_mainWindow.frameGeometry();
    int left = NextRandom(32) + main.left() + m_mapBox.width() + 32;
    const int width = frameGeometry().width();
    if (const QScreen* screen = m_mainWindow.screen()) {
        const QRect work = screen->availableGeometry();
        const int workRight = work.left() + work.width();
        if (workRight < left + width) left = workRight - width - 16;
    }
    // The top is the desktop's choice; before the first show there is none yet, so the window
    // opens level with the main window.
    const int top = m_shownBefore ? frameGeometry().top() : main.top();
    m_shownBefore = true;
    move(left, top);
    moveOntoScreen(this);
}

void EventWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) fillFromSelection();
}
