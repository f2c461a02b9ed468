#pragma once
// The sound service on an OpenAL Soft loopback device in a temporary working folder: audio time
// advances only when a test mixes it, so ends, gains and gaps are exact.

#include <gtest/gtest.h>

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "shell/file_cache.h"
#include "shell/sound.h"
#include "shell/sound_manager.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/archive_builder.h"
#include "tools/content/ogg_tone.h"

namespace sound_test {

inline constexpr int kRate = 48000;
inline constexpr int kFrameSamples = kRate * 16 / 1000;  // one game frame of 16 ms
// Rendered RMS levels: a tone of amplitude 0.5 mixes far above kAudible; a silent mix is 0.
inline constexpr float kAudible = 0.05f;
inline constexpr float kSilent = 1e-4f;

// The "sound" completions the service sent in the frames of the running test.
inline int g_doneSignals = 0;

// A tone at the loopback rate unless told otherwise.
inline std::string Tone(double seconds, int channels = 2, int rate = kRate, float amplitude = 0.5f) {
    return content::MakeOggTone(static_cast<int>(std::lround(seconds * rate)), channels, rate, 440.0,
                                amplitude);
}

// A stereo 440 Hz wave whose amplitude steps through (seconds, amplitude) pieces, so the level
// tells which part of the file is playing.
inline std::string Steps(const std::vector<std::pair<double, float>>& pieces) {
    std::vector<float> samples;
    long frame = 0;
    for (const auto& [seconds, amplitude] : pieces) {
        long count = std::lround(seconds * kRate);
        for (long i = 0; i < count; ++i, ++frame) {
            float v = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * frame / kRate));
            samples.push_back(v);
            samples.push_back(v);
        }
    }
    return content::EncodeOggVorbis(samples, 2, kRate);
}

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        ::setenv("HOME", m_folder.Path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", m_folder.Path().c_str(), 1);
        g_doneSignals = 0;
        ASSERT_TRUE(m_sound.InitLoopback(kRate));
    }

    // "data/sounds.dat" holding each (name, bytes) as "sounds\<name>".
    void Pack(const std::vector<std::pair<std::string, std::string>>& files) {
        content::ArchiveBuilder archive;
        for (const auto& [name, bytes] : files) archive.Add("sounds\\" + name, bytes);
        ASSERT_TRUE(m_folder.WriteArchive("sounds", archive.Build()));
    }
    void WriteLoose(const std::string& relative, const std::string& bytes) {
        ASSERT_TRUE(m_folder.Write(relative, bytes));
    }

    // Mixes the next seconds of audio without a frame update; the RMS of the mix.
    float Render(double seconds) {
        std::vector<float> mix(2 * static_cast<size_t>(std::lround(seconds * kRate)));
        m_sound.RenderLoopback(mix.data(), static_cast<int>(mix.size() / 2));
        return Rms(mix);
    }
    // Game frames: each mixes 16 ms, then updates the service. The RMS of each frame; the
    // longest run of silent sample frames in between is kept in m_longestGap.
    std::vector<float> Frames(double seconds) {
        std::vector<float> levels;
        std::vector<float> mix(2 * kFrameSamples);
        size_t run = 0;
        m_longestGap = 0;
        for (long n = std::lround(seconds * kRate / kFrameSamples); n > 0; --n) {
            m_sound.RenderLoopback(mix.data(), kFrameSamples);
            g_doneSignals += m_sound.Update();
            levels.push_back(Rms(mix));
            for (size_t i = 0; i < mix.size(); i += 2) {
                run = std::fabs(mix[i]) < 1e-6f && std::fabs(mix[i + 1]) < 1e-6f ? run + 1 : 0;
                m_longestGap = std::max(m_longestGap, run);
            }
        }
        return levels;
    }
    static float Rms(const std::vector<float>& mix) {
        double sum = 0.0;
        for (float v : mix) sum += static_cast<double>(v) * v;
        return mix.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / mix.size()));
    }

    // Source queries for the sound of this name (0 / AL_NONE when there is none).
    ALint SourceInt(const char* name, ALenum what) const {
        const CSound* sound = m_sound.FindSound(name);
        ALint value = 0;
        if (sound && sound->GetSource()) alGetSourcei(sound->GetSource(), what, &value);
        return value;
    }
    float SourceGain(const char* name) const {
        const CSound* sound = m_sound.FindSound(name);
        ALfloat gain = -1.0f;
        if (sound && sound->GetSource()) alGetSourcef(sound->GetSource(), AL_GAIN, &gain);
        return gain;
    }

    size_t m_longestGap = 0;
    TempWorkFolder m_folder;
    CFileCache m_cache;
    CSoundManager m_sound;
};

}  // namespace sound_test
