/*
 * Checks what happens between launch and the first frame: the desktop size, a second instance, the
 * memory figures, the window title and the state that start-up leaves behind. Conditions are set
 * on the harness or the platform layer before Start, because start-up reads them while it runs.
 * The result is then read from the message boxes, the saved options and the globals. A refused
 * start must show its box and leave no window or new options file, while a mere shortage, such as
 * a small desktop or missing texts, lets the game go on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/game/game_state.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/file_cache.h"
#include "shell/sound_manager.h"
#include "shell/win_main.h"
#include "tests/support/game_harness.h"

using testing_support::GameHarness;

namespace {

// The byte at index 3 is the full-screen switch and the one place where the two blocks differ; the
// tests read it back as saved[3].
constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};
constexpr uint8_t kFullScreenOptions[16] = {0, 7, 7, 1, 5, 1};

// expectBox stands for the whole fallback: a notice, and full screen switched on in memory and in
// the saved options.
struct DesktopCase {
    int width, height;
    bool fullScreenOption;
    bool expectBox;
};

class DesktopCheck : public testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopCheck, WindowModeNeedsADesktopLargerThanTheGame) {
    const DesktopCase& c = GetParam();
    GameHarness game;
    game.WriteDefaultInterfaceTexts();
    game.WriteOptions("Moorfen Test", c.fullScreenOption ? kFullScreenOptions : kWindowOptions);
    // Has to come before Start, which compares the desktop with the game's size.
    game.SetDesktop(c.width, c.height);

    ASSERT_TRUE(game.Start());
    uint8_t saved[16];
    ASSERT_TRUE(game.ReadOptions("Moorfen Test", saved));
    if (c.expectBox) {
        ASSERT_EQ(game.Boxes().size(), 1u);
        EXPECT_EQ(game.Boxes()[0].caption, "Moorfen Error");
        EXPECT_EQ(game.Boxes()[0].text, "The game will run full screen.");
        EXPECT_EQ(saved[3], 1) << "full screen is switched on and saved";
    } else {
        EXPECT_TRUE(game.Boxes().empty());
        // Without the fallback the saved option must come back as it was written.
        EXPECT_EQ(saved[3], c.fullScreenOption ? 1 : 0);
    }
    EXPECT_EQ(g_pGameState->options.fullScreen, (c.fullScreenOption || c.expectBox) ? 1 : 0);
}

// Both sides must be larger than 1024 by 768. One extra pixel on one side is not enough, and 1025
// by 769 is the smallest desktop that takes a window. The last row already asks for full screen,
// so the small desktop needs no notice.
INSTANTIATE_TEST_SUITE_P(Desktops, DesktopCheck,
                         testing::Values(DesktopCase{1024, 768, false, true},
                                         DesktopCase{1025, 768, false, true},
                                         DesktopCase{1024, 769, false, true},
                                         DesktopCase{1025, 769, false, false},
                                         DesktopCase{1920, 1080, false, false},
                                         DesktopCase{1024, 768, true, false}));

TEST(StartUpChecks, SecondInstanceShowsItsBoxAndWritesNothing) {
    GameHarness game;
    game.WriteDefaultInterfaceTexts();
    game.SetDesktop(1024, 768);  // would otherwise force full screen and write the options
    // Has to survive the refused start, so the second instance must not clear away the log of the
    // first.
    std::ofstream("debug.log") << "kept";

    bool exists = false;
    // Plays the first instance. The guard goes by the window title, so the name must equal the
    // title in the default texts, and it has to be held until Start has returned.
    platform::InstanceGuard* first = platform::CreateInstanceGuard("Moorfen Test", &exists);
    ASSERT_NE(first, nullptr);

    EXPECT_FALSE(game.Start());
    platform::CloseInstanceGuard(first);

    ASSERT_EQ(game.Boxes().size(), 1u);
    EXPECT_EQ(game.Boxes()[0].caption, "Moorfen Error");
    EXPECT_EQ(game.Boxes()[0].text, "The game is already running.");
    // The small desktop would have caused the options to be written, so a missing file shows that
    // the instance check comes first.
    EXPECT_FALSE(std::filesystem::exists(game.SaveFolder("Moorfen Test") + "/options.mor"));
    EXPECT_TRUE(std::filesystem::exists("debug.log"));
    EXPECT_EQ(g_hWnd, nullptr);
}

TEST(StartUpChecks, ZeroMemoryFiguresEndTheProgram) {
    // One figure is zero in each row and the others are 1, so a single zero is enough to refuse
    // the start.
    const platform::MemoryStatus cases[] = {
        {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}};
    for (const auto& status : cases) {
        GameHarness game;
        game.WriteDefaultInterfaceTexts();
        platform::SetMemoryStatusForTests(status);
        EXPECT_FALSE(game.Start());
        // Taken back before the ASSERT, which could leave the test and let the false figures reach
        // the tests after it.
        platform::SetMemoryStatusForTests(std::nullopt);
        ASSERT_EQ(game.Boxes().size(), 1u);
        EXPECT_EQ(game.Boxes()[0].text, "Not enough memory.");
    }
}

TEST(StartUpChecks, MissingInterfaceTextsLeaveTheTitleEmptyAndTheGameGoesOn) {
    GameHarness game;
    ASSERT_TRUE(game.Start());
    EXPECT_STREQ(g_windowTitle, "");
    // The save folder is still created, even though there is no title to name it after.
    EXPECT_TRUE(std::filesystem::exists(game.SaveFolder("")));
    EXPECT_TRUE(game.Frame());
}

TEST(StartUpChecks, TitleTakesItsCorrectionColumnAndIsNeverAPath) {
    // The third column replaces the second unless it is "0" or "X". Keys ignore case, outer quotes
    // are dropped and doubled ones become single, and the first title row wins. A row with one
    // column ends the search, which hides the title after it. A title of 600 letters is cut to
    // 255, as the buffer of 256 also holds the closing zero.
    struct Case {
        std::vector<std::vector<std::string>> rows;
        std::string title;
    } cases[] = {
        {{{"title", "First", "Corrected"}}, "Corrected"},
        {{{"title", "First", "0"}}, "First"},
        {{{"title", "First", "X"}}, "First"},
        {{{"TITLE", "\"Q \"\"x\"\"\""}}, "Q \"x\""},
        {{{"title", "One"}, {"title", "Two"}}, "One"},
        {{{"abcd"}, {"title", "Hidden"}}, ""},
        {{{"title", std::string(600, 'T')}}, std::string(255, 'T')},
    };
    for (const Case& c : cases) {
        GameHarness game;
        game.WriteInterfaceTexts(c.rows);
        // The title is loaded by itself here, with a file cache in place but no started game.
        CFileCache cache;
        char title[256] = "";
        LoadWindowTitle(title);
        EXPECT_EQ(std::string(title), c.title);
    }

    GameHarness game;
    // The title itself keeps these characters for display; the folder name made from it must not.
    game.WriteInterfaceTexts({{"title", "../../escape\\me"}});
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(std::string(g_windowTitle), "../../escape\\me");
    std::string base = game.DataHome() + "/Brindlow Entertainment/";
    std::string folder = g_pGameState->SaveFolder();
    // A search from the back limited to position 0 tests for the prefix. It must hold before the
    // text after the base can be searched for separators.
    ASSERT_EQ(folder.rfind(base, 0), 0u) << folder;
    EXPECT_EQ(folder.find('/', base.size()), std::string::npos) << "one folder, not a path";
    EXPECT_EQ(folder.find('\\', base.size()), std::string::npos) << folder;
}

TEST(StartUpChecks, StartUpQueuesTheSplashAndSetsTheVolumes) {
    GameHarness game;
    game.WriteDefaultInterfaceTexts();
    ASSERT_TRUE(game.Start());
    // The order matters: the splash scene is opened first and then faded in.
    EXPECT_EQ(game.QueuedCommands(), (std::vector<std::string>{"scene open menu_splash", "fade in"}));
    EXPECT_NE(g_pSoundManager, nullptr);
    platform::RECT clip;
    ASSERT_TRUE(platform::GetCursorClip(&clip)) << "full screen confines the cursor";
    // The cursor is kept two pixels inside the 1024 by 768 screen on each side: 1024 - 2 = 1022
    // and 768 - 2 = 766.
    EXPECT_EQ(clip.left, 2);
    EXPECT_EQ(clip.top, 2);
    EXPECT_EQ(clip.right, 1022);
    EXPECT_EQ(clip.bottom, 766);
    // Stopping must free the cursor as well as the managers, or it would stay confined after the
    // game has gone.
    game.Stop();
    EXPECT_FALSE(platform::GetCursorClip(&clip));
    EXPECT_EQ(g_pSoundManager, nullptr);
    EXPECT_EQ(g_pGameState, nullptr);
}

}  // namespace
