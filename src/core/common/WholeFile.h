#pragma once

#include <QByteArray>
#include <QString>

// The whole contents of the file at path. Throws TolvaneError with the platform's words when it
// cannot be read; pipes and devices are refused, since they would block or never end.
QByteArray readWholeFile(const QString& path);

// The first maxBytes bytes of the file at path (all of a shorter file), read without reading
// the rest. Throws as readWholeFile.
QByteArray readFileStart(const QString& path, qint64 maxBytes);
