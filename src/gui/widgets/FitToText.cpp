#include "gui/widgets/FitToText.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QVariant>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
const char* const kDeclaredNeed = "tolvaneTextNeed";

// The widest value a property or slot field shows: a byte.
const QString kWidestNumber = QStringLiteral("255");

QSize spinNeed(const QAbstractSpinBox* spin) {
    const QFontMetrics metrics(spin->font());
    const QString text = spin->text().size() > kWidestNumber.size() ? spin->text() : kWidestNumber;
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.rect = spin->rect();
    option.frame = spin->hasFrame();
    option.buttonSymbols = spin->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    const QStyle* style = spin->style();
    const int buttons =
        style->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin).width();
    const int frame = 2 * style->pixelMetric(QStyle::PM_SpinBoxFrameWidth, &option, spin);
    // The edit's own margins and the cursor come on top of the text.
    const int width = metrics.horizontalAdvance(text) + 6 + buttons + frame;
    return QSize(width, std::max(spin->sizeHint().height(), metrics.height() + frame));
}

QSize ownTextNeed(const QWidget* control);

// The style draws a closed box's text a pixel in from each side of its field; one more keeps
// the last letter clear of the arrow.
constexpr int kComboLabelInset = 2;
} // namespace

int comboWidthForEntries(const QComboBox* combo) {
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    // The field's width at one width of the box tells how much of the box the frame and the arrow
    // take, whatever the style.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    const int probe = std::max(combo->width(), 100);
    option.rect = QRect(0, 0, probe, std::max(combo->height(), combo->sizeHint().height()));
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return std::max(combo->minimumSizeHint().width(), probe + widest + 2 * kComboLabelInset - field.width());
}

int labelWidthFor(const QLabel* label, const QString& text) {
    const QMargins margins = label->contentsMargins();
    const int indent = std::max(0, label->indent());
    return QFontMetrics(label->font()).horizontalAdvance(text) + margins.left() + margins.right() +
           2 * label->margin() + indent;
}

QSize textNeed(const QWidget* control) {
    const QSize declared = control->property(kDeclaredNeed).toSize();
    QSize need = ownTextNeed(control);
    if (declared.isValid()) need = need.isValid() ? need.expandedTo(declared) : declared;
    return need;
}

void declareTextNeed(QWidget* control, QSize need) {
    control->setProperty(kDeclaredNeed, need);
}

namespace {
QSize ownTextNeed(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        // A wrapped note takes the lines it needs at the width its builder gives it.
        if (label->wordWrap()) return QSize();
        return label->sizeHint();
    }
    if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->minimumSizeHint();
    if (qobject_cast<const QAbstractButton*>(control)) return control->sizeHint();
    // A drop-down shows its widest entry whole; an editable box scrolls its text as a field does.
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        const int width =
            combo->isEditable() ? combo->minimumSizeHint().width() : comboWidthForEntries(combo);
        return QSize(width, combo->sizeHint().height());
    }
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) return spinNeed(spin);
    // A text field scrolls its text; it needs the height of a line.
    if (qobject_cast<const QLineEdit*>(control))
        return QSize(control->minimumSizeHint().width(), control->sizeHint().height());
    return QSize();
}
} // namespace

namespace {
struct Placed {
    QWidget* widget;
    QRect designed;
    QSize size;
    QPoint position;
};

// Places the controls along one axis: each starts after every control that ended before it
// started in the design, moved by as much as those grew.
template <typename Start, typename Extent, typename SetStart>
int placeAlong(std::vector<Placed>& controls, Start start, Extent extent, SetStart setStart) {
    std::vector<Placed*> order;
    for (Placed& p : controls)
        order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [&](const Placed* a, const Placed* b) {
        return start(a->designed) < start(b->designed);
    });
    int growth = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        Placed& p = *order[i];
        int shift = 0;
        for (size_t j = 0; j < i; ++j) {
            const Placed& q = *order[j];
            const int designedEnd = start(q.designed) + extent(q.designed.size());
            if (designedEnd > start(p.designed)) continue;
            const int end = start(QRect(q.position, q.size)) + extent(q.size);
            shift = std::max(shift, end - designedEnd);
        }
        setStart(p.position, start(p.designed) + shift);
        const int end = start(QRect(p.position, p.size)) + extent(p.size);
        growth = std::max(growth, end - (start(p.designed) + extent(p.designed.size())));
    }
    return growth;
}
} // namespace

QSize fitChildrenToText(QWidget* container) {
    // What a layout manages is sized by the layout.
    if (container->layout()) return container->size();
    std::vector<Placed> controls;
    for (QObject* object : container->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget->isWindow()) continue;
        // Only plain panels and group boxes hold controls of the design; a composite control
        // (a spin box's edit, a combo's parts) arranges its own parts.
        const bool panel =
            qobject_cast<QGroupBox*>(widget) || widget->metaObject() == &QWidget::staticMetaObject;
        QSize size = panel ? widget->size().expandedTo(fitChildrenToText(widget)) : widget->size();
        const QSize need = textNeed(widget);
        if (need.isValid()) size = size.expandedTo(need);
        controls.push_back({widget, widget->geometry(), size, widget->pos()});
    }
    const int wider = placeAlong(
        controls, [](const QRect& r) { return r.x(); }, [](const QSize& s) { return s.width(); },
        [](QPoint& p, int x) { p.setX(x); });
    const int taller = placeAlong(
        controls, [](const QRect& r) { return r.y(); }, [](const QSize& s) { return s.height(); },
        [](QPoint& p, int y) { p.setY(y); });
    // Controls that ended together in the design (a box beside a column of boxes) still do.
    for (Placed& p : controls) {
        for (const Placed& q : controls) {
            if (std::abs(p.designed.right() - q.designed.right()) <= 1)
                p.size.setWidth(std::max(p.size.width(), q.position.x() + q.size.width() - p.position.x()));
            if (std::abs(p.designed.bottom() - q.designed.bottom()) <= 1)
                p.size.setHeight(
                    std::max(p.size.height(), q.position.y() + q.size.height() - p.position.y()));
        }
    }
    for (const Placed& p : controls)
        p.widget->setGeometry(QRect(p.position, p.size));
    return container->size() + QSize(std::max(0, wider), std::max(0, taller));
}
