#pragma once
// For the clip kit only: one Ogg file read page by page from disk, the first Theora stream in it
// decoded frame by frame into 32-bit pixels, every other stream (a Vorbis track) passed over.
// Files that are not Ogg Theora, or whose headers are damaged, do not open; damaged video packets
// are skipped.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Where red, green and blue go in each 4-byte pixel; the remaining byte is 255.
enum VideoOutputMode : int {
    VIDEO_OUTPUT_RGBX = 2,  // bytes 0 to 2
    VIDEO_OUTPUT_XRGB = 3,  // bytes 1 to 3
};

// Pictures larger than this on a side, or of more pixels, are refused before any decoder is made:
// a queue of such frames alone takes 200 MB.
inline constexpr int kMaxVideoSide = 2048;
inline constexpr int64_t kMaxVideoPixels = 2048 * 1536;

class TheoraStream {
public:
    TheoraStream();
    ~TheoraStream();
    TheoraStream(const TheoraStream&) = delete;
    TheoraStream& operator=(const TheoraStream&) = delete;

    // Opens a file by its path on disk and reads the Theora headers; false, with nothing open,
    // for anything else.
    bool Open(const std::string& path);
    // Back to the first frame (the file is read again from its start); false when it cannot be.
    bool Rewind();

    // The picture region: the displayed part of the coded frame.
    int Width() const;
    int Height() const;
    double FramePeriod() const;
    // (last frame index + 1) x the frame period, from the last granule position in the file.
    double Duration() const;

    // Decodes the next frame into width x height x 4 bytes; false at the end of the stream.
    // index is the frame's number from 0, as the stream numbers it.
    bool DecodeFrame(VideoOutputMode mode, uint8_t* pixels, int64_t* index);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
