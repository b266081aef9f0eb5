#pragma once

#include "core/common/SortedNames.h"

#include <QString>
#include <QStringList>

class QComboBox;

// Replaces all entries of the list with names, sorted; nothing is selected afterwards.
void setSortedItems(QComboBox* box, const QStringList& names);
