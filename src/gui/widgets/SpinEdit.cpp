/*
 * Keeps the number only as the line edit's text: value() parses it on each call, while setValue()
 * and stepBy() write clamped text back. Any change of that text, typed or written, is emitted as
 * valueChanged. Losing the focus clamps a ranged value, then starts a new edit run.
 */
#include "gui/widgets/SpinEdit.h"

#include "gui/widgets/HistoryKeys.h"

#include <QKeyEvent>

#include <QLineEdit>
#include <algorithm>
#include <limits>

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { emit valueChanged(value()); });
}

void SpinEdit::setRange(int minimum, int maximum) {
    m_ranged = true;
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    // Text that is no integer becomes the new minimum here.
    setValue(value());
}

void SpinEdit::setUnranged() {
    m_ranged = false;
    m_minimum = 0;
    m_maximum = 0;
}

int SpinEdit::value() const {
    bool ok = false;
    const int v = lineEdit()->text().trimmed().toInt(&ok, 10);
    return ok ? v : minimum();
}

int SpinEdit::clamped(qint64 value) const {
    const qint64 low = m_ranged ? m_minimum : std::numeric_limits<int>::min();
    const qint64 high = m_ranged ? m_maximum : std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, low, high));
}

void SpinEdit::setValue(int value) {
    lineEdit()->setText(QString::number(clamped(value)));
}

void SpinEdit::stepBy(int steps) {
    // Added in 64 bits, so a step up from 2147483647 stays there instead of overflowing.
    setValue(clamped(qint64(value()) + steps));
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    if (isReadOnly()) return StepNone;
    const int v = value();
    StepEnabled enabled = StepNone;
    // Clamping the int extremes yields the ends in force: with 1 to 255, up is off from 255 on.
    if (v < clamped(qint64(std::numeric_limits<int>::max()))) enabled |= StepUpEnabled;
    if (v > clamped(qint64(std::numeric_limits<int>::min()))) enabled |= StepDownEnabled;
    return enabled;
}

bool SpinEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        if (isHistoryKey(static_cast<QKeyEvent*>(event))) {
            // Left unaccepted, the key goes on to shortcut handling; the base class could claim it
            // for the text.
            event->ignore();
            return false;
        }
    }
    return QAbstractSpinBox::event(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    // The clamp still belongs to the edit the user is leaving, so it comes before the run ends.
    if (m_ranged && clamped(value()) != value()) setValue(value());
    QAbstractSpinBox::focusOutEvent(event);
    ++m_editRun;
}
