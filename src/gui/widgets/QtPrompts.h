/*
 * Answers each prompt by running a modal Qt dialog and returning once it is closed; the clipboard
 * calls go straight to the application's clipboard.
 */
#pragma once

#include "gui/widgets/Prompts.h"

class QWidget;

// Prompts shown with Qt's message boxes, file dialogs and clipboard.
class QtPrompts : public Prompts {
public:
    Answer confirm(const QString& text, const QString& informative = QString()) override;
    // With warning set, No is the default button.
    Answer askYesNo(const QString& text, bool warning) override;
    Answer choose(const QString& text, const QString& yesCaption, const QString& noCaption) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    void information(const QString& text) override;
    void platformError(const QString& text) override;
    std::optional<FileChoice> openFile(const QString& title, const QString& filter,
                                       const QString& initialPath) override;
    // The dialog does not ask before overwriting, so that is left to the caller. Cancelling gives
    // nullopt.
    std::optional<FileChoice> saveFile(const QString& title, const QString& filter,
                                       const QString& initialPath, const QString& defaultSuffix) override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
    // A null image leaves only the text on the clipboard.
    void setClipboardTextAndImage(const QString& text, const QImage& image) override;
};
