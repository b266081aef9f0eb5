// The configuration editor's controls that show no text are named for screen readers, explain
// themselves in tool tips, and its blank buttons show pictures, while their captions stay blank.
#include "IniEditorFixture.h"
#include "support/Hover.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QtTest>

namespace {
// Builds the expected caption of a blank control, a string of exactly that many spaces.
QString blanks(int count) {
    return QString(count, u' ');
}

// The caption a control shows: a button's or label's text, a group's title.
QString captionOf(const QWidget* control) {
    // The casts are tried in turn, and each gives null when the control is of another kind. A
    // control of none of these kinds yields an empty string, which cannot match a row below, as
    // each expects at least 4 spaces.
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control)) return group->title();
    return {};
}

// The box around the pixels where two pictures of the same size differ.
QRect differingPart(const QImage& a, const QImage& b) {
    // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. Differences
    // at (2, 3) and (5, 4) give a box 4 wide and 2 high. Equal pictures leave it null, so callers
    // must test isValid() before using its position.
    QRect found;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) found |= QRect(x, y, 1, 1);
    return found;
}
} // namespace

class TestIniEditorNames : public IniEditorFixture {
    Q_OBJECT

    // What a pointer resting on the control shows.
    static QString hoverTip(QWidget* widget) { return ::hoverTip(widget, widget->rect().center()); }

private slots:
    // Each test and each data row starts from a freshly opened form, so a click or changed icon in
    // one does not reach the next.
    void init() {
        startWorld();
        world->defineMap(QStringLiteral("Town"), 1, 0x400, 4, 4);
        world->defineArea(QStringLiteral("West"), {QStringLiteral("Town")});
        QVERIFY(openExposed());
    }
    // Runs after each test and row, also when the test itself failed, and a false result from
    // finish() counts as a failure too.
    void cleanup() { QVERIFY(finish()); }

    void blankControlsAreNamed_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("blankCaption");
        QTest::addColumn<QString>("name");
        // The field a blank label stands for, named alike (none: the control stands alone).
        QTest::addColumn<QString>("field");
        QTest::newRow("GroupBox3") << "GroupBox3" << 6 << "Event entries" << QString();
        // A row with a field checks two controls at once: here the label must hold 16 spaces, and
        // both it and the spin box must carry the name Warps.
        QTest::newRow("Label9") << "Label9" << 16 << "Warps"
                                << "NumberOfWarpsSpin";
        QTest::newRow("Label10") << "Label10" << 17 << "Warp offset"
                                 << "WarpsAddressEdit";
        QTest::newRow("Label11") << "Label11" << 18 << "Signposts"
                                 << "NumberOfSingpostsSpin";
        QTest::newRow("Label12") << "Label12" << 19 << "Signpost offset"
                                 << "SingpostsAddressEdit";
        QTest::newRow("Label13") << "Label13" << 17 << "People"
                                 << "NumberOfPeopleSpin";
        QTest::newRow("Label14") << "Label14" << 18 << "People offset"
                                 << "PeopleAddressEdit";
        QTest::newRow("NewEventButton") << "NewEventButton" << 6 << "New event entry" << QString();
        QTest::newRow("SaveEventButton") << "SaveEventButton" << 4 << "Save event entry" << QString();
        QTest::newRow("DeleteEventButton") << "DeleteEventButton" << 6 << "Delete event entry" << QString();
        QTest::newRow("GroupBox5") << "GroupBox5" << 14 << "Hide/show flags" << QString();
        QTest::newRow("Label21") << "Label21" << 12 << "Flag name"
                                 << "ShowHideDescriptionEdit";
        QTest::newRow("CopyMapButton") << "CopyMapButton" << 13 << "Copy map definition" << QString();
        QTest::newRow("PasteMapButton") << "PasteMapButton" << 14 << "Paste map definition" << QString();
    }
    void blankControlsAreNamed() {
        QFETCH(QString, control);
        QFETCH(int, blankCaption);
        QFETCH(QString, name);
        QFETCH(QString, field);
        // The local string called control hides the method of that name, so this-> is needed to
        // reach it.
        QWidget* shown = this->control(control);
        // The comparison is exact, so a caption with one space more or less fails, as does any
        // visible text.
        QCOMPARE(captionOf(shown), blanks(blankCaption));
        QCOMPARE(shown->accessibleName(), name);
        // Checked before the hover test, because an empty tip could otherwise equal an empty hover
        // result and pass.
        QVERIFY(!shown->toolTip().trimmed().isEmpty());
        QCOMPARE(hoverTip(shown), shown->toolTip());
        // Group boxes and buttons stand alone and are done here. The rest applies only to labels,
        // which the cast to QLabel below relies on.
        if (field.isEmpty()) return;
        QWidget* described = this->control(field);
        QCOMPARE(described->accessibleName(), name);
        // The field is held to the label's tip, so that pointing at either one shows the same
        // explanation.
        QCOMPARE(hoverTip(described), shown->toolTip());
        QCOMPARE(qobject_cast<QLabel*>(shown)->buddy(), described);
    }

    // Every blank control says something of its own.
    void tipsTellTheControlsApart() {
        QSet<QString> tips;
        const QStringList controls = {
            "GroupBox3", "Label9",  "Label10",        "Label11",         "Label12",
            "Label13",   "Label14", "NewEventButton", "SaveEventButton", "DeleteEventButton",
            "GroupBox5", "Label21", "CopyMapButton",  "PasteMapButton"};
        for (const QString& name : controls)
            tips.insert(control(name)->toolTip());
        // The set drops duplicates, so 14 controls must leave 14 tips. Two controls sharing a tip
        // would leave 13.
        QCOMPARE(tips.size(), controls.size());
    }

    // The lists inside the blank groups get names, and no tips that would cover their entries.
    void listsInBlankGroupsAreNamed() {
        QCOMPARE(control("EventList")->accessibleName(), QStringLiteral("Maps with event entries"));
        QCOMPARE(control("ShowHideList")->accessibleName(), QStringLiteral("Flags"));
        QVERIFY(control("EventList")->toolTip().isEmpty());
        QVERIFY(control("ShowHideList")->toolTip().isEmpty());
    }

    // Each blank button shows its own picture, in the middle of the button; a disabled one in grey.
    void blankButtonsShowPicturesInTheMiddle() {
        QList<QImage> pictures;
        for (const char* name :
             {"NewEventButton", "SaveEventButton", "DeleteEventButton", "CopyMapButton", "PasteMapButton"}) {
            auto* button = qobject_cast<QPushButton*>(control(QLatin1String(name)));
            QVERIFY(!button->icon().isNull());
            pictures.append(button->icon().pixmap(16, 16).toImage());
            // The button is grabbed with its icon and again without it, so the pixels that differ
            // are those the icon drew. The icon is kept in a copy and put back afterwards, since
            // setting an empty one removes it from the button.
            const QImage face = button->grab().toImage();
            const QIcon icon = button->icon();
            button->setIcon(QIcon());
            const QImage bare = button->grab().toImage();
            button->setIcon(icon);
            const QRect drawn = differingPart(face, bare);
            // Must come before the size check: with nothing drawn the box is null and its width of
            // 0 would pass as small enough.
            QVERIFY2(drawn.isValid(), name);
            // The picture is asked for at 16 by 16, which leaves 2 pixels to spare each way.
            QVERIFY2(drawn.width() <= 18 && drawn.height() <= 18, name);
            const QPoint middle = face.rect().center();
            // Two pixels of leeway allow for whole-pixel rounding and for pictures whose drawn
            // part is not quite symmetrical.
            QVERIFY2(std::abs(drawn.center().x() - middle.x()) <= 2, name);
            QVERIFY2(std::abs(drawn.center().y() - middle.y()) <= 2, name);
        }
        // Compares each pair once by starting at i + 1, so no picture is compared with itself.
        // Five buttons give ten pairs.
        for (int i = 0; i < pictures.size(); ++i)
            for (int j = i + 1; j < pictures.size(); ++j)
                QVERIFY(pictures[i] != pictures[j]);

        auto* button = qobject_cast<QPushButton*>(control("DeleteEventButton"));
        const QImage disabled = button->icon().pixmap(16, 16, QIcon::Disabled).toImage();
        const QImage enabled = button->icon().pixmap(16, 16).toImage();
        // Set once some enabled pixel is clearly coloured. Without this, an icon that was grey in
        // both states would pass the disabled check.
        bool coloured = false;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QColor d = disabled.pixelColor(x, y);
                // Transparent pixels are skipped, as their colour is not seen. Red 120 with blue
                // 126 differs by 6 and passes, while 120 with 140 fails.
                if (d.alpha() > 0) QVERIFY(std::abs(d.red() - d.blue()) <= 8);
                const QColor e = enabled.pixelColor(x, y);
                // Red must exceed blue by more than 64: red 200 with blue 40 counts, but a bluish
                // pixel never does.
                if (e.alpha() > 0 && e.red() - e.blue() > 64) coloured = true;
            }
        QVERIFY(coloured);
    }

    // Named or not, the buttons still do their work: the event group's New lists the map named.
    void namedButtonsStillWork() {
        auto* name = form->findChild<QLineEdit*>("NameEdit");
        // The name is typed before the click because the new entry is expected to carry it.
        name->setText(QStringLiteral("Town"));
        QTest::mouseClick(qobject_cast<QPushButton*>(control("NewEventButton")), Qt::LeftButton);
        // Exactly one entry is required, so a click that adds nothing or adds twice fails. It also
        // guards the item(0) call below, which returns null for an empty list.
        QCOMPARE(form->EventList->count(), 1);
        QCOMPARE(form->EventList->item(0)->text(), QStringLiteral("Town"));
    }
};

QTEST_MAIN(TestIniEditorNames)
#include "tst_inieditornames.moc"
