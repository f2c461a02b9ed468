// Files that cannot play, channel numbers out of range, and the service without a device.

#include "tests/sound/sound_fixture.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace sound_test {
namespace {

// Runs before main, so a run outside ctest never reaches a real sound card either.
const bool kNullBackend = ::setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// Counts the process's open file descriptors through Linux's /proc. Iterating the folder opens a
// descriptor of its own, which adds the same amount to each count, so comparing two counts cancels
// it out.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Missing and Empty give the same bytes from Bytes(); the test tells them apart by writing no bad
// file for Missing and a file of zero bytes for Empty.
enum class Content { Missing, Garbage, CutInHeaders, Empty, ThreeChannels };

std::string Bytes(Content content) {
    switch (content) {
    case Content::Missing: return {};
    case Content::Garbage: return std::string(4096, '\x5a');
    // The first page of an Ogg Vorbis file holds only the identification header and takes 58
    // bytes, so 80 bytes stop inside the next page, before the comment and setup headers are
    // complete.
    case Content::CutInHeaders: return Tone(2.0).substr(0, 80);
    case Content::Empty: return {};
    // A valid Vorbis file whose only fault is its layout. Its 96000 frames x 3 channels x 2 bytes
    // are 576000 bytes, well over one 262144-byte stream buffer, so the streamed case cannot fail
    // for being too short.
    case Content::ThreeChannels: return Tone(2.0, 3);
    }
    return {};
}

// The name becomes the test's suffix, so it must be unique and alphanumeric. The streamed flag
// chooses between the loose file and the archive entry.
struct BadFileCase {
    const char* name;
    Content content;
    bool streamed;
};

// SoundTest is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class BadFileTest : public SoundTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, PlaySoundFailsAndLeavesNothingOpen) {
    const BadFileCase& c = GetParam();
    if (c.content != Content::Missing) {
        WriteLoose("music/bad.ogg", Bytes(c.content));
        // The same bad bytes go into the archive and the loose file, so one setup serves both ways
        // of playing.
        Pack({{"bad.ogg", Bytes(c.content)}, {"good.ogg", Tone(0.1)}});
    } else {
        // The archive exists even here, so the packed case fails on the absent entry and not on an
        // absent archive.
        Pack({{"good.ogg", Tone(0.1)}});
    }
    const char* name = c.streamed ? "music\\bad.ogg" : "sounds\\bad.ogg";
    // The first try opens the sounds archive, which stays open.
    EXPECT_FALSE(m_sound.PlaySound(name, SOUND_EFFECTS, c.streamed, false, false));
    const int descriptors = OpenDescriptors();
    // A single descriptor left open per failed call would raise the count by 200. These tries also
    // ask for looping, which the first one did not.
    for (int i = 0; i < 200; ++i) {
        ASSERT_FALSE(m_sound.PlaySound(name, SOUND_EFFECTS, c.streamed, true, false));
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(m_sound.GetSoundCount(), 0);
    EXPECT_FALSE(m_sound.IsSoundPlaying(name));
    // Three game frames give the service updates in which a failed sound could still send a
    // completion.
    Frames(0.05);
    EXPECT_EQ(g_doneSignals, 0);
    // The service carries on.
    EXPECT_TRUE(m_sound.PlaySound("sounds\\good.ogg", SOUND_EFFECTS, false, false, false));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    testing::Values(BadFileCase {"MissingStreamed", Content::Missing, true},
                    BadFileCase {"MissingPacked", Content::Missing, false},
                    BadFileCase {"GarbageStreamed", Content::Garbage, true},
                    BadFileCase {"GarbagePacked", Content::Garbage, false},
                    BadFileCase {"CutInHeadersStreamed", Content::CutInHeaders, true},
                    BadFileCase {"CutInHeadersPacked", Content::CutInHeaders, false},
                    BadFileCase {"EmptyStreamed", Content::Empty, true},
                    BadFileCase {"EmptyPacked", Content::Empty, false},
                    BadFileCase {"ThreeChannelsStreamed", Content::ThreeChannels, true},
                    BadFileCase {"ThreeChannelsPacked", Content::ThreeChannels, false}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST_F(SoundTest, LooseNamesThatLeaveTheGameFolderAreRefused) {
    WriteLoose("music/theme.ogg", Tone(2.0));
    // The last name leads back to a file that exists, so its refusal comes from the ".." in it and
    // not from a failed lookup.
    for (const char* name : {"..\\music\\theme.ogg", "/etc/passwd", "music\\..\\music\\theme.ogg"}) {
        EXPECT_FALSE(m_sound.PlaySound(name, SOUND_MUSIC, true, false, false)) << name;
    }
    // The plain name plays, which rules out the file itself as the reason for the refusals above.
    EXPECT_TRUE(m_sound.PlaySound("music\\theme.ogg", SOUND_MUSIC, true, false, false));
}

TEST_F(SoundTest, ChannelNumbersOutOfRangeAreIgnored) {
    Pack({{"a.ogg", Tone(0.5)}});
    // The values just outside both ends of the range, then far ones. The cast gives the braced
    // list a single element type.
    for (int channel : {-1, static_cast<int>(SOUND_CHANNEL_COUNT), 1000, INT_MIN}) {
        EXPECT_FALSE(m_sound.PlaySound("sounds\\a.ogg", channel, false, false, false)) << channel;
        m_sound.SetChannelVolume(0.3f, channel);
        m_sound.PauseChannel(channel);
        m_sound.RemovePausedSounds(channel);
        EXPECT_EQ(m_sound.GetChannelSoundCount(channel), 0);
    }
    EXPECT_EQ(m_sound.GetSoundCount(), 0);
    // Channel 3 is unused by the game but exists.
    EXPECT_TRUE(m_sound.PlaySound("sounds\\a.ogg", SOUND_UNUSED, false, false, false));
    // The 0.3 volumes set above must not have landed in any real channel, so each still has its
    // starting volume of 1.
    for (int channel = 0; channel < SOUND_CHANNEL_COUNT; ++channel) {
        EXPECT_FLOAT_EQ(m_sound.GetChannelVolume(channel), 1.0f);
    }
}

// A plain TEST without the fixture, so neither Init nor InitLoopback has run. Construction alone
// already registers the service in g_pSoundManager.
TEST(SoundServiceTest, WithoutADeviceEveryCallIsANoOp) {
    CSoundManager sound;
    EXPECT_EQ(g_pSoundManager, &sound);
    EXPECT_FALSE(sound.IsEnabled());
    EXPECT_FALSE(sound.PlaySound("sounds\\a.ogg", SOUND_EFFECTS, false, false, false));
    sound.SetChannelVolume(0.5f, SOUND_MUSIC);
    sound.PauseChannel(SOUND_MUSIC);
    sound.RemovePausedSounds(SOUND_MUSIC);
    sound.StopSound("a");
    sound.PauseAll();
    sound.ResumeAll();
    g_doneSignals += sound.Update();
    EXPECT_FALSE(sound.IsSoundPlaying("sounds\\a.ogg"));
    EXPECT_FALSE(sound.RenderLoopback(nullptr, 0));
    EXPECT_EQ(sound.GetSoundCount(), 0);
}

TEST(SoundServiceTest, InitOpensTheDefaultDeviceAndDeletionUnregisters) {
    // setenv also returns 0 when the variable was already set, in which case the existing value is
    // kept.
    ASSERT_TRUE(kNullBackend);
    TempWorkFolder folder;
    CFileCache cache;
    content::ArchiveBuilder archive;
    archive.Add("sounds\\a.ogg", Tone(0.2));
    ASSERT_TRUE(folder.WriteArchive("sounds", archive.Build()));
    {
        // The inner block ends the service's life before the folder and cache go, and lets the
        // check after it see the cleared pointer.
        CSoundManager sound;
        sound.Init();
        ASSERT_TRUE(sound.IsEnabled());
        sound.Init();  // a second call changes nothing
        EXPECT_TRUE(sound.IsEnabled());
        // A service that already has a device refuses to switch to a loopback one, and
        // RenderLoopback below fails because this device is not a loopback.
        EXPECT_FALSE(sound.InitLoopback(kRate));
        EXPECT_TRUE(sound.PlaySound("sounds\\a.ogg", SOUND_EFFECTS, false, false, false));
        EXPECT_FALSE(sound.RenderLoopback(nullptr, 0));
    }
    EXPECT_EQ(g_pSoundManager, nullptr);
}

}  // namespace
}  // namespace sound_test
