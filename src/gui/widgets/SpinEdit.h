#pragma once

#include <QAbstractSpinBox>

// A number field with up and down arrows whose value is the integer its text reads. Unlike
// QSpinBox it never refuses or corrects a keystroke, and every change of the text is a change
// of the value:
// - a text that is empty or not a decimal integer counts as the box's minimum (0 without range);
// - a box with a range keeps an out-of-range value while it is typed, and clamps it when it
//   loses the focus and when its value is set;
// - a box without a range accepts any integer, also a negative one.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // A ranged box (minimum <= maximum); clamps the current value into the range.
    void setRange(int minimum, int maximum);
    // A box that takes any integer.
    void setUnranged();
    bool isRanged() const { return m_ranged; }
    int minimum() const { return m_ranged ? m_minimum : 0; }
    int maximum() const { return m_maximum; }

    int value() const;
    // Shows value, clamped into the range when there is one.
    void setValue(int value);

    void stepBy(int steps) override;

    // Counts the times the user left the field, from 1: edits with the same count belong to one
    // typing run.
    int editRun() const { return m_editRun; }

signals:
    // Every change of the text: each keystroke, each arrow step, a clamp, setValue.
    void valueChanged(int value);

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;
    // Undo and redo keys belong to the editor's history, not to the field's text.
    bool event(QEvent* event) override;

private:
    int clamped(qint64 value) const;

    int m_editRun = 1;
    bool m_ranged = false;
    int m_minimum = 0;
    int m_maximum = 0;
};
