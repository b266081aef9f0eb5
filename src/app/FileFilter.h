#pragma once

#include <QString>
#include <QStringList>

// Turns "Shown text|*.a;*.b|All files (*.*)|*.*" into Qt's filter list, one entry a pair.
// Patterns are matched on every letter case, since ROM files come as .gb and .GB alike.
QStringList qtFileFilters(const QString& pairs);

// The suffix a save dialog adds when the typed name has none.
QString withDefaultSuffix(const QString& path, const QString& suffix);
