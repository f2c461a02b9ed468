// Packed (decoded) sounds on the loopback mix: completion, the resume rule, limits, stopping,
// pausing around deactivation and channel volumes.

#include "tests/sound/sound_fixture.h"

namespace sound_test {
namespace {

// At 768 samples a game frame this is 6.25 frames, so the effect ends inside the seventh.
constexpr int kBeepFrames = 4800;  // 100 ms

TEST_F(SoundTest, DecodedEffectPlaysAndSignalsOnceAtItsEnd) {
    Pack({{"beep.ogg", content::MakeOggTone(kBeepFrames, 2, kRate, 440.0)}});
    ASSERT_TRUE(m_sound.PlaySound("sounds\\beep.ogg", SOUND_EFFECTS, false, false, false));
    // The lookup ignores case.
    EXPECT_TRUE(m_sound.IsSoundPlaying("SOUNDS\\BEEP.OGG"));
    EXPECT_FALSE(m_sound.IsSoundPlaying("sounds\\beep"));  // whole names only

    // Six frames are 4608 samples: the 4800-sample effect is still sounding.
    for (float level : Frames(6 * 0.016)) EXPECT_GT(level, kAudible);
    EXPECT_EQ(g_doneSignals, 0);
    EXPECT_EQ(m_sound.GetSoundCount(), 1);

    // The seventh frame mixes up to sample 5376, past the effect's end, before its Update runs, so
    // that same update collects the sound and reports it.
    Frames(0.016);
    EXPECT_EQ(g_doneSignals, 1);
    EXPECT_EQ(m_sound.GetSoundCount(), 0);
    EXPECT_EQ(m_sound.GetChannelSoundCount(SOUND_EFFECTS), 0);

    // Further updates must neither replay the effect nor report it a second time.
    for (float level : Frames(0.3)) EXPECT_LT(level, kSilent);
    EXPECT_EQ(g_doneSignals, 1);
}

// What the test does to the sound after its first two frames; ByItself leaves it alone.
enum class Ending { ByItself, Stopped, Paused };

// The signals field is the expected number of completions, and stillLive tells whether the service
// should still hold the sound at the end of the test.
struct CompletionCase {
    const char* name;
    int channel;
    bool loop;
    Ending ending;
    int signals;
    bool stillLive;
};

class CompletionTest : public SoundTest, public testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionTest, OnlyChannelZeroSoundsEndingByThemselvesSignal) {
    const CompletionCase& c = GetParam();
    Pack({{"beep.ogg", content::MakeOggTone(kBeepFrames, 2, kRate, 440.0)}});
    ASSERT_TRUE(m_sound.PlaySound("sounds\\beep.ogg", c.channel, false, c.loop, false));
    // Two frames mix 1536 of the 4800 samples, so the sound is stopped or paused while it is still
    // playing.
    Frames(0.032);
    if (c.ending == Ending::Stopped) m_sound.StopSound("beep");
    if (c.ending == Ending::Paused) m_sound.PauseSound("sounds\\beep.ogg");

    // Five times the effect's length: a loop comes round again and again.
    std::vector<float> levels = Frames(0.5);
    EXPECT_EQ(g_doneSignals, c.signals);
    EXPECT_EQ(m_sound.GetSoundCount(), c.stillLive ? 1 : 0);
    EXPECT_EQ(m_sound.GetChannelSoundCount(c.channel), c.stillLive ? 1 : 0);
    if (c.loop) {
        // Being counted as live is not enough for a loop: the last frame must be audible too.
        EXPECT_GT(levels.back(), kAudible);
    }
    if (c.ending == Ending::Paused) {
        EXPECT_LT(levels.back(), kSilent);
    }
}

// Channels 1, 2 and 4 end in the same way as channel 0 but stay silent about it. A stopped,
// looping or paused effect sends nothing even on channel 0.
INSTANTIATE_TEST_SUITE_P(
    Endings, CompletionTest,
    testing::Values(CompletionCase {"EffectEndsByItself", 0, false, Ending::ByItself, 1, false},
                    CompletionCase {"MusicEndsByItself", 1, false, Ending::ByItself, 0, false},
                    CompletionCase {"MovieSoundEndsByItself", 2, false, Ending::ByItself, 0, false},
                    CompletionCase {"AmbientEndsByItself", 4, false, Ending::ByItself, 0, false},
                    CompletionCase {"StoppedEffect", 0, false, Ending::Stopped, 0, false},
                    CompletionCase {"LoopingEffect", 0, true, Ending::ByItself, 0, true},
                    CompletionCase {"PausedEffectNeverEnds", 0, false, Ending::Paused, 0, true}),
    [](const testing::TestParamInfo<CompletionCase>& info) { return info.param.name; });

// alwaysNew is passed as the last argument of the second PlaySound. One live sound means the first
// was resumed, two mean a copy was started.
struct ResumeCase {
    const char* name;
    bool pausedFirst;
    bool alwaysNew;
    int sounds;  // live sounds after the second PlaySound
};

class ResumeTest : public SoundTest, public testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, OnlyAPausedSoundOfTheNameResumes) {
    const ResumeCase& c = GetParam();
    Pack({{"door.ogg", Tone(1.0)}});
    ASSERT_TRUE(m_sound.PlaySound("sounds\\door.ogg", SOUND_EFFECTS, false, false, false));
    Frames(0.256);
    // Kept to check by address that the first sound survives the second call.
    const CSound* first = m_sound.GetSound(0);
    if (c.pausedFirst) {
        m_sound.PauseSound("sounds\\door.ogg");
        EXPECT_LT(Render(0.2), kSilent);
    }
    // Read before the second PlaySound, since a copy of the same name could make the later lookup
    // ambiguous.
    const ALint stoppedAt = SourceInt("sounds\\door.ogg", AL_SAMPLE_OFFSET);

    // The different case shows that the resume rule matches names without regard to it.
    ASSERT_TRUE(m_sound.PlaySound("Sounds\\Door.ogg", SOUND_EFFECTS, false, false, c.alwaysNew));
    EXPECT_EQ(m_sound.GetSoundCount(), c.sounds);
    // The first sound stays at index 0 in every case; a copy does not take its place.
    EXPECT_EQ(m_sound.GetSound(0), first);
    if (c.sounds == 1) {
        // Resumed where it stopped, not from the start.
        EXPECT_TRUE(first->IsActive());
        EXPECT_GT(stoppedAt, 0);
        Render(0.1);
        // Rendering 0.1 s moves the source on by 4800 samples: had it stopped at 12288, it should
        // now stand near 17088. A restart would leave it near 4800.
        EXPECT_NEAR(SourceInt("sounds\\door.ogg", AL_SAMPLE_OFFSET), stoppedAt + kRate / 10, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeTest,
                         testing::Values(ResumeCase {"PausedResumes", true, false, 1},
                                         ResumeCase {"PausedButAlwaysNew", true, true, 2},
                                         ResumeCase {"PlayingGetsASecondCopy", false, false, 2}),
                         [](const testing::TestParamInfo<ResumeCase>& info) { return info.param.name; });

TEST_F(SoundTest, AChannelHoldsTenSoundsPausedOnesIncluded) {
    std::vector<std::pair<std::string, std::string>> files;
    const std::string tone = Tone(1.0);
    // The loop makes eleven files, t0 to t10: ten to fill the channel and one that is too many.
    for (int i = 0; i <= CSoundManager::SOUND_LIMIT; ++i) files.emplace_back("t" + std::to_string(i) + ".ogg", tone);
    Pack(files);
    auto name = [](int i) { return "sounds\\t" + std::to_string(i) + ".ogg"; };
    for (int i = 0; i < CSoundManager::SOUND_LIMIT; ++i) {
        ASSERT_TRUE(m_sound.PlaySound(name(i).c_str(), SOUND_EFFECTS, false, false, false)) << i;
    }
    // Three of the ten are paused to show that a paused sound still takes up a place.
    for (int i = 0; i < 3; ++i) m_sound.PauseSound(name(i).c_str());

    EXPECT_FALSE(m_sound.PlaySound(name(10).c_str(), SOUND_EFFECTS, false, false, false));
    // t0 is paused, but alwaysNew rules out resuming it, so the call would need an eleventh place.
    EXPECT_FALSE(m_sound.PlaySound(name(0).c_str(), SOUND_EFFECTS, false, false, true));
    // The resume rule comes before the limit: a paused name still resumes on a full channel.
    EXPECT_TRUE(m_sound.PlaySound(name(0).c_str(), SOUND_EFFECTS, false, false, false));
    EXPECT_EQ(m_sound.GetChannelSoundCount(SOUND_EFFECTS), 10);
    // Other channels keep their own limit.
    EXPECT_TRUE(m_sound.PlaySound(name(10).c_str(), SOUND_MUSIC, false, false, false));

    // Stopping t5 frees its place at once, without an update. With ten effects and one music track
    // the service then holds eleven sounds.
    m_sound.StopSound(name(5).c_str());
    EXPECT_TRUE(m_sound.PlaySound(name(10).c_str(), SOUND_EFFECTS, false, false, false));
    EXPECT_EQ(m_sound.GetSoundCount(), 11);
}

// StopSound matches a part of the name in any case. "PENALTY" fits both playing sounds, and the
// one created first goes; sonar_ping is packed but never started.
TEST_F(SoundTest, StopSoundStopsOnlyTheFirstCreatedMatchAndSendsNothing) {
    Pack({{"sonar_ping.ogg", Tone(0.2)}, {"penalty_long.ogg", Tone(0.5)}, {"penalty_short.ogg", Tone(0.2)}});
    ASSERT_TRUE(m_sound.PlaySound("sounds\\penalty_long.ogg", SOUND_EFFECTS, false, false, false));
    ASSERT_TRUE(m_sound.PlaySound("sounds\\penalty_short.ogg", SOUND_EFFECTS, false, false, false));

    // A text that matches no sound must leave the list as it is.
    m_sound.StopSound("nothing_like_it");
    EXPECT_EQ(m_sound.GetSoundCount(), 2);
    m_sound.StopSound("PENALTY");
    ASSERT_EQ(m_sound.GetSoundCount(), 1);
    EXPECT_STREQ(m_sound.GetSound(0)->GetName(), "sounds\\penalty_short.ogg");

    // Six frames mix 4608 of the short sound's 9600 samples, so neither its end nor the stopped
    // sound may have signalled yet.
    Frames(0.1);
    EXPECT_EQ(g_doneSignals, 0);
    Frames(0.2);  // the short one ends by itself
    EXPECT_EQ(g_doneSignals, 1);
    EXPECT_EQ(m_sound.GetSoundCount(), 0);
}

TEST_F(SoundTest, PauseAllAndResumeAllLeaveASoundThatHadEndedToEnd) {
    Pack({{"beep.ogg", content::MakeOggTone(kBeepFrames, 2, kRate, 440.0)}, {"long.ogg", Tone(1.0)},
          {"held.ogg", Tone(1.0)}});
    ASSERT_TRUE(m_sound.PlaySound("sounds\\beep.ogg", SOUND_EFFECTS, false, false, false));
    ASSERT_TRUE(m_sound.PlaySound("sounds\\long.ogg", SOUND_EFFECTS, false, false, false));
    // A looping sound on another channel, paused by name before PauseAll, so that ResumeAll meets
    // one it did not see playing.
    ASSERT_TRUE(m_sound.PlaySound("sounds\\held.ogg", SOUND_AMBIENT, false, true, false));
    m_sound.PauseSound("sounds\\held.ogg");
    // The effect ends during the last frame before deactivation, before any update collects it.
    Render(0.2);

    // PauseAll must not hide that the effect has already ended, or the update below would not
    // collect and count it.
    m_sound.PauseAll();
    EXPECT_LT(Render(0.3), kSilent);
    // An update while inactive (the window being moved) collects the effect as ended.
    g_doneSignals += m_sound.Update();
    EXPECT_EQ(g_doneSignals, 1);
    EXPECT_EQ(m_sound.FindSound("sounds\\beep.ogg"), nullptr);

    m_sound.ResumeAll();
    // 9600 samples are the 0.2 s rendered before the pause. The 0.3 s rendered while paused must
    // not have moved the source.
    EXPECT_EQ(SourceInt("sounds\\long.ogg", AL_SAMPLE_OFFSET), kRate / 5);
    // As written, ResumeAll also plays a sound that was paused before.
    EXPECT_EQ(SourceInt("sounds\\held.ogg", AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_GT(Render(0.1), kAudible);
}

TEST_F(SoundTest, ResumeAllDoesNotReplayAnEndedSoundThatWasPaused) {
    Pack({{"beep.ogg", content::MakeOggTone(kBeepFrames, 2, kRate, 440.0)}});
    ASSERT_TRUE(m_sound.PlaySound("sounds\\beep.ogg", SOUND_EFFECTS, false, false, false));
    // Twice the effect's length without an Update: the source has stopped, but the service still
    // holds the sound.
    Render(0.2);
    // The pause comes after the end, so there is nothing left to hold back.
    m_sound.PauseSound("sounds\\beep.ogg");

    m_sound.ResumeAll();
    // Playing a stopped OpenAL source starts it from the beginning, so ResumeAll has to leave this
    // one stopped.
    EXPECT_EQ(SourceInt("sounds\\beep.ogg", AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_LT(Render(0.05), kSilent);
    g_doneSignals += m_sound.Update();
    // The late pause does not cancel the completion: the first update still reports the effect and
    // removes it.
    EXPECT_EQ(g_doneSignals, 1);
    EXPECT_EQ(m_sound.GetSoundCount(), 0);
}

// The volume is what the channel is given, the gain what the source should end up with, limited to
// 0 to 1: 1.1 becomes 1.0 and -0.5 becomes 0.
struct GainCase {
    float volume;
    float gain;
};

class GainTest : public SoundTest, public testing::WithParamInterface<GainCase> {};

TEST_P(GainTest, VolumeIsStoredAsGivenAndAppliedClamped) {
    Pack({{"a.ogg", Tone(1.0)}});
    ASSERT_TRUE(m_sound.PlaySound("sounds\\a.ogg", SOUND_MUSIC, false, false, false));
    m_sound.SetChannelVolume(GetParam().volume, SOUND_MUSIC);
    // The getter returns the value as given, even outside the range; only the source's gain is
    // clamped.
    EXPECT_FLOAT_EQ(m_sound.GetChannelVolume(SOUND_MUSIC), GetParam().volume);
    // SourceGain gives -1 when it finds no sound or source, which equals none of the expected
    // gains, so a lost sound cannot pass.
    EXPECT_FLOAT_EQ(SourceGain("sounds\\a.ogg"), GetParam().gain);
    // A sound started later gets the channel's volume too.
    m_sound.StopSound("a.ogg");
    ASSERT_TRUE(m_sound.PlaySound("sounds\\a.ogg", SOUND_MUSIC, false, false, false));
    EXPECT_FLOAT_EQ(SourceGain("sounds\\a.ogg"), GetParam().gain);
}

INSTANTIATE_TEST_SUITE_P(Volumes, GainTest,
                         testing::Values(GainCase {1.1f, 1.0f}, GainCase {1.0f, 1.0f}, GainCase {0.5f, 0.5f},
                                         GainCase {0.0f, 0.0f}, GainCase {-0.5f, 0.0f}));

TEST_F(SoundTest, AVolumeOptionOfElevenPlaysLikeTen) {
    Pack({{"a.ogg", Tone(1.0)}});
    float levels[2] = {};
    const float volumes[2] = {1.0f, 1.1f};
    for (int i = 0; i < 2; ++i) {
        m_sound.SetChannelVolume(volumes[i], SOUND_EFFECTS);
        ASSERT_TRUE(m_sound.PlaySound("sounds\\a.ogg", SOUND_EFFECTS, false, false, false));
        // Both passes mix the same first 0.25 s of the file, which makes the two levels directly
        // comparable.
        levels[i] = Render(0.25);
        // Stopped before the next pass, or the two copies would mix and raise the second level.
        m_sound.StopSound("a.ogg");
    }
    // Two silent mixes would also be equal, so the first must be shown to be audible.
    EXPECT_GT(levels[0], kAudible);
    EXPECT_FLOAT_EQ(levels[0], levels[1]);
}

TEST_F(SoundTest, SilencedMusicKeepsPlayingAndComesBackAtItsPosition) {
    Pack({{"theme.ogg", Tone(2.0)}});
    ASSERT_TRUE(m_sound.PlaySound("sounds\\theme.ogg", SOUND_MUSIC, false, false, false));
    // The level at full volume, used as the reference for the ratio at the end.
    const float full = Render(0.1);
    m_sound.SetChannelVolume(0.0f, SOUND_MUSIC);
    Render(0.01);  // the mixer fades a gain change over one mixing step
    for (float level : Frames(0.4)) EXPECT_LT(level, kSilent);
    EXPECT_TRUE(m_sound.IsSoundPlaying("sounds\\theme.ogg"));
    // The renders so far add up to 0.51 s, or 24480 samples, and the limit is 24000 - 1536 =
    // 22464. A source that had been halted at volume 0 would stand near 4800.
    EXPECT_GT(SourceInt("sounds\\theme.ogg", AL_SAMPLE_OFFSET), kRate / 2 - 2 * kFrameSamples);

    m_sound.SetChannelVolume(0.5f, SOUND_MUSIC);
    Render(0.01);
    // The gain is linear, so a volume of 0.5 should give half the reference level.
    EXPECT_NEAR(Render(0.1) / full, 0.5f, 0.02f);
}

TEST_F(SoundTest, MusicSwitchKeepsTheWantedTrackAndDropsTheRest) {
    Pack({{"a.ogg", Tone(0.5)}, {"b.ogg", Tone(0.5)}, {"fx.ogg", Tone(1.0)}});
    ASSERT_TRUE(m_sound.PlaySound("sounds\\a.ogg", SOUND_MUSIC, false, true, false));
    ASSERT_TRUE(m_sound.PlaySound("sounds\\b.ogg", SOUND_MUSIC, false, true, false));
    ASSERT_TRUE(m_sound.PlaySound("sounds\\fx.ogg", SOUND_EFFECTS, false, false, false));
    // Paused on another channel, so it would be lost too if the clean-up ignored the channel
    // number.
    m_sound.PauseSound("sounds\\fx.ogg");
    // Longer than the 0.5 s tracks, so both have already looped when the switch comes.
    Frames(0.7);
    const CSound* a = m_sound.FindSound("sounds\\a.ogg");

    // The order matters: pausing the whole channel marks each track as droppable, PlaySound
    // resumes the wanted one, and only then are those still paused removed. Removing before
    // playing would drop the wanted track as well.
    m_sound.PauseChannel(SOUND_MUSIC);
    ASSERT_TRUE(m_sound.PlaySound("sounds\\a.ogg", SOUND_MUSIC, false, true, false));
    m_sound.RemovePausedSounds(SOUND_MUSIC);

    // The same address shows that the track was resumed and not created anew.
    EXPECT_EQ(m_sound.FindSound("sounds\\a.ogg"), a);
    EXPECT_EQ(m_sound.FindSound("sounds\\b.ogg"), nullptr);
    EXPECT_EQ(m_sound.GetChannelSoundCount(SOUND_MUSIC), 1);
    EXPECT_NE(m_sound.FindSound("sounds\\fx.ogg"), nullptr);  // other channels are untouched
    EXPECT_GT(Frames(0.1).back(), kAudible);
    // Neither the loops nor the dropped track count as a completion.
    EXPECT_EQ(g_doneSignals, 0);
}

}  // namespace
}  // namespace sound_test
