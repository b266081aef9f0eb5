#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// The area and map lists keep their entries sorted alphabetically without regard to case.
QStringList sortedCaseInsensitive(QStringList names);
// Replaces all entries of the list with names, sorted; nothing is selected afterwards.
void setSortedItems(QComboBox* box, const QStringList& names);
