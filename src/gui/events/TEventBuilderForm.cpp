/*
 * Lets the user choose new warp, signpost and people counts for the loaded map and hands them to
 * rebuildEvents. The constructor fills the three boxes from the document's event tables, and later
 * changes to a box recompute the bytes-needed line. Button1Click reads the counts once and takes
 * them through its checks, from the map's name to a final question, before it touches the
 * document. A refused check closes the dialog with reject(); accept() comes after the rebuild, so
 * the dialog's result tells whether the tables changed.
 */
#include "gui/events/TEventBuilderForm.h"

#include "core/document/EditorDocument.h"
#include "core/document/EventEditing.h"
#include "core/events/EventBuilder.h"
#include "gui/widgets/DialogButtons.h"
#include "gui/widgets/Prompts.h"
#include "gui/widgets/SpinEdit.h"
#include "gui/widgets/ToolHost.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <memory>

namespace {
// Asked only when the new block needs more bytes than are available; kConfirmation is asked before
// every rebuild.
const QString kTooBigWarning = QStringLiteral(
    "Because the amount of events you specified, requires more space than available for events, writing new "
    "events may case corruption in game. However, if this is last map in map bank you can add there almost "
    "unlimited number of events. Are you sure that you want to continue?");
const QString kConfirmation = QStringLiteral(
    "Event locations will change. \"Events.ini\" will be modifed so Querrel can edit these events, but after "
    "this you can't properly edit events of this map in orginal rom. When you want to edit these events in "
    "orginal rom, you can restore original \"Events.ini\". Is this ok?");
const QString kNoStart = QStringLiteral(
    "The event tables of this map cannot be rebuilt: Events.ini gives none of them an offset above 0.");
const QString kTooFar = QStringLiteral(
    "The event tables of this map cannot be rebuilt: the new tables would lie beyond the offsets Events.ini "
    "can hold.");

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}
} // namespace

TEventBuilderForm::TEventBuilderForm(ToolHost& host, QString listedMapName)
    : m_host(host), m_listedMapName(std::move(listedMapName)) {
    setObjectName(QStringLiteral("EventBuilderForm"));
    setWindowTitle(QStringLiteral("-Evnt Adjuster"));
    GroupBox1 = new QGroupBox(QStringLiteral("Adjust Number of Events"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setMinimumSize(201, 185);
    Label1 = makeLabel(GroupBox1, "Label1", QStringLiteral("Warps:         "));
    Label2 = makeLabel(GroupBox1, "Label2", QStringLiteral("Signposts:         "));
    Label3 = makeLabel(GroupBox1, "Label3", QStringLiteral("People:          "));
    WarpNum = countBox("WarpNum");
    SignNum = countBox("SignNum");
    PeopNum = countBox("PeopNum");
    Need = makeLabel(GroupBox1, "Need", QStringLiteral("Bytes Needed:"));
    Avail = makeLabel(GroupBox1, "Avail", QStringLiteral("Bytes Available:"));

    auto* grid = new QGridLayout(GroupBox1);
    grid->setContentsMargins(8, 16, 8, 8);
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(8);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(WarpNum, 0, 1, Qt::AlignLeft);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(SignNum, 1, 1, Qt::AlignLeft);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(PeopNum, 2, 1, Qt::AlignLeft);
    grid->addWidget(Need, 3, 0, 1, 2);
    grid->addWidget(Avail, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);

    const DialogButtons buttons = arrangeToolWindow(
        *this, GroupBox1,
        {QStringLiteral("Adjust Events "), 89, QMargins(8, 8, 7, 7), Qt::WindowMaximizeButtonHint});
    Button1 = buttons.action;
    Button2 = buttons.cancel;

    connect(Button1, &QPushButton::clicked, this, [this] { m_host.guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    // Runs last because it writes to the boxes and to both byte labels, which must all exist by
    // now.
    FormShow();
}

// The range is set before the signal is connected. WarpNumChange reads all three boxes, and while
// the first is being built the other two pointers are still null.
SpinEdit* TEventBuilderForm::countBox(const char* name) {
    auto* box = new SpinEdit(GroupBox1);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, 255);
    box->setMinimumSize(49, 22);
    connect(box, &SpinEdit::valueChanged, this, [this] { WarpNumChange(); });
    return box;
}

void TEventBuilderForm::FormShow() {
    const EventTables& tables = m_host.document().state().events;
    WarpNum->setValue(tables.WarpCount);
    SignNum->setValue(tables.SignpostCount);
    PeopNum->setValue(tables.PeopleCount);
    // Called outright, so the line is filled in even if no setValue above changed a value, as with
    // a map whose three counts are 0.
    WarpNumChange();
    // Worked out from the tables alone, so it stays as it is while the boxes change.
    Avail->setText(QStringLiteral("Bytes Available: %1").arg(eventBytesAvailable(tables)));
}

void TEventBuilderForm::WarpNumChange() {
    Need->setText(QStringLiteral("Bytes Needed: %1").arg(eventBytesNeeded(heldCounts())));
}

// A box keeps a typed value outside its range until it loses the focus; what counts is the value
// it can hold.
EventCounts TEventBuilderForm::heldCounts() const {
    const auto held = [](const SpinEdit* box) {
        // With the range 0 to 255, a typed 300 counts as 255 here even while the box still shows
        // 300.
        return std::clamp(box->value(), box->minimum(), box->maximum());
    };
    return EventCounts{held(WarpNum), held(SignNum), held(PeopNum)};
}

void TEventBuilderForm::Button1Click() {
    const EditorState& state = m_host.document().state();
    Prompts& prompts = m_host.prompts();
    // Enter starts the adjustment before the focused box has clamped what was typed into it.
    for (SpinEdit* box : {WarpNum, SignNum, PeopNum})
        box->setValue(box->value());
    // Taken once, so that the block, the size comparison and the rebuild all work with the same
    // three numbers.
    const EventCounts counts = heldCounts();
    // Checked first because the start below comes from the loaded map's tables, while
    // rebuildEvents is given the listed name: with two different maps, one map's block would be
    // recorded under the other's name.
    if (const auto mismatch = eventSectionMismatch(m_listedMapName, state.map.CurrentMapName)) {
        prompts.error(*mismatch);
        return reject();
    }
    // Empty when no table gives a usable offset; the return below is what allows *start to be read
    // afterwards.
    const auto start = eventBlockStart(state.events);
    if (!start) {
        prompts.error(kNoStart);
        return reject();
    }
    const EventBlock block = buildEventBlock(*start, counts);
    // Comes before the questions because no answer can lift this limit.
    if (!fitsEventsIni(block)) {
        prompts.error(kTooFar);
        return reject();
    }
    // The left side is tested first, so the warning appears only when the block is too big;
    // needing exactly as many bytes as are available passes without it.
    if (eventBytesNeeded(counts) > eventBytesAvailable(state.events) &&
        prompts.askYesNo(kTooBigWarning, true) != Prompts::Answer::Yes)
        return reject();
    if (prompts.askYesNo(kConfirmation, false) != Prompts::Answer::Yes) return reject();

    EditorDocument& document = m_host.document();
    // The first change to the document; each return above leaves it as it was.
    rebuildEvents(document, m_listedMapName, block, counts);
    accept();
}

void TEventBuilderForm::Button2Click() {
    reject();
}
