/*
 * Keeps undo and redo keys from a text field, through an event filter on it, so that the window's
 * shortcuts get them.
 */
#include "gui/widgets/HistoryKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {
class HistoryKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && isHistoryKey(static_cast<QKeyEvent*>(event))) {
            // Not taken: the shortcut runs.
            event->ignore();
            // The field never sees the event; it could accept it and so block the shortcut.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

bool isHistoryKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y) ||
           key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
}

void leaveHistoryKeysToWindow(QWidget* field) {
    // The field is the filter's parent, so the filter is destroyed with it.
    field->installEventFilter(new HistoryKeyFilter(field));
}
