/*
 * Plays a Theora stream against a clock that the caller advances, through a short queue of decoded
 * frames. DecodeNextFrame fills the queue, GetNextFrame offers the front frame once its time has
 * come, and PopFrame returns its buffer for reuse.
 */
#include "platform/video_clip.h"

#include <algorithm>
#include <utility>

namespace platform {

VideoClip::VideoClip(std::unique_ptr<TheoraStream> stream, VideoOutputMode mode, int queueDepth)
    : m_stream(std::move(stream)), m_mode(mode), m_depth(std::max(queueDepth, 1)) {}

VideoClip::~VideoClip() = default;

int VideoClip::GetWidth() const { return m_stream->Width(); }
int VideoClip::GetHeight() const { return m_stream->Height(); }
float VideoClip::GetDuration() const { return float(m_stream->Duration()); }

// The clip keeps ownership: once the frame is popped or dropped as late, its pixels may be
// overwritten by the next decode.
VideoFrame* VideoClip::GetNextFrame() {
    DropLateFrames();
    if (m_ready.empty() || m_ready.front()->m_time > m_time) return nullptr;
    return m_ready.front().get();
}

void VideoClip::PopFrame() {
    if (m_ready.empty()) return;
    m_free.push_back(std::move(m_ready.front()));
    m_ready.pop_front();
}

bool VideoClip::IsDone() const { return m_ended && !m_rewindPending && m_ready.empty(); }

void VideoClip::Restart() {
    while (!m_ready.empty()) PopFrame();
    m_time = 0.0;
    m_nextFrameTime = 0.0;
    m_ended = false;
    // The file is not touched here; the next DecodeNextFrame rewinds it. Until then IsDone and
    // IsBehind both return false.
    m_rewindPending = true;
}

void VideoClip::UpdateTimer(float seconds) {
    if (!m_paused) m_time += double(seconds);
    if (m_autoRestart && m_time >= m_stream->Duration()) Restart();
}

bool VideoClip::DecodeNextFrame() {
    if (m_rewindPending) {
        m_rewindPending = false;
        // A failed rewind ends the clip.
        if (!m_stream->Rewind()) m_ended = true;
    }
    if (m_ended || int(m_ready.size()) >= m_depth) return false;
    std::unique_ptr<VideoFrame> frame;
    // Buffers are reused before new ones are made, and at most m_depth are ever made.
    if (!m_free.empty()) {
        frame = std::move(m_free.back());
        m_free.pop_back();
    } else if (m_made < m_depth) {
        frame = std::make_unique<VideoFrame>();
        frame->m_width = GetWidth();
        frame->m_height = GetHeight();
        frame->m_pixels.resize(size_t(frame->m_width) * size_t(frame->m_height) * 4);
        ++m_made;
    } else {
        return false;
    }
    int64_t number = 0;
    if (!m_stream->DecodeFrame(m_mode, frame->m_pixels.data(), &number)) {
        m_ended = true;
        m_free.push_back(std::move(frame));
        return false;
    }
    frame->m_number = number;
    frame->m_time = double(number) * m_stream->FramePeriod();
    m_nextFrameTime = frame->m_time + m_stream->FramePeriod();
    m_ready.push_back(std::move(frame));
    return true;
}

// With 0.04 seconds per frame, after decoding the frame at 0.20 this turns true at 0.24.
bool VideoClip::IsBehind() const {
    return !m_ended && !m_rewindPending && m_nextFrameTime <= m_time;
}

// Keeps the newest due frame: with frames at 0.00, 0.04 and 0.08 and the clock at 0.05, only the
// first goes.
void VideoClip::DropLateFrames() {
    while (m_ready.size() > 1 && m_ready[1]->m_time <= m_time) PopFrame();
}

}  // namespace platform
