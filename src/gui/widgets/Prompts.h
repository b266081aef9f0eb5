#pragma once

#include <QImage>
#include <QString>
#include <optional>

// Every message box, file dialog and clipboard access of the editor goes through this, so that
// tests can answer them from a script and no test ever blocks on a modal window.
class Prompts {
public:
    enum class Answer { Yes, No, Cancel };

    struct FileChoice {
        QString path;
        int filterIndex = 0; // from 0, in the order of the filter's pairs
    };

    virtual ~Prompts() = default;

    // A confirmation box with Yes, No and Cancel; informative, when given, is a line below the
    // question that says what each answer does.
    virtual Answer confirm(const QString& text, const QString& informative = QString()) = 0;
    // A box with Yes and No only, of the warning kind or the confirmation kind; closing it
    // answers No.
    virtual Answer askYesNo(const QString& text, bool warning) {
        (void)warning;
        return confirm(text) == Answer::Yes ? Answer::Yes : Answer::No;
    }
    // A question whose answers are named by what they do: yesCaption and noCaption on the Yes and
    // No buttons, then Cancel, which is also the answer of Esc and of the close box.
    virtual Answer choose(const QString& text, const QString& yesCaption, const QString& noCaption) {
        (void)yesCaption;
        (void)noCaption;
        return confirm(text);
    }
    // Boxes with an OK button.
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    virtual void information(const QString& text) = 0;
    // The box that shows an error raised by the platform or a stream, text already final.
    virtual void platformError(const QString& text) = 0;

    // filter: pairs of shown text and patterns separated by '|', e.g. "Text (*.a)|*.a|All|*.*".
    virtual std::optional<FileChoice> openFile(const QString& title, const QString& filter,
                                               const QString& initialPath) = 0;
    virtual std::optional<FileChoice> saveFile(const QString& title, const QString& filter,
                                               const QString& initialPath, const QString& defaultSuffix) = 0;

    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString& text) = 0;
    // The text and a picture of the same thing at once, each program taking the form it reads.
    virtual void setClipboardTextAndImage(const QString& text, const QImage& image) = 0;
};
