#pragma once
// One Ogg Theora clip of the video clip kit: its own clock, a queue of decoded frames ahead of
// it, and the frame due now. Clips are made and destroyed by the VideoManager, whose frame update
// advances every clip's clock and decodes into its queue on the calling thread.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/theora_stream.h"

namespace platform {

inline constexpr int kDefaultVideoQueueDepth = 16;

// One decoded frame: width x height pixels of 4 bytes, rows width x 4 bytes apart.
class VideoFrame {
public:
    const uint8_t* GetBuffer() const { return m_pixels.data(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int64_t GetFrameNumber() const { return m_number; }
    // When the frame is due on the clip's clock, in seconds.
    double GetTime() const { return m_time; }

private:
    friend class VideoClip;
    std::vector<uint8_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    int64_t m_number = 0;
    double m_time = 0.0;
};

class VideoClip {
public:
    ~VideoClip();
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    int GetWidth() const;
    int GetHeight() const;
    float GetDuration() const;
    VideoOutputMode GetOutputMode() const { return m_mode; }

    // On: the clip starts again from its first frame when its clock reaches its duration.
    void SetAutoRestart(bool on) { m_autoRestart = on; }
    bool GetAutoRestart() const { return m_autoRestart; }
    // The clock runs or stops; a paused clip still decodes until its queue is full.
    void Play() { m_paused = false; }
    void Pause() { m_paused = true; }
    bool IsPaused() const { return m_paused; }
    double GetTime() const { return m_time; }

    // The latest queued frame that is due on the clock (earlier due frames are dropped: they
    // were never shown in time), or null when the first queued frame is still to come.
    VideoFrame* GetNextFrame();
    // The first queued frame leaves the queue.
    void PopFrame();
    // The stream has ended and no frame is left.
    bool IsDone() const;
    // Plays again from the start: clock 0, the queue emptied, and the stream rewound before the
    // next decode.
    void Restart();

    // The frame update's steps, in order. The clock advances while playing; at the duration an
    // auto-restarting clip restarts.
    void UpdateTimer(float seconds);
    // Performs a pending rewind, then decodes the next frame into a free place of the queue.
    // False when the queue is full or the stream has ended.
    bool DecodeNextFrame();
    // The next frame to decode is already due: decoding one per update no longer keeps up.
    bool IsBehind() const;
    // Drops queued frames that a later queued frame supersedes on the clock, keeping the last.
    void DropLateFrames();
    int GetReadyFrameCount() const { return int(m_ready.size()); }
    int GetQueueDepth() const { return m_depth; }

private:
    friend class VideoManager;
    VideoClip(std::unique_ptr<TheoraStream> stream, VideoOutputMode mode, int queueDepth);

    std::unique_ptr<TheoraStream> m_stream;
    VideoOutputMode m_mode;
    int m_depth;
    std::deque<std::unique_ptr<VideoFrame>> m_ready;  // in display order
    std::vector<std::unique_ptr<VideoFrame>> m_free;
    int m_made = 0;  // frames allocated, at most the depth
    double m_time = 0.0;
    double m_nextFrameTime = 0.0;
    bool m_paused = false;
    bool m_autoRestart = false;
    bool m_ended = false;
    bool m_rewindPending = false;
};

}  // namespace platform
