#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/video_update.h"
#include "tests/support/game_harness.h"
#include "tests/video/video_fixture.h"

using namespace video_test;
using platform::VideoClip;

namespace {

constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};

std::vector<uint32_t> Colours(int count) {
    std::vector<uint32_t> colours;
    for (int i = 0; i < count; ++i) colours.push_back(i % 2 ? kRed : kBlue);
    return colours;
}

// The real game started headless on the fake clock, with two video sprites' clips and a movie's.
class VideoFrameUpdate : public testing::Test {
protected:
    void SetUp() override {
        game.WriteDefaultInterfaceTexts();
        game.WriteOptions("Moorfen Test", kWindowOptions);
        ASSERT_TRUE(game.Start());
        ASSERT_NE(g_pVideoManager, nullptr);
        WriteLooseFile(game.WorkDir(), "scenes\\test\\candle.ogg", content::MakeSolidClip(16, 16, Colours(40), 15));
        WriteLooseFile(game.WorkDir(), "movies\\intro.ogg", content::MakeSolidClip(32, 16, Colours(40), 25));
        for (const char* path : {"scenes\\test\\candle.ogg", "scenes\\test\\candle.ogg"})
            clips.push_back(g_pVideoManager->CreateVideoClip(path, platform::VIDEO_OUTPUT_RGBX));
        clips.push_back(g_pVideoManager->CreateVideoClip("movies\\intro.ogg", platform::VIDEO_OUTPUT_XRGB));
        for (VideoClip* clip : clips) ASSERT_NE(clip, nullptr);
    }

    std::vector<int> Queued() const {
        std::vector<int> counts;
        for (VideoClip* clip : clips) counts.push_back(clip->GetReadyFrameCount());
        return counts;
    }

    testing_support::GameHarness game;
    std::vector<VideoClip*> clips;
};

TEST_F(VideoFrameUpdate, TheManagerLivesFromStartUpToShutDownWithItsWorkerCount) {
    EXPECT_EQ(g_pVideoManager->GetWorkerCount(), 2);
    EXPECT_EQ(VideoManagerGetWork(0), nullptr);
    EXPECT_EQ(VideoManagerGetWork(1), nullptr);
    game.Stop();
    EXPECT_EQ(g_pVideoManager, nullptr) << "its clips went with it";
}

TEST_F(VideoFrameUpdate, EachFrameDecodesOneFrameOfEachClipUntilItsQueueIsFull) {
    ASSERT_TRUE(game.Frame(16));
    EXPECT_EQ(Queued(), (std::vector<int>{1, 1, 1}));
    ASSERT_TRUE(game.Frame(16));
    EXPECT_EQ(Queued(), (std::vector<int>{2, 2, 2}));
    // Nothing takes the frames: the queues fill to their depth and stop.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(game.Frame(16));
    const int depth = platform::kDefaultVideoQueueDepth;
    EXPECT_EQ(Queued(), (std::vector<int>{depth, depth, depth}));
    // Taking one frame leaves room for one decode in the next frame.
    clips[1]->PopFrame();
    ASSERT_TRUE(game.Frame(16));
    EXPECT_EQ(Queued(), (std::vector<int>{depth, depth, depth}));
}

TEST_F(VideoFrameUpdate, APausedClipDecodesAheadWhileItsClockStands) {
    clips[0]->Pause();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(game.Frame(16));
    EXPECT_EQ(clips[0]->GetTime(), 0.0);
    EXPECT_EQ(clips[0]->GetReadyFrameCount(), platform::kDefaultVideoQueueDepth);
    EXPECT_NEAR(clips[1]->GetTime(), 20 * 0.016, 1e-4);
}

TEST_F(VideoFrameUpdate, NoClipMovesOrDecodesWhileTheWindowIsInactive) {
    ASSERT_TRUE(game.Frame(16));
    const double time = clips[2]->GetTime();
    game.Send(platform::WM_ACTIVATEAPP, 0);
    game.AdvanceClock(5000);
    EXPECT_FALSE(game.Frame(16));
    EXPECT_EQ(clips[2]->GetTime(), time);
    EXPECT_EQ(Queued(), (std::vector<int>{1, 1, 1}));
    game.Send(platform::WM_ACTIVATEAPP, 1);
    ASSERT_TRUE(game.Frame(16));
    EXPECT_NEAR(clips[2]->GetTime(), time + 0.016, 1e-4) << "the frame clock was reset on return";
    EXPECT_EQ(Queued(), (std::vector<int>{2, 2, 2}));
}

// The frame number a player sees after each update when the game takes the due frame before the
// manager's update, as the scenes do.
std::vector<int64_t> Shown(VideoClip* clip, float frameSeconds, int updates) {
    std::vector<int64_t> shown;
    int64_t last = -1;
    for (int i = 0; i < updates; ++i) {
        if (platform::VideoFrame* frame = clip->GetNextFrame()) {
            last = frame->GetFrameNumber();
            clip->PopFrame();
        }
        shown.push_back(last);
        VideoManagerUpdate(frameSeconds);
    }
    return shown;
}

class CatchUp : public ClipTest {
protected:
    void SetUp() override { g_pVideoManager = &manager_; }
    void TearDown() override { g_pVideoManager = nullptr; }
};

// One decode per update keeps a clip on time only while the game runs at least as many frames a
// second as the clip shows: a 30 fps clip in a game at 10 frames a second would show its frame 30
// after 3 s instead of frame 90. Up to three more decodes in an update keep it on its clock down to
// a quarter of its rate.
TEST_F(CatchUp, AClipBehindItsClockCatchesUpWithABoundedNumberOfDecodes) {
    struct Case {
        float frameSeconds;
        int fps;
        int updates;
        int lag;  // frames the shown frame is behind the clock's at the end
    } cases[] = {
        {1.0f / 60, 30, 60, 0},  // the normal case: one decode an update keeps ahead
        {0.1f, 30, 30, 0},       // three frames due an update: caught up
        {0.1f, 40, 30, 1},       // four: within a frame
        {0.25f, 30, 12, 39},     // seven and a half: four decodes an update fall behind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fps) + " fps clip, updates of " + std::to_string(c.frameSeconds));
        VideoClip* clip = Clip("movies\\fast.ogg", content::MakeSolidClip(16, 16, Colours(c.fps * 4), c.fps));
        ASSERT_NE(clip, nullptr);
        const std::vector<int64_t> shown = Shown(clip, c.frameSeconds, c.updates);
        // The last frame was taken on the clock before the last update.
        const double clock = clip->GetTime() - c.frameSeconds;
        const int64_t due = int64_t(std::floor(clock * c.fps + 1e-6));
        EXPECT_EQ(due - shown.back(), c.lag) << "due " << due << ", shown " << shown.back();
        manager_.DestroyVideoClip(clip);
    }
}

TEST_F(CatchUp, AClipOnTimeDecodesOneFrameAnUpdate) {
    VideoClip* clip = Clip("movies\\slow.ogg", content::MakeSolidClip(16, 16, Colours(30), 30));
    ASSERT_NE(clip, nullptr);
    for (int i = 1; i <= 10; ++i) {
        VideoManagerUpdate(1.0f / 60);
        EXPECT_EQ(clip->GetReadyFrameCount(), i) << "update " << i;
    }
}

}  // namespace
