#pragma once

#include <QString>
#include <exception>

// An error raised by the platform or a stream: it ends the running command and is shown,
// with its exact text, in the "Tolvane" error box by the one handler in the shell.
class TolvaneError : public std::exception {
public:
    explicit TolvaneError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString& text() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// The error box's text: a full stop is appended when the last character sorts after '.'.
QString errorBoxText(const QString& text);
