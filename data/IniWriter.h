#pragma once

#include <QByteArray>
#include <QString>

namespace demo {

// Text of a configuration file: sections of key lines, CRLF line endings, plain ASCII.
class IniWriter {
public:
    void section(const QString& name);
    void key(const QString& name, const QString& value);
    void key(const QString& name, int value);
    // "$" and the offset in upper-case hexadecimal, as the configuration editor writes it.
    void hexKey(const QString& name, int value);

    const QByteArray& bytes() const { return m_bytes; }

private:
    void line(const QString& text);

    QByteArray m_bytes;
};

} // namespace demo
