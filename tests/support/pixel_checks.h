#pragma once
// Pixel comparisons for read-back tests: colours within a tolerance per channel, alpha ignored.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/device.h"
#include "shell/d3d.h"

namespace testing_support {

inline bool NearColour(uint32_t pixel, uint32_t argb, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int(pixel >> shift & 0xFF) - int(argb >> shift & 0xFF)) > tolerance) return false;
    return true;
}

// The pixel at (x, y) of the frame drawn last; 0 when the device cannot read it back.
inline uint32_t ReadPixel(int x, int y) {
    std::vector<uint32_t> pixels;
    if (!g_pd3dDevice || !g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels)) return 0;
    return pixels.empty() ? 0u : pixels[0];
}

}  // namespace testing_support
