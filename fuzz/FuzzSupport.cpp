/*
 * Supplies the fuzz runs with a windowless Qt application, demo and scratch folders, cutting of
 * the input into pieces, and small text helpers. The folders and the demo world are made on first
 * use and then kept for the whole process. Failures in the set-up go through fuzzFailure, which
 * does not return.
 */
#include "FuzzSupport.h"

#include "DemoOutput.h"
#include "core/config/IniFile.h"
#include "core/config/IniText.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
// Never destroyed: objects of static lifetime that use Qt outlive every exit handler order.
QGuiApplication* application = nullptr;
// Removed when the run ends normally; a crashed run leaves them for a look.
std::vector<std::unique_ptr<QTemporaryDir>> folders;

std::filesystem::path temporaryFolder(const char* name) {
    // The owner goes into folders because a QTemporaryDir deletes its directory when destroyed; as
    // a local it would be gone before the path was used.
    auto& dir = folders.emplace_back(std::make_unique<QTemporaryDir>(
        QDir::tempPath() + QStringLiteral("/tolvane-fuzz-%1-XXXXXX").arg(name)));
    if (!dir->isValid()) fuzzFailure("cannot create a temporary folder", dir->errorString());
    return std::filesystem::path(dir->path().toStdString());
}
} // namespace

void initFuzzApplication(int* argc, char*** argv) {
    // Must come before the application is constructed, since Qt picks its platform plugin then.
    // Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Later calls keep the first application. Qt holds on to argc by reference, so the caller's
    // variable has to live as long as the application.
    if (!application) application = new QGuiApplication(*argc, *argv);
}

const std::filesystem::path& demoFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = temporaryFolder("demo");
        demo::writeDemoFiles(demo::buildDemoWorld(), QString::fromStdString(path.string()));
        return path;
    }();
    return folder;
}

QString demoFile(const char* name) {
    return QString::fromStdString((demoFolder() / name).string());
}

QByteArray demoFileBytes(const QString& name) {
    // Built in memory, apart from the files in demoFolder(), so changes made on disk do not show
    // here.
    static const demo::DemoWorld world = demo::buildDemoWorld();
    // The ROM has a field of its own in the world, so it is matched before the list of files.
    if (name == QLatin1String(demo::kDemoRomName)) return world.rom;
    for (const demo::DemoFile& file : world.files)
        if (file.name == name) return file.bytes;
    fuzzFailure("no such demo file", name);
}

const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = temporaryFolder("scratch");
    return folder;
}

void writeFuzzFile(const std::filesystem::path& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path.string()));
    // A short write counts as a failure too, so a run never goes on with half a file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzzFailure("cannot write a scratch file",
                    file.fileName() + QStringLiteral(": ") + file.errorString());
}

void fuzzFailure(const char* what, const QString& detail) {
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.toLocal8Bit().constData());
    // Ends by a signal, which a fuzzer records as a crash. No destructors run.
    std::abort();
}

QByteArray FuzzInput::piece(char separator) {
    const std::size_t start = m_at;
    while (m_at < m_size && char(m_data[m_at]) != separator)
        ++m_at;
    QByteArray bytes(reinterpret_cast<const char*>(m_data + start), qsizetype(m_at - start));
    // Steps over the separator without returning it: "a|b" gives "a", then "b". At the end of the
    // input each further call gives an empty piece, just as two separators in a row do.
    if (m_at < m_size) ++m_at;
    return bytes;
}

QByteArray FuzzInput::rest() {
    QByteArray bytes(reinterpret_cast<const char*>(m_data + m_at), qsizetype(m_size - m_at));
    m_at = m_size;
    return bytes;
}

QString iniTrimmed(const QString& text) {
    // Trimming works on bytes, so characters outside Latin-1 do not survive the round trip.
    const QByteArray bytes = text.toLatin1();
    return QString::fromLatin1(IniText::trimmed(bytes).toByteArray());
}

QString asciiLower(const QString& text) {
    QString lower = text;
    for (QChar& c : lower)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return lower;
}

QByteArray fileBytes(const IniFile& ini) {
    QFile file(ini.displayPath());
    // A file that cannot be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
