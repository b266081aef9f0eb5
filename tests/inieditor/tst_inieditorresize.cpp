// The configuration editor opens at its laid-out size and can be enlarged by the user: its lists
// grow with it, everything else keeps its size and its place beside or below them.
#include "IniEditorFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace {
const QString kLongMap = QStringLiteral("Celadon Mansion Roof House 2F");

struct Growth {
    const char* control;
    // Parts of the window's extra width and height by which the control grows.
    double wider, taller;
};
// Four columns share the extra width; a column's lists share its extra height.
const Growth kListGrowth[] = {
    {"CategoryList", 0.25, 0.5}, {"ContentsList", 0.25, 0.5}, {"MapList", 0.25, 1.0},
    {"EventList", 0.25, 1.0},    {"PokemonList", 0.25, 0.5},  {"ShowHideList", 0.25, 0.5},
};
const QSize kExtra(200, 160);
} // namespace

class TestIniEditorResize : public IniEditorFixture {
    Q_OBJECT

    QMap<QWidget*, QRect> places() {
        QMap<QWidget*, QRect> placed;
        for (QWidget* w : form->findChildren<QWidget*>())
            if (w->parentWidget() == form.get() || qobject_cast<QGroupBox*>(w->parentWidget()))
                placed[w] = w->geometry();
        return placed;
    }
    void enlarge() {
        form->resize(form->size() + kExtra);
        QCOMPARE(form->size(), form->minimumSize() + kExtra);
    }

private slots:
    void init() {
        startWorld();
        world->defineMap(QStringLiteral("Town"), 1, 0x400, 4, 4);
        world->defineMap(kLongMap, 1, 0x500, 4, 4);
        world->defineArea(QStringLiteral("West"), {QStringLiteral("Town")});
        world->addSection(QStringLiteral("Events.ini"), QStringLiteral("Town"), {{"Warps", "1"}});
        QVERIFY(openExposed());
    }
    void cleanup() { QVERIFY(finish()); }

    // At the start the window has its laid-out size, which is also the least it can have; it is
    // not fixed.
    void opensAtItsLaidOutSize() {
        QCOMPARE(form->size(), form->minimumSize());
        QVERIFY(form->maximumWidth() > form->width());
        QVERIFY(form->maximumHeight() > form->height());
        form->resize(form->size() - QSize(50, 50));
        QCOMPARE(form->size(), form->minimumSize());
    }

    void listsGrowWithTheWindow_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<double>("wider");
        QTest::addColumn<double>("taller");
        for (const Growth& g : kListGrowth)
            QTest::newRow(g.control) << QString::fromLatin1(g.control) << g.wider << g.taller;
    }
    void listsGrowWithTheWindow() {
        QFETCH(QString, list);
        QFETCH(double, wider);
        QFETCH(double, taller);
        QListWidget* shown = control<QListWidget>(qPrintable(list));
        const QSize before = shown->viewport()->size();
        enlarge();
        const QSize after = shown->viewport()->size();
        QVERIFY(std::abs(after.width() - before.width() - wider * kExtra.width()) <= 1);
        QVERIFY(std::abs(after.height() - before.height() - taller * kExtra.height()) <= 1);
    }

    // Buttons and labels keep their sizes; they and every other control stay whole inside their
    // group and in the same order, beside and below each other, as at the start.
    void theArrangementHolds() {
        const QMap<QWidget*, QRect> start = places();
        enlarge();
        const QMap<QWidget*, QRect> enlarged = places();
        for (auto it = start.cbegin(); it != start.cend(); ++it) {
            QWidget* w = it.key();
            const QRect now = enlarged[w];
            const char* name = qPrintable(w->objectName());
            QVERIFY2(w->parentWidget()->rect().contains(now), name);
            if (qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w)) QCOMPARE(now.size(), it->size());
            QVERIFY2(now.width() >= it->width() && now.height() >= it->height(), name);
            for (auto other = start.cbegin(); other != start.cend(); ++other) {
                if (other.key() == w || other.key()->parentWidget() != w->parentWidget()) continue;
                const QRect otherNow = enlarged[other.key()];
                if (other->left() > it->right()) QVERIFY2(otherNow.left() > now.right(), name);
                if (other->top() > it->bottom()) QVERIFY2(otherNow.top() > now.bottom(), name);
            }
        }
        // The copy and paste buttons stay below the event group, the hide/show group below the
        // wild-data group.
        QCOMPARE(control<QPushButton>("CopyMapButton")->y() -
                     control<QGroupBox>("GroupBox3")->geometry().bottom(),
                 start[control<QPushButton>("CopyMapButton")].y() -
                     start[control<QGroupBox>("GroupBox3")].bottom());
        QCOMPARE(control<QGroupBox>("GroupBox5")->y() - control<QGroupBox>("GroupBox4")->geometry().bottom(),
                 start[control<QGroupBox>("GroupBox5")].y() -
                     start[control<QGroupBox>("GroupBox4")].bottom());
    }

    // Made small again, the window shows every control where it was at the start.
    void backAtTheStartSizeEverythingIsWhereItWas() {
        const QMap<QWidget*, QRect> start = places();
        const QSize startSize = form->size();
        enlarge();
        form->resize(startSize);
        QCOMPARE(places(), start);
    }

    // A caption that grew since the window was laid out (the end address of the map chosen)
    // stays whole when the window is enlarged and made small again.
    void aCaptionThatGrewStaysWhole() {
        QListWidget* maps = control<QListWidget>("MapList");
        const QRect entry = maps->visualItemRect(maps->findItems(kLongMap, Qt::MatchExactly).first());
        QTest::mouseClick(maps->viewport(), Qt::LeftButton, {}, entry.center());
        auto* end = control<QLabel>("EndAddressLabel");
        QCOMPARE(end->text(), QStringLiteral("End Offset: 50F"));
        const QSize startSize = form->size();
        for (const QSize size : {startSize + kExtra, startSize}) {
            form->resize(size);
            QVERIFY2(end->width() >= end->sizeHint().width(), qPrintable(QString::number(end->width())));
            QVERIFY(end->parentWidget()->rect().contains(end->geometry()));
        }
    }

    // A list that takes a longer entry while the window is enlarged keeps the user's size, and
    // the window is never smaller than what its lists now need.
    void aLongerEntryKeepsTheUsersSize() {
        enlarge();
        const QSize enlarged = form->size();
        control<QLineEdit>("NameEdit")->setText(kLongMap + QStringLiteral(" East Wing and Back Garden"));
        QTest::mouseClick(control<QPushButton>("NewMapButton"), Qt::LeftButton);
        QVERIFY(form->minimumSize().width() > enlarged.width() - kExtra.width());
        QCOMPARE(form->size(), enlarged.expandedTo(form->minimumSize()));
        QListWidget* maps = control<QListWidget>("MapList");
        const QFontMetrics metrics(maps->font());
        // Whole in the list, or, beyond what a window fitting the screen can show, in a tool tip.
        for (int row = 0; row < maps->count(); ++row)
            QVERIFY(metrics.horizontalAdvance(maps->item(row)->text()) < maps->viewport()->width() ||
                    maps->item(row)->toolTip() == maps->item(row)->text());
    }

    // A configuration of long names: the window still fits a 1280 x 720 screen with its frame and
    // every caption stays whole; a list scrolls an entry too long for it, which shows itself whole in
    // a tool tip, while the entries that fit have none.
    void longNamesStillFitA1280By720Screen() {
        close();
        startWorld();
        const QString longName =
            QStringLiteral("Celadon Mansion Roof House 2F East Wing and Back Garden Annex");
        world->defineMap(longName, 1, 0x400, 4, 4);
        world->defineMap(QStringLiteral("Town"), 1, 0x500, 4, 4);
        world->defineArea(longName + QStringLiteral(" Area"), {longName});
        world->addSection(QStringLiteral("Events.ini"), longName, {{"Warps", "1"}});
        world->addSection(QStringLiteral("Pokémons.ini"), longName, {{"Start Offset", "$600"}});
        world->addSection(QStringLiteral("HideShow.ini"), QStringLiteral("Hidden/Shown"), {{"0", longName}});
        QVERIFY(openExposed());
        const QSize frame(40, 60); // window borders and title bar
        QVERIFY2(form->minimumWidth() + frame.width() <= 1280,
                 qPrintable(QString::number(form->minimumWidth())));
        QVERIFY2(form->minimumHeight() + frame.height() <= 720,
                 qPrintable(QString::number(form->minimumHeight())));
        for (QPushButton* button : form->findChildren<QPushButton*>())
            QVERIFY2(button->width() >= QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8,
                     qPrintable(button->objectName()));
        for (QLabel* label : form->findChildren<QLabel*>())
            QVERIFY2(label->width() >= QFontMetrics(label->font()).horizontalAdvance(label->text()),
                     qPrintable(label->objectName()));
        for (const char* name :
             {"CategoryList", "ContentsList", "MapList", "EventList", "PokemonList", "ShowHideList"}) {
            QListWidget* list = control<QListWidget>(name);
            const QFontMetrics metrics(list->font());
            bool cut = false;
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem* item = list->item(row);
                const bool fits = metrics.horizontalAdvance(item->text()) < list->viewport()->width();
                QCOMPARE(item->toolTip(), fits ? QString() : item->text());
                cut = cut || !fits;
            }
            QVERIFY2(cut, name);
            QVERIFY2(list->horizontalScrollBar()->maximum() > 0, name);
        }
    }

    // Without the user's resizing the window follows what its lists need, as it did when fixed:
    // wider for a longer entry, narrower again when the longest entry is renamed short.
    void unresizedItFollowsItsLists() {
        const QSize start = form->size();
        QListWidget* maps = control<QListWidget>("MapList");
        const QRect entry = maps->visualItemRect(maps->findItems(kLongMap, Qt::MatchExactly).first());
        QTest::mouseClick(maps->viewport(), Qt::LeftButton, {}, entry.center());
        control<QLineEdit>("NameEdit")->setText(QStringLiteral("Cave"));
        QTest::mouseClick(control<QPushButton>("SaveMapButton"), Qt::LeftButton);
        QVERIFY(form->minimumWidth() < start.width());
        QCOMPARE(form->size(), form->minimumSize());
        control<QLineEdit>("NameEdit")->setText(kLongMap + QStringLiteral(" East Wing and Back Garden"));
        QTest::mouseClick(control<QPushButton>("NewMapButton"), Qt::LeftButton);
        QVERIFY(form->minimumWidth() > start.width());
        QCOMPARE(form->size(), form->minimumSize());
    }

    // A flag renamed as the user types keeps a tool tip only while its name is cut off.
    void aRenamedFlagsToolTipFollowsItsName() {
        QListWidget* flags = control<QListWidget>("ShowHideList");
        const QRect entry = flags->visualItemRect(flags->item(2));
        QTest::mouseClick(flags->viewport(), Qt::LeftButton, {}, entry.center());
        auto* field = control<QLineEdit>("ShowHideDescriptionEdit");
        const QString longName = kLongMap + QStringLiteral(" and the rival waiting on the roof at night");
        field->setText(longName);
        QCOMPARE(flags->item(2)->toolTip(), longName);
        field->setText(QStringLiteral("rival"));
        QCOMPARE(flags->item(2)->toolTip(), QString());
    }
};

QTEST_MAIN(TestIniEditorResize)
#include "tst_inieditorresize.moc"
