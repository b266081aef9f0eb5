/*
 * Refills a combo box silently, then drops the selection Qt gives the first entry.
 */
#include "gui/widgets/SortedLists.h"

#include <QComboBox>
#include <QSignalBlocker>

void setSortedItems(QComboBox* box, const QStringList& names) {
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(sortedCaseInsensitive(names));
    box->setCurrentIndex(-1);
}
