/*
 * Turns selection signals and mouse events into one handler call per gesture. While a button is
 * down, changes are only noted and the release acts on them; at other times a change runs the
 * handler at once, including one made by code that does not block the list's signals.
 */
#include "gui/inieditor/SelectingList.h"

#include <QMouseEvent>

SelectingList::SelectingList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { selectionChangedByUser(); });
    connect(this, &QListWidget::itemClicked, this, [this] { m_clicked = true; });
}

void SelectingList::mousePressEvent(QMouseEvent* event) {
    m_pressed = true;
    m_changedWhilePressed = false;
    m_clicked = false;
    QListWidget::mousePressEvent(event);
}

void SelectingList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    // Read after the base class has handled the release, because itemClicked is emitted in there.
    const bool run = m_pressed && (m_changedWhilePressed || m_clicked);
    m_pressed = false;
    m_changedWhilePressed = false;
    m_clicked = false;
    if (run) runHandler();
}

void SelectingList::selectionChangedByUser() {
    // A press may still be dragged to another entry: the release decides.
    if (m_pressed) {
        m_changedWhilePressed = true;
        return;
    }
    runHandler();
}

void SelectingList::runHandler() {
    const QListWidgetItem* item = currentItem();
    if (m_handler && item && item->isSelected()) m_handler();
}
