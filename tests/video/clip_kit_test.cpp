/*
 * Encodes small Ogg Theora clips in memory and checks what the video kit makes of them: sizes,
 * colours, timing, pausing, restarting and bad data. Fill or DecodeNextFrame puts decoded frames
 * in a clip's queue, UpdateTimer moves its clock, GetNextFrame gives the frame due, and PopFrame
 * takes it off. A frame stays queued until it is popped or the clock passes it for a later one, so
 * the order of these calls decides what a test sees. Clips belong to the fixture's manager, and a
 * test that destroys one does so through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/video/video_fixture.h"
#include "tools/content/ogg_tone.h"

using namespace video_test;
using content::ChromaFormat;
using platform::VIDEO_OUTPUT_RGBX;
using platform::VIDEO_OUTPUT_XRGB;
using platform::VideoClip;
using platform::VideoFrame;

namespace {

// One clip to encode and the facts it must give back. There is one frame per colour, so the number
// of colours also sets the frame count and the duration.
struct ClipCase {
    const char* name;
    int width, height;
    int offsetX, offsetY;
    ChromaFormat chroma;
    int fpsNumerator, fpsDenominator;
    std::vector<uint32_t> colours;
    bool withVorbis;
};

// Odd sizes and offsets matter with 4:2:0, where one colour sample covers two pixels each way and
// the picture's edge can fall inside a sample. In the second case 5 + 33 = 38 and 7 + 17 = 24 both
// fit in the 48x32 frame, so the kit has to cut the picture out of it.
const ClipCase kClips[] = {
    {"32x32 4:2:0", 32, 32, 0, 0, ChromaFormat::k420, 10, 1, {kRed, kGreen, kBlue, kWhite, kGrey}, false},
    {"odd 33x17 inside 48x32", 33, 17, 5, 7, ChromaFormat::k420, 10, 1, {kBlue, kYellow, kRed}, false},
    {"odd 17x9 4:4:4", 17, 9, 3, 1, ChromaFormat::k444, 25, 1, {kGreen, kRed, kWhite, kBlue}, false},
    {"64x48 4:4:4", 64, 48, 0, 0, ChromaFormat::k444, 15, 1, {kYellow, kGrey, kGreen}, false},
    {"48x40 4:2:2", 48, 40, 0, 0, ChromaFormat::k422, 12, 1, {kWhite, kBlue}, false},
    {"with a Vorbis track", 32, 16, 0, 0, ChromaFormat::k420, 10, 1, {kRed, kBlue, kGreen, kYellow}, true},
    {"30000/1001 fps", 16, 16, 0, 0, ChromaFormat::k420, 30000, 1001, {kGrey, kRed, kBlue, kGreen, kWhite, kYellow}, false},
};

// Makes solid frames at the picture size; the offsets go to the encoder separately and do not
// change the size the clip should report.
std::string Encode(const ClipCase& c) {
    content::TheoraClip clip;
    clip.width = c.width;
    clip.height = c.height;
    clip.offsetX = c.offsetX;
    clip.offsetY = c.offsetY;
    clip.chroma = c.chroma;
    clip.fpsNumerator = c.fpsNumerator;
    clip.fpsDenominator = c.fpsDenominator;
    clip.frames = content::SolidFrames(c.width, c.height, c.colours);
    clip.withVorbis = c.withVorbis;
    return content::EncodeOggTheora(clip);
}

class ClipKit : public ClipTest {};

TEST_F(ClipKit, ClipsGiveTheirPictureSizeDurationAndEveryFrameInItsColour) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Encode(c);
        ASSERT_FALSE(bytes.empty());
        VideoClip* clip = Clip("movies\\case.ogg", bytes);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->GetWidth(), c.width);
        EXPECT_EQ(clip->GetHeight(), c.height);
        // For 30000/1001 a frame lasts about 0.0334 seconds, and the six frames about 0.2.
        const double period = double(c.fpsDenominator) / c.fpsNumerator;
        EXPECT_FLOAT_EQ(clip->GetDuration(), float(c.colours.size() * period));
        EXPECT_FALSE(clip->IsPaused()) << "a new clip plays from its start";
        // The whole clip must fit in the queue at once here, so a new case may not have more
        // colours than the queue holds.
        EXPECT_EQ(Fill(clip), int(c.colours.size()));
        // The extra 0.0001 adds up, but over the longest case it comes to 0.0005 seconds, far less
        // than the shortest frame, so no frame is skipped.
        for (size_t n = 0; n < c.colours.size(); ++n) {
            // A little past each frame's time: the game's frame times are single floats.
            clip->UpdateTimer(n == 0 ? 0.0f : float(period) + 1e-4f);
            VideoFrame* frame = clip->GetNextFrame();
            ASSERT_NE(frame, nullptr) << "frame " << n;
            EXPECT_EQ(frame->GetFrameNumber(), int64_t(n));
            EXPECT_EQ(frame->GetWidth(), c.width);
            EXPECT_EQ(frame->GetHeight(), c.height);
            // The comparison allows a tolerance because Theora is lossy and the colours pass
            // through YCbCr.
            EXPECT_TRUE(AllNear(*frame, c.colours[n])) << "frame " << n;
            clip->PopFrame();
        }
        EXPECT_TRUE(clip->IsDone());
        manager_.DestroyVideoClip(clip);
    }
    EXPECT_TRUE(manager_.GetClips().empty());
}

TEST_F(ClipKit, TheTwoOutputModesPlaceTheColourBytesAndFillTheOtherWith255) {
    const std::string bytes = content::MakeSolidClip(32, 32, {0xFFFF0000});
    struct Mode {
        // XRGB puts the filler in byte 0 and red in byte 1; RGBX puts red in byte 0 and the filler
        // in byte 3.
        platform::VideoOutputMode mode;
        int red, other;  // byte places
    } modes[] = {{VIDEO_OUTPUT_XRGB, 1, 0}, {VIDEO_OUTPUT_RGBX, 0, 3}};
    for (const Mode& m : modes) {
        VideoClip* clip = Clip("movies\\red.ogg", bytes, m.mode);
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(clip->DecodeNextFrame());
        const uint8_t* p = clip->GetNextFrame()->GetBuffer();
        EXPECT_EQ(p[m.other], 255) << m.mode;
        EXPECT_GE(p[m.red], 255 - kTolerance) << m.mode;
        // Green and blue follow red in both layouts, so the two bytes after it must be near zero.
        EXPECT_LE(p[m.red + 1], kTolerance) << m.mode;
        EXPECT_LE(p[m.red + 2], kTolerance) << m.mode;
    }
}

TEST_F(ClipKit, TheFrameDueOnTheClockIsShownAndFramesItPassedAreDropped) {
    VideoClip* clip = Clip("movies\\five.ogg",
                           content::MakeSolidClip(16, 16, {kRed, kGreen, kBlue, kWhite, kGrey}));
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(Fill(clip), 5);
    // The steps add up to 0, 0.05, 0.10, 0.45 and 1.45 seconds, with frames a tenth of a second
    // long. At 0.45 frame 4 is due, so 1 to 3 are dropped and one frame is left; at 1.45 the clock
    // is past the end and the last frame stays.
    struct Step {
        float seconds;
        int64_t frame;  // -1: none due
        int left;       // frames queued afterwards
    } steps[] = {{0.0f, 0, 5}, {0.05f, 0, 5}, {0.05f, 1, 4}, {0.35f, 4, 1}, {1.0f, 4, 1}};
    for (const Step& s : steps) {
        clip->UpdateTimer(s.seconds);
        VideoFrame* frame = clip->GetNextFrame();
        ASSERT_NE(frame, nullptr) << clip->GetTime();
        EXPECT_EQ(frame->GetFrameNumber(), s.frame) << clip->GetTime();
        EXPECT_EQ(clip->GetReadyFrameCount(), s.left) << clip->GetTime();
    }
    EXPECT_FALSE(clip->IsDone()) << "the last frame is still queued";
    clip->PopFrame();
    EXPECT_TRUE(clip->IsDone());
    EXPECT_EQ(clip->GetNextFrame(), nullptr);
}

TEST_F(ClipKit, APausedClipDecodesUntilItsQueueIsFullButItsClockStands) {
    // Twenty frames are more than the queue holds, so Fill has to stop at the queue's depth and
    // not at the end of the clip.
    std::vector<uint32_t> colours(20, kGrey);
    colours[0] = kRed;
    VideoClip* clip = Clip("movies\\long.ogg", content::MakeSolidClip(16, 16, colours));
    ASSERT_NE(clip, nullptr);
    clip->Pause();
    EXPECT_EQ(Fill(clip), platform::kDefaultVideoQueueDepth);
    clip->UpdateTimer(1.0f);
    // The second that passed during the pause must not count.
    EXPECT_EQ(clip->GetTime(), 0.0);
    ASSERT_NE(clip->GetNextFrame(), nullptr);
    EXPECT_EQ(clip->GetNextFrame()->GetFrameNumber(), 0);
    clip->Play();
    // A quarter of a second after Play falls in frame 2, which runs from 0.2 to 0.3; had the
    // paused second counted, a later frame would be due.
    clip->UpdateTimer(0.25f);
    EXPECT_EQ(clip->GetNextFrame()->GetFrameNumber(), 2);
}

TEST_F(ClipKit, RestartPlaysFromTheFirstFrameAgain) {
    VideoClip* clip = Clip("movies\\three.ogg", content::MakeSolidClip(16, 16, {kRed, kGreen, kBlue}));
    ASSERT_NE(clip, nullptr);
    Fill(clip);
    // One second is past all three frames. Once the due frame has been asked for, just the last is
    // still queued, so a single pop empties the queue.
    clip->UpdateTimer(1.0f);
    clip->GetNextFrame();
    clip->PopFrame();
    ASSERT_TRUE(clip->IsDone());
    clip->Restart();
    EXPECT_FALSE(clip->IsDone());
    EXPECT_EQ(clip->GetTime(), 0.0);
    EXPECT_EQ(clip->GetNextFrame(), nullptr) << "the rewind waits for the next decode";
    ASSERT_EQ(Fill(clip), 3);
    ASSERT_NE(clip->GetNextFrame(), nullptr);
    EXPECT_EQ(clip->GetNextFrame()->GetFrameNumber(), 0);
    // The colour is checked as well as the number, so a counter set back without the picture would
    // fail.
    EXPECT_TRUE(AllNear(*clip->GetNextFrame(), kRed));
}

TEST_F(ClipKit, AnAutoRestartingClipStartsAgainAtItsDurationAndOneWithoutEnds) {
    for (bool autoRestart : {true, false}) {
        SCOPED_TRACE(autoRestart ? "auto-restart" : "no auto-restart");
        VideoClip* clip = Clip("movies\\three.ogg", content::MakeSolidClip(16, 16, {kRed, kGreen, kBlue}));
        ASSERT_NE(clip, nullptr);
        clip->SetAutoRestart(autoRestart);
        // As the game runs it: the frame due is taken, then the clock moves and one frame is
        // decoded, 20 times a second.
        std::vector<int64_t> shown;
        // 24 updates of 0.05 seconds make 1.2 seconds, four times the 0.3 of the clip, which is
        // ample for the two rounds checked below.
        for (int update = 0; update < 24; ++update) {
            // A frame lasts two updates and is popped when first seen, so on many updates there is
            // nothing to show.
            if (VideoFrame* frame = clip->GetNextFrame()) {
                shown.push_back(frame->GetFrameNumber());
                clip->PopFrame();
            }
            clip->UpdateTimer(0.05f);
            clip->DecodeNextFrame();
        }
        if (autoRestart) {
            ASSERT_GE(shown.size(), 6u);
            EXPECT_EQ(std::vector<int64_t>(shown.begin(), shown.begin() + 6),
                      (std::vector<int64_t>{0, 1, 2, 0, 1, 2}));
            EXPECT_FALSE(clip->IsDone());
        } else {
            // Without auto-restart the rest of the updates must add no frame.
            EXPECT_EQ(shown, (std::vector<int64_t>{0, 1, 2}));
            EXPECT_TRUE(clip->IsDone());
        }
        manager_.DestroyVideoClip(clip);
    }
}

TEST_F(ClipKit, FilesThatAreNoTheoraVideoGiveNoClip) {
    const std::string good = content::MakeSolidClip(16, 16, {kRed, kGreen, kBlue});
    // The cases fail at different depths: no Ogg at all, a sound Ogg file with no video in it,
    // headers cut short, a right first word followed by noise, and a proper video one pixel too
    // wide.
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"empty", ""},
        {"text", "this is not a video at all, only some words"},
        {"ogg vorbis only", content::MakeOggTone(4410, 1, 22050, 440.0)},
        {"cut inside the first page", good.substr(0, 40)},
        {"cut inside the headers", good.substr(0, 200)},
        {"ogg capture pattern then noise", "OggS" + std::string(500, '\x01')},
        {"wider than the kit takes", content::MakeSolidClip(platform::kMaxVideoSide + 1, 16, {kRed})},
    };
    for (const auto& f : files) {
        EXPECT_EQ(Clip("movies\\bad.ogg", f.bytes), nullptr) << f.name;
    }
    // These go straight to the manager because no clip file is written for them: a missing file, a
    // folder and a path that climbs out with "..".
    EXPECT_EQ(manager_.CreateVideoClip("movies\\missing.ogg", VIDEO_OUTPUT_RGBX), nullptr);
    EXPECT_EQ(manager_.CreateVideoClip("movies", VIDEO_OUTPUT_RGBX), nullptr) << "a folder";
    EXPECT_EQ(manager_.CreateVideoClip("../outside.ogg", VIDEO_OUTPUT_RGBX), nullptr);
    // A refused file must not leave an entry in the manager's list.
    EXPECT_TRUE(manager_.GetClips().empty());
}

TEST_F(ClipKit, DamagedVideoDataIsPassedOverWithoutAFault) {
    // Noise pictures make packets of some size, over several pages.
    content::TheoraClip source;
    source.width = source.height = 64;
    for (int i = 0; i < 12; ++i) {
        content::Picture picture = content::SolidPicture(64, 64, kGrey);
        // The unsigned product wraps, and the shift by 8 leaves 24 bits for the colour under a
        // full alpha. Pixel 0 is black and pixel 1 is 0xFF9E3779, so neighbours differ widely and
        // compress badly.
        for (int p = 0; p < 64 * 64; ++p) picture.pixels[size_t(p)] = 0xFF000000u | uint32_t(p * 2654435761u >> 8);
        source.frames.push_back(picture);
    }
    const std::string good = content::EncodeOggTheora(source);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"packets changed after the headers", content::DamagePageBodies(good, 3, 7)},
        {"every packet byte changed", content::DamagePageBodies(good, 3, 1)},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"noise appended", good + std::string(3000, '\x7f')},
    };
    int opened = 0;
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        VideoClip* clip = Clip("movies\\damaged.ogg", f.bytes);
        if (!clip) continue;  // the damage reached the last granule position
        ++opened;
        // The fixed 40 steps keep a clip that never finishes from hanging the test; it fails the
        // IsDone check below instead.
        for (int i = 0; i < 40; ++i) {
            clip->UpdateTimer(0.1f);
            clip->DecodeNextFrame();
            if (clip->GetNextFrame()) clip->PopFrame();
        }
        EXPECT_TRUE(clip->IsDone());
        manager_.DestroyVideoClip(clip);
    }
    // Without this the test would also pass if all the files were refused and nothing was ever
    // decoded.
    EXPECT_GE(opened, 2) << "damage after the headers leaves a clip that plays what it can";
}

TEST_F(ClipKit, TheManagerKeepsItsClipsInTheOrderMadeAndDestroysWhatIsLeft) {
    const std::string bytes = content::MakeSolidClip(16, 16, {kRed});
    VideoClip* a = Clip("movies\\a.ogg", bytes);
    VideoClip* b = Clip("movies\\b.ogg", bytes);
    VideoClip* c = Clip("movies\\c.ogg", bytes);
    ASSERT_TRUE(a && b && c);
    // Removes the middle clip, so the check below shows that the ones on either side keep their
    // places; destroying null must change nothing.
    manager_.DestroyVideoClip(b);
    manager_.DestroyVideoClip(nullptr);
    ASSERT_EQ(manager_.GetClips().size(), 2u);
    EXPECT_EQ(manager_.GetClips()[0].get(), a);
    EXPECT_EQ(manager_.GetClips()[1].get(), c);
    // The worker count has to fall with the clips: two are left of three.
    EXPECT_EQ(manager_.GetWorkerCount(), 2);
    // A content path in any letter case, with backslashes.
    EXPECT_NE(manager_.CreateVideoClip("MOVIES\\A.OGG", VIDEO_OUTPUT_XRGB), nullptr);
}

}  // namespace
