/*
 * Starts and ends the main window for a test; the caller owns the window in between, and the
 * prompts must outlive it.
 */
#include "support/MainWindowFixture.h"

#include "support/ScriptedPrompts.h"

#include <QTabWidget>
#include <QTest>

std::unique_ptr<TMainForm> startMainWindow(const std::filesystem::path& folder, ScriptedPrompts& prompts,
                                           const QString& romPath, MainWindowStart start) {
    auto form = std::make_unique<TMainForm>(folder, prompts);
    if (start.propertyWindows) form->createPropertyWindows();
    if (!romPath.isEmpty()) form->openRomPath(romPath);
    if (start.page) form->PageControl1->setCurrentWidget((*form).*start.page);
    form->show();
    const bool shown =
        start.waitActive ? QTest::qWaitForWindowActive(form.get()) : QTest::qWaitForWindowExposed(form.get());
    // A window that never showed is destroyed here, so the caller gets null.
    if (!shown) form.reset();
    return form;
}

bool finishMainWindow(std::unique_ptr<TMainForm>& form, const ScriptedPrompts& prompts) {
    // Destroyed before the check, so answers used up during destruction count.
    form.reset();
    return prompts.allAnswersUsed();
}
