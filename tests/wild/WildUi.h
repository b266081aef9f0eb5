#pragma once

#include "core/wild/SpeciesNames.h"
#include "core/wild/WildSlots.h"
#include "gui/widgets/SpinEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QStringList>
#include <QtTest>

// Driving the wild Pokémon page as a user does, and reading what it shows.
namespace wildui {

inline QStringList lines(const QListWidget* list) {
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

inline QStringList expectedLines(const WildTable& table) {
    QStringList result;
    for (const WildSlot& slot : table)
        result << slotLineText(slot);
    return result;
}

inline int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.size() == 1 ? list->row(selected.first()) : -1;
}

inline void clickLine(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Opens the species box's list and clicks the species' entry, as a user picks it.
inline void pickSpecies(QComboBox* combo, int species) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex entry = view->model()->index(species - 1, 0);
    view->scrollTo(entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
    QTRY_VERIFY(!view->isVisible());
}

// Replaces the field's text by typing, key by key.
inline void typeInto(SpinEdit* field, const QString& text) {
    field->setFocus(Qt::MouseFocusReason);
    QVERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

inline void leaveField(SpinEdit* field) {
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(!field->hasFocus());
}

} // namespace wildui
