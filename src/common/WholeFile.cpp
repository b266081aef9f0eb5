/*
 * Loads one file into memory and turns a failure to open or read it into a TolvaneError.
 */
#include "common/WholeFile.h"

#include "common/TolvaneError.h"

#include <QFile>
#include <QFileInfo>

QByteArray readWholeFile(const QString& path) {
    const QFileInfo info(path);
    // A missing path passes this test, so that open fails and supplies the reason.
    if (info.exists() && !info.isFile())
        throw TolvaneError(QStringLiteral("Cannot open file \"%1\". It is not a file.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TolvaneError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TolvaneError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return bytes;
}
