#pragma once

#include <QStringList>

// The area and map lists keep their entries sorted alphabetically without regard to case;
// names that differ only in case keep their file order.
QStringList sortedCaseInsensitive(QStringList names);
