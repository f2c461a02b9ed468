#pragma once
// For the platform layer only: the SDL renderer behind the device, for textures and sprites.

#include <SDL.h>

#include <cstdint>

#include "platform/device.h"

namespace platform {

// The renderer of the device, with the back buffer as its render target; null without a device.
SDL_Renderer* SdlRendererOf(IDirect3DDevice9* device);
// The back-buffer texture drawing goes to.
SDL_Texture* SdlBackBufferOf(IDirect3DDevice9* device);
// Rises each time the renderer is recreated (a reset after the system lost it): textures made on
// an older renderer are gone and must be made again.
uint32_t SdlRendererGeneration(IDirect3DDevice9* device);
// Resources that do not survive a reset (video-memory textures) count themselves here: a reset
// fails with D3DERR_INVALIDCALL while any is alive, as a missing OnDeviceLost release would.
void AddDeviceBoundResource(IDirect3DDevice9* device, int delta);

}  // namespace platform
