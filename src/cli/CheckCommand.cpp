/*
 * Runs the configuration check on the opened document's state and prints the findings as JSON or
 * as plain text, then turns the number of problems into the exit status. Both writers take the
 * severity names from one function and count as notes whatever problemCount() leaves over.
 */
#include "cli/CliCommand.h"
#include "core/document/ConfigCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString severityName(ConfigFinding::Severity severity) {
    return severity == ConfigFinding::Severity::Problem ? QStringLiteral("problem") : QStringLiteral("note");
}

QString counted(qsizetype n, const char* one, const char* many) {
    // 1 gives "1 problem"; 0 and 2 take the plural.
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

void writeJson(QTextStream& out, const QList<ConfigFinding>& findings) {
    QJsonArray list;
    for (const ConfigFinding& f : findings)
        list.append(QJsonObject{{QStringLiteral("severity"), severityName(f.severity)},
                                {QStringLiteral("map"), f.map.isEmpty() ? QJsonValue() : QJsonValue(f.map)},
                                {QStringLiteral("text"), f.text}});
    const int problems = problemCount(findings);
    out << QJsonDocument(QJsonObject{{QStringLiteral("problems"), problems},
                                     {QStringLiteral("notes"), int(findings.size()) - problems},
                                     {QStringLiteral("findings"), list}})
               .toJson();
}

void writeText(QTextStream& out, const QList<ConfigFinding>& findings) {
    for (const ConfigFinding& f : findings) {
        out << severityName(f.severity) << ": ";
        if (!f.map.isEmpty()) out << f.map << ": ";
        out << f.text << '\n';
    }
    const int problems = problemCount(findings);
    const qsizetype notes = findings.size() - problems;
    // Two problems and one note end as "2 problems, 1 note."; no findings at all as "No problems
    // found."
    out << (problems == 0 ? QStringLiteral("No problems found") : counted(problems, "problem", "problems"));
    if (notes > 0) out << ", " << counted(notes, "note", "notes");
    out << ".\n";
}
} // namespace

int runCheck(CliContext& context) {
    const QList<ConfigFinding> findings = checkConfiguration(context.state);
    if (context.has(QStringLiteral("--json")))
        writeJson(context.out, findings);
    else
        writeText(context.out, findings);
    // Notes alone still count as success.
    return problemCount(findings) == 0 ? kExitOk : kExitFailed;
}
