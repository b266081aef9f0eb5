// The event adjuster: a map's event block rewritten with new counts and default records, the six
// Events.ini keys, the reload, and the undo of all of it.
#include "EventFixture.h"
#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/document/EditorDocument.h"
#include "core/events/EventBuilder.h"
#include "gui/events/TEventBuilderForm.h"
#include "gui/widgets/SpinEdit.h"
#include "support/MainFormControls.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QtTest>

using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

namespace {
// This one name serves as the section read from Events.ini, the entry in the map list and
// CurrentMapName. The adjuster only goes ahead when the list and the loaded map agree, so all
// three must stay equal.
const QString kMap = QStringLiteral("Route 9");
// Asked first, and only when the records need more bytes than the old ones took. With the example
// layout 54 bytes are there, so 20 warps (20*5 + 5 + 3*13 = 144) bring it up, while 1 warp (49)
// does not. The tests compare the text character for character, so it must match the program's
// spelling exactly.
const QString kTooBig = QStringLiteral(
    "Because the amount of events you specified, requires more space than available for events, writing new "
    "events may case corruption in game. However, if this is last map in map bank you can add there almost "
    "unlimited number of events. Are you sure that you want to continue?");
// Asked before each rewrite, after the size warning if there was one. It is compared literally
// too, so an edit to the wording has to be made on both sides.
const QString kConfirm = QStringLiteral(
    "Event locations will change. \"Events.ini\" will be modifed so Querrel can edit these events, but after "
    "this you can't properly edit events of this map in orginal rom. When you want to edit these events in "
    "orginal rom, you can restore original \"Events.ini\". Is this ok?");
// The order is count then offset, for warps, signposts and people. keyValues() returns its strings
// in this order, so the six-element lists in the tests depend on it.
const QStringList kKeys = {"Warps",           "Warp offset", "Singposts",
                           "Singpost offset", "Peoples",     "People offset"};

// Two warps at 1000, one signpost at 1012, three people at 1018: 54 record bytes.
EventLayout exampleLayout() {
    // The gaps come from the block's own bytes. The warps end at 1000 + 2*5 = 1010, a separator
    // byte and the signpost count follow, and the signposts start at 1012. They end at 1017, which
    // holds the people count, so the people start at 1018.
    return {2, 1000, 1, 1012, 3, 1018};
}

// Takes values from 0 to 255. Each is appended as a single char, so zero bytes are kept and do not
// end the array as they would in a C string.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(std::uint8_t(v)));
    return out;
}
} // namespace

// Each test calls start() to load one map into a fresh window, then builder() to open the adjuster
// on the map chosen in the list. Answers to the questions are queued before Button1 is clicked,
// because the prompts take them while the click is still being handled. What follows is compared
// in four places that must agree: the ROM bytes, the keys in Events.ini, the event tables held in
// memory and the undo history.
class TestEventBuilder : public QObject {
    Q_OBJECT

    std::unique_ptr<EventMainWindow> w;
    // The image as start() loaded it. Tests compare against it both for refusals, where nothing
    // may change, and for undo, where every byte has to come back.
    QByteArray romBefore;
    QByteArray iniBefore;

    // The default image of 4096 bytes holds the whole example block, which ends at 1018 + 3*13 =
    // 1057. Tests whose block may grow beyond the image's end pass their own.
    void start(const EventLayout& layout, const QByteArray& rom = patternRom(4096)) {
        w = std::make_unique<EventMainWindow>();
        w->loadMap(kMap, layout, rom);
        w->state().map.CurrentMapName = kMap;
        // Choosing an entry would otherwise emit the combo box's signals and run whatever the form
        // has connected to them. The tables given by loadMap() have to stay as they are.
        const QSignalBlocker blocker(ui(w->form).SubBox());
        ui(w->form).SubBox()->addItem(kMap);
        ui(w->form).SubBox()->setCurrentIndex(0);
        romBefore = rom;
        // Read only after loadMap(), so that the copy holds the file as the adjuster will find it.
        iniBefore = w->world.readBytes(QStringLiteral("Events.ini"));
    }
    std::unique_ptr<TEventBuilderForm> builder() {
        return std::make_unique<TEventBuilderForm>(*w->form, ui(w->form).SubBox()->currentText());
    }
    // setValue() clamps at once and updates the byte labels, unlike typed text, which has a test
    // of its own below.
    static void setCounts(TEventBuilderForm& b, int warps, int signposts, int people) {
        b.WarpNum->setValue(warps);
        b.SignNum->setValue(signposts);
        b.PeopNum->setValue(people);
    }
    const QByteArray& rom() { return w->state().rom.bytes(); }
    // A new reader is made for each call, so a test sees what is on disk now and not values read
    // before an adjustment or an undo.
    IniFile eventsIni() { return IniFile(w->world.folderPath() / "Events.ini"); }
    QStringList keyValues() {
        QStringList values;
        // The default text tells a key that is absent from one that is present but empty, a
        // difference the undo test relies on.
        for (const QString& key : kKeys)
            values << eventsIni().ReadString(kMap, key, QStringLiteral("(missing)"));
        return values;
    }
    // Expects a layout with two warps, since the last check names that count. A failed check
    // returns from this helper alone and not from the test, so the tests call it as their last
    // step.
    void verifyNothingChanged() {
        QCOMPARE(rom(), romBefore);
        QCOMPARE(w->world.readBytes(QStringLiteral("Events.ini")), iniBefore);
        QVERIFY(!w->state().RomChanged);
        QCOMPARE(w->form->document().mapHistory().count(), 0);
        QCOMPARE(w->events().WarpCount, 2);
    }

    // Events.ini replaced by a folder: no key can be written there.
    void makeEventsIniUnwritable() {
        // The file has to go first, because mkdir() fails while something of that name exists. Its
        // content is lost here, so a test that needs it later must read it beforehand.
        QVERIFY(QFile::remove(w->world.filePath(QStringLiteral("Events.ini"))));
        QVERIFY(QDir(w->world.folder()).mkdir(QStringLiteral("Events.ini")));
    }

private slots:
    void cleanup() { w.reset(); }

    void showsTheByteCounts() {
        start(exampleLayout());
        auto b = builder();
        QCOMPARE(b->windowTitle(), QStringLiteral("-Evnt Adjuster"));
        QCOMPARE(b->WarpNum->value(), 2);
        QCOMPARE(b->SignNum->value(), 1);
        QCOMPARE(b->PeopNum->value(), 3);
        QCOMPARE(b->Avail->text(), QStringLiteral("Bytes Available: 54"));
        QCOMPARE(b->Need->text(), QStringLiteral("Bytes Needed: 54"));
        // The labels count record bytes only: 5 for a warp, 5 for a signpost and 13 for a person,
        // so 1, 1, 1 gives 23. The block written is 4 bytes longer, for its three count bytes and
        // the separator.
        setCounts(*b, 1, 1, 1);
        QCOMPARE(b->Need->text(), QStringLiteral("Bytes Needed: 23"));
        // A count is stored in one byte, so the box stops at 255. The label follows the clamped
        // value: 5 + 5 + 255*13 = 3325.
        b->PeopNum->setValue(300);
        QCOMPARE(b->PeopNum->value(), 255);
        QCOMPARE(b->Need->text(), QStringLiteral("Bytes Needed: 3325"));
    }

    void rebuildsTheExampleBlock() {
        start(exampleLayout());
        auto b = builder();
        setCounts(*b, 1, 1, 1);
        // Only one answer is queued, because 23 bytes fit into the 54 available and the size
        // warning is left out.
        w->prompts.answerConfirm(Answer::Yes);
        b->Button1->click();
        QCOMPARE(w->prompts.texts(Kind::Confirm), QStringList{kConfirm});
        QCOMPARE(b->result(), int(QDialog::Accepted));
        // In order: the warp count, one warp of 5 bytes, a zero separator, the signpost count, one
        // signpost of 5 bytes, the people count and one person of 13 bytes. That makes 1 + 5 + 1 +
        // 1 + 5 + 1 + 13 = 27.
        const QByteArray block =
            bytes({0x01, 0x00, 0x00, 0x01, 0x18, 0x05, 0x00, 0x01, 0x00, 0x01, 0x00, 0xC8, 0x40, 0x01,
                   0x29, 0x04, 0x06, 0x03, 0x01, 0xFF, 0xFF, 0x00, 0x00, 0x6F, 0x40, 0xFF, 0xFF});
        QCOMPARE(block.size(), 27);
        // The block starts one byte before the warp offset, at 999, because the count byte stands
        // directly in front of the first warp.
        QCOMPARE(rom().mid(999, 27), block);
        QCOMPARE(rom().left(999), romBefore.left(999));
        // The new block ends at 1026 and the old one at 1057. The bytes between them keep the old
        // records and are not cleared.
        QCOMPARE(rom().mid(1026), romBefore.mid(1026));
        // The signposts now start at 999 + 1 + 5 + 2 = 1007 and the people at 1007 + 5 + 1 = 1013.
        // The warp offset stays, since the block is rewritten in place.
        QCOMPARE(keyValues(), QStringList({"1", "1000", "1", "1007", "1", "1013"}));
        QVERIFY(w->state().RomChanged);
        QVERIFY(!w->state().MapChanged);
        // The reload: the new tables, the person without its bias.
        EventTables& ev = w->events();
        QCOMPARE(ev.WarpCount, 1);
        QCOMPARE(ev.SignpostOffset, 1007);
        QCOMPARE(bytesOf(ev.recordBytes(EventKind::Warp, 0), 5), bytes({0, 0, 1, 0x18, 5}));
        // In the ROM this person has 4 and 6 in its second and third bytes. The load takes 4 off
        // both, which leaves row 0 and column 2.
        QCOMPARE(bytesOf(ev.recordBytes(EventKind::Person, 0), 13),
                 bytes({0x29, 0, 2, 3, 1, 0xFF, 0xFF, 0, 0, 0x6F, 0x40, 0xFF, 0xFF}));
        QCOMPARE(ev.recordCount(EventKind::Person), 1);
        QCOMPARE(w->form->document().mapHistory().count(), 1);
    }

    // The boxes clamp only when they lose the focus; Enter starts the adjustment while the typed
    // text still stands, and the block, its count bytes and the keys must agree with the box.
    void typedCountsClampedWhenTheAdjustmentStarts_data() {
        QTest::addColumn<int>("box"); // 0 warps, 1 signposts, 2 people
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("others");
        // The label already counts the clamped value while the box still shows the raw text: with
        // "300" typed as warps it reads 255*5 + 5 + 13 = 1293.
        QTest::addColumn<QString>("needWhileTyped");
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("300 warps") << 0 << "300" << QList<int>{1, 1, 1} << "Bytes Needed: 1293"
                                   << QList<int>{255, 1, 1};
        QTest::newRow("-5 signposts")
            << 1 << "-5" << QList<int>{1, 1, 1} << "Bytes Needed: 18" << QList<int>{1, 0, 1};
        QTest::newRow("999 people") << 2 << "999" << QList<int>{0, 0, 0} << "Bytes Needed: 3315"
                                    << QList<int>{0, 0, 255};
        QTest::newRow("256 people") << 2 << "256" << QList<int>{0, 2, 0} << "Bytes Needed: 3325"
                                    << QList<int>{0, 2, 255};
    }
    void typedCountsClampedWhenTheAdjustmentStarts() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QList<int>, others);
        QFETCH(QString, needWhileTyped);
        QFETCH(QList<int>, counts);
        // The largest block here is 4 + 3325 bytes from 999 on and ends at 4328. An image of 4096
        // bytes would have to grow, and there would be nothing behind the block to compare.
        start(exampleLayout(), patternRom(8192));
        auto b = builder();
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.get()));
        setCounts(*b, others[0], others[1], others[2]);
        SpinEdit* field = QList<SpinEdit*>{b->WarpNum, b->SignNum, b->PeopNum}[box];
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        QCOMPARE(b->Need->text(), needWhileTyped);
        // The size warning comes before the confirmation and needs an answer of its own. Only the
        // row with -5 signposts stays below the limit, with 5 + 0 + 13 = 18 bytes.
        if (5 * counts[0] + 5 * counts[1] + 13 * counts[2] > 54) w->prompts.answerConfirm(Answer::Yes);
        w->prompts.answerConfirm(Answer::Yes);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(b->result(), int(QDialog::Accepted));
        // An answer left over would mean that a question expected for these counts was never
        // asked.
        QVERIFY(w->prompts.allAnswersUsed());
        QCOMPARE(QList<int>({b->WarpNum->value(), b->SignNum->value(), b->PeopNum->value()}), counts);
        QCOMPARE(field->text(), QString::number(counts[box]));

        const int w0 = counts[0], s0 = counts[1], p0 = counts[2];
        // Follows the block from its start at 999: the warp count, the warps, the separator, then
        // the signpost count. With 255 warps that is 999 + 1 + 1275 + 1 = 2276. Each offset key is
        // one more than the position of its count byte.
        const int signpostCount = 999 + 1 + 5 * w0 + 1;
        const int peopleCount = signpostCount + 1 + 5 * s0;
        const int end = peopleCount + 1 + 13 * p0;
        QCOMPARE(std::uint8_t(rom()[999]), std::uint8_t(w0));
        QCOMPARE(std::uint8_t(rom()[signpostCount]), std::uint8_t(s0));
        QCOMPARE(std::uint8_t(rom()[peopleCount]), std::uint8_t(p0));
        // Nothing after the block the counts describe.
        QCOMPARE(rom().mid(end), romBefore.mid(end));
        QCOMPARE(keyValues(), QStringList({QString::number(w0), "1000", QString::number(s0),
                                           QString::number(signpostCount + 1), QString::number(p0),
                                           QString::number(peopleCount + 1)}));
        QCOMPARE(w->events().WarpCount, w0);
        QCOMPARE(w->events().SignpostCount, s0);
        QCOMPARE(w->events().PeopleCount, p0);
    }

    void noAtEitherQuestionChangesNothing_data() {
        QTest::addColumn<int>("warps");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("asked");
        // Twenty warps need 144 bytes and raise both questions, one warp needs 49 and raises only
        // the confirmation. A No to the warning ends the matter, so the second question must not
        // appear.
        QTest::newRow("No to the warning") << 20 << QList<int>{int(Answer::No)} << QStringList{kTooBig};
        QTest::newRow("Yes to the warning, No to the confirmation")
            << 20 << QList<int>{int(Answer::Yes), int(Answer::No)} << QStringList{kTooBig, kConfirm};
        QTest::newRow("No to the confirmation") << 1 << QList<int>{int(Answer::No)} << QStringList{kConfirm};
        QTest::newRow("Cancel counts as No") << 1 << QList<int>{int(Answer::Cancel)} << QStringList{kConfirm};
    }
    void noAtEitherQuestionChangesNothing() {
        QFETCH(int, warps);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, asked);
        start(exampleLayout());
        auto b = builder();
        b->WarpNum->setValue(warps);
        for (int a : answers)
            w->prompts.answerConfirm(Answer(a));
        b->Button1->click();
        QCOMPARE(w->prompts.texts(Kind::Confirm), asked);
        // After a No the dialog result stays Rejected, so the caller can tell it from an
        // adjustment that was made.
        QCOMPARE(b->result(), int(QDialog::Rejected));
        verifyNothingChanged();
    }

    void cancelChangesNothing() {
        start(exampleLayout());
        auto b = builder();
        setCounts(*b, 0, 0, 0);
        b->Button2->click();
        QVERIFY(w->prompts.shown().isEmpty());
        verifyNothingChanged();
    }

    void countsOfZeroLeaveFourBytes() {
        start(exampleLayout());
        auto b = builder();
        setCounts(*b, 0, 0, 0);
        w->prompts.answerConfirm(Answer::Yes);
        b->Button1->click();
        // Even an empty block has its three count bytes and the separator. Each offset still
        // points just behind its count byte, which gives 1000, 1002 and 1003 with no records
        // between them.
        QCOMPARE(rom().mid(999, 4), QByteArray(4, '\0'));
        QCOMPARE(rom().mid(1003), romBefore.mid(1003));
        QCOMPARE(keyValues(), QStringList({"0", "1000", "0", "1002", "0", "1003"}));
        for (EventKind kind : {EventKind::Warp, EventKind::Signpost, EventKind::Person})
            QCOMPARE(w->events().recordCount(kind), 0);
    }

    // The start is one byte before the first offset above zero, tried in the order warps,
    // signposts, people. Zero and negative offsets are passed over, so -4, 0, 3000 gives 2999.
    // Offset 1 is the smallest usable one and gives start 0.
    void startPosition_data() {
        QTest::addColumn<int>("warpOffset");
        QTest::addColumn<int>("signpostOffset");
        QTest::addColumn<int>("peopleOffset");
        QTest::addColumn<int>("start");
        QTest::newRow("warps") << 1000 << 2000 << 3000 << 999;
        QTest::newRow("no warp offset") << 0 << 2000 << 3000 << 1999;
        QTest::newRow("people only") << 0 << 0 << 3000 << 2999;
        QTest::newRow("negative warp offset") << -4 << 0 << 3000 << 2999;
        QTest::newRow("first byte") << 1 << 0 << 0 << 0;
    }
    void startPosition() {
        QFETCH(int, warpOffset);
        QFETCH(int, signpostOffset);
        QFETCH(int, peopleOffset);
        QFETCH(int, start);
        EventTables tables;
        tables.WarpOffset = warpOffset;
        tables.SignpostOffset = signpostOffset;
        tables.PeopleOffset = peopleOffset;
        QCOMPARE(eventBlockStart(tables), std::optional<std::int64_t>(start));
        const EventBlock block = buildEventBlock(start, {1, 0, 0});
        QCOMPARE(block.warpOffset, start + 1);
        // One warp and no signposts: the count at +0, the warp at +1 to +5, the separator at +6
        // and the signpost count at +7. The people count then falls at +8, where the signposts
        // would begin, so the people start at +9.
        QCOMPARE(block.signpostOffset, start + 8);
        QCOMPARE(block.peopleOffset, start + 9);
    }

    // With all three offsets at zero or below there is no place to write the block. The adjuster
    // must say so before it asks anything.
    void refusesWithoutAnOffsetAboveZero() {
        start({2, -5, 1, 0, 3, -1});
        auto b = builder();
        b->Button1->click();
        QCOMPARE(w->prompts.texts(Kind::Confirm), QStringList());
        QCOMPARE(w->prompts.texts(Kind::Error).size(), 1);
        QCOMPARE(rom(), romBefore);
        QCOMPARE(w->world.readBytes(QStringLiteral("Events.ini")), iniBefore);
        QCOMPARE(w->form->document().mapHistory().count(), 0);
    }

    // After a failed load or a map test the map list no longer names the map whose tables are
    // held: its keys must not go to another section.
    void refusesWhenTheMapListNamesAnotherMap_data() {
        QTest::addColumn<QString>("listed");
        QTest::newRow("no map") << QString();
        QTest::newRow("another map") << QStringLiteral("Elsewhere");
    }
    void refusesWhenTheMapListNamesAnotherMap() {
        QFETCH(QString, listed);
        start(exampleLayout());
        {
            const QSignalBlocker blocker(ui(w->form).SubBox());
            ui(w->form).SubBox()->addItem(QStringLiteral("Elsewhere"));
            // Index -1 means no selection, so builder() gets an empty name. Index 1 is the entry
            // just added behind the map's own.
            ui(w->form).SubBox()->setCurrentIndex(listed.isEmpty() ? -1 : 1);
        }
        auto b = builder();
        setCounts(*b, 1, 1, 1);
        b->Button1->click();
        QCOMPARE(w->prompts.texts(Kind::Confirm), QStringList());
        QCOMPARE(w->prompts.texts(Kind::Error).size(), 1);
        // The error has to name the map whose tables are held, not the one the list shows.
        QVERIFY(w->prompts.texts(Kind::Error)[0].contains(QStringLiteral("\"%1\"").arg(kMap)));
        verifyNothingChanged();
    }

    // 255 of each, past the end of the image: the image grows; the undo cuts it back.
    void fullCountsPastTheEndAndUndo() {
        start({2, 4000, 1, 4012, 3, 4018}, patternRom(4096));
        auto b = builder();
        setCounts(*b, 255, 255, 255);
        // Two answers, as 5865 record bytes are far above the 54 available: one for the warning,
        // one for the confirmation.
        w->prompts.answerConfirm(Answer::Yes);
        w->prompts.answerConfirm(Answer::Yes);
        b->Button1->click();
        QCOMPARE(w->prompts.texts(Kind::Confirm), QStringList({kTooBig, kConfirm}));
        const int blockSize = 4 + 5 * 255 + 5 * 255 + 13 * 255;
        // The block is 5869 bytes long, so the image grows from 4096 to 3999 + 5869 = 9868 bytes.
        QCOMPARE(rom().size(), 3999 + blockSize);
        // The last warp has index 254, and its first byte, the row, equals that index: the default
        // warps are laid out one below the other.
        QCOMPARE(rom().mid(3999 + 1 + 5 * 254, 5), bytes({254, 0, 1, 0x18, 5}));
        // The row of the last person is counted in one byte: 254 + 4 wraps to 2.
        QCOMPARE(std::uint8_t(rom()[3999 + blockSize - 13 + 1]), std::uint8_t(2));
        QCOMPARE(w->events().WarpCount, 255);

        w->form->document().undo();
        QCOMPARE(rom(), romBefore);
        QCOMPARE(keyValues(), QStringList({"2", "4000", "1", "4012", "3", "4018"}));
        QCOMPARE(w->events().WarpCount, 2);
        QCOMPARE(w->events().WarpOffset, 4000);
    }

    // The keys go to the file before the step is made: when they cannot, the error is shown
    // and the adjustment is no step, the ROM image as it was.
    void keysThatCannotBeWrittenMakeNoStep() {
        start(exampleLayout());
        auto b = builder();
        setCounts(*b, 1, 1, 1);
        // Done after the form is open and its counts are set, so that the failure comes at the
        // write, once the question has been answered.
        makeEventsIniUnwritable();
        w->prompts.answerConfirm(Answer::Yes);
        b->Button1->click();
        QCOMPARE(w->prompts.texts(Kind::PlatformError).size(), 1);
        QVERIFY(w->prompts.texts(Kind::PlatformError)[0].contains(QStringLiteral("Events.ini")));
        QCOMPARE(rom(), romBefore);
        QVERIFY(!w->state().RomChanged);
        QCOMPARE(w->form->document().mapHistory().count(), 0);
        QCOMPARE(w->events().WarpCount, 2);
    }

    // Undo writes the keys back first: when they cannot be, the step stays done, and undoing
    // works again once the file can be written.
    void anUndoWhoseKeysCannotBeWrittenStaysDone() {
        start(exampleLayout());
        auto b = builder();
        setCounts(*b, 1, 1, 1);
        w->prompts.answerConfirm(Answer::Yes);
        b->Button1->click();
        const QByteArray adjusted = rom();
        // Making the file unwritable deletes it, so its adjusted content is kept here and put back
        // before the second undo.
        const QByteArray written = w->world.readBytes(QStringLiteral("Events.ini"));
        makeEventsIniUnwritable();
        EditorDocument& document = w->form->document();
        QVERIFY_THROWS_EXCEPTION(TolvaneError, document.undo());
        // The index stays at 1, so the step still counts as done and can be undone again. The ROM
        // and the tables must show the adjusted state as well, or file and memory would disagree.
        QCOMPARE(document.mapHistory().index(), 1);
        QCOMPARE(rom(), adjusted);
        QCOMPARE(w->events().WarpCount, 1);
        QVERIFY(QDir(w->world.folder()).rmdir(QStringLiteral("Events.ini")));
        w->world.writeBytes(QStringLiteral("Events.ini"), written);
        document.undo();
        QCOMPARE(rom(), romBefore);
        QCOMPARE(keyValues(), QStringList({"2", "1000", "1", "1012", "3", "1018"}));
        QCOMPARE(w->events().WarpCount, 2);
    }

    void undoPutsBackTheBytesAndTheKeys() {
        start(exampleLayout());
        // A hand-written file: hexadecimal values and one key missing.
        w->world.writeText(
            QStringLiteral("Events.ini"),
            QStringLiteral("[Other]\r\nWarps=1\r\n[Route 9]\r\nWarps=$2\r\nWarp offset=$3E8\r\n"
                           "Singposts=1\r\nSingpost offset=1012\r\nPeoples=3\r\n"));
        auto b = builder();
        setCounts(*b, 1, 1, 1);
        w->prompts.answerConfirm(Answer::Yes);
        b->Button1->click();
        QCOMPARE(keyValues(), QStringList({"1", "1000", "1", "1007", "1", "1013"}));
        EditorDocument& history = w->form->document();
        // Cleared so that the check after the undo proves that the undo sets the flag itself.
        w->state().RomChanged = false;
        history.undo();
        QCOMPARE(rom(), romBefore);
        // The old values come back as text, so "$2" is not turned into "2". The key that was
        // missing comes back with an empty value, not as "(missing)", and still reads as the
        // default when taken as a number.
        QCOMPARE(keyValues(), QStringList({"$2", "$3E8", "1", "1012", "3", ""}));
        QCOMPARE(eventsIni().ReadInteger(kMap, QStringLiteral("People offset"), 0), 0);
        QCOMPARE(eventsIni().ReadString(QStringLiteral("Other"), QStringLiteral("Warps"), {}),
                 QStringLiteral("1"));
        QVERIFY(w->state().RomChanged);
        QCOMPARE(w->events().WarpCount, 2);
        history.redo();
        QCOMPARE(rom().mid(999, 4), bytes({1, 0, 0, 1}));
        QCOMPARE(keyValues(), QStringList({"1", "1000", "1", "1007", "1", "1013"}));
    }

    void menuItemOpensTheAdjuster() {
        start(exampleLayout());
        QVERIFY(ui(w->form).ReBuildEvents1()->isEnabled());
        QString seen;
        QString avail;
        // trigger() does not return while the modal dialog is open, so the test acts from a timer
        // that fires inside the dialog's own event loop. It has to be started before the trigger.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            seen = modal->objectName();
            if (auto* label = modal->findChild<QLabel*>(QStringLiteral("Avail"))) avail = label->text();
            modal->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        });
        // Closes a dialog that is still open after five seconds, so a failure cannot hang the run.
        // It captures no locals and may therefore fire after this function has returned.
        QTimer::singleShot(5000, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        ui(w->form).ReBuildEvents1()->trigger();
        QCOMPARE(seen, QStringLiteral("EventBuilderForm"));
        QCOMPARE(avail, QStringLiteral("Bytes Available: 54"));
        QCOMPARE(rom(), romBefore);
    }

    // The menu's adjuster reloads the loaded map's events and shows them.
    void menuAdjustmentReloadsTheMap() {
        start(exampleLayout());
        w->prompts.answerConfirm(Answer::Yes);
        QTimer::singleShot(0, [&] {
            auto* modal = qobject_cast<TEventBuilderForm*>(QApplication::activeModalWidget());
            if (!modal) return;
            // One signpost needs 5 bytes, so the single answer queued above covers the
            // confirmation and no warning appears.
            setCounts(*modal, 0, 1, 0);
            modal->Button1->click();
        });
        QTimer::singleShot(5000, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        ui(w->form).ReBuildEvents1()->trigger();
        QCOMPARE(w->events().WarpCount, 0);
        QCOMPARE(w->events().SignpostCount, 1);
        QCOMPARE(bytesOf(w->events().recordBytes(EventKind::Signpost, 0), 5), bytes({0, 1, 0, 0xC8, 0x40}));
        QVERIFY(ui(w->form).ReBuildEvents1()->isEnabled());
        QVERIFY(w->prompts.allAnswersUsed());
    }
};

// The dialogs and combo boxes need the application object that this main creates. The moc file is
// included after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestEventBuilder)
#include "tst_eventbuilder.moc"
