#pragma once
// The game's one sound service: sounds by file name on five channels, each with its own volume
// and a limit of live sounds, on OpenAL with Ogg Vorbis decoding.

#include <cstdint>
#include <memory>
#include <vector>

class CSound;

enum SoundChannel : int {
    SOUND_EFFECTS = 0,  // effects, voice-over, object and interface sounds
    SOUND_MUSIC = 1,
    SOUND_MOVIE = 2,
    SOUND_UNUSED = 3,
    SOUND_AMBIENT = 4,
    SOUND_CHANNEL_COUNT = 5,
};

class CSoundManager {
public:
    static constexpr int SOUND_LIMIT = 10;

    CSoundManager();
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Opens the default device. Without one the service stays disabled and every call is a no-op.
    void Init();
    // Tests: a loopback device mixing stereo float at this rate, advanced only by RenderLoopback.
    bool InitLoopback(int rate);
    // Mixes the next frames of a loopback device into samples (2 floats per frame).
    bool RenderLoopback(float* samples, int frames);
    bool IsEnabled() const { return m_enabled; }

    // Unless alwaysNew, a paused sound of this name on the channel resumes instead. Packed sounds
    // come from the sounds archive, streamed ones from the loose file.
    bool PlaySound(const char* name, int channel, bool streamed, bool loop, bool alwaysNew);
    // Deletes the first live sound whose name contains the text; it sends no completion.
    void StopSound(const char* text);
    void PauseSound(const char* name);
    void RewindSound(const char* name);
    bool IsSoundPlaying(const char* name) const;
    // Around deactivation: sounds that had already ended are left to end, not replayed.
    void PauseAll();
    void ResumeAll();
    void PauseChannel(int channel);
    // Stored as given; sounds apply it clamped to 0..1.
    void SetChannelVolume(float volume, int channel);
    void RemovePausedSounds(int channel);
    // Per frame, and while the window is moved: refills streams, restarts loops, collects ends.
    // Every channel-0 sound that ended by itself sends "sound" to the script engine; the count
    // of them is returned.
    int Update();

    // Read-only views for the test harness.
    int GetSoundCount() const { return static_cast<int>(m_sounds.size()); }
    const CSound* GetSound(int index) const;
    const CSound* FindSound(const char* name) const;
    int GetChannelSoundCount(int channel) const;
    float GetChannelVolume(int channel) const;

private:
    struct Channel {
        std::vector<CSound*> sounds;
        float volume = 1.0f;
        int32_t limit = SOUND_LIMIT;
    };
    struct Device;

    bool Start(std::unique_ptr<Device> device);
    Channel* GetChannel(int channel);
    void DropFromChannel(CSound* sound);
    void DeleteSound(CSound* sound);

    std::unique_ptr<Device> m_device;
    std::vector<std::unique_ptr<CSound>> m_sounds;  // creation order
    std::vector<Channel> m_channels;
    bool m_enabled = false;
};

extern CSoundManager* g_pSoundManager;
