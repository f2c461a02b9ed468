/*
 * Turns a content path into a playing clip and owns it from then on. The path is resolved, checked
 * and opened as a stream before any clip exists, so a failure leaves the clip list as it was.
 * Callers get bare pointers into that list, which stop being valid once the clip is destroyed.
 */
#include "platform/video_manager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/system.h"

namespace platform {

VideoManager::VideoManager(int workerThreads) : m_workers(workerThreads) {}

VideoManager::~VideoManager() = default;

VideoClip* VideoManager::CreateVideoClip(const char* path, VideoOutputMode mode, int queueDepth) {
    if (!path || (mode != VIDEO_OUTPUT_RGBX && mode != VIDEO_OUTPUT_XRGB)) return nullptr;
    std::optional<std::string> resolved = ResolvePath(path);
    // Checks run in order and stop at the first reason, so *resolved is read only when there is
    // one.
    const char* why = !resolved                  ? "not found"
                      : !IsRegularFile(*resolved) ? "not a regular file"
                                                  : nullptr;
    auto stream = std::make_unique<TheoraStream>();
    if (!why && !stream->Open(*resolved)) why = "not an Ogg Theora clip the game can play";
    if (why) {
        ReportFailure("open clip", path, why);
        return nullptr;
    }
    m_clips.emplace_back(new VideoClip(std::move(stream), mode, queueDepth));
    return m_clips.back().get();
}

void VideoManager::DestroyVideoClip(VideoClip* clip) {
    auto held = std::find_if(m_clips.begin(), m_clips.end(),
                             [clip](const std::unique_ptr<VideoClip>& c) { return c.get() == clip; });
    if (held != m_clips.end()) m_clips.erase(held);
}

}  // namespace platform
