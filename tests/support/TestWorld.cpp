/*
 * Puts the files of one test into a temporary folder and reads them back. Text and ROM files both
 * go through writeBytes, which checks that the file opens and takes all the bytes. A failed write
 * ends the test program through qFatal, while a failed read just gives empty bytes.
 */
#include "TestWorld.h"

#include "support/RomPattern.h"

#include <QFile>
#include <QPainter>

TestWorld::TestWorld() = default;

std::filesystem::path TestWorld::folderPath() const {
    return std::filesystem::path(m_dir.path().toStdString());
}

QString TestWorld::filePath(const QString& name) const {
    return m_dir.filePath(name);
}

void TestWorld::writeText(const QString& name, const QString& text) {
    writeBytes(name, text.toLatin1());
}

void TestWorld::writeBytes(const QString& name, const QByteArray& bytes) {
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(name));
}

QByteArray TestWorld::readBytes(const QString& name) const {
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QString TestWorld::writeRom(const QString& name, int size) {
    writeBytes(name, patternRom(size));
    return filePath(name);
}

QRgb TestWorld::tileColor(int tile) {
    // Each channel wraps to a byte: tile 10 gives red 370 - 256 = 114, green 950 - 768 = 182 and
    // blue 245. Blue alone tells tiles 0 to 255 apart.
    return qRgb((tile * 37) & 0xFF, (tile * 91 + 40) & 0xFF, (255 - tile) & 0xFF);
}

void TestWorld::writeTiles(const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (int t = 0; t < 256; ++t)
        painter.fillRect(16 * (t % 16), 16 * (t / 16), 16, 16, QColor(tileColor(t)));
    painter.end();
    if (!image.save(filePath(name), "BMP")) qFatal("cannot write tiles picture %s", qPrintable(name));
}
