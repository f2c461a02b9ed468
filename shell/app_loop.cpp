/*
 * Turns messages and elapsed time into a running game. RunLoopPass takes one message or, with none
 * waiting, runs a frame; a dispatched message ends in WndProc, which sets the active and paused
 * flags that decide what the next pass does. A frame goes through AppUpdate, AppRender and
 * PresentFrame in that order, and a device loss noticed while presenting is handled at the end of
 * the next update. Mouse movement only stores a position, which later button messages hand to the
 * interface.
 */
#include "shell/app_loop.h"

#include "engine/game/game_state.h"
#include "engine/game/interface.h"
#include "engine/game/tutorial.h"
#include "engine/scene/dialogue.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/puzzle_maze.h"
#include "engine/scene/scene_manager.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/d3d.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"
#include "shell/video_update.h"
#include "shell/win_main.h"

using namespace platform;

bool g_appRunning = true;
// Starts false, so the loop waits for messages and runs no frame until WM_ACTIVATEAPP sets it.
bool g_appActive = false;
bool g_appPaused = false;
bool g_deviceLost = false;
bool g_cursorOutside = false;
uint32_t g_frameClockNow = 0;
uint32_t g_frameClockLast = 0;
float g_totalTime = 0.0f;
// The middle of a 1024x768 picture, used by clicks that come before the first mouse movement.
float g_mouseX = 512.0f;
float g_mouseY = 384.0f;

namespace {

// The left-button release of the click that ended the pause belongs to no press.
bool g_dropNextLButtonUp = false;

// Without a game state the answer is false, so early messages are treated as in a window.
bool FullScreen() { return g_pGameState && g_pGameState->options.fullScreen == 1; }

// Button messages use the position of the last mouse movement, cut to 16 bits: a captured drag
// released left of or above the window stays a small negative number.
int16_t StoredX() { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int>(g_mouseX))); }
// The fraction is cut toward zero and the sign survives the 16-bit casts: -3.7 becomes -3, then
// 65533, then -3 again.
int16_t StoredY() { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int>(g_mouseY))); }

// In the maze's scene the arrow keys steer as the letters a, d, w and x do.
void OnMazeKey(WPARAM key) {
    char letter = 0;
    switch (key) {
        case VK_LEFT: letter = 'a'; break;
        case VK_RIGHT: letter = 'd'; break;
        case VK_UP: letter = 'w'; break;
        case VK_DOWN: letter = 'x'; break;
        default: return;
    }
    // The letter takes the same way as a typed WM_CHAR, so the interface cannot tell an arrow key
    // from its letter.
    if (g_pInterface && CPuzzleMaze::InScene(g_pCurrentScene)) g_pInterface->OnChar(letter);
}

void RunScript(const char* script) {
    if (g_pEventLoop) g_pEventLoop->RunScript(script, nullptr);
}

// Only notes the loss. A present from WM_PAINT can set the flag too; recovery then waits until
// frames run again.
void PresentFrame() {
    if (g_pd3dDevice && g_pd3dDevice->Present() == D3DERR_DEVICELOST) g_deviceLost = true;
}

LRESULT OnSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
        case SC_KEYMENU:
            if (lParam != 13) return 1;
            // Leaving full screen needs a display larger than the client both ways. With a
            // 1024x768 client, a 1280x768 display fails on height, so the message scene opens and
            // the mode stays. Going to full screen skips this test.
            if (FullScreen() && !(g_screenWidth > CLIENT_WIDTH && g_screenHeight > CLIENT_HEIGHT)) {
                RunScript("scene open ui_ok resolution1");
            } else if (ToggleFullScreen() && g_pGameState) {
                // A toggle that failed went back to the old mode; that one stays saved.
                g_pGameState->WriteOptions();
            }
            return 0;
        case SC_MOUSEMENU:
        case SC_SIZE:
            return 1;
        case SC_MOVE:
        case SC_MONITORPOWER:
            // In full screen the command is swallowed, so the window cannot be moved and the
            // monitor is not powered down under the game.
            return FullScreen() ? 1 : DefWindowProc(hwnd, WM_SYSCOMMAND, wParam, lParam);
        case SC_MAXIMIZE:
            // Only a minimized window may pass, since its size is otherwise fixed.
            return IsIconic(hwnd) ? DefWindowProc(hwnd, WM_SYSCOMMAND, wParam, lParam) : 1;
        default:
            return DefWindowProc(hwnd, WM_SYSCOMMAND, wParam, lParam);
    }
}

}  // namespace

void ResetShellState() {
    g_appRunning = true;
    g_appActive = false;
    g_appPaused = false;
    g_deviceLost = false;
    g_cursorOutside = false;
    g_frameClockNow = g_frameClockLast = 0;
    g_totalTime = 0.0f;
    g_mouseX = 512.0f;
    g_mouseY = 384.0f;
    g_dropNextLButtonUp = false;
    ResetMessageQueue();
}

// Equal readings make the next frame count from now. Without this after reactivation, the whole
// time away would reach the game as one huge step.
void ResetFrameTimer() {
    g_frameClockNow = TimeGetTime();
    g_frameClockLast = g_frameClockNow;
}

void AppUpdate(float frameSeconds) {
    g_totalTime += frameSeconds;
    if (g_pSceneManager) g_pSceneManager->Update(frameSeconds);
    if (g_pDialogue) g_pDialogue->Update(frameSeconds);
    if (g_pTutorial) g_pTutorial->Update(frameSeconds);
    if (g_pEventLoop) g_pEventLoop->Update(frameSeconds);
    if (g_pInterface) g_pInterface->Update(frameSeconds);
    VideoManagerUpdate(frameSeconds);
    if (g_pSoundManager) g_pSoundManager->Update();
    // Comes after the updates and before AppRender, so a device recovered here is drawn on in the
    // same frame. A failed attempt leaves the flag set and is repeated next frame.
    if (g_deviceLost) RecoverLostDevice();
}

void AppRender() {
    if (!g_pd3dDevice) return;
    g_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x01000000, 1.0f, 0);
    // EndScene must match a successful BeginScene, so a refusal leaves before any drawing.
    if (g_pd3dDevice->BeginScene() != D3D_OK) return;
    if (g_pSceneManager) g_pSceneManager->Draw();
    // Drawn after the scene so that it lies on top.
    if (g_pInterface) g_pInterface->Draw();
    g_pd3dDevice->EndScene();
}

void RunFrame() {
    // One reading serves the whole frame: 10 after 4294967290 gives 16 ms, or 0.016 s.
    g_frameClockNow = TimeGetTime();
    // Unsigned difference: the clock's wrap still gives the true interval.
    float frameSeconds = static_cast<float>(g_frameClockNow - g_frameClockLast) * 0.001f;
    AppUpdate(frameSeconds);
    // Takes the reading from the frame's start, so the time spent updating and drawing counts
    // toward the next interval.
    g_frameClockLast = g_frameClockNow;
    AppRender();
    PresentFrame();
}

LoopPass RunLoopPass() {
    if (!g_appRunning) return LoopPass::Ended;
    MSG msg;
    bool taken;
    if (g_appActive) {
        taken = PeekMessage(&msg);
    } else {
        // Blocks until a message comes, so an inactive game uses no processor time and runs no
        // frames.
        GetMessage(&msg);
        taken = true;
    }
    if (taken && msg.message == WM_QUIT) {
        DebugLog("Got WM_QUIT message");
        // The quit message is not dispatched; the cleared flag makes later passes end at once.
        g_appRunning = false;
        return LoopPass::Ended;
    }
    if (taken) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        return LoopPass::Message;
    }
    if (g_appActive && g_appRunning && !g_appPaused) {
        RunFrame();
        return LoopPass::Frame;
    }
    // Active but paused: nothing to draw until a click, so wait instead of spinning.
    WaitForEvents(50);
    return LoopPass::Idle;
}

// Sound stops in every case, but the pause that needs a click is set only for a visible window
// with an interface scene. Otherwise the next activation resumes by itself.
void AppPause() {
    if (g_pSoundManager) g_pSoundManager->PauseAll();
    bool interfaceScene = g_pSceneManager && g_pSceneManager->GetInterfaceScene();
    if (!IsIconic(g_hWnd) && !FullScreen() && interfaceScene) {
        g_appPaused = true;
        // Asks for a WM_PAINT, which draws the picture while the game is inactive.
        InvalidateRect(g_hWnd);
    }
}

void AppResume() {
    ClipCursorToWindow();
    g_appPaused = false;
    if (g_pSoundManager) g_pSoundManager->ResumeAll();
}

// False leaves the cursor to DefWindowProc; true tells WM_SETCURSOR that the choice is made.
bool UpdateSystemCursor() {
    if (!g_appActive || IsIconic(g_hWnd) || g_appPaused) return false;
    if (!FullScreen()) {
        if (!IsCursorInClient()) {
            // Over the frame or outside, the system picks the cursor shape.
            g_cursorOutside = true;
            return false;
        }
        g_cursorOutside = false;
    }
    ShowSystemCursor(!(g_pGameState && g_pGameState->options.gameCursor == 1));
    return true;
}

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return 0;
        case WM_DESTROY:
            g_hWnd = nullptr;
            PostQuitMessage(0);
            return 0;
        case WM_PAINT:
            if (g_pd3dDevice && !g_appActive) {
                if (!FullScreen()) {
                    // No frames run while inactive, so the paint draws one itself. AppUpdate is
                    // not called, so game time stands still.
                    AppRender();
                    PresentFrame();
                }
                return 0;
            }
            // Active and paused: show the kept picture again.
            if (g_pd3dDevice && g_appPaused) PresentFrame();
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_ACTIVATEAPP:
            // Must be set before AppPause, whose repaint request relies on the inactive branch of
            // WM_PAINT.
            g_appActive = wParam != 0;
            if (!g_appActive) {
                AppPause();
                ClipCursor(nullptr);
            } else {
                // A paused window stays paused and silent when activated; only a left click in it
                // resumes.
                if (FullScreen() || !g_appPaused) AppResume();
                ResetFrameTimer();
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_SETCURSOR:
            return UpdateSystemCursor() ? 1 : DefWindowProc(hwnd, message, wParam, lParam);
        case WM_GETMINMAXINFO:
            return 0;  // the window has a fixed size
        case WM_NCHITTEST:
            // The whole window counts as client area, so no press can land on a frame or title
            // bar.
            if (FullScreen() && g_appActive && !IsIconic(hwnd)) return HTCLIENT;
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_KEYDOWN:
            // Only the maze hears key-downs: its arrow keys, once per press.
            if (!(lParam & KEY_REPEAT_BIT)) OnMazeKey(wParam);
            return 0;
        case WM_KEYUP:
            return 0;
        case WM_CHAR:
            if (g_pInterface) g_pInterface->OnChar(static_cast<char>(wParam & 0xFF));
            return 0;
        case WM_SYSKEYDOWN:
            return wParam == VK_F4 ? DefWindowProc(hwnd, message, wParam, lParam) : 0;
        case WM_SYSCOMMAND:
            return OnSysCommand(hwnd, wParam, lParam);
        case WM_MOUSEMOVE:
            GetCursorPos(&g_mouseX, &g_mouseY);
            return 0;
        case WM_LBUTTONDOWN:
            // The resuming click is kept from the interface, and the flag drops its release too;
            // otherwise the game would see a release without a press.
            if (g_appActive && g_appPaused) {
                AppResume();
                g_dropNextLButtonUp = true;
            } else if (g_appActive && g_pInterface) {
                g_pInterface->OnLButtonDown(StoredX(), StoredY());
            }
            return 0;
        case WM_LBUTTONUP:
            // Under the pause screen no click reaches the game.
            if (g_dropNextLButtonUp) {
                g_dropNextLButtonUp = false;
                return 0;
            }
            if (!g_appPaused && g_pInterface) g_pInterface->OnLButtonUp(StoredX(), StoredY());
            return 0;
        case WM_RBUTTONDOWN:
            // Right clicks never end the pause, so they need no flag for a release to drop.
            if (!g_appPaused && g_pInterface) g_pInterface->OnRButtonDown(StoredX(), StoredY());
            return 0;
        case WM_RBUTTONUP:
            if (!g_appPaused && g_pInterface) g_pInterface->OnRButtonUp(StoredX(), StoredY());
            return 0;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            return 0;
        case WM_MOVING:
            // Keeps sound serviced during a window drag even when no frame runs.
            if (g_pSoundManager) g_pSoundManager->Update();
            return DefWindowProc(hwnd, message, wParam, lParam);
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
