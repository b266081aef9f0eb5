#include "gui/widgets/FileFilter.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {
// The shown text without a closing "(...)" that lists exactly the given patterns: Qt shows the
// patterns of a filter in parentheses itself, and a text such as "Maps (*.map)" names them already.
QString withoutPatternList(const QString& shown, const QStringList& given) {
    const QString trimmed = shown.trimmed();
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !trimmed.endsWith(QLatin1Char(')'))) return shown;
    const QString inside = trimmed.mid(open + 1, trimmed.size() - open - 2);
    static const QRegularExpression separators(QStringLiteral("[ ;,]+"));
    if (inside.split(separators, Qt::SkipEmptyParts) != given) return shown;
    return trimmed.left(open).trimmed();
}
} // namespace

QStringList qtFileFilters(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList given = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList patterns;
        for (const QString& p : given) {
            patterns << p;
            if (p.toLower() != p) patterns << p.toLower();
        }
        filters << QStringLiteral("%1 (%2)").arg(withoutPatternList(parts[i], given),
                                                 patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

QString withDefaultSuffix(const QString& path, const QString& suffix) {
    if (suffix.isEmpty() || path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + QLatin1Char('.') + suffix;
}

QString withOpenSuffix(const QString& path, const QString& suffix) {
    if (QFileInfo(path).isFile()) return path;
    return withDefaultSuffix(path, suffix);
}
