#pragma once

#include <QByteArray>
#include <QString>

// Why the BMP file at path, whose contents are bytes, holds fewer bytes of pixels than its header gives, or a
// null string when it holds them all (or when it is no BMP file this check understands: the decoder then
// judges it). A cut picture decodes without complaint, its missing rows black.
QString tilesPictureShortfall(const QString& path, const QByteArray& bytes);
