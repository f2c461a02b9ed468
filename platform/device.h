#pragma once
// The 2D device in the shape of the Direct3D 9 calls the shell makes: the Direct3D object, the
// device with its present parameters, loss and reset, clear, scenes, caps, viewports and gamma.
// Drawing goes into a 1024x768 back buffer that Present copies to the window.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win_types.h"

namespace platform {

using HRESULT = int32_t;
using DWORD = uint32_t;
using ULONG = uint32_t;
using BOOL = int32_t;
using D3DCOLOR = uint32_t;  // 0xAARRGGBB

inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT D3DERR_DEVICELOST = HRESULT(0x88760868u);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = HRESULT(0x88760869u);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = HRESULT(0x8876086Au);
inline constexpr HRESULT D3DERR_INVALIDCALL = HRESULT(0x8876086Cu);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = HRESULT(0x8876017Cu);

inline constexpr UINT D3D_SDK_VERSION = 32;
inline constexpr UINT D3DADAPTER_DEFAULT = 0;

enum D3DFORMAT : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_D16 = 80,
};

enum D3DDEVTYPE : uint32_t { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2 };
enum D3DMULTISAMPLE_TYPE : uint32_t { D3DMULTISAMPLE_NONE = 0 };
enum D3DSWAPEFFECT : uint32_t {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
};

inline constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
inline constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0x00000000;
inline constexpr UINT D3DPRESENT_INTERVAL_ONE = 0x00000001;
inline constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;
inline constexpr DWORD D3DCLEAR_TARGET = 0x00000001;
inline constexpr DWORD D3DCAPS2_FULLSCREENGAMMA = 0x00020000;

inline constexpr int BACK_BUFFER_WIDTH = 1024;
inline constexpr int BACK_BUFFER_HEIGHT = 768;

struct D3DDISPLAYMODE {
    UINT Width = 0;
    UINT Height = 0;
    UINT RefreshRate = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
};

// Fields in their declared order. Windowed and PresentationInterval are applied (window state and
// vsync); the back-buffer size is always 1024x768; the others are kept as given.
struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth = 0;
    UINT BackBufferHeight = 0;
    D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
    UINT BackBufferCount = 0;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    DWORD MultiSampleQuality = 0;
    D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT(0);
    HWND hDeviceWindow = nullptr;
    BOOL Windowed = 0;
    BOOL EnableAutoDepthStencil = 0;
    D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    DWORD Flags = 0;
    UINT FullScreen_RefreshRateInHz = 0;
    UINT PresentationInterval = 0;
};

struct D3DVIEWPORT9 {
    DWORD X = 0;
    DWORD Y = 0;
    DWORD Width = 0;
    DWORD Height = 0;
    float MinZ = 0.0f;
    float MaxZ = 0.0f;
};

struct D3DRECT {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct D3DGAMMARAMP {
    uint16_t red[256] = {};
    uint16_t green[256] = {};
    uint16_t blue[256] = {};
};

// Only the caps the game reads.
struct D3DCAPS9 {
    DWORD Caps2 = 0;
    DWORD MaxTextureWidth = 0;
    DWORD MaxTextureHeight = 0;
    float MaxPointSize = 0.0f;
};

class IDirect3DDevice9;

class IDirect3D9 {
public:
    ULONG AddRef();
    ULONG Release();
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode);
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format);
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode);
    // The device draws on the window's renderer (OpenGL, else OpenGL ES 2, else software).
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviourFlags,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device);

private:
    friend IDirect3D9* Direct3DCreate9(UINT sdkVersion);
    IDirect3D9() = default;
    ~IDirect3D9() = default;
    ULONG refs_ = 1;
};

// Null when the video system cannot be brought up (or a test makes it fail).
IDirect3D9* Direct3DCreate9(UINT sdkVersion);

class IDirect3DDevice9 {
public:
    ULONG AddRef();
    ULONG Release();

    // D3D_OK, D3DERR_DEVICELOST (cannot be reset yet) or D3DERR_DEVICENOTRESET (reset now).
    HRESULT TestCooperativeLevel();
    // Applies window or full screen and vsync and makes a new, black back buffer; the viewport
    // becomes the whole back buffer. Fails while the device is lost but not yet resettable.
    HRESULT Reset(D3DPRESENT_PARAMETERS* params);
    // Copies the back buffer to the window; D3DERR_DEVICELOST once the device is lost.
    HRESULT Present(const RECT* source = nullptr, const RECT* dest = nullptr,
                    HWND overrideWindow = nullptr, const void* dirtyRegion = nullptr);
    // Fills the viewport (intersected with each rectangle, when given) with the colour.
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT GetDeviceCaps(D3DCAPS9* caps);
    // The viewport clips drawing without moving coordinates. It must lie inside the back buffer.
    HRESULT SetViewport(const D3DVIEWPORT9* viewport);
    HRESULT GetViewport(D3DVIEWPORT9* viewport);
    // Applied to the window only in full screen; restored when leaving it and on release.
    void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp);
    void GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp);
    // Pixels of the back buffer as 0xAARRGGBB, row by row; false outside it or on failure.
    bool ReadBackBuffer(const RECT& area, std::vector<uint32_t>* pixels);

    struct Impl;
    Impl* impl() { return impl_.get(); }

private:
    friend class IDirect3D9;
    IDirect3DDevice9();
    ~IDirect3DDevice9();
    ULONG refs_ = 1;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
