#pragma once

#include <QByteArray>
#include <QString>

// The whole contents of the file at path. Throws TolvaneError with the platform's words when it
// cannot be read; pipes and devices are refused, since they would block or never end.
QByteArray readWholeFile(const QString& path);
