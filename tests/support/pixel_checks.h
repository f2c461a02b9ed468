#pragma once
// Pixel comparisons for read-back tests: colours within a tolerance per channel, alpha ignored.

#include <cstdint>
#include <cstdlib>

namespace testing_support {

inline bool NearColour(uint32_t pixel, uint32_t argb, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int(pixel >> shift & 0xFF) - int(argb >> shift & 0xFF)) > tolerance) return false;
    return true;
}

}  // namespace testing_support
