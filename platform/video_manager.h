#pragma once
// The video clip kit's manager: makes clips from loose Ogg Theora files and keeps them, in the
// order they were made, until they are destroyed or the manager goes. It starts no thread: the
// game's frame update advances and decodes every clip on the main thread.

#include <memory>
#include <vector>

#include "platform/video_clip.h"

namespace platform {

class VideoManager {
public:
    // The worker count is kept for what asks; no worker is ever started.
    explicit VideoManager(int workerThreads);
    // Destroys the clips that are left.
    ~VideoManager();
    VideoManager(const VideoManager&) = delete;
    VideoManager& operator=(const VideoManager&) = delete;

    // A clip playing from its start, from a content path (see ResolvePath) that names a regular
    // file; null when there is none or it is not an Ogg Theora video.
    VideoClip* CreateVideoClip(const char* path, VideoOutputMode mode,
                               int queueDepth = kDefaultVideoQueueDepth);
    // A clip this manager does not hold is left alone.
    void DestroyVideoClip(VideoClip* clip);

    const std::vector<std::unique_ptr<VideoClip>>& GetClips() const { return m_clips; }
    int GetWorkerCount() const { return m_workers; }

private:
    std::vector<std::unique_ptr<VideoClip>> m_clips;  // in the order they were made
    int m_workers;
};

}  // namespace platform
