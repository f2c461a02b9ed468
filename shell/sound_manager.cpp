/*
 * Plays named sounds on numbered channels through one OpenAL context. One list owns the sounds in
 * the order they were started, and each channel holds raw pointers to its own, so a sound has to
 * leave its channel before it is destroyed. Nothing plays until Init or InitLoopback has handed
 * Start a working context. After that, Update has to run regularly: it refills streams, restarts
 * loops, removes finished sounds and then signals the event loop. A paused sound stays in both
 * lists until it is resumed or removed.
 */
#include "shell/sound_manager.h"

#include <AL/al.h>
#include <AL/alc.h>
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>

#include "engine/scene/event_loop.h"
#include "shell/fixed_text.h"
#include "shell/sound.h"
#include "shell/text_util.h"

CSoundManager* g_pSoundManager = nullptr;

namespace {

// Names are kept as the sounds store them, so an over-long name still finds its own sound.
using SoundName = FixedText<256>;

bool SameName(const CSound& sound, const SoundName& name) {
    return CompareNoCase(sound.GetName(), name.c_str()) == 0;
}

}  // namespace

// Owns the device and its context. Either may be null, so a setup that gives up halfway cleans up
// just by dropping this object.
struct CSoundManager::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;

    ~Device() {
        if (context) {
            // A context must not be current when it is destroyed, and a device can be closed only
            // after its contexts are gone.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

CSoundManager::CSoundManager() { g_pSoundManager = this; }

CSoundManager::~CSoundManager() {
    // Sounds release their sources while the context is still current.
    m_channels.clear();
    m_sounds.clear();
    m_device.reset();
    m_enabled = false;
    // A manager constructed later has taken over the pointer, and destroying this one must not
    // clear it.
    if (g_pSoundManager == this) g_pSoundManager = nullptr;
}

// Failure is silent: m_enabled stays false, and PlaySound and Update then do nothing.
void CSoundManager::Init() {
    if (m_enabled) return;
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER));
    if (!device->device) return;
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context) return;
    Start(std::move(device));
}

// Opens a device with no hardware output: sound advances only as RenderLoopback pulls frames from
// it.
bool CSoundManager::InitLoopback(int rate) {
    if (m_enabled || rate <= 0) return false;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto device = std::make_unique<Device>();
    device->loopback = true;
    device->device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device->device) return false;
    if (!alcIsRenderFormatSupportedSOFT(device->device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        return false;
    }
    // Float output without a limiter or HRTF, so a rendered level is the sources' own.
    const ALCint attributes[] = {ALC_FREQUENCY, rate,
                                 ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_HRTF_SOFT, ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                                 0};
    device->context = alcCreateContext(device->device, attributes);
    if (!device->context) return false;
    return Start(std::move(device));
}

// Takes ownership of the device; if the context can't be made current, both are released on
// return.
bool CSoundManager::Start(std::unique_ptr<Device> device) {
    if (!alcMakeContextCurrent(device->context)) return false;
    alcProcessContext(device->context);
    // Clears any earlier error so that a later check doesn't blame the wrong call.
    alGetError();
    m_device = std::move(device);
    m_channels.assign(SOUND_CHANNEL_COUNT, Channel {});
    m_enabled = true;
    return true;
}

// The format is stereo float, so samples must hold two floats per frame: 512 frames need room for
// 1024.
bool CSoundManager::RenderLoopback(float* samples, int frames) {
    if (!m_device || !m_device->loopback || !samples || frames < 0) return false;
    alcRenderSamplesSOFT(m_device->device, samples, frames);
    return true;
}

// The pointer goes into m_channels, so it is valid only until that vector is reassigned or
// cleared.
CSoundManager::Channel* CSoundManager::GetChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(m_channels.size())) return nullptr;
    return &m_channels[static_cast<size_t>(channel)];
}

bool CSoundManager::PlaySound(const char* name, int channel, bool streamed, bool loop,
                              bool alwaysNew) {
    if (!m_enabled || !name) return false;
    Channel* slot = GetChannel(channel);
    if (!slot) return false;
    if (!alwaysNew) {
        SoundName key(name);
        for (CSound* sound : slot->sounds) {
            // Resuming a paused sound comes before the limit check, so it works on a full channel.
            // The sound keeps the streaming and loop settings it was opened with.
            if (sound->IsPaused() && SameName(*sound, key)) {
                sound->Play();
                sound->SetGain(slot->volume);
                return true;
            }
        }
    }
    // Paused sounds count too: with a limit of 2, one playing and one paused sound refuse a third.
    if (static_cast<int>(slot->sounds.size()) >= slot->limit) return false;

    auto sound = std::make_unique<CSound>();
    // The gain is in place before the first sample is mixed.
    sound->SetGain(slot->volume);
    if (!sound->Open(name, streamed, loop)) return false;
    sound->SetChannel(channel);
    sound->Play();
    sound->SetGain(slot->volume);
    slot->sounds.push_back(sound.get());
    m_sounds.push_back(std::move(sound));
    return true;
}

void CSoundManager::DropFromChannel(CSound* sound) {
    Channel* slot = GetChannel(sound->GetChannel());
    if (!slot) return;
    auto it = std::find(slot->sounds.begin(), slot->sounds.end(), sound);
    if (it != slot->sounds.end()) slot->sounds.erase(it);
}

// Erases from both lists, so a caller looping over either one must stop or start its search again
// afterwards.
void CSoundManager::DeleteSound(CSound* sound) {
    DropFromChannel(sound);
    auto it = std::find_if(m_sounds.begin(), m_sounds.end(),
                           [sound](const std::unique_ptr<CSound>& s) { return s.get() == sound; });
    if (it != m_sounds.end()) m_sounds.erase(it);
}

// Matches part of a name, unlike the whole-name lookups below, and removes only the oldest match.
void CSoundManager::StopSound(const char* text) {
    if (!text) return;
    for (const auto& sound : m_sounds) {
        if (StrStrNoCase(sound->GetName(), text)) {
            sound->Stop();
            DeleteSound(sound.get());
            return;
        }
    }
}

// Pauses every sound of that name, whereas RewindSound acts on the first alone.
void CSoundManager::PauseSound(const char* name) {
    if (!name) return;
    SoundName key(name);
    for (const auto& sound : m_sounds) {
        if (SameName(*sound, key)) sound->Pause();
    }
}

void CSoundManager::RewindSound(const char* name) {
    if (!name) return;
    SoundName key(name);
    for (const auto& sound : m_sounds) {
        if (!SameName(*sound, key)) continue;
        // A stream whose file can no longer be opened has no source left to play.
        if (!sound->Rewind()) DeleteSound(sound.get());
        return;
    }
}

// Active means not paused, so a sound that has ended still counts until Update removes it.
bool CSoundManager::IsSoundPlaying(const char* name) const {
    if (!name) return false;
    SoundName key(name);
    return std::any_of(m_sounds.begin(), m_sounds.end(), [&key](const std::unique_ptr<CSound>& s) {
        return SameName(*s, key) && s->IsActive();
    });
}

void CSoundManager::PauseAll() {
    for (const auto& sound : m_sounds) {
        // A sound that ended just before is left for the next update to collect.
        if (!sound->IsLooping() && sound->HasEnded()) continue;
        sound->Pause();
    }
}

void CSoundManager::ResumeAll() {
    for (const auto& sound : m_sounds) {
        if (!sound->IsPaused()) continue;
        if (!sound->IsLooping() && sound->HasEnded()) {
            // Playing it again would restart it; let it end instead.
            sound->Stop();
        } else {
            sound->Play();
        }
    }
}

void CSoundManager::PauseChannel(int channel) {
    if (!m_enabled) return;
    Channel* slot = GetChannel(channel);
    if (!slot) return;
    for (CSound* sound : slot->sounds) sound->Pause();
}

// The channel keeps the value as given while each sound clamps its gain to 0..1: 1.5 plays at 1.0,
// yet GetChannelVolume returns 1.5.
void CSoundManager::SetChannelVolume(float volume, int channel) {
    if (!m_enabled) return;
    Channel* slot = GetChannel(channel);
    if (!slot) return;
    slot->volume = volume;
    for (CSound* sound : slot->sounds) sound->SetGain(volume);
}

void CSoundManager::RemovePausedSounds(int channel) {
    if (!m_enabled) return;
    Channel* slot = GetChannel(channel);
    if (!slot) return;
    // Each deletion invalidates the iterator, so the search restarts from the front until no
    // paused sound is left.
    for (;;) {
        auto it = std::find_if(slot->sounds.begin(), slot->sounds.end(),
                               [](const CSound* s) { return s->IsPaused(); });
        if (it == slot->sounds.end()) break;
        DeleteSound(*it);
    }
}

int CSoundManager::Update() {
    if (!m_enabled) return 0;
    int doneSignals = 0;
    // Indexed walk: the lists are compacted after it, and signals go out only then, so a
    // handler that plays or stops sounds sees consistent lists.
    const size_t count = m_sounds.size();
    for (size_t i = 0; i < count; ++i) {
        CSound* sound = m_sounds[i].get();
        if (sound->Update()) continue;
        // Loops are made here: a finished looping sound is rewound, and if that fails it is
        // removed like any other.
        if (sound->IsLooping() && sound->Rewind()) {
            sound->Play();
            if (Channel* slot = GetChannel(sound->GetChannel())) sound->SetGain(slot->volume);
            continue;
        }
        if (sound->GetChannel() == SOUND_EFFECTS) ++doneSignals;
        DropFromChannel(sound);
        // Leaves a null in place so the indices hold during the walk. If A and C of [A, B, C]
        // finish, the list becomes [null, B, null] and is then compacted to [B].
        m_sounds[i].reset();
    }
    m_sounds.erase(std::remove(m_sounds.begin(), m_sounds.end(), nullptr), m_sounds.end());
    // The pointer is tested before each signal because a handler may change it. The returned count
    // includes signals that found no event loop.
    for (int i = 0; i < doneSignals; ++i)
        if (g_pEventLoop) g_pEventLoop->EventDone("sound", nullptr);
    return doneSignals;
}

// The index is a position in the current list, not a lasting handle: removing a sound shifts the
// later ones down.
const CSound* CSoundManager::GetSound(int index) const {
    if (index < 0 || index >= static_cast<int>(m_sounds.size())) return nullptr;
    return m_sounds[static_cast<size_t>(index)].get();
}

const CSound* CSoundManager::FindSound(const char* name) const {
    if (!name) return nullptr;
    SoundName key(name);
    for (const auto& sound : m_sounds) {
        if (SameName(*sound, key)) return sound.get();
    }
    return nullptr;
}

int CSoundManager::GetChannelSoundCount(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(m_channels.size())) return 0;
    return static_cast<int>(m_channels[static_cast<size_t>(channel)].sounds.size());
}

float CSoundManager::GetChannelVolume(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(m_channels.size())) return 0.0f;
    return m_channels[static_cast<size_t>(channel)].volume;
}
