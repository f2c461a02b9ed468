/*
 * Gives the shell a Win32-style message loop on top of SDL. SDL events are translated into
 * messages on one queue, PeekMessage or GetMessage takes them off, and DispatchMessage hands them
 * to the registered window procedure, while SendMessage calls that procedure at once. Quit and
 * paint are flags beside the queue, delivered only when it is empty. The state is global and
 * unlocked, with one main window at a time. A window procedure has to be registered before the
 * window is created, and DestroyWindow leaves the SDL window in place until ReleaseWindowResources
 * frees it.
 */
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <string>

#include "platform/sdl_window.h"
#include "platform/system.h"
#include "platform/window_mode.h"

namespace platform {

// Outlives DestroyWindow, which only sets destroyed; the object is freed by ReleaseWindowResources
// or by the next CreateMainWindow.
struct Window {
    SDL_Window* sdl = nullptr;
    bool destroyed = false;
    bool fullScreen = false;
    bool iconicForTests = false;
    WindowModeState mode;
};

namespace {

WNDPROC g_windowProc = nullptr;
Window* g_mainWindow = nullptr;
bool g_mouseCaptured = false;
std::deque<MSG> g_queue;
bool g_quitPosted = false;
bool g_paintPending = false;
// The activation state last reported to the window procedure, not the focus itself; it keeps the
// same state from being reported twice.
bool g_activeSent = false;
float g_cursorX = 512.0f;
float g_cursorY = 384.0f;
bool g_cursorInClient = true;
bool g_systemCursorShown = true;
// Set while a clip is wanted; g_clipRect then holds it in back-buffer pixels, so it can be mapped
// again when the window's size changes.
bool g_clipSet = false;
RECT g_clipRect;

// Compares the pointer before reading destroyed, so a handle other than the current main window is
// turned down without being dereferenced.
bool Alive(HWND w) { return w && w == g_mainWindow && !w->destroyed; }

// Packs x into the low 16 bits and y into the high 16, dropping fractions: (512, 384) gives
// 0x01800200. A negative coordinate wraps, -1 becoming 0xFFFF, so a reader must take each half as
// a signed 16-bit value.
LPARAM PackPoint(float x, float y) {
    auto lo = static_cast<uint16_t>(static_cast<int>(x));
    auto hi = static_cast<uint16_t>(static_cast<int>(y));
    return static_cast<LPARAM>(uint32_t(lo) | (uint32_t(hi) << 16));
}

// Maps an SDL key to its virtual-key value, or to 0 for a key that makes no message. Keypad 4, 6,
// 8 and 2 count as arrows whatever Num Lock says. Letters come out as capitals, so SDLK_a gives
// 'A', and function keys count up from 0x70.
WPARAM VirtualKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: case SDLK_KP_4: return VK_LEFT;
        case SDLK_RIGHT: case SDLK_KP_6: return VK_RIGHT;
        case SDLK_UP: case SDLK_KP_8: return VK_UP;
        case SDLK_DOWN: case SDLK_KP_2: return VK_DOWN;
        case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_F4: return VK_F4;
        default:
            if (key >= SDLK_a && key <= SDLK_z) return WPARAM('A' + (key - SDLK_a));
            if (key >= SDLK_0 && key <= SDLK_9) return WPARAM('0' + (key - SDLK_0));
            if (key >= SDLK_F1 && key <= SDLK_F12) return WPARAM(0x70 + (key - SDLK_F1));
            return 0;
    }
}

// Focus events and the activating click both come through here; whichever is first posts the
// message and the other finds the state unchanged.
void PostActivation(bool active) {
    if (!g_mainWindow || g_mainWindow->destroyed || g_activeSent == active) return;
    g_activeSent = active;
    PostMessage(g_mainWindow, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void TranslateSystemEvent(const SDL_Event& e) {
    HWND w = g_mainWindow;
    if (!Alive(w)) return;
    switch (e.type) {
        case SDL_QUIT:
            // A signal or the session closing the last window ends the game like the close box.
            PostMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: PostActivation(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: PostActivation(false); break;
                case SDL_WINDOWEVENT_EXPOSED: InvalidateRect(w); break;
                case SDL_WINDOWEVENT_CLOSE: PostMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0); break;
                // Maximising is undone as soon as it is reported, and DefWindowProc likewise
                // answers SC_MAXIMIZE with a restore.
                case SDL_WINDOWEVENT_MAXIMIZED: SDL_RestoreWindow(w->sdl); break;
                case SDL_WINDOWEVENT_ENTER:
                    g_cursorInClient = true;
                    PostMessage(w, WM_SETCURSOR, 0, 0);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    g_cursorInClient = false;
                    PostMessage(w, WM_SETCURSOR, 0, 0);
                    break;
                case SDL_WINDOWEVENT_MOVED: PostMessage(w, WM_MOVING, 0, 0); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The clip follows the picture's place in the window's new size.
                    if (g_clipSet) ClipCursor(&g_clipRect);
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            g_cursorX = static_cast<float>(e.motion.x);
            g_cursorY = static_cast<float>(e.motion.y);
            // Coordinates run from 0 to 1023 and 0 to 767; while the mouse is captured a drag can
            // report positions beyond them.
            g_cursorInClient = e.motion.x >= 0 && e.motion.y >= 0 && e.motion.x < CLIENT_WIDTH &&
                               e.motion.y < CLIENT_HEIGHT;
            // Posted ahead of the move, so the cursor's shape is settled for the new position
            // before the move is handled.
            PostMessage(w, WM_SETCURSOR, 0, 0);
            PostMessage(w, WM_MOUSEMOVE, 0, PackPoint(g_cursorX, g_cursorY));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            UINT msg = 0;
            if (e.button.button == SDL_BUTTON_LEFT) msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            else if (e.button.button == SDL_BUTTON_RIGHT) msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            else if (e.button.button == SDL_BUTTON_MIDDLE) msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            // Other buttons, such as the side ones, make no message.
            if (!msg) break;
            // The click that activates the window may arrive before the focus event.
            if (down && !g_activeSent && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_INPUT_FOCUS))
                PostActivation(true);
            PostMessage(w, WM_SETCURSOR, 0, 0);
            PostMessage(w, msg, 0, PackPoint(float(e.button.x), float(e.button.y)));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            WPARAM vk = VirtualKey(e.key.keysym.sym);
            // Right Alt counts as Alt only without KMOD_MODE, the AltGr modifier, so characters
            // typed with AltGr are not taken for system keys.
            bool alt = (e.key.keysym.mod & KMOD_LALT) != 0 ||
                       ((e.key.keysym.mod & KMOD_RALT) && !(e.key.keysym.mod & KMOD_MODE));
            LPARAM repeat = e.key.repeat ? KEY_REPEAT_BIT : 0;
            if (alt && down && vk == VK_RETURN) {
                // Alt+Enter is the key-menu command with the Enter character; a held key toggles once.
                if (!e.key.repeat) PostMessage(w, WM_SYSCOMMAND, SC_KEYMENU, 13);
            } else if (alt) {
                if (vk) PostMessage(w, down ? WM_SYSKEYDOWN : WM_SYSKEYUP, vk, repeat);
            } else if (vk) {
                PostMessage(w, down ? WM_KEYDOWN : WM_KEYUP, vk, repeat);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            if (SDL_GetModState() & KMOD_LALT) break;  // Alt+letter is a system key, not text
            // Each Windows-1252 byte becomes one WM_CHAR. The cast to unsigned char keeps bytes
            // above 0x7F positive: 0xE9 arrives as 233 rather than sign-extended into a huge
            // WPARAM.
            for (char c : Utf8ToCp1252(e.text.text))
                PostMessage(w, WM_CHAR, static_cast<unsigned char>(c), 0);
            break;
        }
        default: break;
    }
}

// Drains SDL's events, then gives a pending full-screen check its turn; that check has no timer of
// its own and depends on the loop coming through here.
void PumpSystemEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) TranslateSystemEvent(e);
    if (Alive(g_mainWindow)) CheckWindowMode(g_mainWindow->sdl, &g_mainWindow->mode);
}

// Sets the delivery order: queued messages first, then quit, then paint. Messages posted before
// PostQuitMessage are therefore still delivered, and a burst of input holds painting back until it
// is handled.
bool TakeQueued(MSG* msg) {
    if (!g_queue.empty()) {
        *msg = g_queue.front();
        g_queue.pop_front();
        return true;
    }
    if (g_quitPosted) {
        // Quit is delivered once; a loop that runs again afterwards does not see it a second time.
        g_quitPosted = false;
        *msg = MSG{nullptr, WM_QUIT, 0, 0};
        return true;
    }
    if (g_paintPending && Alive(g_mainWindow)) {
        g_paintPending = false;
        *msg = MSG{g_mainWindow, WM_PAINT, 0, 0};
        return true;
    }
    return false;
}

}  // namespace

// Still answers for a destroyed window, because its SDL window stays until ReleaseWindowResources.
SDL_Window* SdlWindowOf(HWND window) { return window ? window->sdl : nullptr; }

bool RegisterWindowClass(const char* className, WNDPROC proc) {
    if (!proc) return false;
    // Every send and dispatch reads this pointer, so registering again also changes the procedure
    // of a window that already exists.
    g_windowProc = proc;
    if (className && *className) SDL_SetHint(SDL_HINT_APP_NAME, className);
    return true;
}

HWND CreateMainWindow(const char* title, bool fullScreen, int x, int y) {
    if (!g_windowProc || !InitSystem()) return nullptr;
    // Made hidden, so the mode is settled before the window first shows.
    const Uint32 flags = SDL_WINDOW_HIDDEN;
    int px = fullScreen ? int(SDL_WINDOWPOS_UNDEFINED) : x;
    int py = fullScreen ? int(SDL_WINDOWPOS_UNDEFINED) : y;
    std::string utf8 = Cp1252ToUtf8(title ? title : "");
    SDL_Window* sdl =
        SDL_CreateWindow(utf8.c_str(), px, py, CLIENT_WIDTH, CLIENT_HEIGHT, flags | SDL_WINDOW_OPENGL);
    // Where no OpenGL window can be made, a plain one is tried before giving up.
    if (!sdl) sdl = SDL_CreateWindow(utf8.c_str(), px, py, CLIENT_WIDTH, CLIENT_HEIGHT, flags);
    if (!sdl) return nullptr;
    auto* w = new Window{sdl, false, fullScreen, false, {}};
    ApplyWindowMode(sdl, fullScreen, &w->mode);
    SDL_ShowWindow(sdl);
    if (fullScreen) SDL_DisableScreenSaver(); else SDL_EnableScreenSaver();

    delete g_mainWindow;  // a window left by an earlier run of the same process
    // Must be set before WM_CREATE is sent, since SendMessage drops messages for anything but the
    // living main window.
    g_mainWindow = w;
    g_activeSent = false;
    SendMessage(w, WM_CREATE, 0, 0);
    // Headless drivers never report focus; a desktop window manager sends it shortly after.
    if (IsHeadless()) {
        g_activeSent = true;
        SendMessage(w, WM_ACTIVATEAPP, 1, 0);
    }
    return w;
}

void DestroyWindow(HWND window) {
    if (!Alive(window)) return;
    // The deactivation goes out while the window still counts as alive; after the next step
    // SendMessage would drop it.
    if (g_activeSent) {
        g_activeSent = false;
        SendMessage(window, WM_ACTIVATEAPP, 0, 0);
    }
    // Set before WM_DESTROY, so a nested DestroyWindow from the handler returns at once and
    // WM_DESTROY comes only once. The procedure is called directly because SendMessage now refuses
    // this window.
    window->destroyed = true;
    if (g_windowProc) g_windowProc(window, WM_DESTROY, 0, 0);
    SDL_HideWindow(window->sdl);
}

// After this, handles to the window dangle; whatever draws through the SDL window has to be gone
// first.
void ReleaseWindowResources() {
    if (!g_mainWindow) return;
    if (g_mainWindow->sdl) SDL_DestroyWindow(g_mainWindow->sdl);
    delete g_mainWindow;
    g_mainWindow = nullptr;
}

bool IsWindow(HWND window) { return Alive(window); }

bool IsIconic(HWND window) {
    return Alive(window) && (window->iconicForTests ||
                             (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0);
}

void SetIconicForTests(HWND window, bool iconic) {
    if (Alive(window)) window->iconicForTests = iconic;
}

bool IsFullScreenWindow(HWND window) { return window && window->fullScreen; }

void SetWindowMode(HWND window, bool fullScreen) {
    if (!Alive(window)) return;
    window->fullScreen = fullScreen;
    ApplyWindowMode(window->sdl, fullScreen, &window->mode);
    if (fullScreen) SDL_DisableScreenSaver(); else SDL_EnableScreenSaver();
}

// The caller works out the position; this only moves the window there, and does nothing in full
// screen.
void CentreWindow(HWND window, int x, int y) {
    if (Alive(window) && !window->fullScreen) SDL_SetWindowPosition(window->sdl, x, y);
}

void SetWindowTitle(HWND window, const char* title) {
    if (Alive(window)) SDL_SetWindowTitle(window->sdl, Cp1252ToUtf8(title ? title : "").c_str());
}

// Takes any window, even a dead one; DispatchMessage makes the check when the message is
// delivered.
void PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_queue.push_back(MSG{window, message, wParam, lParam});
}

void PostQuitMessage(int) { g_quitPosted = true; }

// SDL is polled only when nothing is waiting, so messages already posted come out ahead of newer
// input.
bool PeekMessage(MSG* msg) {
    if (TakeQueued(msg)) return true;
    PumpSystemEvents();
    return TakeQueued(msg);
}

bool GetMessage(MSG* msg) {
    while (!PeekMessage(msg)) {
        SDL_Event e;
        // The wait takes the event off SDL's queue, so it must be translated here or it would be
        // lost. The 100 ms limit brings the loop back to PeekMessage, and with it the window mode
        // check, even without input.
        if (SDL_WaitEventTimeout(&e, 100)) TranslateSystemEvent(e);
    }
    return msg->message != WM_QUIT;
}

void WaitForEvents(int timeoutMs) {
    // A message or quit already waiting ends the wait before it starts, so it is not held up for
    // the timeout.
    if (!g_queue.empty() || g_quitPosted) return;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs)) TranslateSystemEvent(e);
}

void TranslateMessage(const MSG* msg) {
    // Enter, Escape, Backspace and Tab also arrive as typed characters, repeats included.
    if (msg->message != WM_KEYDOWN) return;
    switch (msg->wParam) {
        case VK_RETURN: case VK_ESCAPE: case VK_BACK: case VK_TAB:
            // Put at the front so the character directly follows its key-down; at the back it
            // would come after a key-up already queued.
            g_queue.push_front(MSG{msg->hwnd, WM_CHAR, msg->wParam, msg->lParam});
            break;
        default: break;
    }
}

LRESULT DispatchMessage(const MSG* msg) {
    // Messages still queued when the window was destroyed end here, as does WM_QUIT, which has no
    // window.
    if (!Alive(msg->hwnd) || !g_windowProc) return 0;
    return g_windowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Alive(window) || !g_windowProc) return 0;
    return g_windowProc(window, message, wParam, lParam);
}

// Closing runs in stages: Alt+F4 becomes SC_CLOSE, that becomes WM_CLOSE, and that destroys the
// window. Each stage is sent back through the window procedure, which can stop it by not passing
// the message on.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4) SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam) {
                case SC_CLOSE: SendMessage(window, WM_CLOSE, 0, 0); break;
                case SC_MINIMIZE: if (Alive(window)) SDL_MinimizeWindow(window->sdl); break;
                case SC_RESTORE:
                case SC_MAXIMIZE: if (Alive(window)) SDL_RestoreWindow(window->sdl); break;
                default: break;
            }
            return 0;
        case WM_SETCURSOR:
            ShowSystemCursor(true);
            return 0;
        case WM_PAINT:
            g_paintPending = false;
            return 0;
        default:
            return 0;
    }
}

void InvalidateRect(HWND window) {
    // A flag rather than a message, so several requests before the next paint merge into one.
    if (Alive(window)) g_paintPending = true;
}

void ResetMessageQueue() {
    g_queue.clear();
    g_quitPosted = false;
    g_paintPending = false;
}

void GetCursorPos(float* x, float* y) {
    *x = g_cursorX;
    *y = g_cursorY;
}

bool IsCursorInClient() { return g_cursorInClient; }

void SetCursorPosForTests(float x, float y, bool inClient) {
    g_cursorX = x;
    g_cursorY = y;
    g_cursorInClient = inClient;
}

void ShowSystemCursor(bool show) {
    // Remembered even when there is no window to apply it to.
    g_systemCursorShown = show;
    if (g_mainWindow) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool IsSystemCursorShown() { return g_systemCursorShown; }

void ClipCursor(const RECT* rect) {
    // The request is stored before the window is checked, so GetCursorClip reports it even when
    // SDL cannot apply it yet.
    g_clipSet = rect != nullptr;
    if (rect) g_clipRect = *rect;
    if (!Alive(g_mainWindow)) return;
    if (!rect) {
        SDL_SetWindowMouseRect(g_mainWindow->sdl, nullptr);
        return;
    }
    // Back-buffer pixels to window pixels: the 1024x768 picture is scaled and letterboxed.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(g_mainWindow->sdl, &ww, &wh);
    if (ww <= 0 || wh <= 0) return;
    // The smaller ratio fits the whole picture, and the rest is split into equal bars. At
    // 1920x1080 the scale is 1.40625 and the picture 1440 wide, so ox is 240 and oy 0; a left edge
    // of 100 lands at window pixel 380.
    float scale = std::min(float(ww) / CLIENT_WIDTH, float(wh) / CLIENT_HEIGHT);
    float ox = (ww - CLIENT_WIDTH * scale) / 2, oy = (wh - CLIENT_HEIGHT * scale) / 2;
    SDL_Rect r{int(ox + rect->left * scale), int(oy + rect->top * scale),
               int((rect->right - rect->left) * scale), int((rect->bottom - rect->top) * scale)};
    SDL_SetWindowMouseRect(g_mainWindow->sdl, &r);
}

bool GetCursorClip(RECT* rect) {
    // Without a clip the caller's rectangle is left unchanged.
    if (g_clipSet && rect) *rect = g_clipRect;
    return g_clipSet;
}

void SetCapture(HWND window) {
    if (!Alive(window)) return;
    // Records the request whatever SDL answers.
    g_mouseCaptured = true;
    SDL_CaptureMouse(SDL_TRUE);
}

void ReleaseCapture() {
    g_mouseCaptured = false;
    SDL_CaptureMouse(SDL_FALSE);
}

bool IsMouseCaptured() { return g_mouseCaptured; }

}  // namespace platform
