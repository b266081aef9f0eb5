#pragma once

// tolvane-cli run as a user runs it: the real executable (TOLVANE_CLI_PATH), its exit status and
// what it wrote.
#include <QProcess>
#include <QString>
#include <QStringList>

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool with args, its standard output into the file standardOutput when one is named.
// A run that does not end by itself within two minutes is killed and gives exit code -1.
inline Result runTool(const QStringList& args, const QString& standardOutput = QString()) {
    QProcess process;
    if (!standardOutput.isEmpty()) process.setStandardOutputFile(standardOutput);
    process.start(QStringLiteral(TOLVANE_CLI_PATH), args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
