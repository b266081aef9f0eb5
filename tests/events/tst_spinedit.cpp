// The number field of the property windows and the wild page's level fields.
#include "gui/widgets/SpinEdit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// Drives a SpinEdit with real key presses and focus changes, and checks its value, its text and
// the valueChanged signals it sends. A fresh window with the box and a second line edit is built
// before each test function and data row. Tests that press keys call showAndFocus first, then
// type, and leave moves the focus to the second field, which is the moment an out-of-range number
// is clamped. Tests that only set values skip the window. A box that never had setRange called
// counts as unranged here.
class TestSpinEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // Owned by the window as its Qt child, like the field below, so both pointers last only until
    // init replaces the window.
    SpinEdit* spin = nullptr;
    QLineEdit* other = nullptr;

    // The focus can only settle in an active window, so activation is waited for before setFocus.
    void showAndFocus() {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        spin->setFocus();
        QTRY_VERIFY(spin->hasFocus());
    }
    // Backspace empties the box before the first character, so typing "" still produces a change.
    void type(const QString& text) {
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClicks(spin, text);
    }
    // Needs the window to be active already, so showAndFocus comes first.
    void leave() {
        other->setFocus();
        QTRY_VERIFY(!spin->hasFocus());
    }

private slots:
    void init() {
        window = std::make_unique<QWidget>();
        spin = new SpinEdit(window.get());
        spin->setGeometry(10, 10, 57, 22);
        other = new QLineEdit(window.get());
        other->setGeometry(10, 40, 57, 22);
    }

    void typing_data() {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("ranged");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("whileTyped");
        QTest::addColumn<int>("afterLeaving");
        QTest::addColumn<QString>("textAfterLeaving");
        QTest::newRow("byte in range") << 0 << 255 << true << "77" << 77 << 77 << "77";
        // 300 is accepted while the box has the focus, since a number may pass through
        // out-of-range stages, and becomes 255 on leaving.
        QTest::newRow("300 kept while typed, then clamped")
            << 0 << 255 << true << "300" << 300 << 255 << "255";
        QTest::newRow("negative clamped to 0") << 0 << 255 << true << "-4" << -4 << 0 << "0";
        // Text that is no number gives the minimum as value, yet the text itself is not rewritten
        // on leaving: "abc" stays with value 0.
        QTest::newRow("text counts as the minimum") << 0 << 255 << true << "abc" << 0 << 0 << "abc";
        QTest::newRow("empty counts as the minimum") << 0 << 255 << true << "" << 0 << 0 << "";
        QTest::newRow("level: text counts as 1") << 1 << 255 << true << "x" << 1 << 1 << "x";
        QTest::newRow("level: 0 clamped to 1") << 1 << 255 << true << "0" << 0 << 1 << "1";
        QTest::newRow("no range: 300 stays") << 0 << 0 << false << "300" << 300 << 300 << "300";
        QTest::newRow("no range: negative stays") << 0 << 0 << false << "-1" << -1 << -1 << "-1";
        QTest::newRow("no range: text counts as 0") << 0 << 0 << false << "ab" << 0 << 0 << "ab";
        // 99999999999 exceeds the largest int, 2147483647.
        QTest::newRow("too large for an integer counts as 0")
            << 0 << 0 << false << "99999999999" << 0 << 0 << "99999999999";
    }
    void typing() {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(bool, ranged);
        QFETCH(QString, typed);
        QFETCH(int, whileTyped);
        QFETCH(int, afterLeaving);
        QFETCH(QString, textAfterLeaving);
        if (ranged)
            spin->setRange(minimum, maximum);
        else
            spin->setUnranged();
        // No row expects 9, so the value has to change in each of them.
        spin->setValue(9);
        showAndFocus();
        QSignalSpy changes(spin, &SpinEdit::valueChanged);
        type(typed);
        QCOMPARE(spin->value(), whileTyped);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.constLast().at(0).toInt(), whileTyped);
        leave();
        QCOMPARE(spin->value(), afterLeaving);
        QCOMPARE(spin->text(), textAfterLeaving);
        // Clamping on leaving must be signalled too: in the "300" row the last signal carries 255.
        QCOMPARE(changes.constLast().at(0).toInt(), afterLeaving);
    }

    void everyKeystrokeIsAChange() {
        spin->setRange(0, 255);
        showAndFocus();
        // With the old text selected, the first digit replaces it in one step, giving exactly the
        // values 1, 12 and 123.
        spin->selectAll();
        QSignalSpy changes(spin, &SpinEdit::valueChanged);
        QTest::keyClicks(spin, "123");
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes.at(0).at(0).toInt(), 1);
        QCOMPARE(changes.at(1).at(0).toInt(), 12);
        QCOMPARE(changes.at(2).at(0).toInt(), 123);
    }

    void setValueClampsARangedBox_data() {
        QTest::addColumn<bool>("ranged");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("ranged 300") << true << 300 << "255";
        QTest::newRow("ranged -2") << true << -2 << "0";
        QTest::newRow("no range 300") << false << 300 << "300";
        QTest::newRow("no range -2") << false << -2 << "-2";
    }
    void setValueClampsARangedBox() {
        QFETCH(bool, ranged);
        QFETCH(int, value);
        QFETCH(QString, text);
        if (ranged) spin->setRange(0, 255);
        spin->setValue(value);
        QCOMPARE(spin->text(), text);
    }

    void arrowsStayInsideTheRange() {
        spin->setRange(0, 255);
        showAndFocus();
        spin->setValue(254);
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(spin->value(), 255);
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(spin->value(), 255);
        spin->setValue(0);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 0);
        // From an out-of-range text an arrow steps into the range.
        type("300");
        // Down from 300 gives 255, not 299.
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 255);
    }

    void arrowsOfAnUnrangedBoxGoBelowZero() {
        showAndFocus();
        spin->setValue(0);
        QSignalSpy changes(spin, &SpinEdit::valueChanged);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), -1);
        QCOMPARE(changes.size(), 1);
        // One step above the largest int would overflow, so Up has to leave the value alone.
        spin->setValue(std::numeric_limits<int>::max());
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(spin->value(), std::numeric_limits<int>::max());
    }

    void settingARangeClampsTheValue() {
        // Set before there is a range, so 900 is held until setRange brings it down to 255.
        spin->setValue(900);
        spin->setRange(1, 255);
        QCOMPARE(spin->value(), 255);
        QCOMPARE(spin->minimum(), 1);
    }
};

QTEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
