#include "shell/video_update.h"

#include <memory>

platform::VideoManager* g_pVideoManager = nullptr;

void VideoManagerUpdate(float seconds) {
    if (!g_pVideoManager) return;
    for (const std::unique_ptr<platform::VideoClip>& clip : g_pVideoManager->GetClips()) {
        clip->UpdateTimer(seconds);
        // Clips get no audio interface: movie sound is played from the same file by the sound
        // service. No clip is ever busy with a worker or changes its output mode.
        clip->DecodeNextFrame();
        for (int extra = 0; extra < kMaxVideoCatchUpDecodes && clip->IsBehind(); ++extra) {
            clip->DropLateFrames();
            if (!clip->DecodeNextFrame()) break;
        }
    }
}

platform::VideoClip* VideoManagerGetWork(int) { return nullptr; }
