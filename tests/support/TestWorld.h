#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>

// A small world for one test: a temporary program folder with the files the test puts there.
class TestWorld {
public:
    TestWorld();

    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }
    std::filesystem::path folderPath() const;
    QString filePath(const QString& name) const;

    // Writes a file verbatim (the text as Latin-1 bytes).
    void writeText(const QString& name, const QString& text);
    void writeBytes(const QString& name, const QByteArray& bytes);
    QByteArray readBytes(const QString& name) const;

    // A ROM of the given size holding patternRom(size) unless the test overwrites it.
    QString writeRom(const QString& name, int size);
    // A tiles picture: tile t is filled with tileColor(t).
    void writeTiles(const QString& name, int width = 256, int height = 256);
    static QRgb tileColor(int tile);

private:
    QTemporaryDir m_dir;
};
