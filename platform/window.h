#pragma once
// The main window and its message queue, shaped after the Win32 calls the shell makes. SDL events
// are translated into these messages; tests drive the window procedure with messages directly.

#include "platform/win_types.h"

namespace platform {

inline constexpr int CLIENT_WIDTH = 1024;
inline constexpr int CLIENT_HEIGHT = 768;

// Registers the one window class ("MoorfenClass") with its window procedure.
bool RegisterWindowClass(const char* className, WNDPROC proc);

// Creates the main window: full screen over the display (kept on top), or a 1024x768 window at
// (x, y). The picture is scaled and centred into whatever size the window really gets, and mouse
// positions come back in picture pixels. WM_CREATE is sent before it returns, and in headless runs
// the first activation too, as a real window manager would.
HWND CreateMainWindow(const char* title, bool fullScreen, int x, int y);
// Sends WM_DESTROY and hides the window; the system window itself stays until
// ReleaseWindowResources, so a renderer never outlives it.
void DestroyWindow(HWND window);
void ReleaseWindowResources();
bool IsWindow(HWND window);
bool IsIconic(HWND window);
// Headless drivers cannot minimise; tests mark the window minimised instead.
void SetIconicForTests(HWND window, bool iconic);
bool IsFullScreenWindow(HWND window);
// Window (a 1024x768 client) or full screen, topmost in full screen. A full screen the system
// does not carry out becomes a borderless window over the whole display.
void SetWindowMode(HWND window, bool fullScreen);
void CentreWindow(HWND window, int x, int y);
void SetWindowTitle(HWND window, const char* title);

void PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Takes the next message without waiting (translating pending system events first).
bool PeekMessage(MSG* msg);
// Waits for the next message; false when it is WM_QUIT.
bool GetMessage(MSG* msg);
// Waits up to the given milliseconds for a system event; the loop uses it instead of spinning.
void WaitForEvents(int timeoutMs);
void TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Asks for one WM_PAINT once the queue is empty.
void InvalidateRect(HWND window);
// Drops every queued message and the quit state (tests start from a clean queue).
void ResetMessageQueue();

// The cursor in back-buffer pixels, as of the last motion event (SDL reports it in the renderer's
// logical 1024x768 space), and whether it was last seen inside the client area.
void GetCursorPos(float* x, float* y);
bool IsCursorInClient();
// Tests place the cursor before sending WM_MOUSEMOVE.
void SetCursorPosForTests(float x, float y, bool inClient = true);

// The system cursor over the client area.
void ShowSystemCursor(bool show);
bool IsSystemCursorShown();
// Confines the cursor to a rectangle of back-buffer pixels; null releases it.
void ClipCursor(const RECT* rect);
bool GetCursorClip(RECT* rect);
// Keeps button releases coming while the cursor leaves the window (drags).
void SetCapture(HWND window);
void ReleaseCapture();
// Whether the mouse is captured now (headless runs record it as well).
bool IsMouseCaptured();

}  // namespace platform
