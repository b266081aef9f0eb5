/*
 * Sorts names and puts them into a combo box with its signals blocked meanwhile.
 */
#include "app/SortedLists.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>

QStringList sortedCaseInsensitive(QStringList names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

void setSortedItems(QComboBox* box, const QStringList& names) {
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(sortedCaseInsensitive(names));
    // Adding items to an empty box selects the first, so this must come last.
    box->setCurrentIndex(-1);
}
