#pragma once
// For the platform layer only: the SDL window behind a window handle.

#include <SDL.h>

#include "platform/win_types.h"

namespace platform {
SDL_Window* SdlWindowOf(HWND window);
}
