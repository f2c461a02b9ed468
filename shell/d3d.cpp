#include "shell/d3d.h"

#include <cmath>
#include <vector>

#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/interface.h"
#include "engine/game/interface_texts.h"
#include "engine/game/tutorial.h"
#include "engine/scene/dialogue.h"
#include "engine/scene/scene_manager.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/fixed_text.h"
#include "shell/text_util.h"
#include "shell/win_main.h"

using namespace platform;

IDirect3D9* g_pD3D = nullptr;
IDirect3DDevice9* g_pd3dDevice = nullptr;
D3DPRESENT_PARAMETERS g_d3dpp;
int32_t g_maxTextureWidth = 0;
int32_t g_maxTextureHeight = 0;
float g_maxPointSize = 0.0f;

namespace {

bool OptionsSayFullScreen() {
    if (g_pGameState) return g_pGameState->options.fullScreen != 0;
    return g_pd3dDevice && !g_d3dpp.Windowed;
}

// Swap effect, presentation interval and refresh rate of one mode; the format is kept.
void SetModeParams(D3DPRESENT_PARAMETERS* pp, bool fullScreen) {
    pp->Windowed = fullScreen ? 0 : 1;
    pp->SwapEffect = fullScreen ? D3DSWAPEFFECT_FLIP : D3DSWAPEFFECT_DISCARD;
    pp->PresentationInterval =
        fullScreen ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_DEFAULT;
    pp->FullScreen_RefreshRateInHz = 0;
}

// Window style, present parameters and a bracketed reset for one mode.
bool SwitchDisplayMode(bool fullScreen) {
    SetWindowMode(g_hWnd, fullScreen);
    SetModeParams(&g_d3dpp, fullScreen);
    AppDeviceLost();
    if (fullScreen) FitWindowToBackBuffer();
    if (g_pd3dDevice->Reset(&g_d3dpp) != D3D_OK) return false;
    AppDeviceReset();
    g_deviceLost = false;
    if (!fullScreen) {
        // A window's outer size is its client size here: centre the 1024x768 client.
        int x = (GetSystemMetrics(SM_CXSCREEN) - BACK_BUFFER_WIDTH) / 2;
        int y = (GetSystemMetrics(SM_CYSCREEN) - BACK_BUFFER_HEIGHT) / 2;
        CentreWindow(g_hWnd, x, y);
    }
    return true;
}

void ReleaseObjects() {
    if (g_pd3dDevice) g_pd3dDevice->Release();
    g_pd3dDevice = nullptr;
    if (g_pD3D) g_pD3D->Release();
    g_pD3D = nullptr;
}

}  // namespace

bool CreateD3D(HWND window) {
    g_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!g_pD3D) {
        DebugLog("Direct3DCreate8() failed");
        return false;
    }
    DebugLog("CreateD3D - Direct 3D Created");
    D3DDISPLAYMODE desktop;
    if (g_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop) != D3D_OK) {
        DebugLog("GetAdapterDisplayMode() failed");
        ReleaseObjects();
        return false;
    }
    DebugLog("CreateD3D - Got Display Mode");

    const bool fullScreen = g_pGameState && g_pGameState->options.fullScreen != 0;
    g_d3dpp = D3DPRESENT_PARAMETERS{};
    g_d3dpp.BackBufferWidth = BACK_BUFFER_WIDTH;
    g_d3dpp.BackBufferHeight = BACK_BUFFER_HEIGHT;
    g_d3dpp.BackBufferFormat = fullScreen ? D3DFMT_X8R8G8B8 : desktop.Format;
    g_d3dpp.BackBufferCount = 2;
    g_d3dpp.MultiSampleType = D3DMULTISAMPLE_NONE;
    g_d3dpp.hDeviceWindow = window;
    g_d3dpp.EnableAutoDepthStencil = 0;
    g_d3dpp.AutoDepthStencilFormat = D3DFMT_D16;
    SetModeParams(&g_d3dpp, fullScreen);

    // Of the desktop format's 1024x768 modes the smallest format value wins.
    int64_t minimum = 2147483647;
    const UINT modeCount = g_pD3D->GetAdapterModeCount(D3DADAPTER_DEFAULT, desktop.Format);
    for (UINT i = 0; i < modeCount && i <= 32767; ++i) {
        D3DDISPLAYMODE mode;
        if (g_pD3D->EnumAdapterModes(D3DADAPTER_DEFAULT, desktop.Format, i, &mode) != D3D_OK)
            continue;
        if (mode.Width == 1024 && mode.Height == 768 && int64_t(mode.Format) < minimum) {
            g_d3dpp.BackBufferFormat = mode.Format;
            minimum = mode.Format;
            DebugLog("selected format %d", int(mode.Format));
        }
    }

    HRESULT hr = g_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &g_d3dpp, &g_pd3dDevice);
    if (hr != D3D_OK) {
        if (hr == D3DERR_OUTOFVIDEOMEMORY) DebugLog("CreateDevice - Out of video memory");
        else if (hr == D3DERR_NOTAVAILABLE) DebugLog("CreateDevice - Not Available");
        else if (hr == D3DERR_INVALIDCALL) DebugLog("CreateDevice - Invalid Call");
        else DebugLog("CreateDevice - Other Error");
        DebugLog("CreateD3D - Device NOT Created");
        ReleaseObjects();
        return false;
    }
    DebugLog("CreateD3D - Device Created");

    D3DCAPS9 caps;
    g_pd3dDevice->GetDeviceCaps(&caps);
    g_maxTextureWidth = int32_t(caps.MaxTextureWidth);
    g_maxTextureHeight = int32_t(caps.MaxTextureHeight);
    g_maxPointSize = caps.MaxPointSize;
    DebugLog("Max Point Sprite size = %g", double(g_maxPointSize));
    SetGammaLevel(g_pGameState ? g_pGameState->options.gamma : 5);
    return true;
}

void ReleaseD3D() { ReleaseObjects(); }

// In-game bar, interface, scene manager (which tells every open scene), conversation player,
// tutorial.
void AppDeviceLost() {
    if (g_pInGameBar) g_pInGameBar->OnDeviceLost();
    if (g_pInterface) g_pInterface->OnDeviceLost();
    if (g_pSceneManager) g_pSceneManager->OnDeviceLost();
    if (g_pDialogue) g_pDialogue->OnDeviceLost();
    if (g_pTutorial) g_pTutorial->OnDeviceLost();
}

void AppDeviceReset() {
    if (g_pInGameBar) g_pInGameBar->OnDeviceReset();
    if (g_pInterface) g_pInterface->OnDeviceReset();
    if (g_pSceneManager) g_pSceneManager->OnDeviceReset();
    if (g_pDialogue) g_pDialogue->OnDeviceReset();
    if (g_pTutorial) g_pTutorial->OnDeviceReset();
}

bool RecoverLostDevice() {
    if (!g_pd3dDevice) return false;
    if (!g_deviceLost) return true;
    HRESULT level = g_pd3dDevice->TestCooperativeLevel();
    if (level == D3D_OK) {
        // Already usable again (a toggle reset it): nothing is left to recover.
        g_deviceLost = false;
        return true;
    }
    if (level != D3DERR_DEVICENOTRESET) return false;
    AppDeviceLost();
    FitWindowToBackBuffer();
    if (g_pd3dDevice->Reset(&g_d3dpp) != D3D_OK) {
        DebugLog("Device Reset Failed");
        return false;
    }
    AppDeviceReset();
    g_deviceLost = false;
    return true;
}

void FitWindowToBackBuffer() {
    // Full screen covers the display and the picture is scaled to it. A window keeps its own
    // frame style and a 1024x768 client, so a recovery never shrinks it below the back buffer.
    if (IsWindow(g_hWnd) && !IsFullScreenWindow(g_hWnd)) SetWindowMode(g_hWnd, false);
}

bool ToggleFullScreen() {
    if (!g_pd3dDevice || !g_pGameState || !IsWindow(g_hWnd)) return false;
    // A device that cannot be reset yet would fail the toggle's reset: change nothing now.
    if (g_pd3dDevice->TestCooperativeLevel() == D3DERR_DEVICELOST) {
        DebugLog("Fullscreen toggle refused while the device is lost");
        return false;
    }
    GameOptions& options = g_pGameState->options;
    const uint8_t previous = options.fullScreen;
    const bool fullScreen = previous == 0;
    options.fullScreen = fullScreen ? 1 : 0;
    if (!SwitchDisplayMode(fullScreen)) {
        DebugLog("Device reset failed after fullscreen toggle");
        // Back to the mode that worked, so the caller saves nothing and the game goes on; if
        // even that reset fails, the frame's recovery keeps trying.
        options.fullScreen = previous;
        if (!SwitchDisplayMode(!fullScreen)) g_deviceLost = true;
        SetGammaLevel(options.gamma);
        return false;
    }
    SetGammaLevel(options.gamma);
    return true;
}

void SetGammaLevel(int level) {
    if (!g_pd3dDevice || g_d3dpp.Windowed) return;
    D3DCAPS9 caps;
    if (g_pd3dDevice->GetDeviceCaps(&caps) != D3D_OK || !(caps.Caps2 & D3DCAPS2_FULLSCREENGAMMA))
        return;
    const int64_t factor = int64_t(level) * 32 + 97;
    D3DGAMMARAMP ramp;
    for (int i = 0; i < 256; ++i) {
        int64_t value = i * factor;
        value = value > 65535 ? 65535 : (value < 0 ? 0 : value);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t(value);
    }
    g_pd3dDevice->SetGammaRamp(0, 0, &ramp);
}

int ShowErrorBox(const char* captionKey, const char* textKey) {
    // Lines are at most 511 characters, so no text is longer.
    char caption[512];
    char text[512];
    std::vector<InterfaceText> rows;
    if (LoadInterfaceTexts(&rows)) {
        FindLastInterfaceText(rows, textKey ? textKey : "", text);
        FindLastInterfaceText(rows, captionKey ? captionKey : "", caption);
    } else {
        CopyText(text, sizeof text, "Invalid error message");
        CopyText(caption, sizeof caption, "Error");
    }
    return MessageBox(text, caption);
}

void ClipCursorToWindow() {
    if (OptionsSayFullScreen()) {
        RECT screen{2, 2, 1022, 766};
        ClipCursor(&screen);
    } else {
        ClipCursor(nullptr);
    }
}

bool GetViewport(D3DVIEWPORT9* viewport) {
    return g_pd3dDevice && viewport && g_pd3dDevice->GetViewport(viewport) == D3D_OK;
}

bool SetViewport(const D3DVIEWPORT9* viewport) {
    return g_pd3dDevice && viewport && g_pd3dDevice->SetViewport(viewport) == D3D_OK;
}

void SetFullViewport() {
    D3DVIEWPORT9 full{0, 0, BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT, 0.0f, 1.0f};
    SetViewport(&full);
}

float AngleFromVector(const float v[3]) {
    constexpr float kPi = 3.14159265358979f;
    const float x = v[0];
    const float z = v[2];
    // Written out rather than atan2, which gives -pi for x = -0 and z < 0.
    if (x > 0.0f) return kPi / 2 - std::atan(z / x);
    if (x < 0.0f) return -std::atan(z / x) - kPi / 2;
    return z < 0.0f ? kPi : 0.0f;
}
