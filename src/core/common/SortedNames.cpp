/*
 * Sorts names with a stable sort, since the comparison treats case variants as equal.
 */
#include "core/common/SortedNames.h"

#include <algorithm>

QStringList sortedCaseInsensitive(QStringList names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}
