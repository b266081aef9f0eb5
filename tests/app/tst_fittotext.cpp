// Designed pixel geometry grown to the texts in the font in use, keeping the arrangement.
#include "gui/widgets/FitToText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {
// The width a check box's caption needs beside its box.
int checkBoxNeed(const QCheckBox* box) {
    const QStyle* style = box->style();
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
           QFontMetrics(box->font()).horizontalAdvance(box->text());
}
} // namespace

class TestFitToText : public QObject {
    Q_OBJECT

private slots:
    // A caption too wide for its design pushes the column right of it along, in every row, so
    // the columns stay aligned; what lies left of it or below it keeps its place.
    void grownCaptionMovesTheNextColumn() {
        QWidget panel;
        panel.resize(200, 100);
        auto* check = new QCheckBox(QStringLiteral("A caption far wider than its design"), &panel);
        check->setGeometry(8, 8, 40, 17);
        auto* field = new QPushButton(QStringLiteral("Go"), &panel);
        field->setGeometry(60, 8, 50, 23);
        auto* below = new QLabel(QStringLiteral("Below"), &panel);
        below->setGeometry(8, 40, 40, 17);
        auto* besideBelow = new QPushButton(QStringLiteral("Next"), &panel);
        besideBelow->setGeometry(60, 40, 50, 23);

        const QSize needed = fitChildrenToText(&panel);

        QVERIFY(check->width() >= checkBoxNeed(check));
        QCOMPARE(check->pos(), QPoint(8, 8));
        QCOMPARE(field->x() - check->geometry().right(), 60 - 47);
        QCOMPARE(field->y(), 8);
        QCOMPARE(besideBelow->x(), field->x());
        // The row below stays below, moved down only by as much as the row above grew.
        QCOMPARE(below->x(), 8);
        QCOMPARE(below->y(), 40 + std::max(0, std::max(check->geometry().bottom() - 24,
                                                       field->geometry().bottom() - 30)));
        QCOMPARE(besideBelow->y(), below->y());
        // The panel grows by as much as its widest row, keeping its right margin.
        QCOMPARE(needed.width(), 200 + field->geometry().right() - 109);
        QCOMPARE(needed.height(), 100 + below->y() - 40);
    }

    // A box grows around what it holds, pushes the box below it down, and a box that ended
    // level with it in the design still does.
    void boxesGrowAroundTheirControls() {
        QWidget page;
        page.resize(300, 200);
        auto* upper = new QGroupBox(QStringLiteral("Upper"), &page);
        upper->setGeometry(8, 8, 150, 60);
        auto* lower = new QGroupBox(QStringLiteral("Lower"), &page);
        lower->setGeometry(8, 76, 150, 60);
        auto* side = new QGroupBox(QStringLiteral("Side"), &page);
        side->setGeometry(166, 8, 100, 128);
        auto* list = new QListWidget(upper);
        list->setGeometry(8, 20, 100, 30);
        declareTextNeed(list, QSize(100, 120));

        fitChildrenToText(&page);

        QCOMPARE(list->size(), QSize(100, 120));
        QCOMPARE(upper->height(), 60 + 90);
        QCOMPARE(lower->y(), 76 + 90);
        QCOMPARE(side->y(), 8);
        QCOMPARE(side->geometry().bottom(), lower->geometry().bottom());
        QCOMPARE(side->x(), 166);
    }

    // Controls whose design already holds their text keep it to the pixel.
    void fittingDesignStaysAsItIs() {
        QWidget panel;
        panel.resize(200, 60);
        auto* label = new QLabel(QStringLiteral("Hi"), &panel);
        label->move(8, 8);
        label->adjustSize();
        auto* button = new QPushButton(QStringLiteral("OK"), &panel);
        const QSize roomy = button->sizeHint() + QSize(20, 4);
        button->setGeometry(QRect(QPoint(100, 8), roomy));
        const QRect labelBefore = label->geometry();

        QCOMPARE(fitChildrenToText(&panel), QSize(200, 60));
        QCOMPARE(label->geometry(), labelBefore);
        QCOMPARE(button->geometry(), QRect(QPoint(100, 8), roomy));
    }
};

QTEST_MAIN(TestFitToText)
#include "tst_fittotext.moc"
