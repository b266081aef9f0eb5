#pragma once

#include <functional>

class EditorDocument;
class Prompts;

// What a tool window (tweaker, Ini Editor, event adjuster, map tester) needs of the main window,
// so that none of them reaches its widgets.
class ToolHost {
public:
    virtual ~ToolHost() = default;

    virtual EditorDocument& document() = 0;
    virtual Prompts& prompts() = 0;
    // Runs a command, showing an error raised by the platform or a stream (see TMainForm).
    virtual bool guarded(const std::function<void()>& command) = 0;
};
