/*
 * Gives fuzzers that draw a window and a device, built on the first call and reused by later ones.
 * The renderer choice goes into the environment before the device exists, because SDL looks it up
 * when a renderer is created. A failed step ends the run through Fail.
 */
#include "fuzz/support/headless_device.h"

#include <cstdlib>

#include "engine/game/game_state.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/window.h"
#include "shell/d3d.h"
#include "shell/win_main.h"

namespace fuzz {
namespace {

platform::LRESULT PlainWindowProc(platform::HWND hwnd, platform::UINT message,
                                  platform::WPARAM wParam, platform::LPARAM lParam) {
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void MakeHeadlessDevice() {
    static bool made = false;
    if (made) return;
    made = true;
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    // Static, so the state outlives this call.
    static CGameState state;
    state.options.fullScreen = 0;
    if (!platform::RegisterWindowClass("MoorfenClass", PlainWindowProc))
        Fail(__FILE__, __LINE__, "no window class");
    g_hWnd = platform::CreateMainWindow("Moorfen Fuzz", false, 0, 0);
    if (!g_hWnd || !CreateD3D(g_hWnd)) Fail(__FILE__, __LINE__, "no headless device");
}

}  // namespace fuzz
