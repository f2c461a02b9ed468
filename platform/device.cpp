/*
 * Runs a Direct3D 9 style device on an SDL renderer. Drawing goes into a back-buffer texture of
 * fixed size that stays the render target between presents; Present copies it to the window and
 * selects it again. A loss is first only flagged, by SDL events or by the test state, and becomes
 * a state change when TestCooperativeLevel, BeginScene or Present next looks. The device then goes
 * from Lost to NotReset, and a successful Reset brings it back to Ok. DeviceTesting holds counters
 * and overrides that the methods consult along the way.
 */
#include "platform/device.h"

#include <SDL.h>

#include <algorithm>
#include <initializer_list>

#include "platform/device_internal.h"
#include "platform/sdl_device.h"
#include "platform/system.h"
#include "platform/window.h"

namespace platform {

namespace {

constexpr float kMaxPointSize = 64.0f;
// Used when the display reports no rate; it makes an interval of about 16.7 ms.
constexpr int kUnknownRefreshRate = 60;
constexpr float kPacingSlackMs = 2.0f;

// Returns the position in SDL's own driver list, which is the index SDL_CreateRenderer expects, or
// -1 when this SDL has no driver of that name.
int RenderDriverIndex(const char* name) {
    int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && SDL_strcmp(info.name, name) == 0)
            return i;
    }
    return -1;
}

// The system may take the renderer away (a driver reset) or only the contents of render targets.
int WatchRenderEvents(void* userdata, SDL_Event* event) {
    auto* d = static_cast<IDirect3DDevice9::Impl*>(userdata);
    // Only flags are set here, as SDL may call a watch in the middle of other work; NoticeLoss and
    // Reset act on them later. A device reset also marks the renderer for replacement, while lost
    // target contents leave it usable.
    if (event->type == SDL_RENDER_DEVICE_RESET) {
        d->systemLost = true;
        d->rendererGone = true;
    } else if (event->type == SDL_RENDER_TARGETS_RESET) {
        d->systemLost = true;
    }
    // SDL ignores the result of an event watch.
    return 1;
}

// Draw colour and blend mode as other drawing code left them.
struct DrawStateSaver {
    explicit DrawStateSaver(SDL_Renderer* r) : r(r) {
        SDL_GetRenderDrawColor(r, &c[0], &c[1], &c[2], &c[3]);
        SDL_GetRenderDrawBlendMode(r, &mode);
    }
    ~DrawStateSaver() {
        SDL_SetRenderDrawColor(r, c[0], c[1], c[2], c[3]);
        SDL_SetRenderDrawBlendMode(r, mode);
    }
    SDL_Renderer* r;
    Uint8 c[4] = {};
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
};

}  // namespace

// The watch keeps this pointer, so the object must stay at one address until the destructor
// removes the watch.
IDirect3DDevice9::Impl::Impl() { SDL_AddEventWatch(WatchRenderEvents, this); }

IDirect3DDevice9::Impl::~Impl() {
    // The watch goes first, so that no event reaches a half-destroyed object. The back buffer goes
    // before the renderer because SDL frees a renderer's textures along with it, and the texture
    // would otherwise be destroyed a second time.
    SDL_DelEventWatch(WatchRenderEvents, this);
    RestoreGamma();
    backBuffer.reset();
    renderer.reset();
    DeviceTesting().rendererName.clear();
}

HRESULT IDirect3DDevice9::Impl::CreateRenderer() {
    // A renderer that is still good is kept across resets; Reset drops it beforehand when it has
    // to be replaced.
    if (renderer) return D3D_OK;
    const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    SDL_Renderer* r = nullptr;
    // A driver named in the environment comes first; then OpenGL, whose blending and filtering
    // the game needs, and the software renderer only as a last resort.
    if (const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER); chosen && *chosen)
        r = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_TARGETTEXTURE);
    for (const char* name : {"opengl", "opengles2"}) {
        // Stops at the first driver that worked, including one chosen through the hint above.
        if (r) break;
        if (int index = RenderDriverIndex(name); index >= 0)
            r = SDL_CreateRenderer(sdlWindow, index, flags);
    }
    if (!r) {
        if (int index = RenderDriverIndex("software"); index >= 0)
            r = SDL_CreateRenderer(sdlWindow, index,
                                   SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r) return D3DERR_NOTAVAILABLE;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    rendererName = info.name ? info.name : "";
    maxTextureWidth = info.max_texture_width;
    maxTextureHeight = info.max_texture_height;
    DeviceTesting().rendererName = rendererName;
    // The 1024x768 picture is scaled and letterboxed to the window; mouse events arrive in
    // back-buffer pixels.
    SDL_RenderSetLogicalSize(r, BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT);
    renderer.reset(r);
    // Lets holders of SDL textures tell that the renderer they were made with has been replaced.
    ++generation;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Impl::CreateBackBuffer() {
    SDL_Renderer* r = renderer.get();
    // The old texture must not be the current target while it is destroyed.
    SDL_SetRenderTarget(r, nullptr);
    backBuffer.reset();
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT);
    if (!t) return D3DERR_OUTOFVIDEOMEMORY;
    // Without blending, Present copies the picture over the window as it is.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    backBuffer.reset(t);
    if (SDL_SetRenderTarget(r, t) != 0) return D3DERR_NOTAVAILABLE;
    {
        // A new target texture has undefined contents, so it starts as opaque black. The saver
        // then puts back the draw colour and blend mode that other drawing code relies on.
        DrawStateSaver saved(r);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    // The viewport returns to the full back buffer, so callers must set a smaller one again after
    // a reset.
    viewport = D3DVIEWPORT9{0, 0, BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT, 0.0f, 1.0f};
    ApplyClip();
    return D3D_OK;
}

void IDirect3DDevice9::Impl::ApplyParams() {
    // A window waits for the display's refresh; full screen presents at once.
    const bool immediate = params.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE;
    SDL_RenderSetVSync(renderer.get(), immediate ? 0 : 1);
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(sdlWindow);
    const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                       mode.refresh_rate > 0;
    refreshMs = 1000.0f / float(known ? mode.refresh_rate : kUnknownRefreshRate);
    // Pacing starts afresh: the first present after this has no predecessor to measure from and
    // does not wait.
    presented = false;
    overrunMs = 0.0f;
    if (params.Windowed) RestoreGamma();
}

void IDirect3DDevice9::Impl::PaceWindowPresent() {
    if (params.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE) return;
    uint32_t now = TimeGetTime();
    if (presented) {
        // A present held by vsync comes back about one interval after the last, and the slack
        // keeps it from waiting again. The time an interval overran is taken off the next wait,
        // so the clock's whole milliseconds still average to the display's rate.
        const float due = refreshMs - overrunMs;
        // The unsigned difference stays right when the millisecond clock wraps round to zero.
        const float elapsed = float(now - lastPresentMs);
        if (elapsed + kPacingSlackMs < due) {
            const uint32_t wait = uint32_t(due - elapsed + 0.5f);
            DeviceCounters& counters = DeviceTesting().counters;
            ++counters.pacingWaits;
            counters.pacingWaitMs += int(wait);
            SleepMs(wait);
            now = TimeGetTime();
        }
        const float interval = float(now - lastPresentMs);
        // The carry is capped at a quarter interval, about 4.2 ms at 60 Hz, so one long stall does
        // not cause a run of hurried presents.
        overrunMs = std::clamp(overrunMs + interval - refreshMs, 0.0f, refreshMs / 4);
    }
    lastPresentMs = now;
    presented = true;
}

// The viewport acts here purely as a clip rectangle; nothing is shifted or scaled. It has to be
// applied again after each change of render target.
void IDirect3DDevice9::Impl::ApplyClip() {
    SDL_Renderer* r = renderer.get();
    if (!r) return;
    const D3DVIEWPORT9& v = viewport;
    if (v.Width == 0 || v.Height == 0) {
        // SDL takes an empty rectangle for "no clip"; one outside the target clips everything.
        SDL_Rect nowhere{-2, -2, 1, 1};
        SDL_RenderSetClipRect(r, &nowhere);
    } else if (v.X == 0 && v.Y == 0 && v.Width == BACK_BUFFER_WIDTH &&
               v.Height == BACK_BUFFER_HEIGHT) {
        SDL_RenderSetClipRect(r, nullptr);
    } else {
        SDL_Rect rect{int(v.X), int(v.Y), int(v.Width), int(v.Height)};
        SDL_RenderSetClipRect(r, &rect);
    }
}

bool IDirect3DDevice9::Impl::HasGammaCap() const {
    const DeviceTestState& t = DeviceTesting();
    // A value set by the test state overrides what was found out about the window.
    return t.gammaCap ? *t.gammaCap : gammaReadable;
}

void IDirect3DDevice9::Impl::RestoreGamma() {
    // Makes repeated calls harmless: both a switch to windowed mode and the destructor come here.
    if (!gammaApplied) return;
    if (gammaReadable)
        SDL_SetWindowGammaRamp(sdlWindow, savedGamma[0], savedGamma[1], savedGamma[2]);
    gammaApplied = false;
    DeviceTesting().appliedRamp.reset();
    ++DeviceTesting().counters.gammaRestores;
}

// Both flags are consumed even when the device is already Lost or NotReset, so one loss is not
// reported again after the reset that answered it.
void IDirect3DDevice9::Impl::NoticeLoss() {
    DeviceTestState& t = DeviceTesting();
    if (t.losePending) {
        t.losePending = false;
        if (state == DeviceState::Ok) state = DeviceState::Lost;
    }
    if (systemLost) {
        systemLost = false;
        if (state == DeviceState::Ok) state = DeviceState::Lost;
    }
}

IDirect3DDevice9::IDirect3DDevice9() : impl_(std::make_unique<Impl>()) {}
IDirect3DDevice9::~IDirect3DDevice9() = default;

ULONG IDirect3DDevice9::AddRef() { return ++refs_; }

ULONG IDirect3DDevice9::Release() {
    // The count is kept in a local because the object may be gone by the return.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirect3DDevice9::TestCooperativeLevel() {
    Impl& d = *impl_;
    // Taking in a pending loss first lets a single call go from Ok through Lost to NotReset when
    // nothing holds the loss and the window is not minimised.
    d.NoticeLoss();
    switch (d.state) {
        case DeviceState::Ok: return D3D_OK;
        case DeviceState::NotReset: return D3DERR_DEVICENOTRESET;
        case DeviceState::Lost:
            // The device can be reset once nothing holds the loss and the window can show again.
            if (DeviceTesting().holdLoss || IsIconic(d.window)) return D3DERR_DEVICELOST;
            d.state = DeviceState::NotReset;
            return D3DERR_DEVICENOTRESET;
    }
    return D3DERR_DEVICELOST;
}

// Also valid on a device that is Ok, to change its parameters. Any failure after the
// cooperative-level test leaves it NotReset, even if it was Ok before, so the caller has to try
// again until a reset succeeds.
HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* params) {
    Impl& d = *impl_;
    DeviceTestState& t = DeviceTesting();
    ++t.counters.resets;
    if (!params) return D3DERR_INVALIDCALL;
    HRESULT hr = TestCooperativeLevel();
    if (hr == D3DERR_DEVICELOST) {
        ++t.counters.failedResets;
        return hr;
    }
    // Resources counted by AddDeviceBoundResource must be released before a reset, as Direct3D 9
    // demands for those in its default pool.
    if (d.boundResources > 0) hr = D3DERR_INVALIDCALL;
    else if (t.resetFailures > 0) {
        --t.resetFailures;
        hr = D3DERR_DEVICELOST;
    } else {
        d.inScene = false;
        d.params = *params;
        // The requested size is overridden, because the back buffer has one fixed size and the
        // window scaling handles the rest.
        d.params.BackBufferWidth = BACK_BUFFER_WIDTH;
        d.params.BackBufferHeight = BACK_BUFFER_HEIGHT;
        if (d.rendererGone) {
            // Texture before renderer, for the same reason as in the destructor.
            d.backBuffer.reset();
            d.renderer.reset();
            d.rendererGone = false;
        }
        hr = d.CreateRenderer();
        if (hr == D3D_OK) hr = d.CreateBackBuffer();
    }
    if (hr != D3D_OK) {
        ++t.counters.failedResets;
        d.state = DeviceState::NotReset;
        return hr;
    }
    d.ApplyParams();
    d.state = DeviceState::Ok;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, HWND, const void*) {
    Impl& d = *impl_;
    // Counts attempts, including those refused below.
    ++DeviceTesting().counters.presents;
    if (!IsWindow(d.window) || !d.renderer) return D3DERR_INVALIDCALL;
    d.NoticeLoss();
    if (d.state != DeviceState::Ok) return D3DERR_DEVICELOST;
    SDL_Renderer* r = d.renderer.get();
    SDL_SetRenderTarget(r, nullptr);
    {
        DrawStateSaver saved(r);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        // Clears the whole window, including the bars beside the letterboxed picture that the copy
        // does not cover.
        SDL_RenderClear(r);
    }
    SDL_RenderCopy(r, d.backBuffer.get(), nullptr, nullptr);
    SDL_RenderPresent(r);
    // Runs after SDL_RenderPresent, so time already spent waiting for vsync counts towards the
    // interval.
    d.PaceWindowPresent();
    // Setting the target drops the clip rectangle: put the viewport back.
    SDL_SetRenderTarget(r, d.backBuffer.get());
    d.ApplyClip();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
                                float, DWORD) {
    Impl& d = *impl_;
    // Success without drawing: a lost device must not make the caller's frame fail, and depth or
    // stencil flags alone have nothing to clear here.
    if (!d.renderer || d.state != DeviceState::Ok || !(flags & D3DCLEAR_TARGET)) return D3D_OK;
    SDL_Renderer* r = d.renderer.get();
    DrawStateSaver saved(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    // The back buffer has no alpha of its own: it always reads as opaque.
    SDL_SetRenderDrawColor(r, Uint8(color >> 16), Uint8(color >> 8), Uint8(color), 255);
    if (count == 0 || !rects) {
        // A clear of the whole back buffer is much cheaper than filling it; the renderer's
        // clear ignores the clip, so a smaller viewport is filled.
        const D3DVIEWPORT9& v = d.viewport;
        if (v.X == 0 && v.Y == 0 && v.Width == BACK_BUFFER_WIDTH && v.Height == BACK_BUFFER_HEIGHT)
            SDL_RenderClear(r);
        else
            SDL_RenderFillRect(r, nullptr);
        return D3D_OK;
    }
    for (DWORD i = 0; i < count; ++i) {
        const D3DRECT& c = rects[i];
        // Empty or reversed rectangles are skipped. The others are filled through the clip, so
        // they stay inside the viewport.
        if (c.x2 <= c.x1 || c.y2 <= c.y1) continue;
        SDL_Rect rect{c.x1, c.y1, c.x2 - c.x1, c.y2 - c.y1};
        SDL_RenderFillRect(r, &rect);
    }
    return D3D_OK;
}

// Scenes do not nest: a second call before EndScene fails. After a loss, EndScene still succeeds
// and closes the scene.
HRESULT IDirect3DDevice9::BeginScene() {
    Impl& d = *impl_;
    if (!IsWindow(d.window) || !d.renderer || d.inScene) return D3DERR_INVALIDCALL;
    d.NoticeLoss();
    if (d.state != DeviceState::Ok) return D3DERR_DEVICELOST;
    d.inScene = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene() {
    Impl& d = *impl_;
    if (!d.inScene) return D3DERR_INVALIDCALL;
    d.inScene = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDeviceCaps(D3DCAPS9* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    const Impl& d = *impl_;
    const DeviceTestState& t = DeviceTesting();
    *caps = D3DCAPS9{};
    caps->Caps2 = d.HasGammaCap() ? D3DCAPS2_FULLSCREENGAMMA : 0;
    // A fixed size keeps tiling the same everywhere; the software renderer reports no limit.
    auto limit = [](int fixed, int real) {
        // The smaller of the two wins, and a reported limit of 0 means none: limit(2048, 1024) is
        // 1024 and limit(2048, 0) is 2048.
        return DWORD(real > 0 ? std::min(fixed, real) : fixed);
    };
    caps->MaxTextureWidth = limit(t.maxTextureWidth, d.maxTextureWidth);
    caps->MaxTextureHeight = limit(t.maxTextureHeight, d.maxTextureHeight);
    caps->MaxPointSize = kMaxPointSize;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    const D3DVIEWPORT9& v = *viewport;
    // Added in 64 bits, since X = 0xFFFFFFFF with a width of 2 would wrap to 1 in 32 bits and
    // pass. A refused viewport leaves the old one in force.
    if (uint64_t(v.X) + v.Width > BACK_BUFFER_WIDTH ||
        uint64_t(v.Y) + v.Height > BACK_BUFFER_HEIGHT)
        return D3DERR_INVALIDCALL;
    impl_->viewport = v;
    impl_->ApplyClip();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = impl_->viewport;
    return D3D_OK;
}

void IDirect3DDevice9::SetGammaRamp(UINT, DWORD, const D3DGAMMARAMP* ramp) {
    Impl& d = *impl_;
    // As with exclusive full screen only: a window never changes the desktop's colours.
    if (!ramp || d.params.Windowed || !d.HasGammaCap()) return;
    SDL_SetWindowGammaRamp(d.sdlWindow, ramp->red, ramp->green, ramp->blue);
    // Tells RestoreGamma that there is something to undo and GetGammaRamp to return this ramp.
    d.gammaApplied = true;
    d.currentRamp = *ramp;
    DeviceTesting().appliedRamp = *ramp;
    ++DeviceTesting().counters.gammaRampsSet;
}

void IDirect3DDevice9::GetGammaRamp(UINT, D3DGAMMARAMP* ramp) {
    if (!ramp) return;
    if (impl_->gammaApplied) {
        *ramp = impl_->currentRamp;
        return;
    }
    // With no ramp applied the answer is the identity: i * 257 spreads 0..255 over the full 16
    // bits, so 255 gives 65535.
    for (int i = 0; i < 256; ++i)
        ramp->red[i] = ramp->green[i] = ramp->blue[i] = uint16_t(i * 257);
}

// Right and bottom are exclusive. SDL reads from the current render target, so this depends on the
// back buffer being selected, as Present leaves it.
bool IDirect3DDevice9::ReadBackBuffer(const RECT& area, std::vector<uint32_t>* pixels) {
    Impl& d = *impl_;
    if (!pixels || !d.renderer || !d.backBuffer) return false;
    if (area.left < 0 || area.top < 0 || area.right > BACK_BUFFER_WIDTH ||
        area.bottom > BACK_BUFFER_HEIGHT || area.right <= area.left || area.bottom <= area.top)
        return false;
    int w = area.right - area.left, h = area.bottom - area.top;
    pixels->assign(size_t(w) * size_t(h), 0);
    SDL_Rect rect{area.left, area.top, w, h};
    return SDL_RenderReadPixels(d.renderer.get(), &rect, SDL_PIXELFORMAT_ARGB8888, pixels->data(),
                                w * 4) == 0;
}

SDL_Renderer* SdlRendererOf(IDirect3DDevice9* device) {
    return device ? device->impl()->renderer.get() : nullptr;
}

SDL_Texture* SdlBackBufferOf(IDirect3DDevice9* device) {
    return device ? device->impl()->backBuffer.get() : nullptr;
}

// Zero stands for no device; the first renderer already raises the count.
uint32_t SdlRendererGeneration(IDirect3DDevice9* device) {
    return device ? device->impl()->generation : 0;
}

// Callers pass a positive delta when a resource is made and a negative one when it goes. The count
// is held at zero or above, and Reset refuses to run while it is positive.
void AddDeviceBoundResource(IDirect3DDevice9* device, int delta) {
    if (!device) return;
    int& count = device->impl()->boundResources;
    count = std::max(0, count + delta);
}

}  // namespace platform
