#pragma once
// Ogg Theora clips made at test time with libtheoraenc from pictures, so no video file lives in
// the repository: any picture size and place in the coded frame, 4:2:0, 4:2:2 or 4:4:4 chroma,
// any frame rate, and optionally a Vorbis tone of the clip's length as a second stream.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/pictures.h"

namespace content {

enum class ChromaFormat { k420, k422, k444 };

struct TheoraClip {
    int width = 32;   // the picture; every frame has this size
    int height = 32;
    // Where the picture sits in the coded frame, whose size is rounded up to a multiple of 16.
    int offsetX = 0;
    int offsetY = 0;
    int fpsNumerator = 10;
    int fpsDenominator = 1;
    ChromaFormat chroma = ChromaFormat::k420;
    std::vector<Picture> frames;
    // A sine tone as long as the clip, in a Vorbis stream interleaved with the video.
    bool withVorbis = false;
    // Or this Ogg Vorbis file's stream (its sample rate given) as the sound track.
    std::string soundTrack;
    int soundRate = 22050;
    int keyframeInterval = 64;
};

// The whole file; empty for a clip without frames, a frame of another size, or bad numbers.
std::string EncodeOggTheora(const TheoraClip& clip);

// One frame per colour (0xAARRGGBB, alpha ignored), each of one colour all over.
std::vector<Picture> SolidFrames(int width, int height, const std::vector<uint32_t>& colours);

// A clip of solid frames at this rate.
std::string MakeSolidClip(int width, int height, const std::vector<uint32_t>& colours,
                          int fps = 10, ChromaFormat chroma = ChromaFormat::k420);

// The same Ogg file with every stride-th byte of each page body from page firstPage on changed
// and the pages' checksums made right again, so the damage reaches the decoders.
std::string DamagePageBodies(const std::string& ogg, int firstPage, int stride);

// Y'CbCr (ITU-R BT.601, video range) of an RGB colour, as the encoder is given it.
struct YCbCr {
    uint8_t y, cb, cr;
};
YCbCr RgbToYCbCr(uint32_t argb);

}  // namespace content
