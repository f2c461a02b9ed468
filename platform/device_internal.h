#pragma once
// Shared by the device sources: the state behind the test hooks and the device's own state.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/device_testing.h"

namespace platform {

struct DeviceTestState {
    bool failCreate = false;
    bool failDisplayMode = false;
    std::optional<D3DDISPLAYMODE> desktopMode;
    std::vector<D3DDISPLAYMODE> modes;
    HRESULT createDeviceResult = D3D_OK;
    bool losePending = false;  // the next Present reports the loss
    bool holdLoss = false;
    int resetFailures = 0;
    int maxTextureWidth = 2048;
    int maxTextureHeight = 2048;
    std::optional<bool> gammaCap;
    DeviceCounters counters;
    std::optional<D3DGAMMARAMP> appliedRamp;
    std::string rendererName;
};

DeviceTestState& DeviceTesting();

enum class DeviceState { Ok, Lost, NotReset };

struct SdlRendererDeleter {
    void operator()(SDL_Renderer* r) const { if (r) SDL_DestroyRenderer(r); }
};
struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const { if (t) SDL_DestroyTexture(t); }
};

struct IDirect3DDevice9::Impl {
    HWND window = nullptr;
    SDL_Window* sdlWindow = nullptr;
    // Declared before the back buffer, so it outlives it.
    std::unique_ptr<SDL_Renderer, SdlRendererDeleter> renderer;
    std::unique_ptr<SDL_Texture, SdlTextureDeleter> backBuffer;
    std::string rendererName;
    uint32_t generation = 0;
    D3DPRESENT_PARAMETERS params;
    D3DVIEWPORT9 viewport;
    DeviceState state = DeviceState::Ok;
    bool systemLost = false;    // the system reported a loss; noticed at the next call
    bool rendererGone = false;  // the system reset the renderer: it must be made again
    int maxTextureWidth = 0;    // as the renderer reports them (0: no limit given)
    int maxTextureHeight = 0;
    bool inScene = false;
    int boundResources = 0;
    bool gammaReadable = false;
    bool gammaApplied = false;
    uint16_t savedGamma[3][256] = {};
    D3DGAMMARAMP currentRamp;
    float refreshMs = 1000.0f / 60.0f;  // the display's refresh interval
    uint32_t lastPresentMs = 0;
    float overrunMs = 0.0f;             // how far the intervals so far ran past the refresh
    bool presented = false;             // lastPresentMs holds a present of the current mode

    Impl();
    ~Impl();
    // Makes the renderer (when missing) and a black back buffer as the render target.
    HRESULT CreateRenderer();
    HRESULT CreateBackBuffer();
    void ApplyParams();
    // A window waits for the display's refresh: after the present, the rest of the interval
    // when the present came back sooner (no vsync from the driver, as on a virtual display).
    void PaceWindowPresent();
    void ApplyClip();
    void RestoreGamma();
    bool HasGammaCap() const;
    // Turns a forced or reported loss into the lost state.
    void NoticeLoss();
};

}  // namespace platform
