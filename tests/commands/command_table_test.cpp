#include <gtest/gtest.h>

#include "engine/objects/game_object.h"
#include "platform/device_testing.h"
#include "shell/app_loop.h"
#include "tests/commands/command_fixture.h"

namespace commands_test {
namespace {

using CommandTable = CommandTest;

TEST_F(CommandTable, ChapterStateCommandsChangeTheTablesAndTheSave) {
    Check({
        {"tag t", {"saved tag t: 3 -> 1", "tag t: 3 -> 1"}, 1},
        {"tag t 5", {"saved tag t: 3 -> 5", "tag t: 3 -> 5"}, 1},
        {"TAG T +2", {"saved tag t: 3 -> 5", "tag t: 3 -> 5"}, 1},
        {"tag t -1", {"saved tag t: 3 -> 2", "tag t: 3 -> 2"}, 1},
        {"tag unlisted 4", {}, 1},
        {"tag s 300", {"saved tag s: 0 -> 44", "tag s: 0 -> 300"}, 1},
        // Outside a scene that shows the bar a take is stored at once, without an animation.
        {"take key", {"item key: 0 -> 1", "saved item key: 0 -> 1"}, 1},
        {"take key noshow", {"item key: 0 -> 1", "saved item key: 0 -> 1"}, 1},
        {"take book_diary", {"item book_diary: 0 -> 1", "saved item book_diary: 0 -> 1"}, 1},
        {"take nothing", {}, 1},
        // The bar marks an item used when its use has shown, over a scene that shows the bar.
        {"use map", {}, 1},
        {"use this", {}, 1},
        {"use", {}, 1},
        {"clear", {}, 1},
        {"tab 1", {}, 1},
        {"node set 2", {"saved item map: 1 -> 0", "saved node: 1 -> 2", "saved tag t: 3 -> 0"}, 1},
        {"node set 21", {}, 1},
        {"node 25", {}, 1},  // a chapter past the last would make the save unreadable
        {"node -3", {}, 1},
        // A profile without a chapter begins chapter 1 with its "start" event.
        {"node",
         {"saved node: 0 -> 1", "saved tag s: 0 -> 7", "tag s: 0 -> 7"},
         2,
         [] {
             g_pGameState->profiles[0].node = 0;
             g_pGameState->WriteSlot();
         }},
        {"reset", {"saved item map: 1 -> 0", "saved node: 1 -> 0", "saved tag t: 3 -> 0"}, 1},
    });

    ResetChapter();
    EnterHall();
    EXPECT_EQ(Run("use map"), 1);
    for (int i = 0; i < 5; ++i) Frame();  // the use shows for a second
    EXPECT_EQ(State()["item map"], "2");
    EXPECT_EQ(State()["saved item map"], "1") << "kept until the next save";
}

TEST_F(CommandTable, SoundCommandsStartAndStopSounds) {
    auto doorPlaying = [] {
        g_pSoundManager->PlaySound("sounds\\door.ogg", 0, false, false, false);
    };
    auto windLooping = [] {
        g_pSoundManager->PlaySound("sounds\\wind.ogg", 4, false, true, false);
    };
    Check({
        {"sound door", {"sound sounds\\door.ogg: none -> ch0 once"}, -1},
        {"sounda door", {"sound sounds\\door.ogg: none -> ch0 once"}, 1},
        {"sound door loop", {"sound sounds\\door.ogg: none -> ch0 loop"}, 1},
        {"sound theme MUSIC", {"sound sounds\\theme.ogg: none -> ch1 loop"}, 1},
        {"sounda wind ambient", {"sound sounds\\wind.ogg: none -> ch4 loop"}, 1},
        {"sound missing", {}, 1},
        {"sound", {}, 1},
        // A second copy of a sound played once; a loop already playing carries on alone.
        {"sounda door", {"sound sounds\\door.ogg+: none -> ch0 once"}, 1, doorPlaying},
        {"sound wind ambient", {}, 1, windLooping},
        {"sound wind loop", {"sound sounds\\wind.ogg+: none -> ch0 loop"}, 1, windLooping},
        {"stop door", {"sound sounds\\door.ogg: ch0 once -> none"}, 1, doorPlaying},
        {"stop oor", {"sound sounds\\door.ogg: ch0 once -> none"}, 1, doorPlaying},
        {"stop", {}, 1, doorPlaying},
        {"stop wind", {}, 1, doorPlaying},
    });
}

TEST_F(CommandTable, WaitsAndWordsWithoutWork) {
    Check({
        {"wait 1", {}, 5},
        {"wait .5", {}, 3},
        {"wait 0", {}, 1},
        {"wait 0 click", {}, -1},
        {"waitfor movie", {}, 1},
        {"waitfor bink", {}, 1},
        {"waitfor take", {}, 1},
        {"waitfor tutorial", {}, 1},
        {"waitfor", {}, 1},
        {"blink", {}, 1},
        {"event scene", {}, 1},
        {"event nothing", {}, 0},  // expanded to nothing when queued
        {"event open_box",
         {"saved tag s: 0 -> 2", "sound sounds\\door.ogg: none -> ch0 once", "tag s: 0 -> 2"},
         2},
        {"gamma", {}, 1},  // a window has no gamma of its own
        // A conversation or prompt the chapter does not list shows nothing.
        {"conv 1a01", {}, 1},
        {"tutorial inv", {}, 1},
        // Later components do nothing while they do not exist; their commands finish at once.
        {"play", {}, 1},
        {"playa door", {}, 1},
        {"pause clip", {}, 1},
        {"resume clip", {}, 1},
    });
}

TEST_F(CommandTable, QuitClosesTheWindowAndEndsTheLoop) {
    EXPECT_EQ(Run("quit, tag t 9"), -2) << "the loop ends before the next command starts";
    EXPECT_EQ(g_hWnd, nullptr);
    EXPECT_FALSE(g_appRunning);
    EXPECT_EQ(GetNodeTag("t"), 3);
}

TEST(GammaCommand, AppliesTheOptionsGammaToAFullScreen) {
    platform::SetGammaCapForTests(true);
    {
        testing_support::GameHarness game;
        game.WriteDefaultInterfaceTexts(kTitle);
        const uint8_t fullScreen[16] = {0, 7, 7, 1, 5, 1};
        game.WriteOptions(kTitle, fullScreen);
        ASSERT_TRUE(game.Start());
        for (int i = 0; i < 100 && g_pEventLoop->IsBusy(); ++i) game.Frame(kFrameMs);
        g_pGameState->options.gamma = 8;
        g_pEventLoop->RunScript("gamma", nullptr);
        game.Frame(kFrameMs);
        EXPECT_FALSE(g_pEventLoop->IsBusy());
        std::optional<platform::D3DGAMMARAMP> ramp = platform::GetAppliedGammaRamp();
        ASSERT_TRUE(ramp.has_value());
        EXPECT_EQ(ramp->red[1], 8 * 32 + 97);
    }
    platform::ResetDeviceTestHooks();
}

}  // namespace
}  // namespace commands_test
