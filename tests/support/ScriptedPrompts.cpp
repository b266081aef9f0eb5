/*
 * Stands in for the user in tests: each prompt is recorded first and then answered from a queue,
 * with separate queues for confirmations and file dialogs.
 */
#include "ScriptedPrompts.h"

#include "gui/widgets/FileFilter.h"

#include <QTest>

QStringList ScriptedPrompts::texts(Kind kind) const {
    QStringList result;
    for (const Shown& s : m_shown)
        if (s.kind == kind) result << s.text;
    return result;
}

Prompts::Answer ScriptedPrompts::confirm(const QString& text, const QString& informative) {
    record(Kind::Confirm, text);
    // Grows in step with the Confirm records, so entry n belongs to the nth confirmation.
    m_informative << informative;
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + text), __FILE__, __LINE__);
        // qFail marks the test as failed but does not leave this function, so an answer is still
        // needed.
        return Answer::Cancel;
    }
    return m_answers.dequeue();
}

std::optional<Prompts::FileChoice> ScriptedPrompts::nextFile(Shown shown) {
    m_shown.append(shown);
    if (m_files.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected file dialog: ") + shown.text), __FILE__, __LINE__);
        return std::nullopt;
    }
    // A queued empty optional also reaches the caller as a cancel, but without failing the test.
    return m_files.dequeue();
}

std::optional<Prompts::FileChoice> ScriptedPrompts::openFile(const QString& title, const QString& filter,
                                                             const QString& initialPath) {
    return nextFile(Shown{Kind::OpenFile, title, filter, initialPath, {}});
}

std::optional<Prompts::FileChoice> ScriptedPrompts::saveFile(const QString& title, const QString& filter,
                                                             const QString& initialPath,
                                                             const QString& defaultSuffix) {
    auto choice = nextFile(Shown{Kind::SaveFile, title, filter, initialPath, defaultSuffix});
    // Applied to the queued path here; openFile() returns its path as queued.
    if (choice) choice->path = withDefaultSuffix(choice->path, defaultSuffix);
    return choice;
}
