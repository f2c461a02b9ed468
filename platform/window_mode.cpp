/*
 * Switches the window between a fixed-size window and full screen, and makes sure that full screen
 * really happens. ApplyWindowMode makes the request and, under X11, sets a time for a check;
 * CheckWindowMode, called again and again from the event loop, then compares the size SDL believes
 * in with the one the X server reports. On a mismatch, or when no window manager is there to ask,
 * CoverDisplay lays a borderless window over the display instead. The caller's WindowModeState
 * carries the pending check and the fallback between calls.
 */
#include "platform/window_mode.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;
// A window manager carries a full-screen request out within a few frames; the window may take
// longer to be shown at all on a busy desktop.
constexpr uint64_t kCheckDelayMs = 500;
constexpr uint64_t kRecheckMs = 100;
constexpr uint64_t kGiveUpMs = 10000;

// Minimum and maximum size in an order SDL accepts from any earlier pair.
void SetSizeLimits(SDL_Window* window, int minW, int minH, int maxW, int maxH) {
    // SDL refuses a minimum above the current maximum and a maximum below the current minimum.
    // Lowering the minimum to 1 first lets the limits go from 1024x768 to 1920x1080 or back.
    SDL_SetWindowMinimumSize(window, 1, 1);
    SDL_SetWindowMaximumSize(window, maxW, maxH);
    SDL_SetWindowMinimumSize(window, minW, minH);
}

void CoverDisplay(SDL_Window* window, WindowModeState* state) {
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window, 0);
    SDL_Rect bounds{0, 0, kWindowWidth, kWindowHeight};
    int display = SDL_GetWindowDisplayIndex(window);
    // Falls back to the first display when the window's own is unknown.
    SDL_GetDisplayBounds(display >= 0 ? display : 0, &bounds);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SetSizeLimits(window, bounds.w, bounds.h, bounds.w, bounds.h);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_SetWindowAlwaysOnTop(window, SDL_TRUE);
    SDL_RaiseWindow(window);
    // Tells a later return to windowed mode that the border has to be put back.
    state->coversDisplay = true;
    state->checkAt = 0;
}

#if defined(SDL_VIDEO_DRIVER_X11)

bool X11Of(SDL_Window* window, Display** display, ::Window* x11Window) {
    SDL_SysWMinfo info;
    // SDL needs the version filled in before the call to know which layout of the structure the
    // caller has.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *x11Window = info.info.x11.window;
    return *display != nullptr;
}

// A window manager that follows the desktop conventions names its check window on the root.
bool HasWindowManager(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                    XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                 type == XA_WINDOW && format == 32 && count == 1 && data &&
                 *reinterpret_cast<::Window*>(data) != 0;
    // Xlib may hand back data even when the type or format is wrong, so it is freed whatever the
    // result.
    if (data) XFree(data);
    return found;
}

#endif

}  // namespace

void ApplyWindowMode(SDL_Window* window, bool fullScreen, WindowModeState* state) {
    if (!window || !state) return;
    // Zero means no check is pending; a check left from an earlier request must not act on the new
    // mode.
    state->checkAt = 0;
    if (fullScreen) {
#if defined(SDL_VIDEO_DRIVER_X11)
        Display* display = nullptr;
        ::Window x11Window = 0;
        if (X11Of(window, &display, &x11Window)) {
            // Without a window manager nobody would carry the request out, so the display is
            // covered at once and no check is set.
            if (!HasWindowManager(display)) {
                CoverDisplay(window, state);
                return;
            }
            const uint64_t now = SDL_GetTicks64();
            state->checkAt = now + kCheckDelayMs;
            state->giveUpAt = now + kGiveUpMs;
        }
#endif
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_SetWindowAlwaysOnTop(window, SDL_TRUE);
        return;
    }
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowAlwaysOnTop(window, SDL_FALSE);
    if (state->coversDisplay) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        state->coversDisplay = false;
    }
    // The limits change before the size, because SDL clamps a requested size to them; equal
    // minimum and maximum then pin it.
    SetSizeLimits(window, kWindowWidth, kWindowHeight, kWindowWidth, kWindowHeight);
    SDL_SetWindowSize(window, kWindowWidth, kWindowHeight);
}

void CheckWindowMode(SDL_Window* window, WindowModeState* state) {
    if (!window || !state || state->checkAt == 0) return;
    const uint64_t now = SDL_GetTicks64();
    if (now < state->checkAt) return;
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    ::Window x11Window = 0;
    XWindowAttributes real{};
    if (!X11Of(window, &display, &x11Window) || !XGetWindowAttributes(display, x11Window, &real)) {
        state->checkAt = 0;
        return;
    }
    if (real.map_state != IsViewable) {
        // A window not yet on screen has no meaningful size to compare. A request made at 2000 ms
        // is checked from 2500 ms, then about every 100 ms, and dropped once 12000 ms is reached.
        state->checkAt = now < state->giveUpAt ? now + kRecheckMs : 0;
        return;
    }
    state->checkAt = 0;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (real.width != width || real.height != height) CoverDisplay(window, state);
#else
    state->checkAt = 0;
#endif
}

}  // namespace platform
