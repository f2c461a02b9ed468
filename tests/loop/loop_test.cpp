/*
 * Drives the message loop through a game harness and checks how the program quits, pauses, takes
 * input, measures time and switches between window and full screen. StartOnProbe writes options,
 * texts and a probe scene before the start, then runs frames until the game is idle, so that later
 * messages meet a settled game. From there the tests send messages, set the clock and run frames,
 * and compare the shared globals with what the harness recorded. Activation is the state that
 * links much of this: it gates frames and left presses, restarts the frame time and can begin a
 * pause.
 */
#include <gtest/gtest.h>

#include "engine/game/game_state.h"
#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/win_main.h"
#include "tests/support/game_harness.h"

using namespace platform;
using testing_support::GameHarness;

namespace {

// The two option blocks differ in the byte at index 3, the full-screen switch that the Alt+Enter
// test reads back as saved[3].
constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};
constexpr uint8_t kFullScreenOptions[16] = {0, 7, 7, 1, 5, 1};

// Starts on the probe scene and waits until it has faded in and takes input.
void StartOnProbe(GameHarness& game, bool fullScreen, bool showInterface) {
    game.WriteDefaultInterfaceTexts();
    game.WriteOptions("Moorfen Test", fullScreen ? kFullScreenOptions : kWindowOptions);
    game.WriteProbeScene(showInterface);
    // A failed ASSERT here leaves this helper only; the calling test still runs on.
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(g_appActive);
    ASSERT_GE(game.FramesUntilIdle(200, 16), 1);
}

class Loop : public testing::Test {
protected:
    // No interface scene, so losing activation in these tests does not pause the game.
    void StartGame(bool fullScreen) { StartOnProbe(game, fullScreen, false); }
    // Runs loop passes until the loop ends; false if it is still running after many passes.
    bool RunToEnd() {
        for (int i = 0; i < 1000; ++i)
            if (RunLoopPass() == LoopPass::Ended) return true;
        return false;
    }
    GameHarness game;
};

using QuitRoad = void (*)(GameHarness&);

TEST_F(Loop, EveryQuitRoadEndsThroughDestroyAndTheQuitMessage) {
    // The lambdas capture nothing and so convert to plain function pointers. The script road
    // destroys the window directly, while the others post a message that the loop has to fetch
    // first.
    const std::pair<const char*, QuitRoad> roads[] = {
        {"script", [](GameHarness&) { DestroyMainWindow(); }},
        {"close box", [](GameHarness& g) { g.Post(WM_SYSCOMMAND, SC_CLOSE); }},
        {"Alt+F4", [](GameHarness& g) { g.Post(WM_SYSKEYDOWN, VK_F4); }},
    };
    for (const auto& [name, road] : roads) {
        // A fresh harness for each road, since a game that has ended cannot show the next way out.
        GameHarness g;
        g.WriteDefaultInterfaceTexts();
        ASSERT_TRUE(g.Start()) << name;
        ASSERT_TRUE(g.Frame()) << name;
        road(g);
        bool ended = false;
        // Ending may take several passes, because the messages have to work through the queue; 100
        // passes is the limit.
        for (int i = 0; i < 100 && !ended; ++i) ended = RunLoopPass() == LoopPass::Ended;
        EXPECT_TRUE(ended) << name;
        EXPECT_EQ(g_hWnd, nullptr) << name;
        EXPECT_FALSE(g_appRunning) << name;
        // The window and the running flag are already gone when the loop ends, but the game state
        // is checked after Stop.
        g.Stop();
        EXPECT_EQ(g_pGameState, nullptr) << name;
    }
}

// Three conditions and the expected outcome: the game pauses when it is windowed, shows an
// interface scene and is not minimised.
struct PauseCase {
    bool fullScreen;
    bool interfaceScene;
    bool minimised;
    bool pauses;
};

class PauseTable : public testing::TestWithParam<PauseCase> {};

TEST_P(PauseTable, OnlyAWindowWithAnInterfaceScenePausesAndOnlyALeftClickResumes) {
    const PauseCase& c = GetParam();
    GameHarness game;
    StartOnProbe(game, c.fullScreen, c.interfaceScene);
    // Set before the deactivation, because the pause is decided when that message arrives.
    SetIconicForTests(g_hWnd, c.minimised);

    game.Send(WM_ACTIVATEAPP, 0);
    EXPECT_EQ(g_appPaused, c.pauses);
    // Inactive alone stops the frames, whether or not the game has paused.
    EXPECT_FALSE(game.Frame()) << "no frames while inactive";

    SetIconicForTests(g_hWnd, false);
    game.Send(WM_ACTIVATEAPP, 1);
    EXPECT_EQ(g_appPaused, c.pauses) << "reactivation alone never resumes a paused window";
    // After reactivation a frame runs at once unless a pause is still waiting for its click.
    EXPECT_EQ(game.Frame(), !c.pauses);
    if (!c.pauses) return;

    // Neither button release nor the right button resumes, and none reaches the game.
    game.Send(WM_RBUTTONDOWN);
    game.Send(WM_RBUTTONUP);
    game.Send(WM_LBUTTONUP);
    EXPECT_TRUE(g_appPaused);
    game.Send(WM_LBUTTONDOWN);
    EXPECT_FALSE(g_appPaused);
    // The release that belongs to the resuming press is swallowed too; the click list is still
    // empty after it.
    game.Send(WM_LBUTTONUP);
    EXPECT_TRUE(game.Clicks().empty()) << "the resuming click goes nowhere else";
    EXPECT_TRUE(game.Frame());
    // The first ordinary press after the pause, and so the only entry in the list.
    game.Send(WM_LBUTTONDOWN);
    ASSERT_EQ(game.Clicks().size(), 1u);
}

// The first row pauses. Each of the next three changes one condition of it, which shows that every
// condition is needed by itself.
INSTANTIATE_TEST_SUITE_P(Modes, PauseTable,
                         testing::Values(PauseCase{false, true, false, true},
                                         PauseCase{false, false, false, false},
                                         PauseCase{false, true, true, false},
                                         PauseCase{true, true, false, false},
                                         PauseCase{true, false, false, false}));

TEST_F(Loop, ButtonsUseTheLastMousePositionAndLeftDownNeedsActivation) {
    StartGame(false);
    // Fractions are cut off: 100.7 becomes 100 and 200.2 becomes 200.
    game.MoveMouse(100.7f, 200.2f);
    // The message carries the point (5, 5), with y in the high word. The recorded click is at
    // (100, 200), so the message's own position is ignored.
    game.Send(WM_LBUTTONDOWN, 0, (5 << 16) | 5);
    game.Send(WM_LBUTTONUP);
    game.MoveMouse(-3.0f, 10.0f);
    game.Send(WM_RBUTTONDOWN);
    ASSERT_EQ(game.Clicks().size(), 3u);
    EXPECT_EQ(game.Clicks()[0].kind, "ldown");
    EXPECT_EQ(game.Clicks()[0].x, 100);
    EXPECT_EQ(game.Clicks()[0].y, 200);
    EXPECT_EQ(game.Clicks()[1].kind, "lup");
    EXPECT_EQ(game.Clicks()[2].kind, "rdown");
    EXPECT_EQ(game.Clicks()[2].x, -3) << "a point left of the window stays a small negative number";

    game.Send(WM_ACTIVATEAPP, 0);  // no interface scene: nothing pauses
    // The press is dropped while inactive, yet the release still gets through, which makes four
    // entries and not five.
    game.Send(WM_LBUTTONDOWN);
    game.Send(WM_LBUTTONUP);
    ASSERT_EQ(game.Clicks().size(), 4u);
    EXPECT_EQ(game.Clicks()[3].kind, "lup");
}

TEST_F(Loop, FrameTimeStartsAfreshOnActivationAndOnReset) {
    StartGame(false);
    float before = g_totalTime;
    ASSERT_TRUE(game.Frame(16));
    EXPECT_NEAR(g_totalTime - before, 0.016f, 1e-6);

    game.Send(WM_ACTIVATEAPP, 0);
    // A minute passes while inactive. Had the timer kept its old start, the next frame would add
    // 60.016 s instead of 0.016 s.
    game.AdvanceClock(60000);
    game.Send(WM_ACTIVATEAPP, 1);
    before = g_totalTime;
    ASSERT_TRUE(game.Frame(16));
    EXPECT_NEAR(g_totalTime - before, 0.016f, 1e-6) << "the time inactive never reaches a frame";

    game.AdvanceClock(5000);  // a long scene load
    ResetFrameTimer();
    before = g_totalTime;
    ASSERT_TRUE(game.Frame(16));
    EXPECT_NEAR(g_totalTime - before, 0.016f, 1e-6);

    // The variable before is not taken again, so both frames count: 16 + 250 = 266 ms.
    ASSERT_TRUE(game.Frame(250));
    EXPECT_NEAR(g_totalTime - before, 0.266f, 1e-5) << "frame time is not clamped";
}

TEST_F(Loop, FrameTimeSurvivesTheClockWrapAndLongUptime) {
    StartGame(false);
    // Unsigned subtraction carries the first pair over the wrap: 0x10 - 0xFFFFFFF0 = 0x20, or 32
    // ms. The second pair guards precision: near 259200 s a float moves in steps of 1/64 s, so
    // subtracting float seconds would give 0.015625 and not 0.016.
    const std::pair<uint32_t, uint32_t> readings[] = {
        {0xFFFFFFF0u, 0x00000010u},           // the 49.7-day wrap
        {259200000u, 259200016u},              // three days of uptime: still whole milliseconds
    };
    for (auto [from, to] : readings) {
        game.SetClock(from);
        // Makes the first reading the start of the frame; without it the jump from the previous
        // clock value would be counted.
        ResetFrameTimer();
        float before = g_totalTime;
        game.SetClock(to);
        // Adds no time of its own, so the frame lasts exactly from one reading to the other.
        ASSERT_TRUE(game.Frame(0));
        EXPECT_NEAR(g_totalTime - before, (to - from) * 0.001f, 1e-6);
    }
}

TEST_F(Loop, KeyDownsDoNothingOutsideTheMazeAndTypedCharactersReachTheController) {
    StartGame(false);
    // Raw key messages give no characters; those come from WM_CHAR, sent separately below.
    for (WPARAM vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, WPARAM('A')}) {
        game.Send(WM_KEYDOWN, vk);
        game.Send(WM_KEYUP, vk);
    }
    EXPECT_TRUE(game.Chars().empty());
    game.Send(WM_CHAR, 13);
    game.Send(WM_CHAR, 0x1B);
    game.Send(WM_CHAR, 'q');
    EXPECT_EQ(game.Chars(), (std::vector<char>{13, 27, 'q'}));
}

TEST_F(Loop, AltEnterTogglesOnlyWhereAWindowFits) {
    StartGame(true);
    // A desktop of exactly the game's size leaves no room for a window, so a notice is queued and
    // the option stays at full screen.
    game.SetDesktop(1024, 768);
    g_screenWidth = 1024;
    g_screenHeight = 768;
    EXPECT_EQ(game.Send(WM_SYSCOMMAND, SC_KEYMENU, 13), 0);
    ASSERT_FALSE(game.QueuedCommands().empty());
    EXPECT_EQ(game.QueuedCommands().back(), "scene open ui_ok resolution1");
    EXPECT_EQ(g_pGameState->options.fullScreen, 1);

    // Other system commands are not claimed: the result is 1, where Alt+Enter gave 0.
    EXPECT_EQ(game.Send(WM_SYSCOMMAND, SC_KEYMENU, ' '), 1);
    EXPECT_EQ(game.Send(WM_SYSCOMMAND, SC_KEYMENU, 0), 1);
    EXPECT_EQ(game.Send(WM_SYSCOMMAND, SC_MOUSEMENU, 0), 1);

    // Changing just these globals turns the outcome round, so the toggle goes by them. The new
    // mode is also written to the saved options at once.
    g_screenWidth = 1920;
    g_screenHeight = 1080;
    game.Send(WM_SYSCOMMAND, SC_KEYMENU, 13);
    EXPECT_EQ(g_pGameState->options.fullScreen, 0);
    uint8_t saved[16];
    ASSERT_TRUE(game.ReadOptions("Moorfen Test", saved));
    EXPECT_EQ(saved[3], 0);
}

}  // namespace
