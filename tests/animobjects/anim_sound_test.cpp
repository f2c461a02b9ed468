/*
 * Checks when an animation starts, restarts and stops its sound, by running it over a loopback
 * sound service and noting the state of the sound after each update. A sound that has just started
 * stands at sample offset 0, so audio is mixed between updates to tell a restart from one playing
 * on. The second test also runs an animation with no sound service at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/objects/obj_anim.h"
#include "tests/animobjects/anim_objects_fixture.h"

namespace animobjects_test {
namespace {

// One animation run; heard holds updates + 1 characters, the first for the start itself.
struct SoundCase {
    const char* what;
    uint32_t flags;
    int16_t startFrame;   // the object's sound start frame
    uint8_t soundFlag;    // 1: streamed from the disk and left playing
    int16_t direction;
    int updates;
    // The sound right after the start, then after each update: '-' none, 'N' (re)started,
    // 'p' playing on.
    const char* heard;
};

TEST(AnimSoundTest, TheSoundStartsWhenAStepLandsOnItsFrameInItsDirections) {
    // 0x41 shows 1 2 3 4 3 2 1 0 0: frame 2 comes forward at update 2 and backward at update 6.
    const SoundCase cases[] = {
        {"both directions restart a packed sound", 0x41, 2, 0, ANIM_SOUND_BOTH, 9, "--NpppNppp"},
        {"forward only: the backward pass stops it", 0x41, 2, 0, ANIM_SOUND_FORWARD, 9, "--Nppp----"},
        {"backward only", 0x41, 2, 0, ANIM_SOUND_BACKWARD, 9, "------Nppp"},
        {"a streamed sound is left playing", 0x41, 2, 1, ANIM_SOUND_BOTH, 9, "--Nppppppp"},
        {"frame 0: at the start and when a backward step lands on it", 0x41, 0, 0,
         ANIM_SOUND_BOTH, 9, "NpppppppNp"},
        {"frame 0: the wrap past the last frame is no step onto it", 0x21, 0, 0, ANIM_SOUND_BOTH,
         10, "Npppppppppp"},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new service for each case, so no sound is left over from the one before. It is
        // declared ahead of the animation and so outlives it.
        SoundFolder sounds;
        const char* name = c.soundFlag ? "sounds\\stream.ogg" : "sounds\\creak.ogg";
        auto anim = MakeAnim({.flags = c.flags, .loops = 2});
        anim->m_soundFile = MakeOwnedText(name);
        anim->m_soundFlag = c.soundFlag;
        anim->m_soundStartFrame = c.startFrame;
        anim->m_soundDirection = c.direction;
        std::string heard;
        anim->Start();
        heard += sounds.SoundState(name);
        for (int i = 0; i < c.updates; ++i) {
            // Mixing comes before the update: it moves a playing sound off offset 0, so an "N"
            // afterwards can only come from this update. Ten mixes of 0.02 s stay far below the
            // two-second tone, so no sound runs out by itself.
            sounds.Mix(0.02);
            anim->Update(0.25f);
            heard += sounds.SoundState(name);
        }
        EXPECT_EQ(heard, c.heard);
    }
}

TEST(AnimSoundTest, AStartOnTheSoundFrameRestartsTheSoundAndNoSoundServiceIsNoFault) {
    {
        SoundFolder sounds;
        auto anim = MakeAnim({});
        anim->m_soundFile = MakeOwnedText("sounds\\creak.ogg");
        anim->Start();
        sounds.Mix(0.05);
        ASSERT_EQ(sounds.SoundState("sounds\\creak.ogg"), 'p');
        // The sound is already under way here, so offset 0 afterwards shows a restart, and the
        // count of 1 shows that no second copy was made.
        anim->Start();
        EXPECT_EQ(sounds.SoundState("sounds\\creak.ogg"), 'N');
        EXPECT_EQ(sounds.Sound().GetSoundCount(), 1);
        // An empty sound name plays nothing.
        anim->m_soundFile = MakeOwnedText("");
        anim->Start();
        EXPECT_EQ(sounds.Sound().GetSoundCount(), 1);
    }
    // The block above ended the sound service, and its global pointer must be null for the rest to
    // test what it means to.
    ASSERT_EQ(g_pSoundManager, nullptr);
    auto anim = MakeAnim({.flags = 0x41});
    anim->m_soundFile = MakeOwnedText("sounds\\creak.ogg");
    anim->Start();
    for (int i = 0; i < 9; ++i) anim->Update(0.25f);
    EXPECT_EQ(anim->m_state, ANIM_DONE);
}

}  // namespace
}  // namespace animobjects_test
