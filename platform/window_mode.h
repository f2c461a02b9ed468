#pragma once
// For the platform layer only: window and full screen on the system window. SDL takes a
// full-screen request as done and gives the window the display's size at once; an X server
// without a window manager (or a manager that refuses) leaves the window as it was, and the
// picture and the mouse would then follow a size the window does not have. Such a request is
// replaced by a borderless window over the whole display, which the system does carry out, so
// the size SDL knows is always the size the window really has.

#include <SDL.h>

#include <cstdint>

namespace platform {

struct WindowModeState {
    bool coversDisplay = false;  // a borderless window over the display stands for full screen
    uint64_t checkAt = 0;        // when to compare the real size with SDL's; 0: nothing to check
    uint64_t giveUpAt = 0;       // a window that never shows is not checked past this
};

// Window (1024x768, fixed) or full screen on the display the window is on.
void ApplyWindowMode(SDL_Window* window, bool fullScreen, WindowModeState* state);
// Run as events are pumped: once the system had time to carry out a full-screen request, a
// window that did not get the display's size is made to cover the display instead.
void CheckWindowMode(SDL_Window* window, WindowModeState* state);

}  // namespace platform
