/*
 * Paints the button through the style from an option whose text is emptied when it is all blanks;
 * the button's own text stays unchanged.
 */
#include "gui/widgets/BlankCaptionButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

BlankCaptionButton::BlankCaptionButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void BlankCaptionButton::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    initStyleOption(&option);
    if (option.text.trimmed().isEmpty()) option.text.clear();
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
}
