// Streamed sounds from loose files: the two-buffer threshold, long frames, the end of a stream,
// gapless loops and rewinding.

#include "tests/sound/sound_fixture.h"

#include <ogg/ogg.h>

#include <cstring>
#include <filesystem>

namespace sound_test {
namespace {

// Steps() pieces of amplitude 0.15 and 0.6 mix to levels either side of this.
constexpr float kQuietLoud = 0.2f;

void AppendPage(std::string* out, const ogg_page& page) {
    out->append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out->append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// The Vorbis file's pages interleaved with a second logical stream that is not Vorbis, whose
// first page comes first, as in a movie file with its picture track.
std::string WithForeignStream(const std::string& vorbis) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* in = ogg_sync_buffer(&sync, static_cast<long>(vorbis.size()));
    std::memcpy(in, vorbis.data(), vorbis.size());
    ogg_sync_wrote(&sync, static_cast<long>(vorbis.size()));
    ogg_stream_state other;
    ogg_stream_init(&other, 0x7e57);
    std::string out;
    long packetNo = 0;
    auto foreign = [&](bool first) {
        unsigned char data[64] = {0x80, 'p', 'i', 'c', 't', 'u', 'r', 'e'};
        ogg_packet packet {data, sizeof data, first ? 1 : 0, 0, 0, packetNo++};
        ogg_stream_packetin(&other, &packet);
        ogg_page page;
        while (ogg_stream_flush(&other, &page) > 0) AppendPage(&out, page);
    };
    foreign(true);
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        AppendPage(&out, page);
        if (!ogg_page_bos(&page)) foreign(false);
    }
    ogg_stream_clear(&other);
    ogg_sync_clear(&sync);
    return out;
}

struct ThresholdCase {
    const char* name;
    int frames;
    int channels;
    int rate;
    bool streamed;
    bool plays;
};

class StreamThresholdTest : public SoundTest, public testing::WithParamInterface<ThresholdCase> {};

TEST_P(StreamThresholdTest, AStreamMustFillBothBuffers) {
    const ThresholdCase& c = GetParam();
    const std::string tone = content::MakeOggTone(c.frames, c.channels, c.rate, 440.0);
    WriteLoose("music/tone.ogg", tone);
    Pack({{"tone.ogg", tone}});
    const char* name = c.streamed ? "music\\tone.ogg" : "sounds\\tone.ogg";
    EXPECT_EQ(m_sound.PlaySound(name, SOUND_MUSIC, c.streamed, false, false), c.plays);
    EXPECT_EQ(m_sound.GetSoundCount(), c.plays ? 1 : 0);
    if (c.plays) {
        EXPECT_GT(Frames(0.1).back(), kAudible);
    }
}

// 16-bit PCM bytes: frames x channels x 2; one buffer holds 262144.
INSTANTIATE_TEST_SUITE_P(
    Lengths, StreamThresholdTest,
    testing::Values(ThresholdCase {"OneSecondStreamed", 44100, 2, 44100, true, false},
                    ThresholdCase {"OneSecondPacked", 44100, 2, 44100, false, true},
                    ThresholdCase {"ExactlyOneBuffer", 65536, 2, kRate, true, false},
                    ThresholdCase {"OneFrameMore", 65537, 2, kRate, true, true},
                    ThresholdCase {"MonoThreeSeconds", 3 * 44100, 1, 44100, true, true},
                    ThresholdCase {"MonoTwoSeconds", 2 * 44100, 1, 44100, true, false}),
    [](const testing::TestParamInfo<ThresholdCase>& info) { return info.param.name; });

TEST_F(SoundTest, AStreamPlaysOutItsLastBufferBeforeItEnds) {
    WriteLoose("sounds/VO/line.ogg", Tone(3.0));
    ASSERT_TRUE(m_sound.PlaySound("sounds\\vo\\LINE.ogg", SOUND_EFFECTS, true, false, false));
    // Both buffers together hold 2.73 s; the last 0.27 s comes from the refill.
    for (float level : Frames(2.96)) EXPECT_GT(level, kAudible);
    EXPECT_EQ(g_doneSignals, 0);
    EXPECT_EQ(m_sound.GetSoundCount(), 1);
    Frames(0.1);
    EXPECT_EQ(g_doneSignals, 1);
    EXPECT_EQ(m_sound.GetSoundCount(), 0);
}

TEST_F(SoundTest, AStreamThatRanDryInALongFramePlaysOnFromWhereItWas) {
    WriteLoose("music/steps.ogg", Steps({{2.0, 0.15f}, {2.0, 0.6f}}));
    ASSERT_TRUE(m_sound.PlaySound("music\\steps.ogg", SOUND_EFFECTS, true, false, false));
    for (float level : Frames(1.0)) {
        EXPECT_GT(level, kAudible);
        EXPECT_LT(level, kQuietLoud);
    }
    // A four-second frame: the queued 2.73 s run out at 2.73 s into the file.
    Render(3.0);
    g_doneSignals += m_sound.Update();
    EXPECT_EQ(g_doneSignals, 0);
    ASSERT_EQ(m_sound.GetSoundCount(), 1);

    // The loud second half, not the quiet start: the stream went on rather than restarting.
    for (float level : Frames(1.2)) EXPECT_GT(level, kQuietLoud);
    EXPECT_EQ(g_doneSignals, 0);
    Frames(0.1);
    EXPECT_EQ(g_doneSignals, 1);
    EXPECT_EQ(m_sound.GetSoundCount(), 0);
}

TEST_F(SoundTest, ALoopingStreamLoopsWithoutGapOrLostTailAndSurvivesALongFrame) {
    // 3 s a pass: quiet, then a loud last half second that an early restart would cut.
    constexpr double kPass = 3.0;
    WriteLoose("music/loop.ogg", Steps({{2.5, 0.15f}, {0.5, 0.6f}}));
    ASSERT_TRUE(m_sound.PlaySound("music\\loop.ogg", SOUND_MUSIC, true, true, false));
    const CSound* track = m_sound.GetSound(0);

    std::vector<float> levels = Frames(3.2 * kPass);
    const double frame = static_cast<double>(kFrameSamples) / kRate;
    int loudFrames = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        // Frames well inside one piece of a pass; with any gap the pieces would drift off.
        double start = std::fmod(i * frame, kPass);
        double end = start + frame;
        if (start > 0.02 && end < 2.48) {
            EXPECT_LT(levels[i], kQuietLoud) << "frame " << i;
        }
        if (start > 2.52 && end < 2.98) {
            EXPECT_GT(levels[i], kQuietLoud) << "frame " << i;
            ++loudFrames;
        }
        EXPECT_GT(levels[i], kAudible) << "frame " << i;
    }
    EXPECT_GT(loudFrames, 3 * 25);
    // A 440 Hz wave never rests at zero for a whole millisecond.
    EXPECT_LT(m_longestGap, static_cast<size_t>(kRate / 1000));

    Render(4.0);
    g_doneSignals += m_sound.Update();
    for (float level : Frames(1.0)) EXPECT_GT(level, kAudible);
    EXPECT_EQ(m_sound.GetSoundCount(), 1);
    EXPECT_EQ(m_sound.GetSound(0), track);
    EXPECT_EQ(g_doneSignals, 0);
}

TEST_F(SoundTest, RewindRestartsAStreamAtItsChannelVolume) {
    WriteLoose("movies/clip.ogg", Steps({{1.0, 0.15f}, {1.5, 0.6f}}));
    m_sound.SetChannelVolume(0.8f, SOUND_MOVIE);
    ASSERT_TRUE(m_sound.PlaySound("movies\\clip.ogg", SOUND_MOVIE, true, false, false));
    Frames(1.2);
    EXPECT_GT(Frames(0.1).back(), kQuietLoud);

    m_sound.RewindSound("MOVIES\\CLIP.OGG");
    EXPECT_LT(Frames(0.2).back(), kQuietLoud);
    EXPECT_FLOAT_EQ(SourceGain("movies\\clip.ogg"), 0.8f);

    // A stream whose file has gone cannot reopen: it is dropped, not left without a source.
    std::filesystem::remove(m_folder.Path() / "movies" / "clip.ogg");
    m_sound.RewindSound("movies\\clip.ogg");
    EXPECT_EQ(m_sound.GetSoundCount(), 0);
    Frames(0.1);
    EXPECT_EQ(g_doneSignals, 0);
}

TEST_F(SoundTest, APausedStreamResumesThroughPlaySoundWithoutRunningDry) {
    WriteLoose("music/theme.ogg", Tone(4.0));
    ASSERT_TRUE(m_sound.PlaySound("music\\theme.ogg", SOUND_MUSIC, true, true, false));
    Frames(0.5);
    m_sound.PauseChannel(SOUND_MUSIC);
    EXPECT_LT(Render(5.0), kSilent);
    g_doneSignals += m_sound.Update();
    EXPECT_FALSE(m_sound.IsSoundPlaying("music\\theme.ogg"));

    ASSERT_TRUE(m_sound.PlaySound("music\\theme.ogg", SOUND_MUSIC, true, true, false));
    m_sound.RemovePausedSounds(SOUND_MUSIC);
    EXPECT_EQ(m_sound.GetSoundCount(), 1);
    for (float level : Frames(3.0)) EXPECT_GT(level, kAudible);
}

TEST_F(SoundTest, AStreamPlaysTheVorbisTrackOfAFileWithOtherStreams) {
    WriteLoose("movies/intro.ogg", WithForeignStream(Tone(2.0)));
    ASSERT_TRUE(m_sound.PlaySound("movies\\intro.ogg", SOUND_MOVIE, true, false, false));
    for (float level : Frames(1.95)) EXPECT_GT(level, kAudible);
    Frames(0.1);
    EXPECT_EQ(m_sound.GetSoundCount(), 0);
}

}  // namespace
}  // namespace sound_test
