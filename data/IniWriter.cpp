/*
 * Builds the text in m_bytes one line at a time; section and key calls all end in line(), which
 * rejects control and non-ASCII characters before appending anything.
 */
#include "IniWriter.h"

#include <stdexcept>

namespace demo {

void IniWriter::line(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            throw std::logic_error("configuration text must be printable ASCII: " + text.toStdString());
    m_bytes += text.toLatin1() + "\r\n";
}

void IniWriter::section(const QString& name) {
    // A blank line separates sections, but the first one starts the text directly.
    if (!m_bytes.isEmpty()) line(QString());
    line(QLatin1Char('[') + name + QLatin1Char(']'));
}

void IniWriter::key(const QString& name, const QString& value) {
    line(name + QLatin1Char('=') + value);
}

void IniWriter::key(const QString& name, int value) {
    key(name, QString::number(value));
}

void IniWriter::hexKey(const QString& name, int value) {
    key(name, QLatin1Char('$') + QString::number(value, 16).toUpper());
}

} // namespace demo
