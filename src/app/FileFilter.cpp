/*
 * Cuts a filter string at its bars into pairs of shown text and patterns for Qt, and completes a
 * path that has no suffix.
 */
#include "app/FileFilter.h"

#include <QFileInfo>

QStringList qtFileFilters(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << p;
            // A pattern with capitals is listed twice: *.GB becomes "*.GB *.gb".
            if (p.toLower() != p) patterns << p.toLower();
        }
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

QString withDefaultSuffix(const QString& path, const QString& suffix) {
    if (suffix.isEmpty() || path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + QLatin1Char('.') + suffix;
}
