#pragma once
// Shared pieces of the animation, hot spot, item and path tests: animations with frames that
// hold no textures (the frame logic needs none), a script engine whose "play" waits can be
// watched, and a loopback sound service over a temporary game folder.

#include <gtest/gtest.h>

#include <AL/al.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/obj_anim.h"
#include "engine/scene/event_loop.h"
#include "shell/file_cache.h"
#include "shell/sound.h"
#include "shell/sound_manager.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/archive_builder.h"
#include "tools/content/ogg_tone.h"

namespace animobjects_test {

// Replaces the series with count empty frames, the first displayed, as a load would leave it.
inline void GiveFrames(CObjAnim* anim, int count) {
    anim->Unload();
    for (int i = 0; i < count; ++i)
        anim->m_frames.push_back({std::make_unique<TileSet>(), int16_t(i)});
    anim->m_frameCount = int16_t(count);
    anim->m_tileSet = count > 0 ? anim->m_frames[0].tiles.get() : nullptr;
}

// The index of the displayed frame; -1 when none is displayed.
inline int Shown(const CObjAnim& anim) {
    for (const AnimFrame& frame : anim.m_frames)
        if (frame.tiles.get() == anim.m_tileSet) return frame.index;
    return -1;
}

struct AnimSetup {
    uint32_t flags = ANIM_ON_CLICK;
    int frames = 5;
    int16_t loops = 1;
    int16_t framesPerIncrement = 1;
    int16_t startFrame = 0;
    float fps = 10.0f;
    float interval = 5.0f;
};

// An animation as a scene load leaves it: frames, the block's values, then the reset.
inline std::unique_ptr<CObjAnim> MakeAnim(const AnimSetup& setup) {
    auto anim = std::make_unique<CObjAnim>();
    GiveFrames(anim.get(), setup.frames);
    anim->m_flags = setup.flags;
    anim->m_loops = setup.loops;
    anim->m_framesPerIncrement = setup.framesPerIncrement;
    anim->m_startFrame = setup.startFrame;
    anim->m_framesPerSecond = setup.fps;
    anim->m_interval = setup.interval;
    anim->m_visible = 1;
    anim->Reset();
    return anim;
}

// Runs "play" with the animation as the script's object and starts it; true while it waits.
inline bool PlayByScript(CEventLoop* loop, CObjAnim* anim) {
    loop->RunScript("play", anim);
    loop->Update(0.0f);
    return loop->IsBusy();
}

inline constexpr int kRate = 48000;

// A game folder with "sounds\creak.ogg" packed and "sounds/stream.ogg" loose, and a loopback
// sound service as g_pSoundManager.
class SoundFolder {
public:
    SoundFolder() {
        ::setenv("HOME", m_folder.Path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", m_folder.Path().c_str(), 1);
        content::ArchiveBuilder archive;
        for (const char* name : {"creak.ogg", "over.ogg", "click.ogg"})
            archive.Add(std::string("sounds\\") + name, content::MakeOggTone(2 * kRate, 2, kRate, 440.0, 0.5f));
        EXPECT_TRUE(m_folder.WriteArchive("sounds", archive.Build()));
        // A stream must fill both of its buffers: three seconds do.
        EXPECT_TRUE(m_folder.Write("sounds/stream.ogg", content::MakeOggTone(3 * kRate, 2, kRate, 440.0, 0.5f)));
        m_cache = std::make_unique<CFileCache>();
        m_sound = std::make_unique<CSoundManager>();
        EXPECT_TRUE(m_sound->InitLoopback(kRate));
    }
    ~SoundFolder() {
        m_sound.reset();
        m_cache.reset();
    }
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    // Mixes the next seconds of audio, so sounds that keep playing move on.
    void Mix(double seconds) {
        std::vector<float> mix(2 * size_t(seconds * kRate));
        m_sound->RenderLoopback(mix.data(), int(mix.size() / 2));
    }
    // '-' no live sound of this name, 'N' one that has just (re)started, 'p' one playing on.
    char SoundState(const char* name) const {
        const CSound* sound = m_sound->FindSound(name);
        if (!sound || !sound->GetSource()) return '-';
        ALint offset = 0;
        alGetSourcei(sound->GetSource(), AL_SAMPLE_OFFSET, &offset);
        return offset == 0 ? 'N' : 'p';
    }
    CSoundManager& Sound() { return *m_sound; }
    TempWorkFolder& Folder() { return m_folder; }

private:
    TempWorkFolder m_folder;
    std::unique_ptr<CFileCache> m_cache;
    std::unique_ptr<CSoundManager> m_sound;
};

}  // namespace animobjects_test
