#include "gui/wild/WildPage.h"

#include "core/document/EditorDocument.h"
#include "core/document/WildEditing.h"
#include "core/wild/Randomizer.h"
#include "core/wild/SpeciesNames.h"
#include "core/wild/WildIo.h"
#include "gui/widgets/FitToText.h"
#include "gui/widgets/PageHost.h"
#include "gui/widgets/Prompts.h"
#include "gui/widgets/SpinEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

namespace {
constexpr int kMinFieldValue = 1;
constexpr int kMaxFieldValue = 255;
constexpr int kLineHeight = 13;

const QString kNoWildPokemonNote =
    QStringLiteral("The wild Pokémon page does not work for this map: Pokémons.ini has no wild-data entry "
                   "for it (the key \"Start offset\" in the map's section). Set it with the Ini Editor of "
                   "the Utils menu.");

QGroupBox* makeGroup(QWidget* page, const char* name, const QString& title, const QRect& geometry) {
    auto* box = new QGroupBox(title, page);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->hide();
    return box;
}

void addLabel(QWidget* parent, const QString& caption, int x, int y) {
    auto* label = new QLabel(caption, parent);
    label->move(x, y);
    label->adjustSize();
}

SpinEdit* makeSpinField(QWidget* parent, const QString& name, const QRect& geometry, int value) {
    auto* spin = new SpinEdit(parent);
    spin->setObjectName(name);
    spin->setRange(kMinFieldValue, kMaxFieldValue);
    spin->setValue(value);
    spin->setGeometry(geometry);
    return spin;
}

// A value being typed may lie outside 1 to 255 until the field loses the focus; it counts as
// the nearest end, so that no byte ever receives a wrapped-around value.
int spinFieldValue(const SpinEdit* spin) {
    return std::clamp(spin->value(), kMinFieldValue, kMaxFieldValue);
}

// The line a user selected, or -1; the current line of a list without a selection does not count.
int selectedLine(const QListWidget* list) {
    const QListWidgetItem* current = list->currentItem();
    return current && current->isSelected() ? list->currentRow() : -1;
}

QString capitalised(const QString& word) {
    return word.left(1).toUpper() + word.mid(1);
}

struct Handlers {
    void (WildPage::*boxClick)();
    void (WildPage::*comboChange)();
    void (WildPage::*levelChange)();
};
const Handlers kHandlers[] = {
    {&WildPage::MorningBoxClick, &WildPage::MorningComboChange, &WildPage::MorningLevelChange},
    {&WildPage::DayBoxClick, &WildPage::DayComboChange, &WildPage::DayLevelChange},
    {&WildPage::NightBoxClick, &WildPage::NightComboChange, &WildPage::NightLevelChange},
};
} // namespace

WildPage::WildPage(PageHost& form, QWidget* page) : m_form(form) {
    GroupBox1 = makeGroup(page, "GroupBox1", QStringLiteral("Morning"), QRect(8, 8, 305, 89));
    GroupBox2 = makeGroup(page, "GroupBox2", QStringLiteral("Day"), QRect(8, 104, 305, 89));
    GroupBox3 = makeGroup(page, "GroupBox3", QStringLiteral("Night"), QRect(8, 200, 305, 89));
    GroupBox4 = makeGroup(page, "GroupBox4", QStringLiteral("Randomizer"), QRect(320, 8, 153, 281));
    NoWildPokemonLabel = new QLabel(kNoWildPokemonNote, page);
    NoWildPokemonLabel->setObjectName(QStringLiteral("NoWildPokemonLabel"));
    NoWildPokemonLabel->setGeometry(16, 16, 477, 26);
    NoWildPokemonLabel->setWordWrap(true);
    NoWildPokemonLabel->hide();

    buildSlotEditor(TimeOfDay::Morning, GroupBox1, QStringLiteral("morning"));
    buildSlotEditor(TimeOfDay::Day, GroupBox2, QStringLiteral("day"));
    buildSlotEditor(TimeOfDay::Night, GroupBox3, QStringLiteral("night"));
    MorningBox = editor(TimeOfDay::Morning).list;
    MorningCombo = editor(TimeOfDay::Morning).combo;
    MorningLevel = editor(TimeOfDay::Morning).level;
    DayBox = editor(TimeOfDay::Day).list;
    DayCombo = editor(TimeOfDay::Day).combo;
    DayLevel = editor(TimeOfDay::Day).level;
    NightBox = editor(TimeOfDay::Night).list;
    NightCombo = editor(TimeOfDay::Night).combo;
    NightLevel = editor(TimeOfDay::Night).level;
    buildRandomizer();
    for (TimeOfDay time : kTimesOfDay)
        connectSlotEditor(time);

    // The design's sizes grown to the font in use; the note spans the page's controls.
    fitChildrenToText(page);
    const QRect controls = GroupBox4->geometry().united(GroupBox3->geometry());
    page->setMinimumSize(controls.right() + 1 + 8, controls.bottom() + 1 + 8);
    const int noteWidth = controls.right() + 1 + 20 - NoWildPokemonLabel->x();
    NoWildPokemonLabel->resize(noteWidth, NoWildPokemonLabel->heightForWidth(noteWidth));
    QObject::connect(&form.document(), &EditorDocument::wildChanged, page,
                     [this] { m_form.guarded([this] { slotsChanged(); }); });
}

WildPage::~WildPage() {
    // The page's widgets outlive it (their parent deletes them later), and a field that loses the
    // focus as it goes clamps its text: no handler may reach the page any more. Each handler is
    // connected with its control as its context.
    for (const SlotEditor& ed : m_editors)
        for (QObject* control : {static_cast<QObject*>(ed.list), static_cast<QObject*>(ed.combo),
                                 static_cast<QObject*>(ed.level)})
            QObject::disconnect(control, nullptr, control, nullptr);
    QObject::disconnect(RandomizeButton, nullptr, RandomizeButton, nullptr);
}

void WildPage::buildSlotEditor(TimeOfDay time, QGroupBox* group, const QString& word) {
    const QString prefix = capitalised(word);
    SlotEditor& ed = editor(time);

    ed.list = new QListWidget(group);
    ed.list->setObjectName(prefix + QStringLiteral("Box"));
    ed.list->setGeometry(16, 24, 105, 49);
    ed.list->setSelectionMode(QAbstractItemView::SingleSelection);
    ed.list->setUniformItemSizes(true);
    ed.list->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette palette = ed.list->palette();
    palette.setColor(QPalette::Text, Qt::black);
    ed.list->setPalette(palette);
    ed.list->setStatusTip(QStringLiteral("Wild Pokémon in ") + word);
    // All seven lines whole, the longest species with a three-digit level included.
    const QFontMetrics metrics(ed.list->font());
    const int lineHeight = std::max(kLineHeight, metrics.height() + 2);
    int widest = 0;
    for (const QString& species : SpeciesNames())
        widest = std::max(widest, metrics.horizontalAdvance(species + QStringLiteral(" - 255")));
    for (int i = 0; i < kSlotsPerTable; ++i) {
        auto* line = new QListWidgetItem(ed.list);
        line->setSizeHint(QSize(0, lineHeight));
    }
    const int frame = 2 * ed.list->frameWidth();
    const int textMargins =
        2 * (ed.list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ed.list) + 1);
    declareTextNeed(ed.list, QSize(widest + textMargins + frame, kSlotsPerTable * lineHeight + frame));

    addLabel(group, QStringLiteral("Pokémon:"), 128, 24);
    ed.combo = new QComboBox(group);
    ed.combo->setObjectName(prefix + QStringLiteral("Combo"));
    ed.combo->setEditable(false);
    ed.combo->addItems(SpeciesNames());
    ed.combo->setCurrentIndex(-1);
    ed.combo->setGeometry(184, 24, 105, 21);
    declareTextNeed(ed.combo, ed.combo->sizeHint());

    addLabel(group, QStringLiteral("Level:"), 128, 48);
    ed.level = makeSpinField(group, prefix + QStringLiteral("Level"), QRect(184, 48, 57, 22), 1);
    ed.level->setStatusTip(QStringLiteral("Pokémon's level"));
}

void WildPage::buildRandomizer() {
    addLabel(GroupBox4, QStringLiteral("Pokémon Range:"), 16, 24);
    MinPoke = makeSpinField(GroupBox4, QStringLiteral("MinPoke"), QRect(16, 40, 49, 22), 1);
    addLabel(GroupBox4, QStringLiteral("-"), 72, 40);
    MaxPoke = makeSpinField(GroupBox4, QStringLiteral("MaxPoke"), QRect(88, 40, 49, 22), 250);
    addLabel(GroupBox4, QStringLiteral("Level Range:"), 16, 72);
    MinLev = makeSpinField(GroupBox4, QStringLiteral("MinLev"), QRect(16, 88, 49, 22), 20);
    addLabel(GroupBox4, QStringLiteral("-"), 72, 88);
    MaxLev = makeSpinField(GroupBox4, QStringLiteral("MaxLev"), QRect(88, 88, 49, 22), 70);
    RandomizeButton = new QPushButton(QStringLiteral("Randomize"), GroupBox4);
    RandomizeButton->setObjectName(QStringLiteral("RandomizeButton"));
    RandomizeButton->setGeometry(16, 240, 121, 23);
    QObject::connect(RandomizeButton, &QPushButton::clicked, RandomizeButton,
                     [this] { m_form.guarded([this] { RandomizeButtonClick(); }); });
}

void WildPage::connectSlotEditor(TimeOfDay time) {
    const SlotEditor& ed = editor(time);
    const Handlers handlers = kHandlers[std::size_t(time)];
    const auto run = [this](void (WildPage::*handler)()) {
        return [this, handler] { m_form.guarded([this, handler] { (this->*handler)(); }); };
    };
    // A click on the line that is already selected shows its slot again (the randomizer may
    // have changed it meanwhile); keys change the selection.
    QObject::connect(ed.list, &QListWidget::itemSelectionChanged, ed.list, run(handlers.boxClick));
    QObject::connect(ed.list, &QListWidget::itemClicked, ed.list, run(handlers.boxClick));
    // activated: only the user's pick, not the box showing a slot.
    QObject::connect(ed.combo, &QComboBox::activated, ed.combo, run(handlers.comboChange));
    // Every change of the text, typed or set when a slot is shown, is stored.
    QObject::connect(ed.level, &SpinEdit::valueChanged, ed.level, run(handlers.levelChange));
}

void WildPage::showSlotEditors(bool show) {
    for (QGroupBox* group : {GroupBox1, GroupBox2, GroupBox3, GroupBox4})
        group->setVisible(show);
    NoWildPokemonLabel->setVisible(!show);
}

void WildPage::showNoWildData() {
    showSlotEditors(false);
}

void WildPage::showNoMap() {
    showSlotEditors(false);
    NoWildPokemonLabel->hide();
}

void WildPage::showLoadedSlots(WildLoad loaded) {
    showSlotEditors(loaded == WildLoad::Loaded);
    if (loaded != WildLoad::Loaded) return;
    UpdatePokemon();
    // The lines keep their selection from the map shown before; the fields show the new slots.
    showSelectedSlots();
}

void WildPage::updateLines(TimeOfDay time) {
    const WildTable& table = m_form.document().state().wild.table(time);
    QListWidget* list = editor(time).list;
    for (int i = 0; i < kSlotsPerTable; ++i)
        list->item(i)->setText(slotLineText(table[std::size_t(i)]));
}

void WildPage::UpdatePokemon() {
    for (TimeOfDay time : kTimesOfDay)
        updateLines(time);
}

void WildPage::showSlot(TimeOfDay time) {
    const SlotEditor& ed = editor(time);
    const int line = selectedLine(ed.list);
    if (line < 0) return;
    const WildSlot slot = m_form.document().state().wild.table(time)[std::size_t(line)];
    const int species = slot.species;
    ed.combo->setCurrentIndex(species >= 1 && species <= SpeciesNames().size() ? species - 1 : -1);
    // A level 0 shows as 1, but showing a slot is no edit: the slot keeps its byte.
    m_showing = true;
    ed.level->setValue(std::clamp(int(slot.level), kMinFieldValue, kMaxFieldValue));
    m_showing = false;
}

void WildPage::showSelectedSlots() {
    for (TimeOfDay time : kTimesOfDay)
        showSlot(time);
}

void WildPage::storePickedSpecies(TimeOfDay time) {
    const SlotEditor& ed = editor(time);
    const int picked = ed.combo->currentIndex();
    if (picked < 0) return;
    storeAsStep([&] { pickSpecies(m_form.document(), time, selectedLine(ed.list), picked + 1); });
}

void WildPage::storeFieldLevel(TimeOfDay time) {
    if (m_showing) return;
    const SlotEditor& ed = editor(time);
    storeAsStep([&] {
        changeLevel(m_form.document(), time, selectedLine(ed.list), spinFieldValue(ed.level),
                    ed.level->editRun());
    });
}

void WildPage::storeAsStep(const std::function<void()>& edit) {
    m_storing = true;
    try {
        edit();
    } catch (...) {
        m_storing = false;
        throw;
    }
    m_storing = false;
}

void WildPage::slotsChanged() {
    UpdatePokemon();
    // An undo or redo: the species box and level field show the selected slots again. The page's
    // own edits leave them as the user set them.
    if (m_storing) return;
    showSelectedSlots();
}

void WildPage::RandomizeButtonClick() {
    const RandomizerRanges ranges{spinFieldValue(MinPoke), spinFieldValue(MaxPoke), spinFieldValue(MinLev),
                                  spinFieldValue(MaxLev)};
    std::optional<QString> refusal;
    storeAsStep([&] { refusal = randomizeAsStep(m_form.document(), ranges); });
    if (refusal) {
        m_form.prompts().warning(*refusal);
        return;
    }
    for (TimeOfDay time : kTimesOfDay) {
        updateLines(time);
        // Each list ends on its last slot, and the fields show that slot.
        QListWidget* list = editor(time).list;
        {
            const QSignalBlocker blocker(list);
            list->setCurrentRow(kSlotsPerTable - 1);
        }
        showSlot(time);
    }
}
