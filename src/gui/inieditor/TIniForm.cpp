/*
 * Edits the configuration files in one dialog, with a group of controls each for areas, maps,
 * event entries, wild data addresses and hide/show names. Lists hold the section names and fields
 * show the chosen entry; clicking a map also selects and shows its event entry. Buttons and lists
 * reach their handlers through run(), so a handler refuses by throwing. m_eventFieldsEntry names
 * the entry the event fields were filled for, which need not be the selected map's; saving and
 * copying a map consult it. Layout starts from recorded design rectangles, scaled again whenever a
 * list gains rows.
 */
#include "gui/inieditor/TIniForm.h"

#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/events/HideShowNames.h"
#include "core/inieditor/IniEditorRules.h"
#include "core/inieditor/MapClipboard.h"
#include "core/map/AreaMaps.h"
#include "gui/inieditor/IniFormDescriptions.h"
#include "gui/inieditor/SelectingList.h"
#include "gui/widgets/BlankCaptionButton.h"
#include "gui/widgets/GrowingLayout.h"
#include "gui/widgets/Prompts.h"
#include "gui/widgets/SortedLists.h"
#include "gui/widgets/SpinEdit.h"
#include "gui/widgets/ToolHost.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Look-ups in every list compare names as the files store them: letter case and the blanks
// around a name do not count.
int findRow(const QListWidget* list, const QString& name) {
    // Gives the first match, or -1 for none. Callers pass the result straight to selectRow, which
    // takes -1 as "select nothing".
    for (int row = 0; row < list->count(); ++row)
        if (sameStoredName(list->item(row)->text(), name)) return row;
    return -1;
}

// Expects a list already in case-insensitive order. An equal name is passed over, so the new one
// lands after it: with Alpha and Gamma in the list, Beta gets row 1, and so does a second "alpha".
int sortedRow(const QListWidget* list, const QString& name) {
    int row = 0;
    while (row < list->count() && QString::compare(list->item(row)->text(), name, Qt::CaseInsensitive) <= 0)
        ++row;
    return row;
}

// Adds the name as the files store it, at its sorted place, without moving the selection.
int insertSorted(QListWidget* list, const QString& name) {
    // This silences the list but not its model, a separate object, so rowsInserted still reaches
    // applyLayout and a long new entry can widen the window. A name already present is inserted
    // again; a caller that wants names unique asks findRow first.
    const QSignalBlocker blocker(list);
    const QString stored = storedName(name);
    const int row = sortedRow(list, stored);
    list->insertItem(row, stored);
    return row;
}

// A sorted list's entry that takes a new name moves to its sorted place at once, still selected.
void renameSelected(QListWidget* list, const QString& name) {
    const QSignalBlocker blocker(list);
    // The old entry goes first so that the new row is counted without it: renaming B to D in A, B,
    // C leaves A, C and gives row 2. takeItem hands over ownership, hence the delete.
    delete list->takeItem(list->currentRow());
    list->setCurrentRow(insertSorted(list, name));
}

// Renames one entry, moving it to its sorted place, without moving the selection.
void renameRow(QListWidget* list, int row, const QString& name) {
    const QSignalBlocker blocker(list);
    // Remembered as a pointer because taking and inserting entries shifts the row numbers. Whether
    // it was selected is kept apart, since Qt lets an entry be current without being selected.
    QListWidgetItem* selected = list->currentItem();
    const bool wasSelected = selected && selected->isSelected();
    QListWidgetItem* renamed = list->takeItem(row);
    // The selected entry is the one about to be deleted, so its pointer must not be used below.
    if (renamed == selected) selected = nullptr;
    delete renamed;
    insertSorted(list, name);
    if (selected && wasSelected) list->setCurrentItem(selected);
}

// The order has to agree with the comparison in sortedRow, or later inserts would land in the
// wrong place. The list ends with nothing selected, so whatever needs a selection waits for a new
// one.
void fillSorted(QListWidget* list, const QStringList& names) {
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(sortedCaseInsensitive(names));
    list->setCurrentRow(-1);
}

// Signals are blocked, so selecting from code does not count as a click. A caller that also wants
// the fields filled calls the click handler itself, as FormShow and DeleteMapButtonClick do.
void selectRow(QListWidget* list, int row) {
    const QSignalBlocker blocker(list);
    list->setCurrentRow(row);
    if (row < 0) list->clearSelection();
}

// The selected entry's text; a handler that needs one stops with the platform's list error.
QString selectedText(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    // Being current is not enough: an entry can be current, for instance by focus, without being
    // highlighted. Handlers ask for the name before they change anything, so stopping here leaves
    // lists and files as they were.
    if (!item || !item->isSelected()) throwListIndexError(-1);
    return item->text();
}

bool hasSelection(const QListWidget* list) {
    return list->currentItem() && list->currentItem()->isSelected();
}

// The paste sets a number field's text as it is, without clamping.
void setFieldText(SpinEdit* spin, const QString& text) {
    // Writes to the line edit inside the spin box, past setValue and its range. What is shown may
    // therefore lie outside the range, so the checks read the field's text() and not its value().
    spin->findChild<QLineEdit*>()->setText(text);
}

// Puts back the text a field held before a refused edit, the cursor where the edit began.
void restoreField(QLineEdit* field, const QString& previous) {
    // Typing X into "Route" after "Rou" gives "RouXte" with the cursor at 4; one character was
    // added, so the cursor goes back to 3. After a deletion the difference is negative, counts as
    // 0, and the cursor stays where it is.
    const int inserted = std::max<qsizetype>(0, field->text().size() - previous.size());
    const int cursor = std::max(0, field->cursorPosition() - inserted);
    // Without this, putting the text back would raise textChanged and run the edit handler again
    // from inside its own refusal.
    const QSignalBlocker blocker(field);
    field->setText(previous);
    field->setCursorPosition(cursor);
}

// A name in a message, as the files store it.
QString quoted(const QString& name) {
    return QLatin1Char('"') + storedName(name) + QLatin1Char('"');
}

const QString kBlank = QStringLiteral(" ");

// The space in which the rectangles given to place() are laid out. The rightmost group ends at 608
// + 193 = 801, leaving 7 to the edge; applyLayout scales this size together with the rectangles.
const QSize kDesignSize(808, 400);
// The widest the window lays itself out: a 1280-pixel screen with room for the window's frame.
constexpr int kWidestWidth = 1240;

// The room beside an entry's text: its margins, the list's frame and a vertical scroll bar.
double entryMargin(const QListWidget* list) {
    // applyLayout and showIfCut share this figure, so the width made for an entry and the test for
    // a cut one agree.
    return 8.0 + 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// An entry longer than its list shows itself whole in a tool tip.
void showIfCut(QListWidget* list, QListWidgetItem* item) {
    const bool cut =
        QFontMetrics(list->font()).horizontalAdvance(item->text()) > list->width() - entryMargin(list);
    // The empty text also takes away an old tip once the entry fits, after a rename or in a wider
    // list.
    item->setToolTip(cut ? item->text() : QString());
}

void showCutEntriesInToolTips(QListWidget* list) {
    for (int row = 0; row < list->count(); ++row)
        showIfCut(list, list->item(row));
}
} // namespace

TIniForm::TIniForm(ToolHost& host, QWidget* parent) : QDialog(parent), m_host(host) {
    setObjectName(QStringLiteral("IniForm"));
    setWindowTitle(QStringLiteral("Ini Editor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The groups must all be built while the lists are still empty: a row inserted earlier would
    // run applyLayout, and letGrow reads the group boxes, some of which would still be null.
    m_growth = new GrowingLayout(this);

    buildAreasGroup();
    buildMapsGroup();
    buildEventGroup();
    buildPokemonGroup();
    buildHideShowGroup();
    CopyMapButton = addButton(this, "CopyMapButton", kBlank.repeated(13), {408, 368, 97, 23},
                              &TIniForm::CopyMapButtonClick);
    PasteMapButton = addButton(this, "PasteMapButton", kBlank.repeated(14), {512, 368, 91, 23},
                               &TIniForm::PasteMapButtonClick);
    describeBlankControls(*this);
    // Gives the widgets their first real positions; until now place() has only recorded where they
    // belong.
    applyLayout();
}

// --- Building ---

void TIniForm::buildAreasGroup() {
    // Rectangles of controls inside a group count from the group's own corner, in the same
    // unscaled units as the group's rectangle.
    GroupBox1 = new QGroupBox(QStringLiteral("Areas"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    place(GroupBox1, {8, 8, 193, 385});
    CategoryList = addList(GroupBox1, "CategoryList", {16, 24, 161, 121}, &TIniForm::CategoryListClick);
    Label17 = addLabel(GroupBox1, "Label17", QStringLiteral("Name:"), 16, 152);
    CategoryNameEdit = addEdit(GroupBox1, "CategoryNameEdit", {56, 152, 121, 21});
    NewCategoryButton = addButton(GroupBox1, "NewCategoryButton", QStringLiteral("New"), {16, 176, 49, 23},
                                  &TIniForm::NewCategoryButtonClick);
    SaveCategotyButton = addButton(GroupBox1, "SaveCategotyButton", QStringLiteral("Save"), {72, 176, 49, 23},
                                   &TIniForm::SaveCategotyButtonClick);
    DeleteCategoryButton = addButton(GroupBox1, "DeleteCategoryButton", QStringLiteral("Delete"),
                                     {128, 176, 49, 23}, &TIniForm::DeleteCategoryButtonClick);
    Label16 = addLabel(GroupBox1, "Label16", QStringLiteral("Maps in Area:"), 16, 208);
    ContentsList = addList(GroupBox1, "ContentsList", {16, 224, 161, 121}, &TIniForm::ContentsListClick);
    RemoveContentButton = addButton(GroupBox1, "RemoveContentButton", QStringLiteral("Remove"),
                                    {16, 352, 73, 23}, &TIniForm::RemoveContentButtonClick);
    AddContentButton = addButton(GroupBox1, "AddContentButton", QStringLiteral("Add Map <<"),
                                 {96, 352, 81, 23}, &TIniForm::AddContentButtonClick);
}

void TIniForm::buildMapsGroup() {
    GroupBox2 = new QGroupBox(QStringLiteral("Maps"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    place(GroupBox2, {208, 8, 193, 385});
    MapList = addList(GroupBox2, "MapList", {16, 24, 161, 129}, &TIniForm::MapListClick);
    addLabel(GroupBox2, "Label2", QStringLiteral("Name:"), 16, 160);
    NameEdit = addEdit(GroupBox2, "NameEdit", {64, 160, 113, 21});
    addLabel(GroupBox2, "Label3", QStringLiteral("Start Address:"), 16, 192);
    StartAddressEdit = addEdit(GroupBox2, "StartAddressEdit", {104, 192, 73, 21});
    StartAddressEdit->setText(QStringLiteral("0"));
    addLabel(GroupBox2, "Label5", QStringLiteral("X Size:"), 16, 216);
    XSizeSpin = addSpin(GroupBox2, "XSizeSpin", {104, 216, 73, 22}, kMapSideMin, kMapSideMax);
    addLabel(GroupBox2, "Label4", QStringLiteral("Y Size:"), 16, 240);
    YSizeSpin = addSpin(GroupBox2, "YSizeSpin", {104, 240, 73, 22}, kMapSideMin, kMapSideMax);
    EndAddressLabel = addLabel(GroupBox2, "EndAddressLabel", QStringLiteral("End Address:"), 16, 264);
    addLabel(GroupBox2, "Label6", QStringLiteral("Tileset Number:"), 16, 288);
    TilesetNumberSpin = addSpin(GroupBox2, "TilesetNumberSpin", {104, 288, 73, 22}, kTilesetMin, kTilesetMax);
    TilesetNumberSpin->setValue(1);
    addLabel(GroupBox2, "Label7", QStringLiteral("Comment:"), 16, 320);
    CommentEdit = addEdit(GroupBox2, "CommentEdit", {72, 320, 105, 21});
    SaveMapButton = addButton(GroupBox2, "SaveMapButton", QStringLiteral("Save"), {16, 352, 49, 23},
                              &TIniForm::SaveMapButtonClick);
    NewMapButton = addButton(GroupBox2, "NewMapButton", QStringLiteral("New"), {72, 352, 49, 23},
                             &TIniForm::NewMapButtonClick);
    DeleteMapButton = addButton(GroupBox2, "DeleteMapButton", QStringLiteral("Delete"), {128, 352, 49, 23},
                                &TIniForm::DeleteMapButtonClick);
}

void TIniForm::buildEventGroup() {
    // The captions in this group are runs of blanks. What each control is reaches the user through
    // describeBlankControls, which finds it by object name, so the names given here must match its
    // table.
    GroupBox3 = new QGroupBox(kBlank.repeated(6), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    place(GroupBox3, {408, 8, 193, 353});
    EventList = addList(GroupBox3, "EventList", {16, 24, 161, 129}, &TIniForm::EventListClick);
    addLabel(GroupBox3, "Label9", kBlank.repeated(16), 16, 160);
    NumberOfWarpsSpin = addSpin(GroupBox3, "NumberOfWarpsSpin", {112, 160, 65, 22}, 0, 255);
    addLabel(GroupBox3, "Label10", kBlank.repeated(17), 16, 184);
    WarpsAddressEdit = addEdit(GroupBox3, "WarpsAddressEdit", {112, 184, 65, 21});
    addLabel(GroupBox3, "Label11", kBlank.repeated(18), 16, 216);
    NumberOfSingpostsSpin = addSpin(GroupBox3, "NumberOfSingpostsSpin", {112, 216, 65, 22}, 0, 255);
    addLabel(GroupBox3, "Label12", kBlank.repeated(19), 16, 240);
    SingpostsAddressEdit = addEdit(GroupBox3, "SingpostsAddressEdit", {112, 240, 65, 21});
    addLabel(GroupBox3, "Label13", kBlank.repeated(17), 16, 272);
    NumberOfPeopleSpin = addSpin(GroupBox3, "NumberOfPeopleSpin", {112, 272, 65, 22}, 0, 255);
    addLabel(GroupBox3, "Label14", kBlank.repeated(18), 16, 296);
    PeopleAddressEdit = addEdit(GroupBox3, "PeopleAddressEdit", {112, 296, 65, 21});
    NewEventButton = addButton(GroupBox3, "NewEventButton", kBlank.repeated(6), {16, 320, 49, 23},
                               &TIniForm::NewEventButtonClick);
    SaveEventButton = addButton(GroupBox3, "SaveEventButton", kBlank.repeated(4), {72, 320, 49, 23},
                                &TIniForm::SaveEventButtonClick);
    DeleteEventButton = addButton(GroupBox3, "DeleteEventButton", kBlank.repeated(6), {128, 320, 49, 23},
                                  &TIniForm::DeleteEventButtonClick);
}

void TIniForm::buildPokemonGroup() {
    GroupBox4 = new QGroupBox(QStringLiteral("Pokémon"), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    place(GroupBox4, {608, 8, 193, 201});
    PokemonList = addList(GroupBox4, "PokemonList", {16, 24, 161, 105}, &TIniForm::PokemonListClick);
    addLabel(GroupBox4, "Label19", QStringLiteral("Address:"), 16, 136);
    PokemonAddress = addEdit(GroupBox4, "PokemonAddress", {64, 136, 113, 21});
    NewPokemonButton = addButton(GroupBox4, "NewPokemonButton", QStringLiteral(">>New"), {16, 168, 49, 23},
                                 &TIniForm::NewPokemonButtonClick);
    SavePokemonButton = addButton(GroupBox4, "SavePokemonButton", QStringLiteral("Save"), {72, 168, 49, 23},
                                  &TIniForm::SavePokemonButtonClick);
    DeletePokemonButton = addButton(GroupBox4, "DeletePokemonButton", QStringLiteral("Delete"),
                                    {128, 168, 49, 23}, &TIniForm::DeletePokemonButtonClick);
}

void TIniForm::buildHideShowGroup() {
    GroupBox5 = new QGroupBox(kBlank.repeated(14), this);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    place(GroupBox5, {608, 216, 193, 177});
    ShowHideList = addList(GroupBox5, "ShowHideList", {16, 24, 161, 113}, &TIniForm::ShowHideListClick);
    addLabel(GroupBox5, "Label21", kBlank.repeated(12), 16, 144);
    ShowHideDescriptionEdit = addEdit(GroupBox5, "ShowHideDescriptionEdit", {80, 144, 97, 21});
    // textChanged fires for text set by code as well as for typing, so ShowHideListClick comes
    // through here too.
    connect(ShowHideDescriptionEdit, &QLineEdit::textChanged, this,
            [this] { run(&TIniForm::ShowHideDescriptionEditChange); });
}

QLabel* TIniForm::addLabel(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    place(label, {x, y, 0, 0}); // sized to its text
    return label;
}

QPushButton* TIniForm::addButton(QWidget* parent, const char* name, const QString& caption, QRect rect,
                                 void (TIniForm::*handler)()) {
    // Trimming leaves nothing of a caption made only of blanks, so that one gets the special
    // button class; "Save" or ">>New" gets a plain button.
    auto* button = caption.trimmed().isEmpty() ? new BlankCaptionButton(caption, parent)
                                               : new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and pressing Enter in a field
    // would then click one of them.
    button->setAutoDefault(false);
    place(button, rect);
    connect(button, &QPushButton::clicked, this, [this, handler] { run(handler); });
    return button;
}

QListWidget* TIniForm::addList(QWidget* parent, const char* name, QRect rect, void (TIniForm::*handler)()) {
    auto* list = new SelectingList(parent);
    list->setObjectName(QLatin1String(name));
    place(list, rect);
    // The handler goes through the list's own hook and not a Qt click signal, so that choosing an
    // entry with the keys runs it as well.
    list->setClickHandler([this, handler] { run(handler); });
    // Every entry shown whole: a longer one widens the window.
    connect(list->model(), &QAbstractItemModel::rowsInserted, this, &TIniForm::applyLayout);
    return list;
}

QLineEdit* TIniForm::addEdit(QWidget* parent, const char* name, QRect rect) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    place(edit, rect);
    return edit;
}

SpinEdit* TIniForm::addSpin(QWidget* parent, const char* name, QRect rect, int minimum, int maximum) {
    auto* spin = new SpinEdit(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setValue(minimum);
    place(spin, rect);
    return spin;
}

void TIniForm::place(QWidget* widget, QRect designRect) {
    // The pointer is kept and used at every later layout, so a placed widget has to live as long
    // as the window. A width of 0 marks a widget that takes its size from its text.
    m_placed.append({widget, designRect});
}

// The design was made for a small font: scale every place and size by how much more room the
// font in use needs, so the arrangement stays and every caption fits.
void TIniForm::applyLayout() {
    const QFontMetrics fm(font());
    const auto need = [&](const QString& text, int room) {
        // The factor by which a caption outgrows its room, with 4 pixels to spare: 90 pixels of
        // text in a room of 86 give 94 / 86, about 1.09.
        return (fm.horizontalAdvance(text) + 4.0) / room;
    };
    // Starting from 1 means that a small font never shrinks the window below its design.
    double sx = 1.0;
    // For a label beside a field, the room is the distance to the field less 2: "Comment:" starts
    // at 16 and its field at 72, which gives 54. The blanks after the button captions ask for some
    // space inside the button's edges.
    for (const auto& [text, room] :
         {std::pair{QStringLiteral("Start Address:"), 86}, std::pair{QStringLiteral("Tileset Number:"), 86},
          std::pair{QStringLiteral("Maps in Area:"), 160}, std::pair{QStringLiteral("Comment:"), 54},
          std::pair{QStringLiteral("Address:"), 46}, std::pair{QStringLiteral("Name:"), 38},
          std::pair{QStringLiteral("Add Map <<  "), 81}, std::pair{QStringLiteral("Remove  "), 73},
          std::pair{QStringLiteral("Delete  "), 49}, std::pair{QStringLiteral(">>New  "), 49}})
        sx = std::max(sx, need(text, room));
    // The lists' longest entries whole beside a scroll bar, as far as the window still fits a
    // 1280-pixel screen with its frame; a longer entry scrolls and shows itself in a tool tip.
    double listsSx = 1.0;
    // Walks every entry of every list, so the widest one decides; the factor relates to the width
    // of its own list.
    for (const Placed& p : m_placed)
        if (const auto* list = qobject_cast<const QListWidget*>(p.widget))
            for (int row = 0; row < list->count(); ++row)
                listsSx =
                    std::max(listsSx, (fm.horizontalAdvance(list->item(row)->text()) + entryMargin(list)) /
                                          p.design.width());
    // The lists can ask for at most 1240 / 808, about 1.53. The captions are not held to that
    // limit: if they need more, their factor wins.
    sx = std::max(sx, std::min(listsSx, double(kWidestWidth) / kDesignSize.width()));
    // 21 is the design height of an edit field. A font 13 pixels high needs 21 and leaves the
    // height alone; one of 17 needs 25, which gives about 1.19.
    const double sy = std::max(1.0, (fm.height() + 8.0) / 21.0);
    const auto scaled = [&](QRect r) {
        return QRect(int(std::lround(r.x() * sx)), int(std::lround(r.y() * sy)),
                     int(std::lround(r.width() * sx)), int(std::lround(r.height() * sy)));
    };
    for (const Placed& p : m_placed) {
        QRect r = scaled(p.design);
        // Only the position of such a label is scaled; its size comes from the font in use, which
        // is already the larger one.
        if (p.design.width() == 0) r.setSize(p.widget->sizeHint());
        p.widget->setGeometry(r);
        // Must follow setGeometry, because the test for a cut entry uses the list's width.
        if (auto* list = qobject_cast<QListWidget*>(p.widget)) showCutEntriesInToolTips(list);
    }
    letGrow(scaled(QRect(QPoint(0, 0), kDesignSize)).size());
}

// The four columns share the extra width; the lists take the extra height, the two lists of a
// column half each; what lies right of or below them moves along.
void TIniForm::letGrow(QSize base) {
    // A window the user never enlarged keeps following its laid-out size, smaller ones too.
    const bool enlarged = m_growth->baseSize().isValid() && size() != m_growth->baseSize();
    // The old columns and rows were measured on the previous layout, so they are dropped and
    // measured again on the one just set.
    m_growth->clear();
    // Four shares of 0.25 make up the whole extra width. GroupBox5 adds none, since it stands
    // below GroupBox4 in the same column.
    for (QGroupBox* column : {GroupBox1, GroupBox2, GroupBox3, GroupBox4})
        m_growth->addColumn(this, column->geometry().right(), 0.25);
    // The two halves make up the whole extra height. Both lines also run through the three taller
    // groups to the left.
    m_growth->addRow(this, GroupBox4->geometry().center().y(), 0.5);
    m_growth->addRow(this, GroupBox5->geometry().center().y(), 0.5);
    const std::pair<QGroupBox*, QList<QListWidget*>> groups[] = {{GroupBox1, {CategoryList, ContentsList}},
                                                                 {GroupBox2, {MapList}},
                                                                 {GroupBox3, {EventList}},
                                                                 {GroupBox4, {PokemonList}},
                                                                 {GroupBox5, {ShowHideList}}};
    for (const auto& [group, lists] : groups) {
        // Fields ending with the list widen with it; the buttons below keep their places.
        m_growth->addColumn(group, lists.first()->geometry().right(), 1.0);
        for (QListWidget* list : lists)
            m_growth->addRow(group, list->geometry().center().y(), 1.0 / double(lists.size()));
    }
    m_growth->setBase(base);
    setMinimumSize(base);
    // An enlarged window keeps what the user gave it unless the new layout needs more: 1000 x 500
    // with a base of 900 x 520 becomes 1000 x 520.
    resize(enlarged ? size().expandedTo(base) : base);
}

void TIniForm::run(void (TIniForm::*handler)()) {
    // Handlers call one another directly and not through here, so an exception from an inner one
    // ends the whole action, as when MapListClick throws inside ContentsListClick.
    m_host.guarded([this, handler] { (this->*handler)(); });
}

// --- Window ---

bool TIniForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) FormDeactivate();
    return QDialog::event(event);
}

void TIniForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimized window must not reload the lists: that would drop entries added with a
    // New button but not saved yet.
    if (!event->spontaneous()) run(&TIniForm::FormShow);
}

void TIniForm::hideEvent(QHideEvent* event) {
    // Closing hands the area list over even when the window never lost the focus before.
    if (!event->spontaneous()) FormDeactivate();
    QDialog::hideEvent(event);
}

void TIniForm::FormShow() {
    // Each opening reads the files anew, so an entry that was added earlier but never saved is
    // gone.
    ConfigFiles& config = m_host.document().configFiles();
    fillSorted(CategoryList, config.MainIni.ReadSections());
    // Without any area there is nothing to select; the other groups are still usable.
    if (CategoryList->count() > 0) {
        // selectRow runs no handler, so the maps of the first area are filled in by the call that
        // follows.
        selectRow(CategoryList, 0);
        CategoryListClick();
    }
    fillSorted(MapList, config.MapsIni.ReadSections());
    fillSorted(EventList, config.EventsIni.ReadSections());
    fillSorted(PokemonList, config.PokemonsIni.ReadSections());
    // Filled in the order it is given, not through fillSorted: the row number serves as the flag
    // number when a name is written, so sorting would write names to the wrong flags.
    const QSignalBlocker blocker(ShowHideList);
    ShowHideList->clear();
    ShowHideList->addItems(hideShowNames(config.HideShowIni));
}

void TIniForm::FormDeactivate() {
    // Takes the names from the list and not from the file, so an area added with New is passed on
    // even before it is saved.
    QStringList areas;
    for (int row = 0; row < CategoryList->count(); ++row)
        areas.append(CategoryList->item(row)->text());
    m_host.document().notifyAreaListChanged(areas);
}

// --- Areas ---

void TIniForm::CategoryListClick() {
    CategoryNameEdit->setText(selectedText(CategoryList));
    fillSorted(ContentsList, mapsOfArea(m_host.document().configFiles().MainIni, CategoryNameEdit->text()));
}

void TIniForm::NewCategoryButtonClick() {
    const QString name = CategoryNameEdit->text();
    if (findRow(CategoryList, name) >= 0) {
        m_host.prompts().error(QStringLiteral("Category ") + quoted(name) +
                               QStringLiteral(" already exists."));
        return;
    }
    // Only the list gains the area, and it is not selected. MainIni receives it when it is
    // selected and saved.
    insertSorted(CategoryList, name);
}

void TIniForm::SaveCategotyButtonClick() {
    const QString oldName = selectedText(CategoryList);
    const QString newName = CategoryNameEdit->text();
    // A change of letter case or of blanks around the name is no clash: the entry found would be
    // the very one being saved.
    if (!sameStoredName(oldName, newName) && findRow(CategoryList, newName) >= 0) {
        m_host.prompts().error(QStringLiteral("Category ") + quoted(newName) +
                               QStringLiteral(" already exists."));
        return;
    }
    // Add and Remove change only ContentsList; this is where the area's maps reach the file.
    QStringList maps;
    for (int row = 0; row < ContentsList->count(); ++row)
        maps.append(ContentsList->item(row)->text());
    saveArea(m_host.document().configFiles().MainIni, oldName, CategoryNameEdit->text(), maps);
    renameSelected(CategoryList, CategoryNameEdit->text());
}

void TIniForm::DeleteCategoryButtonClick() {
    const QString name = selectedText(CategoryList);
    m_host.document().eraseConfigSection(&ConfigFiles::MainIni, name);
    const QSignalBlocker blocker(CategoryList);
    delete CategoryList->takeItem(CategoryList->currentRow());
    // Taking the current entry out can make a neighbour current. With the highlight cleared, a
    // second Delete stops in selectedText and does not remove that neighbour.
    CategoryList->clearSelection();
}

void TIniForm::AddContentButtonClick() {
    // The name is fetched first, so with no map selected this throws and the area stays as it is.
    // The change reaches the file when the area is saved.
    insertSorted(ContentsList, selectedText(MapList));
}

void TIniForm::RemoveContentButtonClick() {
    if (!hasSelection(ContentsList)) return;
    const QSignalBlocker blocker(ContentsList);
    delete ContentsList->takeItem(ContentsList->currentRow());
    ContentsList->clearSelection();
}

void TIniForm::ContentsListClick() {
    if (!hasSelection(ContentsList)) return;
    // If MapList has no such map, findRow gives -1, nothing is selected, and MapListClick stops
    // with the list error.
    selectRow(MapList, findRow(MapList, ContentsList->currentItem()->text()));
    MapListClick();
}

// --- Maps ---

void TIniForm::MapListClick() {
    const IniFile& mapsIni = m_host.document().configFiles().MapsIni;
    // The selected name goes into the field and then serves as the section for the reads below, so
    // the old text of the field plays no part.
    NameEdit->setText(selectedText(MapList));
    const QString section = NameEdit->text();
    const int start = mapsIni.ReadInteger(section, QStringLiteral("Start Offset"), 0);
    StartAddressEdit->setText(hexDisplay(start));
    // Shown as stored, never clamped: a value the fields cannot hold is refused by Save by name
    // instead of being changed without a word.
    const int width = mapsIni.ReadInteger(section, QStringLiteral("X Size"), 0);
    const int height = mapsIni.ReadInteger(section, QStringLiteral("Y Size"), 0);
    setFieldText(XSizeSpin, QString::number(width));
    setFieldText(YSizeSpin, QString::number(height));
    EndAddressLabel->setText(endOffsetCaption(start, width, height));
    EndAddressLabel->adjustSize();
    setFieldText(TilesetNumberSpin,
                 QString::number(mapsIni.ReadInteger(section, QStringLiteral("Tileset"), 0)));
    CommentEdit->setText(mapsIni.ReadString(section, QStringLiteral("Comment"), QString()));

    // Without an event entry the event fields are left alone: they go on showing the last entry,
    // and m_eventFieldsEntry goes on naming it. That is how the fields and the selected map come
    // to differ.
    const int eventRow = findRow(EventList, section);
    selectRow(EventList, eventRow);
    // A map has at most one entry here, so New is offered only without one, and Save and Delete
    // only with one.
    NewEventButton->setEnabled(eventRow < 0);
    SaveEventButton->setEnabled(eventRow >= 0);
    DeleteEventButton->setEnabled(eventRow >= 0);
    if (eventRow >= 0) EventListClick();
}

QStringList TIniForm::mapFieldTexts() const {
    // The order matters, as it goes to the clipboard: PasteMapButtonClick reads the start address
    // at 2, the sizes at 3 and 4, the tileset at 5 and the comment at 6.
    return {NameEdit->text(),  StartAddressEdit->text(),  XSizeSpin->text(),
            YSizeSpin->text(), TilesetNumberSpin->text(), CommentEdit->text()};
}

QStringList TIniForm::eventFieldTexts() const {
    // First the three counts, then the three addresses, which PasteMapButtonClick reads back at 7
    // to 9 and 10 to 12.
    return {NumberOfWarpsSpin->text(), NumberOfSingpostsSpin->text(), NumberOfPeopleSpin->text(),
            WarpsAddressEdit->text(),  SingpostsAddressEdit->text(),  PeopleAddressEdit->text()};
}

EventEntry TIniForm::eventFields() const {
    // Here each count stands next to its address, unlike in eventFieldTexts. The texts are passed
    // as typed, so a number out of range is judged by the check and not quietly clamped.
    return checkedEventEntry(NumberOfWarpsSpin->text(), WarpsAddressEdit->text(),
                             NumberOfSingpostsSpin->text(), SingpostsAddressEdit->text(),
                             NumberOfPeopleSpin->text(), PeopleAddressEdit->text());
}

MapDefinition TIniForm::mapFields(StartOffsetForm form) const {
    // The form decides how the start offset is written: saveMap asks for DollarText,
    // NewMapButtonClick for Decimal.
    return checkedMapDefinition({StartAddressEdit->text(), XSizeSpin->text(), YSizeSpin->text(),
                                 TilesetNumberSpin->text(), CommentEdit->text()},
                                form);
}

void TIniForm::clearMapFields() {
    NameEdit->clear();
    StartAddressEdit->setText(QStringLiteral("0"));
    XSizeSpin->setValue(1);
    YSizeSpin->setValue(1);
    EndAddressLabel->setText(QStringLiteral("End Address:"));
    EndAddressLabel->adjustSize();
    TilesetNumberSpin->setValue(1);
    CommentEdit->clear();
}

void TIniForm::SaveMapButtonClick() {
    saveMap(true);
}

void TIniForm::saveMap(bool moveEventEntry) {
    // Works in three stages: the checks, then the map's event entry, then its own section, so a
    // refused check changes no file or list. With moveEventEntry false, as when pasting, the event
    // entry is only selected and its stored values are not touched.
    ConfigFiles& config = m_host.document().configFiles();
    const QString oldName = selectedText(MapList);
    const QString newName = NameEdit->text();
    // Refuse before the first erase, so that a refused name or value loses nothing.
    const MapDefinition map = mapFields(StartOffsetForm::DollarText);
    requireStorable(config.MapsIni, newName, {map.startOffset, map.comment});
    // Names that differ only in letter case or outer blanks are stored as the same name. This
    // decides below whether the erase comes before or after the write.
    const bool renamed = !sameStoredName(oldName, newName);
    if (renamed && findRow(MapList, newName) >= 0) {
        m_host.prompts().error(QStringLiteral("Map ") + quoted(newName) + QStringLiteral(" already exists."));
        return;
    }

    const int eventRow = findRow(EventList, oldName);
    const bool movesEntry = eventRow >= 0 && moveEventEntry;
    if (renamed && movesEntry && findRow(EventList, newName) >= 0) {
        // Moving the entry would replace the one already stored under the new name.
        m_host.prompts().error(QStringLiteral("Events for ") + quoted(newName) +
                               QStringLiteral(" already exist."));
        return;
    }
    // The fields may be written only if they were filled for this map. With map A selected and B's
    // entry on show, this is false and A's entry keeps the values in its file.
    const bool eventsFromFields = movesEntry && sameStoredName(m_eventFieldsEntry, oldName);
    if (eventsFromFields) {
        requireStorable(config.EventsIni, newName, eventFieldTexts());
        // The result is dropped; the call is made so that a bad value throws now, before anything
        // has been erased.
        static_cast<void>(eventFields());
    }
    if (movesEntry && !eventsFromFields) {
        // The event fields show another map's entry: this map's own entry keeps its own values,
        // and the event group goes on showing the other one.
        moveEventEntryAsStored(eventRow, newName);
    } else {
        // The event handlers called below act on the selected entry, so the map's own is selected
        // first. With no entry, eventRow is -1 and this just clears the selection.
        selectRow(EventList, eventRow);
        if (eventsFromFields && renamed) {
            // Written under the new name before the old one goes, so a failed write loses nothing.
            writeEventEntry(config.EventsIni, newName, eventFields());
            // Erases the old section and its row; New then lists the new name. No Save follows,
            // because the values are already written, and so m_eventFieldsEntry is set by hand.
            DeleteEventButtonClick();
            NewEventButtonClick();
            m_eventFieldsEntry = newName;
        } else if (eventsFromFields) {
            // Both names mean the same section here, so the erase has to come first; after the
            // write it would remove the new values. The fields survive the delete, and Save writes
            // them back from there.
            DeleteEventButtonClick();
            NewEventButtonClick();
            SaveEventButtonClick();
        }
    }
    if (renamed) {
        // Written under the new name before the old one goes, so a failed write loses nothing.
        writeMapDefinition(config.MapsIni, newName, map);
        m_host.document().eraseConfigSection(&ConfigFiles::MapsIni, oldName);
    } else {
        // Erased before the write for the same reason: the name is the same, and the other order
        // would delete the definition just written.
        m_host.document().eraseConfigSection(&ConfigFiles::MapsIni, oldName);
        writeMapDefinition(config.MapsIni, newName, map);
    }
    // Done even without a real rename, so that the list takes over a change of letter case.
    renameSelected(MapList, newName);
    // The caption was worked out when the map was clicked; it now gives the end of what is stored.
    EndAddressLabel->setText(endOffsetCaption(
        checkedHexField(QStringLiteral("Start Address"), StartAddressEdit->text()), map.xSize, map.ySize));
    EndAddressLabel->adjustSize();
}

void TIniForm::moveEventEntryAsStored(int row, const QString& newName) {
    IniFile& eventsIni = m_host.document().configFiles().EventsIni;
    const QString oldName = EventList->item(row)->text();
    // Read from the file, since the fields hold some other map's values at this point.
    const EventEntry entry = readEventEntry(eventsIni, oldName);
    // Written under the new name before the old one goes, so a failed write loses nothing.
    writeEventEntry(eventsIni, newName, entry);
    // For an unchanged name, the write above has already replaced the section, and erasing it
    // would lose the entry.
    if (!sameStoredName(oldName, newName))
        m_host.document().eraseConfigSection(&ConfigFiles::EventsIni, oldName);
    renameRow(EventList, row, newName);
}

void TIniForm::NewMapButtonClick() {
    const QString name = NameEdit->text();
    if (findRow(MapList, name) >= 0) {
        m_host.prompts().error(QStringLiteral("Map ") + quoted(name) + QStringLiteral(" already exists."));
        return;
    }
    requireStorable(m_host.document().configFiles().MapsIni, name, {CommentEdit->text()});
    const int row = insertSorted(MapList, name);
    writeMapDefinition(m_host.document().configFiles().MapsIni, name, mapFields(StartOffsetForm::Decimal));
    // Leaves the new map selected, which PasteMapButtonClick depends on: it calls saveMap next,
    // and that works on the selected map.
    selectRow(MapList, row);
}

void TIniForm::DeleteMapButtonClick() {
    const QString name = selectedText(MapList);
    const QString question =
        QStringLiteral("Are you sure that you want to delete map ") + quoted(name) + u'?';
    // Only a Yes goes on; any other answer, including a closed question, leaves file and list
    // alone.
    if (m_host.prompts().confirm(question) != Prompts::Answer::Yes) return;
    m_host.document().eraseConfigSection(&ConfigFiles::MapsIni, name);
    {
        const QSignalBlocker blocker(MapList);
        delete MapList->takeItem(MapList->currentRow());
    }
    // The fields follow the entry now highlighted, so a Save cannot write them under its name.
    if (MapList->count() == 0) {
        selectRow(MapList, -1);
        clearMapFields();
        return;
    }
    selectRow(MapList, 0);
    MapListClick();
}

// --- Events ---

void TIniForm::EventListClick() {
    const QString name = selectedText(EventList);
    const EventEntry entry = readEventEntry(m_host.document().configFiles().EventsIni, name);
    // Set after the read and along with the fields, so if the read throws, fields and name still
    // belong together. NameEdit is not touched, so the map fields may go on showing another map.
    m_eventFieldsEntry = name;
    NumberOfWarpsSpin->setValue(entry.warps);
    NumberOfSingpostsSpin->setValue(entry.signposts);
    NumberOfPeopleSpin->setValue(entry.people);
    WarpsAddressEdit->setText(entry.warpsAddress);
    SingpostsAddressEdit->setText(entry.signpostsAddress);
    PeopleAddressEdit->setText(entry.peopleAddress);
    NewEventButton->setEnabled(false);
    SaveEventButton->setEnabled(true);
    DeleteEventButton->setEnabled(true);
}

void TIniForm::NewEventButtonClick() {
    // Takes the name in NameEdit, not the selected map's, and does not look for an existing entry:
    // the callers make sure there is none, and the button is disabled when a clicked map has one.
    // The file is written only by Save.
    selectRow(EventList, insertSorted(EventList, NameEdit->text()));
}

void TIniForm::SaveEventButtonClick() {
    const QString name = selectedText(EventList);
    // eventFields() throws before the write starts, so a refused value leaves both the file and
    // m_eventFieldsEntry unchanged.
    writeEventEntry(m_host.document().configFiles().EventsIni, name, eventFields());
    // The entry now holds what the fields show.
    m_eventFieldsEntry = name;
}

void TIniForm::DeleteEventButtonClick() {
    const QString name = selectedText(EventList);
    // The event fields keep their contents. saveMap relies on that when it deletes an entry, lists
    // it again and saves it from the same fields.
    m_host.document().eraseConfigSection(&ConfigFiles::EventsIni, name);
    const QSignalBlocker blocker(EventList);
    delete EventList->takeItem(EventList->currentRow());
    selectRow(EventList, -1);
}

// --- Wild data ---

void TIniForm::PokemonListClick() {
    const QString section = selectedText(PokemonList);
    PokemonAddress->setText(hexDisplay(
        m_host.document().configFiles().PokemonsIni.ReadInteger(section, QStringLiteral("Start Offset"), 0)));
}

void TIniForm::NewPokemonButtonClick() {
    // The new entry is named after the map selected in MapList; whatever is selected in
    // PokemonList plays no part.
    const QString name = selectedText(MapList);
    if (findRow(PokemonList, name) >= 0) {
        m_host.prompts().information(QStringLiteral("Wild Pokémon data for selected map already exists."));
        return;
    }
    // Only the list changes here, and the entry is not selected. PokemonsIni gets it once it is
    // selected and saved.
    insertSorted(PokemonList, name);
}

void TIniForm::SavePokemonButtonClick() {
    IniFile& pokemonsIni = m_host.document().configFiles().PokemonsIni;
    const QString section = selectedText(PokemonList);
    // Called only so that it throws on text that is no valid address; the value stored below is
    // the text as typed.
    checkedHexField(QStringLiteral("Pokémon Address"), PokemonAddress->text());
    // The dollar sign is put in front of the typed digits, so 4A10 is stored as $4A10. A sign
    // typed by the user would be part of the text checked above.
    const QString value = QStringLiteral("$") + PokemonAddress->text();
    requireStorable(pokemonsIni, section, {value});
    pokemonsIni.WriteString(section, QStringLiteral("Start Offset"), value);
}

void TIniForm::DeletePokemonButtonClick() {
    const QString section = selectedText(PokemonList);
    m_host.document().eraseConfigSection(&ConfigFiles::PokemonsIni, section);
    const QSignalBlocker blocker(PokemonList);
    delete PokemonList->takeItem(PokemonList->currentRow());
    selectRow(PokemonList, -1);
}

// --- Hide/show names ---

void TIniForm::ShowHideListClick() {
    // If the text differs from what the field held, this runs the edit handler, which writes the
    // entry's own name back. The selection must already have moved, or the flag selected before
    // would receive this name.
    ShowHideDescriptionEdit->setText(selectedText(ShowHideList));
}

void TIniForm::ShowHideDescriptionEditChange() {
    // Typing with no flag selected names nothing.
    if (!hasSelection(ShowHideList)) return;
    // The row is the flag's number, because FormShow fills the list in the order of the flags.
    const int flag = ShowHideList->currentRow();
    const QString name = ShowHideDescriptionEdit->text();
    try {
        writeHideShowName(m_host.document().configFiles().HideShowIni, flag, name);
    } catch (const TolvaneError&) {
        // Back to the name stored, so the refusal comes once and the next keys go on from there.
        restoreField(ShowHideDescriptionEdit, ShowHideList->currentItem()->text());
        throw;
    }
    // Updated only after the write succeeded, so the entry's text is the stored name, which a
    // later refusal puts back into the field.
    ShowHideList->currentItem()->setText(name);
    showIfCut(ShowHideList, ShowHideList->currentItem());
    m_host.document().notifyHideShowNamesChanged();
}

// --- Copy and paste ---

void TIniForm::CopyMapButtonClick() {
    const int eventRow = findRow(EventList, NameEdit->text());
    // Stays empty when the map has no event entry, and the copied text is then built from the map
    // fields alone.
    std::optional<QStringList> events;
    if (eventRow >= 0 && !sameStoredName(m_eventFieldsEntry, NameEdit->text())) {
        // The event fields show another map's entry: this map's entry goes as the file holds it,
        // and the event group goes on showing the other one.
        const EventEntry stored =
            readEventEntry(m_host.document().configFiles().EventsIni, EventList->item(eventRow)->text());
        events = QStringList{QString::number(stored.warps),  QString::number(stored.signposts),
                             QString::number(stored.people), stored.warpsAddress,
                             stored.signpostsAddress,        stored.peopleAddress};
    } else {
        // Reached when the map has no entry or when the fields show its own. In the first case
        // eventRow is -1 and the selection is cleared; in the second, the fields are copied as
        // they stand, saved or not.
        selectRow(EventList, eventRow);
        if (eventRow >= 0) events = eventFieldTexts();
    }
    m_host.prompts().setClipboardText(MapClipboard::text(mapFieldTexts(), events));
}

void TIniForm::PasteMapButtonClick() {
    using namespace MapClipboard;
    const QStringList lines = MapClipboard::lines(m_host.prompts().clipboardText());
    if (!hasMarker(lines)) {
        m_host.prompts().error(QStringLiteral("Clipboard does not contain valid map data."));
        return;
    }
    // A short text, or a value the fields cannot hold, is refused before any field or file changes.
    requireComplete(lines);
    static_cast<void>(checkedMapDefinition({lines.at(2), lines.at(3), lines.at(4), lines.at(5), lines.at(6)},
                                           StartOffsetForm::DollarText));
    if (hasEvents(lines))
        static_cast<void>(checkedEventEntry(lines.at(7), lines.at(10), lines.at(8), lines.at(11), lines.at(9),
                                            lines.at(12)));
    const QString name = lines.at(kNameLine);
    // Selects the map of that name or clears the selection, and the test after the fields are
    // filled tells the two cases apart.
    selectRow(MapList, findRow(MapList, name));
    NameEdit->setText(name);
    StartAddressEdit->setText(lines.at(2));
    setFieldText(XSizeSpin, lines.at(3));
    setFieldText(YSizeSpin, lines.at(4));
    setFieldText(TilesetNumberSpin, lines.at(5));
    CommentEdit->setText(lines.at(6));

    if (!hasSelection(MapList)) {
        // New adds the map and selects it; saveMap below then stores it once more, this time with
        // the start offset in the DollarText form.
        NewMapButtonClick();
    } else if (m_host.prompts().confirm(
                   QStringLiteral("Map ") + quoted(name) +
                   QStringLiteral(" already exits. Do you want to overwrite it's info?")) !=
               Prompts::Answer::Yes) {
        // The pasted values stay in the fields, but nothing has been written.
        return;
    }
    // The name is unchanged, so the event entry stays where it is until its own question below;
    // rewriting it here would store whatever event fields happen to be shown.
    saveMap(false);
    // Clipboard text without events ends here, and an entry the map already has keeps its values.
    if (!hasEvents(lines)) return;

    selectRow(EventList, findRow(EventList, name));
    setFieldText(NumberOfWarpsSpin, lines.at(7));
    setFieldText(NumberOfSingpostsSpin, lines.at(8));
    setFieldText(NumberOfPeopleSpin, lines.at(9));
    WarpsAddressEdit->setText(lines.at(10));
    SingpostsAddressEdit->setText(lines.at(11));
    PeopleAddressEdit->setText(lines.at(12));
    // The fields now hold values meant for this map, whatever is answered below, so a later save
    // or copy of it takes its event values from the fields.
    m_eventFieldsEntry = name;
    if (!hasSelection(EventList)) {
        NewEventButtonClick();
    } else if (m_host.prompts().confirm(
                   QStringLiteral("Events for ") + quoted(name) +
                   QStringLiteral(" already exits. Do you want to overwrite event info?")) !=
               Prompts::Answer::Yes) {
        return;
    }
    // Both ways lead here with the right entry selected: a new one, selected by New, or an
    // existing one whose overwriting was confirmed.
    SaveEventButtonClick();
}
