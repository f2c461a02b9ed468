/*
 * Runs the game headless through GameHarness in 16 ms frames and checks video sprites inside a
 * real scene. The set-up writes clips and a scene archive, starts the game, enters the scene and
 * looks up its two video objects. Tests then send script commands through g_pEventLoop, step
 * frames, and compare object fields with pixels read from the back buffer. Scripts take effect
 * only as frames run, so the number and order of Frame calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/objects/obj_bink.h"
#include "engine/objects/obj_particles.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "platform/device_testing.h"
#include "platform/video_clip.h"
#include "shell/app_loop.h"
#include "shell/d3d.h"
#include "shell/video_update.h"
#include "tests/support/game_harness.h"
#include "tests/support/pixel_checks.h"
#include "tests/video/video_fixture.h"
#include "tools/content/ogg_theora.h"
#include "tools/content/scene_writer.h"

namespace {

constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};
// These repeat names from video_test, which this file does not open with a using directive, so the
// two sets do not clash.
constexpr uint32_t kRed = 0xFFE02010, kGreen = 0xFF20C040, kBlue = 0xFF2040E0, kWhite = 0xFFF0F0F0;
constexpr uint32_t kYellow = 0xFFE0D020, kCyan = 0xFF20D0D0, kMagenta = 0xFFD020C0;
constexpr uint32_t kBlack = 0xFF000000;
constexpr int kTolerance = 10;

// The candle loops four colours at 10 fps at (100, 100); the frog plays three once at (300, 100),
// hidden until shown, with a mask that makes its right half clear.
constexpr const char* kCandle = "scenes\\test\\candle.ogg";
constexpr const char* kFrog = "scenes\\test\\frog.ogg";

bool Near(uint32_t pixel, uint32_t argb, int tolerance = kTolerance) {
    return testing_support::NearColour(pixel, argb, tolerance);
}

class VideoSprites : public testing::Test {
protected:
    // The files are written before the game starts. The start-up work must then finish before the
    // scene is changed, and the fade must finish before a test reads colours from the screen.
    void SetUp() override {
        game.WriteDefaultInterfaceTexts();
        game.WriteOptions("Moorfen Test", kWindowOptions);
        WriteLoose(kCandle, content::MakeSolidClip(32, 32, {kRed, kGreen, kBlue, kWhite}));
        WriteLoose(kFrog, content::MakeSolidClip(32, 32, {kYellow, kCyan, kMagenta}));
        content::TheoraClip mask;
        // White keeps a pixel and black clears it. The quadrants are white on the left and black
        // on the right, so of the frog's columns 300 to 331 only 300 to 315 are drawn.
        mask.frames.assign(3, content::QuadrantPicture(32, 32, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000));
        WriteLoose("scenes\\test\\frog.msk", content::EncodeOggTheora(mask));
        WriteScene();
        ASSERT_TRUE(game.Start());
        for (int i = 0; i < 200 && g_pEventLoop->IsBusy(); ++i) ASSERT_TRUE(game.Frame(16));
        ASSERT_TRUE(g_pSceneManager->ChangeScene("test_video", ""));
        for (int i = 0; i < 200 && (!g_pCurrentScene || g_pCurrentScene->m_fadingIn); ++i)
            ASSERT_TRUE(game.Frame(16));
        // The loop above also ends after 200 frames without a scene, so the pointer is checked
        // before it is used.
        ASSERT_NE(g_pCurrentScene, nullptr);
        candle = AsVideoSprite(g_pCurrentScene->FindObject("candle", 0, CLASS_BINK));
        frog = AsVideoSprite(g_pCurrentScene->FindObject("frog", 0, CLASS_BINK));
        ASSERT_NE(candle, nullptr);
        ASSERT_NE(frog, nullptr);
    }

    void WriteLoose(const std::string& path, const std::string& bytes) {
        video_test::WriteLooseFile(game.WorkDir(), path, bytes);
    }

    virtual void WriteScene() {
        content::ObjectRecord candleRecord, frogRecord;
        candleRecord.name = kCandle;
        candleRecord.x = candleRecord.y = 100.0f;
        frogRecord.name = kFrog;
        frogRecord.x = 300.0f;
        frogRecord.y = 100.0f;
        // This condition keeps the frog hidden, and so paused, when the scene opens. Tests that
        // need it playing show it by script.
        frogRecord.visibleCondition = "0";
        // A particle system beside them: sparks that stay where they appear.
        content::ObjectRecord sparksRecord;
        sparksRecord.name = "scenes\\test\\spark.png";
        sparksRecord.x = 600.0f;
        sparksRecord.y = 400.0f;
        content::ParticleBlock sparks;
        sparks.type = PARTICLE_SCATTER;
        // With no radius and no velocity the sparks pile up on one spot, so a test can read fixed
        // pixels there at any time.
        sparks.radius = 0;
        sparks.velocityX = sparks.velocityY = 0.0f;
        sparks.density = 1;
        content::SceneWriter scene;
        scene.SceneName("scenes\\test\\test_video.mor")
            .ShowInterface(0)
            .Video(candleRecord, std::nullopt, std::nullopt)
            .Video(frogRecord, content::SpriteBlock{}, content::VideoBlock{.loop = 0})
            .Particles(sparksRecord, sparks)
            .Done();
        // A scene without objects, to move to when a test needs the video scene closed.
        content::SceneWriter empty;
        empty.SceneName("scenes\\test\\test_empty.mor").ShowInterface(0).Done();
        content::ArchiveBuilder scenes;
        scenes.Add(content::ScenePath("test_video"), scene.Bytes());
        scenes.Add(content::ScenePath("test_empty"), empty.Bytes());
        scenes.Add("scenes\\test\\spark.png", content::EncodePng(content::SolidPicture(8, 8, kWhite), true));
        game.WriteArchive("scenes", scenes);
    }

    // Reads a rectangle of one pixel and forces its top byte to 0xFF, so that a plain comparison
    // with kBlack works whatever alpha the buffer holds. A failed read gives 0, which does not
    // equal kBlack.
    uint32_t Pixel(int x, int y) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels));
        return pixels.empty() ? 0 : pixels[0] | 0xFF000000u;
    }
    // Frames of 16 ms until the candle shows the colour; their count, or -1.
    int FramesUntilCandleIs(uint32_t colour, int limit = 60) {
        // A frame runs before each look, so a colour already on screen gives 1, not 0. The point
        // (116, 116) is the middle of the candle. Sixty frames are 960 ms, more than two rounds of
        // its 400 ms loop.
        for (int i = 1; i <= limit; ++i) {
            game.Frame(16);
            if (Near(Pixel(116, 116), colour)) return i;
        }
        return -1;
    }

    testing_support::GameHarness game;
    // Found by SetUp in the current scene and not owned here, so they are of use only while that
    // scene is open.
    CObjBink* candle = nullptr;
    CObjBink* frog = nullptr;
};

TEST_F(VideoSprites, AShownVideoSpriteDrawsItsClipAtItsPlaceAndLoops) {
    EXPECT_EQ(candle->m_imageWidth, 32);
    EXPECT_EQ(candle->m_imageHeight, 32);
    EXPECT_EQ(candle->m_loop, 1) << "a record without the block loops";
    EXPECT_EQ(candle->m_paused, 0) << "the scene showed it";
    EXPECT_EQ(frog->m_paused, 1) << "a hidden one stays paused";
    EXPECT_FALSE(candle->m_colourClip->GetAutoRestart());

    ASSERT_GE(FramesUntilCandleIs(kRed), 0);
    // The sprite covers 100 to 131 both ways. Its two corners must be coloured, and the pixels
    // just outside it must be black.
    EXPECT_TRUE(Near(Pixel(100, 100), kRed));
    EXPECT_TRUE(Near(Pixel(131, 131), kRed));
    EXPECT_EQ(Pixel(99, 116), kBlack);
    EXPECT_EQ(Pixel(132, 116), kBlack);
    EXPECT_EQ(Pixel(116, 132), kBlack);
    // A tenth of a second a colour, then round again.
    for (uint32_t colour : {kGreen, kBlue, kWhite, kRed, kGreen}) {
        // Counting starts when the previous colour first appeared. A colour lasts 100 ms, or 6.25
        // frames, and the bounds of 4 and 8 leave room for rounding. Red and green at the end of
        // the list prove the loop has gone round.
        const int frames = FramesUntilCandleIs(colour);
        EXPECT_GE(frames, 4) << std::hex << colour;
        EXPECT_LE(frames, 8) << std::hex << colour;
    }
    EXPECT_FALSE(g_pEventLoop->IsBusy());
    EXPECT_TRUE(candle->HitTestPixel(100, 100, 1, 1));
    EXPECT_TRUE(candle->HitTestPixel(131, 131, 1, 1));
    EXPECT_FALSE(candle->HitTestPixel(132, 100, 1, 1));
    EXPECT_FALSE(candle->HitTestPixel(99, 100, 1, 1));
}

TEST_F(VideoSprites, AScriptWaitsForTheEndOfAClipThatDoesNotLoop) {
    EXPECT_EQ(game.FramesUntilIdle(5, 16), 0) << "nothing to wait for";
    g_pEventLoop->RunScript("waitfor bink", nullptr);
    EXPECT_EQ(game.FramesUntilIdle(5, 16), 1) << "the candle loops: nothing to wait for";

    g_pEventLoop->RunScript("show frog, waitfor bink", nullptr);
    const int frames = game.FramesUntilIdle(100, 16);
    // The clip lasts 0.3 s: 19 frames of 16 ms, one to start the wait and one to end it.
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 22);
    EXPECT_EQ(frog->m_paused, 1) << "stopped on its last frame";
    EXPECT_EQ(frog->m_playTime, 0.0f);
    // These frames run after the end, so the checks below show that the last picture stays on
    // screen and is not taken away.
    for (int i = 0; i < 10; ++i) game.Frame(16);
    // The mask's right half is clear: the black behind shows.
    EXPECT_TRUE(Near(Pixel(308, 116), kMagenta)) << std::hex << Pixel(308, 116);
    // Column 324 is 24 pixels into the frog, in the half the mask clears, while 308 is 8 pixels in
    // and drawn.
    EXPECT_EQ(Pixel(324, 116), kBlack);
    EXPECT_TRUE(frog->m_colourClip && frog->m_maskClip);

    // Resumed, it counts another clip length on its last frame and reports the end again.
    g_pEventLoop->RunScript("resume frog, waitfor bink", nullptr);
    const int again = game.FramesUntilIdle(100, 16);
    EXPECT_GE(again, 19);
    EXPECT_LE(again, 22);
    EXPECT_TRUE(Near(Pixel(308, 116), kMagenta));
}

TEST_F(VideoSprites, AWaitEndsOnlyOnTheClipsOwnSignal) {
    g_pEventLoop->RunScript("show frog, waitfor bink", nullptr);
    // Two frames are 32 ms of a 300 ms clip, so the wait cannot have ended by itself before the
    // signals are sent by hand.
    game.Frame(16);
    game.Frame(16);
    ASSERT_TRUE(g_pEventLoop->IsBusy());
    g_pEventLoop->EventDone("waitfor", "movie");
    EXPECT_TRUE(g_pEventLoop->IsBusy());
    g_pEventLoop->EventDone("waitfor", "bink");
    EXPECT_FALSE(g_pEventLoop->IsBusy());
}

TEST_F(VideoSprites, AHiddenVideoSpriteStandsStillAndShowingResumesIt) {
    ASSERT_GE(FramesUntilCandleIs(kGreen), 0);
    g_pEventLoop->RunScript("hide candle", nullptr);
    game.Frame(16);  // the scene's objects move before the command runs
    const float played = candle->m_playTime;
    // Thirty frames are 480 ms, longer than the whole 400 ms loop, so a clock still running would
    // show.
    for (int i = 0; i < 30; ++i) game.Frame(16);
    EXPECT_EQ(candle->m_playTime, played);
    EXPECT_EQ(candle->m_paused, 1);
    EXPECT_TRUE(candle->m_colourClip->IsPaused());
    EXPECT_EQ(Pixel(116, 116), kBlack) << "a hidden object draws nothing";
    g_pEventLoop->RunScript("show candle", nullptr);
    game.Frame(16);
    // The first frame runs the command after the objects have moved, so only this second one
    // advances the candle.
    game.Frame(16);
    EXPECT_GT(candle->m_playTime, played);
    EXPECT_TRUE(Near(Pixel(116, 116), kGreen)) << "on from where it stood";
    // "pause" and "resume" by script hold it where it is, shown.
    g_pEventLoop->RunScript("pause candle", nullptr);
    game.Frame(16);
    const float paused = candle->m_playTime;
    for (int i = 0; i < 10; ++i) game.Frame(16);
    EXPECT_EQ(candle->m_playTime, paused);
    // The candle played on for a few frames before the pause, so it may stand on either side of
    // the change from green to blue.
    EXPECT_TRUE(Near(Pixel(116, 116), kGreen) || Near(Pixel(116, 116), kBlue));
}

TEST_F(VideoSprites, VideoAndParticlesSurviveALostDeviceAndItsReset) {
    ASSERT_GE(FramesUntilCandleIs(kRed), 0);
    auto* sparks = static_cast<CObjParticles*>(g_pCurrentScene->FindObjectByType(CLASS_PARTICLES, 0));
    ASSERT_NE(sparks, nullptr);
    EXPECT_GE(sparks->m_particleCount, 31) << "loaded three seconds ahead";
    EXPECT_TRUE(Near(Pixel(600, 400), kWhite));
    platform::LoseDeviceForTests();
    game.Frame(16);  // the present finds the device lost
    game.Frame(16);  // the update resets it
    EXPECT_EQ(platform::GetDeviceCounters().resets, 1);
    // Green follows red, so reaching it shows that the clip still advances and its new frames
    // reach the screen after the reset.
    ASSERT_GE(FramesUntilCandleIs(kGreen), 0);
    EXPECT_TRUE(Near(Pixel(131, 131), kGreen));
    EXPECT_TRUE(sparks->HasVertexBuffer());
    EXPECT_TRUE(Near(Pixel(600, 400), kWhite));
    // Both points lie within the 8 by 8 spark picture placed at (600, 400), so the picture is
    // drawn and not just a single pixel.
    EXPECT_TRUE(Near(Pixel(603, 403), kWhite));
}

TEST_F(VideoSprites, ClosingTheSceneDestroysItsClips) {
    EXPECT_EQ(g_pVideoManager->GetClips().size(), 3u) << "the candle, the frog and its mask";
    ASSERT_TRUE(g_pSceneManager->ChangeScene("test_empty", ""));
    // The old scene still counts while the change is under way. The clip list is checked once one
    // scene is left, and that scene has no video of its own.
    for (int i = 0; i < 200 && g_pSceneManager->GetSceneCount() > 1; ++i) game.Frame(16);
    ASSERT_EQ(g_pSceneManager->GetSceneCount(), 1u);
    EXPECT_TRUE(g_pVideoManager->GetClips().empty());
}

}  // namespace
