#include "cli/CliCommand.h"
#include "cli/CliRunner.h"

#include <QCoreApplication>
#include <QIODevice>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    // A reader that stops early ("| head") makes the write fail with EPIPE, reported below,
    // instead of ending the tool without a word.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolvane-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    int status = runCli(QCoreApplication::arguments().mid(1), out, err);
    out.flush();
    // Output redirected to a full disk or a closed pipe must not pass for success.
    QString failure;
    if (out.status() != QTextStream::Ok)
        failure = out.device() ? out.device()->errorString() : QString();
    else if (std::fflush(stdout) != 0 || std::ferror(stdout))
        failure = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
    if (out.status() != QTextStream::Ok || !failure.isEmpty()) {
        err << "tolvane-cli: cannot write the standard output: "
            << (failure.isEmpty() ? QString::fromLocal8Bit(std::strerror(EIO)) : failure) << "\n";
        if (status == kExitOk) status = kExitFailed;
    }
    return status;
}
