#pragma once
// The shell's calls into engine components that sit above it (script engine, interface, scene
// manager). Each call forwards to its link when one is set and otherwise does nothing, as the
// shell skips a component that does not exist; components set their links when they are
// created, and tests set them to observe what the shell sends.

#include <functional>

struct ShellLinks {
    std::function<void(const char* script)> runScript;
    std::function<void(char c)> onChar;
    std::function<void(int x, int y)> onLButtonDown;
    std::function<void(int x, int y)> onLButtonUp;
    std::function<void(int x, int y)> onRButtonDown;
    std::function<void(int x, int y)> onRButtonUp;
    // A scene that shows the in-game bar is open (the window-mode pause needs one).
    std::function<bool()> hasInterfaceScene;
    // The current scene has a controller and its name contains "marsh_bridge_game".
    std::function<bool()> currentSceneIsMaze;
};
extern ShellLinks g_shellLinks;

void ShellRunScript(const char* script);
