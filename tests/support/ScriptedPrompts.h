#pragma once

#include "gui/widgets/Prompts.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// Prompts for tests: records every message and answers from a queue. A question or dialog that
// nobody queued an answer for fails the running test and is answered with Cancel.
class ScriptedPrompts : public Prompts {
public:
    enum class Kind { Confirm, Warning, Error, Information, PlatformError, OpenFile, SaveFile };

    struct Shown {
        Kind kind;
        QString text; // message text, or the dialog's title
        QString filter;
        QString initialPath;
        QString defaultSuffix;
    };

    // Queues the answer to the next confirmation.
    void answerConfirm(Answer answer) { m_answers.enqueue(answer); }
    // Queues the path the next open or save dialog returns (an empty optional cancels).
    void answerFile(std::optional<FileChoice> choice) { m_files.enqueue(choice); }
    void answerFile(const QString& path) { m_files.enqueue(FileChoice{path, 0}); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts(Kind kind) const;
    // The text of the last message or dialog title.
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.constLast().text; }
    void clear() {
        m_shown.clear();
        m_informative.clear();
    }
    bool allAnswersUsed() const { return m_answers.isEmpty() && m_files.isEmpty(); }

    Answer confirm(const QString& text, const QString& informative = QString()) override;
    // The informative line of each confirmation asked, in order (empty where it had none).
    const QStringList& informativeTexts() const { return m_informative; }
    void warning(const QString& text) override { record(Kind::Warning, text); }
    void error(const QString& text) override { record(Kind::Error, text); }
    void information(const QString& text) override { record(Kind::Information, text); }
    void platformError(const QString& text) override { record(Kind::PlatformError, text); }
    std::optional<FileChoice> openFile(const QString& title, const QString& filter,
                                       const QString& initialPath) override;
    std::optional<FileChoice> saveFile(const QString& title, const QString& filter,
                                       const QString& initialPath, const QString& defaultSuffix) override;
    QString clipboardText() override { return m_clipboard; }
    void setClipboardText(const QString& text) override {
        m_clipboard = text;
        m_clipboardImage = QImage();
    }
    void setClipboardTextAndImage(const QString& text, const QImage& image) override {
        m_clipboard = text;
        m_clipboardImage = image;
    }
    // The picture the last clipboard write put there with its text (null after a text alone).
    const QImage& clipboardImage() const { return m_clipboardImage; }

private:
    void record(Kind kind, const QString& text) { m_shown.append(Shown{kind, text, {}, {}, {}}); }
    std::optional<FileChoice> nextFile(Shown shown);

    QList<Shown> m_shown;
    QStringList m_informative;
    QQueue<Answer> m_answers;
    QQueue<std::optional<FileChoice>> m_files;
    QString m_clipboard;
    QImage m_clipboardImage;
};
