#pragma once

#include "gui/mainwindow/TMainForm.h"
#include "support/MainFormControls.h"

#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <filesystem>
#include <functional>
#include <memory>

// How a test's main window is started before it is shown.
struct MainWindowStart {
    // The three event property windows, as the editor's start-up makes them.
    bool propertyWindows = false;
    // The object name of the page shown (none: the window's own choice).
    const char* page = nullptr;
    // Waits until the window is active, not only exposed (for tests that type into it).
    bool waitActive = false;
    // The user's settings the window takes at start, as the editor's start-up gives them.
    UserSettingsFile* settings = nullptr;
};

// The main window on a test's program folder: made with the scripted prompts, the ROM at romPath
// opened (none when empty), shown and waited for. Null when the window never showed.
std::unique_ptr<TMainForm> startMainWindow(const std::filesystem::path& folder, ScriptedPrompts& prompts,
                                           const QString& romPath, MainWindowStart start = {});

// The caption as the title bar shows it: "*" in place of the "[*]" placeholder while the window
// is marked modified, nothing there otherwise.
QString shownCaption(const QWidget& window);

// Closes the window; false when an answer the test queued was never asked for.
bool finishMainWindow(std::unique_ptr<TMainForm>& form, const ScriptedPrompts& prompts);

// The world a window test starts on: made with romSize bytes of ROM, then by build (nothing when
// empty); the window opens its ROM unless openRom is false.
struct WindowWorld {
    std::function<void(MapWorld&)> build = nullptr;
    int romSize = MapWorld::kRomSize;
    bool openRom = true;
};

// The start most window tests share: each test function's own world, prompts and main window.
// A test class derives from it, starts the window in init() and finishes it in cleanup().
class MainWindowTest {
protected:
    // False when the window never showed.
    bool startWindow(const WindowWorld& made = {}, MainWindowStart start = {});
    // Closes the window; false when an answer the test queued was never asked for.
    bool finishWindow() { return finishMainWindow(form, *prompts); }

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TMainForm> form;
};
