/*
 * Paints every frame of a video job once and turns it into two clips: opaque colour, and grey
 * levels holding the alpha. Both clips get the same size and rate and one frame per painting, so
 * mask and colour stay in step. The results are encoded in memory and handed back as strings for
 * the caller to store.
 */
#include "tools/demo/demo_videos.h"

#include <algorithm>

#include "tools/content/ogg_theora.h"
#include "tools/demo/demo_painter.h"

namespace demo {

namespace {

// The frame's colour at full strength where it is partly clear (the painter leaves colour scaled
// by coverage), so the mask alone decides how much of it shows.
content::Picture Unpremultiplied(const content::Picture& frame) {
    content::Picture out = frame;
    for (uint32_t& p : out.pixels) {
        const uint32_t a = p >> 24;
        // A fully clear pixel has no colour to recover and would divide by zero, so it becomes
        // black.
        if (a == 0) {
            p = 0xFF000000u;
            continue;
        }
        // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives 16384 / 128 = 128.
        auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        p = 0xFF000000u | channel(p >> 16 & 0xFF) << 16 | channel(p >> 8 & 0xFF) << 8 | channel(p & 0xFF);
    }
    return out;
}

content::Picture AlphaAsGrey(const content::Picture& frame) {
    content::Picture out = frame;
    for (uint32_t& p : out.pixels) {
        const uint32_t a = p >> 24;
        p = 0xFF000000u | a << 16 | a << 8 | a;
    }
    return out;
}

}  // namespace

std::string MaskPathOf(const std::string& clipPath) {
    return clipPath.size() >= 3 ? clipPath.substr(0, clipPath.size() - 3) + "msk" : clipPath;
}

bool MakeVideo(const VideoJob& job, std::string* clip, std::string* mask, std::string* error) {
    content::TheoraClip colour, alpha;
    colour.width = alpha.width = job.paint.width;
    colour.height = alpha.height = job.paint.height;
    colour.fpsNumerator = alpha.fpsNumerator = job.fps;
    for (int frame = 0; frame < job.frames; ++frame) {
        content::Picture picture;
        if (!Paint(job.paint, frame, &picture, error)) return false;
        colour.frames.push_back(Unpremultiplied(picture));
        alpha.frames.push_back(AlphaAsGrey(picture));
    }
    *clip = content::EncodeOggTheora(colour);
    *mask = job.mask ? content::EncodeOggTheora(alpha) : std::string();
    // An empty mask is a failure only when the job asked for one.
    if (clip->empty() || (job.mask && mask->empty())) {
        *error = "cannot encode the clip " + job.path;
        return false;
    }
    return true;
}

}  // namespace demo
