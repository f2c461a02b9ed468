#pragma once
// One playing sound: an Ogg Vorbis file decoded whole from the sounds archive into one buffer,
// or streamed from a loose file through two queued buffers. Owned by the sound service.

#include <cstdint>
#include <memory>
#include <string>

#include "shell/fixed_text.h"

class CSound {
public:
    // PCM bytes per stream buffer; a stream must fill more than one to open.
    static constexpr int STREAM_BYTES = 262144;

    CSound();
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Files with more than two channels are refused. A stream that cannot fill both buffers
    // does not open. Nothing stays open after a failure.
    bool Open(const char* path, bool streamed, bool loop);
    void Close();
    // False once the sound has finished: a stream after its last buffer has played out.
    bool Update();
    // Decodes up to STREAM_BYTES into the buffer; false when no data came.
    bool Stream(unsigned int buffer);
    void Play();
    void Pause();
    void Stop();
    // A stream reopens its file (a new source); false when that fails and the sound is closed.
    bool Rewind();
    void SetGain(float gain);

    bool IsActive() const { return !m_paused; }
    bool IsPaused() const { return m_paused; }
    bool IsStopped() const;
    // Played to its end (or stopped) and not yet collected; replaying it would restart it.
    bool HasEnded() const;
    const char* GetName() const { return m_name.c_str(); }
    int GetChannel() const { return m_channel; }
    void SetChannel(int channel) { m_channel = channel; }
    bool IsStreamed() const { return m_streamed; }
    bool IsLooping() const { return m_loop; }
    bool IsOpen() const { return m_open; }
    // The OpenAL source name (0 when closed), for tests that query the source.
    unsigned int GetSource() const;

private:
    struct Decoder;
    struct Voice;

    // On failure *why says why.
    bool OpenStreamed(std::string* why);
    bool OpenDecoded(std::string* why);
    // Unqueues the buffers the source has played and queues them again with fresh data.
    void Refill();

    std::unique_ptr<Decoder> m_decoder;
    std::unique_ptr<Voice> m_voice;
    FixedText<256> m_name;
    int32_t m_channel = 0;
    float m_gain = 1.0f;
    bool m_open = false;
    bool m_streamed = false;
    bool m_loop = false;
    bool m_paused = false;
    bool m_stopped = false;
};
