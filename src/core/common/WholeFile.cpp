/*
 * Reads a file whole or up to a byte limit; both public functions go through readFile, where a
 * negative limit means the whole file.
 */
#include "core/common/WholeFile.h"

#include "core/common/TolvaneError.h"

#include <QFile>
#include <QFileInfo>

namespace {
QByteArray readFile(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw TolvaneError(QStringLiteral("Cannot open file \"%1\". It is not a file.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TolvaneError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    QByteArray bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
    // A failed read can still return bytes or an empty array, so the error state decides.
    if (file.error() != QFileDevice::NoError)
        throw TolvaneError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return bytes;
}
} // namespace

QByteArray readWholeFile(const QString& path) {
    return readFile(path, -1);
}

QByteArray readFileStart(const QString& path, qint64 maxBytes) {
    // Negative limits become 0 here, or readFile would take them as a request for everything.
    return maxBytes <= 0 ? readFile(path, 0) : readFile(path, maxBytes);
}
