#pragma once

#include <QSize>

class QComboBox;
class QLabel;
class QWidget;

// The windows are designed in pixels for a smaller font than a Linux desktop's. These grow the
// controls placed by hand to what their texts need in the font in use, keeping the design's
// arrangement: a control that grows moves along everything right of it (or below it) by as
// much, so columns and rows stay aligned and in order, and containers grow around their
// controls. A builder that knows what a control will have to show later (a list's lines) sets
// with declareTextNeed.

// Arranges the hand-placed controls inside container (and inside theirs) and returns the size
// the container needs: at least its current size. The container itself is not resized.
QSize fitChildrenToText(QWidget* container);

// The size control will need for what it shows later (a list's lines), known to its builder.
void declareTextNeed(QWidget* control, QSize need);

// The size a single control needs for its text in its font, or an invalid size when it has no
// text of its own to fit (a plain container).
QSize textNeed(const QWidget* control);

// The width a drop-down list needs to show its widest entry whole in the closed box.
int comboWidthForEntries(const QComboBox* combo);

// The width a label needs to show text whole.
int labelWidthFor(const QLabel* label, const QString& text);
