#pragma once

#include <QString>
#include <QStringList>

// Turns "Shown text|*.a;*.b|All files (*.*)|*.*" into Qt's filter list, one entry a pair, each
// shown text followed by its patterns once ("All files (*.*)", not "All files (*.*) (*.*)").
// Patterns are matched on every letter case, since ROM files come as .gb and .GB alike.
QStringList qtFileFilters(const QString& pairs);

// The suffix a save dialog adds when the typed name has none.
QString withDefaultSuffix(const QString& path, const QString& suffix);

// The file an open dialog's choice names: a name without a suffix gets the default one, unless
// a file of exactly that name exists (the user picked it).
QString withOpenSuffix(const QString& path, const QString& suffix);
