#pragma once
// Shared pieces of the clip kit tests: clips written by the content library into a temporary game
// folder, a manager to make them with, and pixel checks with the small tolerance that Y'CbCr
// rounding leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/video_manager.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/ogg_theora.h"

namespace video_test {

inline constexpr uint32_t kRed = 0xFFE02010, kGreen = 0xFF20C040, kBlue = 0xFF2040E0;
inline constexpr uint32_t kWhite = 0xFFF0F0F0, kGrey = 0xFF808080, kYellow = 0xFFE0D020;
inline constexpr int kTolerance = 8;

// Red, green and blue of a frame pixel in the given output mode.
struct Rgb {
    int r, g, b, other;
};
inline Rgb PixelOf(const platform::VideoFrame& frame, int x, int y, platform::VideoOutputMode mode) {
    const uint8_t* p = frame.GetBuffer() + (size_t(y) * size_t(frame.GetWidth()) + size_t(x)) * 4;
    return mode == platform::VIDEO_OUTPUT_XRGB ? Rgb{p[1], p[2], p[3], p[0]}
                                               : Rgb{p[0], p[1], p[2], p[3]};
}

inline bool Near(const Rgb& pixel, uint32_t argb, int tolerance = kTolerance) {
    return std::abs(pixel.r - int(argb >> 16 & 0xFF)) <= tolerance &&
           std::abs(pixel.g - int(argb >> 8 & 0xFF)) <= tolerance &&
           std::abs(pixel.b - int(argb & 0xFF)) <= tolerance && pixel.other == 255;
}

// Every pixel of the frame near the colour.
inline ::testing::AssertionResult AllNear(const platform::VideoFrame& frame, uint32_t argb,
                                          platform::VideoOutputMode mode = platform::VIDEO_OUTPUT_RGBX) {
    for (int y = 0; y < frame.GetHeight(); ++y) {
        for (int x = 0; x < frame.GetWidth(); ++x) {
            const Rgb p = PixelOf(frame, x, y, mode);
            if (!Near(p, argb))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << p.r << " " << p.g << " " << p.b
                       << " " << p.other << ", expected 0x" << std::hex << argb;
        }
    }
    return ::testing::AssertionSuccess();
}

// Writes a loose file below the game folder from its content path (with backslashes), making
// its folders.
inline void WriteLooseFile(const std::filesystem::path& gameFolder, std::string contentPath,
                           const std::string& bytes) {
    std::replace(contentPath.begin(), contentPath.end(), '\\', '/');
    const std::filesystem::path full = gameFolder / contentPath;
    std::filesystem::create_directories(full.parent_path());
    EXPECT_TRUE(content::WriteBinaryFile(full.string(), bytes)) << full;
}

class ClipTest : public ::testing::Test {
protected:
    // Writes the loose file and makes a clip from it.
    platform::VideoClip* Clip(const std::string& path, const std::string& bytes,
                              platform::VideoOutputMode mode = platform::VIDEO_OUTPUT_RGBX) {
        WriteLooseFile(folder_.Path(), path, bytes);
        return manager_.CreateVideoClip(path.c_str(), mode);
    }
    // Decodes until the queue is full or the stream ends; the number decoded.
    static int Fill(platform::VideoClip* clip) {
        int decoded = 0;
        while (clip->DecodeNextFrame()) ++decoded;
        return decoded;
    }

    TempWorkFolder folder_;
    platform::VideoManager manager_{2};
};

}  // namespace video_test
