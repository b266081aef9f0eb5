/*
 * Starts, closes and inspects the main window for tests. startWindow() builds the world and the
 * prompts, then passes both on to startMainWindow(), which sets up the window before showing it. A
 * window that does not appear in time comes back as null.
 */
#include "support/MainWindowFixture.h"
#include "support/MainFormControls.h"

#include "support/ScriptedPrompts.h"

#include <QTabWidget>
#include <QTest>
#include <QWindow>

std::unique_ptr<TMainForm> startMainWindow(const std::filesystem::path& folder, ScriptedPrompts& prompts,
                                           const QString& romPath, MainWindowStart start) {
    auto form = std::make_unique<TMainForm>(folder, prompts);
    if (start.settings) form->useSettings(start.settings);
    if (start.propertyWindows) form->createPropertyWindows();
    if (!romPath.isEmpty()) form->openRomPath(romPath);
    // Chosen after the ROM is opened, so the requested page has the last word before the window
    // shows.
    if (start.page) ui(form).PageControl1()->setCurrentWidget(ui(form).find<QWidget>(start.page));
    form->show();
    const bool shown =
        start.waitActive ? QTest::qWaitForWindowActive(form.get()) : QTest::qWaitForWindowExposed(form.get());
    if (!shown) form.reset();
    return form;
}

bool MainWindowTest::startWindow(const WindowWorld& made, MainWindowStart start) {
    world = std::make_unique<MapWorld>(made.romSize);
    if (made.build) made.build(*world);
    prompts = std::make_unique<ScriptedPrompts>();
    form = startMainWindow(world->files().folderPath(), *prompts, made.openRom ? world->romPath() : QString(),
                           start);
    return form != nullptr;
}

bool finishMainWindow(std::unique_ptr<TMainForm>& form, const ScriptedPrompts& prompts) {
    // The window goes first, so an answer used up while it is being destroyed still counts.
    form.reset();
    return prompts.allAnswersUsed();
}

QString shownCaption(const QWidget& window) {
    // Once the window exists on the platform, the title Qt gave it there.
    if (const QWindow* handle = window.windowHandle()) return handle->title();
    // "[*][*]" stands for a "[*]" of the text's own.
    const QChar literal(0xFFFF);
    // Doubled placeholders are set aside so that the next step leaves them alone: "a[*][*]b[*]" on
    // a modified window ends as "a[*]b*".
    QString title = window.windowTitle();
    title.replace(QStringLiteral("[*][*]"), literal);
    title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
    return title.replace(literal, QStringLiteral("[*]"));
}
