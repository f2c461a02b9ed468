/*
 * Creates the reference-counted Direct3D object, answers its mode queries and builds devices.
 * Modes come from SDL's display 0 or from the test hooks, and are read anew on each query, so
 * nothing is cached between counting and enumerating. CreateDevice passes a device out only after
 * its renderer and back buffer both exist.
 */
#include <SDL.h>

#include "platform/device.h"
#include "platform/device_internal.h"
#include "platform/sdl_window.h"
#include "platform/system.h"
#include "platform/window.h"

namespace platform {

namespace {

D3DFORMAT FormatOf(Uint32 sdlFormat) {
    switch (sdlFormat) {
        // SDL's RGB888 takes 32 bits a pixel with one byte unused, while RGB24 is three packed
        // bytes.
        case SDL_PIXELFORMAT_RGB888: return D3DFMT_X8R8G8B8;
        case SDL_PIXELFORMAT_ARGB8888: return D3DFMT_A8R8G8B8;
        case SDL_PIXELFORMAT_RGB24: return D3DFMT_R8G8B8;
        case SDL_PIXELFORMAT_RGB565: return D3DFMT_R5G6B5;
        case SDL_PIXELFORMAT_RGB555: return D3DFMT_X1R5G5B5;
        case SDL_PIXELFORMAT_ARGB1555: return D3DFMT_A1R5G5B5;
        // An unlisted layout counts as X8R8G8B8, so its modes still turn up when that format is
        // asked for.
        default: return D3DFMT_X8R8G8B8;
    }
}

D3DDISPLAYMODE ModeOf(const SDL_DisplayMode& m) {
    D3DDISPLAYMODE mode;
    // Clamped before the cast: -1 would otherwise become 4294967295.
    mode.Width = UINT(m.w > 0 ? m.w : 0);
    mode.Height = UINT(m.h > 0 ? m.h : 0);
    mode.RefreshRate = UINT(m.refresh_rate > 0 ? m.refresh_rate : 0);
    mode.Format = FormatOf(m.format);
    return mode;
}

// The adapter's modes of one format, in the system's order.
std::vector<D3DDISPLAYMODE> ModesOf(D3DFORMAT format) {
    std::vector<D3DDISPLAYMODE> all;
    const DeviceTestState& t = DeviceTesting();
    if (t.desktopMode) {
        all = t.modes;
    } else {
        // On failure SDL returns a negative count, so the loop is skipped and the list stays
        // empty.
        int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(0, i, &m) == 0) all.push_back(ModeOf(m));
        }
    }
    std::vector<D3DDISPLAYMODE> matching;
    for (const D3DDISPLAYMODE& m : all)
        if (m.Format == format) matching.push_back(m);
    return matching;
}

}  // namespace

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    // InitSystem comes last, so a wrong version or a forced failure returns without starting the
    // system.
    if (sdkVersion != D3D_SDK_VERSION || DeviceTesting().failCreate || !InitSystem())
        return nullptr;
    return new IDirect3D9();
}

ULONG IDirect3D9::AddRef() { return ++refs_; }

ULONG IDirect3D9::Release() {
    // Copied out because refs_ is gone after delete this.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    if (adapter != D3DADAPTER_DEFAULT || !mode) return D3DERR_INVALIDCALL;
    const DeviceTestState& t = DeviceTesting();
    if (t.failDisplayMode) return D3DERR_NOTAVAILABLE;
    if (t.desktopMode) {
        *mode = *t.desktopMode;
        return D3D_OK;
    }
    SDL_DisplayMode m{};
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return D3DERR_NOTAVAILABLE;
    *mode = ModeOf(m);
    return D3D_OK;
}

UINT IDirect3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
    if (adapter != D3DADAPTER_DEFAULT) return 0;
    return UINT(ModesOf(format).size());
}

HRESULT IDirect3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index,
                                     D3DDISPLAYMODE* mode) {
    if (adapter != D3DADAPTER_DEFAULT || !mode) return D3DERR_INVALIDCALL;
    std::vector<D3DDISPLAYMODE> modes = ModesOf(format);
    // With three matching modes, indices 0 to 2 succeed and 3 ends the enumeration.
    if (index >= modes.size()) return D3DERR_INVALIDCALL;
    *mode = modes[index];
    return D3D_OK;
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                                 DWORD behaviourFlags, D3DPRESENT_PARAMETERS* params,
                                 IDirect3DDevice9** device) {
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    // Runs after *device is cleared, so a forced failure leaves null there too.
    if (HRESULT forced = DeviceTesting().createDeviceResult; forced != D3D_OK) return forced;
    if (adapter != D3DADAPTER_DEFAULT || !params) return D3DERR_INVALIDCALL;
    HWND window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl || !IsWindow(window)) return D3DERR_INVALIDCALL;
    // A window has one renderer: a second device on it is refused.
    if (SDL_GetRenderer(sdl)) return D3DERR_NOTAVAILABLE;

    auto* made = new IDirect3DDevice9();
    IDirect3DDevice9::Impl& d = *made->impl();
    d.window = window;
    d.sdlWindow = sdl;
    d.params = *params;
    // Only the device's copy gets the fixed size; the caller's params keep what was asked.
    d.params.BackBufferWidth = BACK_BUFFER_WIDTH;
    d.params.BackBufferHeight = BACK_BUFFER_HEIGHT;
    HRESULT hr = d.CreateRenderer();
    if (hr == D3D_OK) hr = d.CreateBackBuffer();
    if (hr != D3D_OK) {
        // Gives up the new device's only reference; *device is still null.
        made->Release();
        return hr;
    }
    // Read before ApplyParams can enter full screen, so the saved ramp predates the device's own.
    // A failure here only clears gammaReadable; creation goes on.
    d.gammaReadable =
        SDL_GetWindowGammaRamp(sdl, d.savedGamma[0], d.savedGamma[1], d.savedGamma[2]) == 0;
    d.ApplyParams();
    *device = made;
    return D3D_OK;
}

}  // namespace platform
