// The demo's dialogs as a player uses them: naming the first player, the players dialog, the
// options from the menu and from the in-game bar, and the help pages.

#include <filesystem>

#include "controllers/menus/ui_help.h"
#include "controllers/menus/ui_profiles.h"
#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/win_main.h"
#include "tests/demo/demo_fixture.h"

namespace fs = std::filesystem;

namespace demo_test {
namespace {

// Demo dialog geometry on screen (pop-ups are centred).
constexpr int kNameOkX = 432, kNameOkY = 456;
// The menu's entries sit 64 pixels apart in one column: 382, 446 and 510 are neighbours, and the
// gap from 510 to 638 leaves room for the credits entry at 574.
constexpr int kMenuX = 512, kNewGameY = 254, kPlayersY = 382, kOptionsY = 446, kHelpY = 510;
constexpr int kQuitY = 638;
constexpr int kRowX = 400, kFirstRowY = 286;  // rows 42 pixels apart
constexpr int kProfilesNewX = 372, kProfilesCloseX = 652, kProfilesButtonsY = 522;
// A level of n lies at kTrackLeft + 30 * n, so a drag to +90 gives 3 and one to +150 gives 5. A
// drop at +290 is not exactly on a step and is taken as 10.
constexpr int kTrackLeft = 392, kSoundY = 384, kMusicY = 464;  // steps of 30
constexpr int kFullScreenX = 500, kCursorX = 690, kBoxesY = 292;
constexpr int kDoneX = 512, kDoneY = 524;
constexpr int kHelpPrevX = 342, kHelpNextX = 682, kHelpButtonsY = 556;
constexpr int kBarMenuX = 40, kBarMenuY = 700;
constexpr int kInGameX = 512, kInGameOptionsY = 298, kInGameHelpY = 362, kInGameMenuY = 426;

class DemoDialogs : public DemoGame {
protected:
    // Sends one WM_CHAR per character, so "\r" in the text presses Enter and "\x1b" presses
    // Escape. The cast keeps characters above 127 from being sign-extended into a negative message
    // parameter.
    void Type(const std::string& text) {
        for (char c : text) game.Send(platform::WM_CHAR, uint8_t(c));
    }
    // Gives "" for a file that is absent, of the wrong size or not decodable, so a comparison with
    // a name fails in all three cases. The size is checked first because DecodeProfile receives
    // only a pointer and no length.
    std::string SlotName(int slot) {
        std::string bytes;
        PlayerProfile profile;
        if (!platform::ReadWholeFile(game.SaveFolder(kTitle) + "/slot" + std::to_string(slot) + ".mor", &bytes) ||
            bytes.size() != kProfileFileSize ||
            !DecodeProfile(reinterpret_cast<const uint8_t*>(bytes.data()), &profile))
            return "";
        return profile.name.c_str();
    }
    // The vector is empty when the file cannot be read and otherwise holds exactly 16 bytes, so an
    // index is valid only after a successful read.
    std::vector<uint8_t> OptionsOnDisk() {
        uint8_t bytes[16];
        if (!game.ReadOptions(kTitle, bytes)) return {};
        return {bytes, bytes + 16};
    }
    // Takes the first text drawn in font 7. The list belongs to the current scene and is filled by
    // drawing, so callers run a frame before they ask.
    static std::string Greeting() {
        for (const auto& entry : g_pCurrentScene->m_textList.Entries())
            if (entry->font == 7) return entry->text;
        return "";
    }
    // The two frames run while the button is still down, so the dialog sees the knob held at toX
    // before the release ends the drag.
    void Drag(int fromX, int toX, int y) {
        game.MoveMouse(float(fromX), float(y));
        game.Send(platform::WM_LBUTTONDOWN);
        game.MoveMouse(float(toX), float(y));
        Frames(2);
        game.Send(platform::WM_LBUTTONUP);
        Frames(1);
    }
};

TEST_F(DemoDialogs, AFirstStartNamesThePlayerWhoPlaysTheChapterAndReturnsToTheMenu) {
    // Removed before Start, so that the menu finds no player in slot 0 and must ask for a name.
    fs::remove(game.SaveFolder(kTitle) + "/slot0.mor");
    ASSERT_TRUE(Start());
    // Clicks past whatever has settled before the name dialog, at most 200 rounds of five frames.
    // The point lies below the menu's last entry at 638, so a click that lands on the main menu
    // presses nothing.
    for (int i = 0; i < 200 && !(Settled() && StrStrNoCase(SceneName().c_str(), "ui_name")); ++i) {
        if (Settled()) Click(512, 700);
        Frames(5);
    }
    ASSERT_TRUE(SettleIn("ui_name")) << "no player yet: the name comes first";
    // The main menu stays open beneath the dialog, which makes two scenes.
    ASSERT_EQ(g_pSceneManager->GetSceneCount(), 2u);
    Type("\x1b");
    Frames(20);
    EXPECT_TRUE(StrStrNoCase(SceneName().c_str(), "ui_name")) << "the first name cannot be refused";
    Type("Ann");
    Click(kNameOkX, kNameOkY);
    ASSERT_TRUE(SettleIn("menu_main"));
    EXPECT_EQ(SlotName(0), "Ann") << "saved as soon as it is given";
    // The greeting is drawn text, so a frame has to pass before the new name can be found in the
    // menu's list.
    Frames(1);
    EXPECT_EQ(Greeting(), "Welcome back to Moorfen, Ann.");

    Click(kMenuX, kNewGameY);
    ASSERT_TRUE(SettleIn("node1_hall"));
    EXPECT_EQ(g_pGameState->GetNode(), 1);
    Click(330, 520);  // the journal
    ASSERT_TRUE(SettleIn("node1_hall"));

    // The bar's menu button: the in-game menu, and from it the main menu.
    Click(kBarMenuX, kBarMenuY);
    ASSERT_TRUE(SettleIn("ui_ingame"));
    Click(kInGameX, kInGameMenuY);
    ASSERT_TRUE(SettleIn("menu_main"));
    // One scene means that the hall and the in-game menu over it have both been closed, not just
    // covered by the main menu.
    EXPECT_EQ(g_pSceneManager->GetSceneCount(), 1u);
    Frames(1);
    EXPECT_EQ(Greeting(), "Welcome back to Moorfen, Ann.");
    // The file is decoded afresh instead of looking at g_pGameState, which proves that leaving the
    // chapter wrote the progress to disk.
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(game.SaveFolder(kTitle) + "/slot0.mor", &bytes));
    PlayerProfile saved;
    ASSERT_TRUE(DecodeProfile(reinterpret_cast<const uint8_t*>(bytes.data()), &saved));
    EXPECT_EQ(saved.node, 1);
    EXPECT_EQ(saved.bookStates[0], ITEM_CARRIED) << "the autosave kept the journal";
    EXPECT_STREQ(saved.lastScene.c_str(), "node1_hall");

    Click(kMenuX, kQuitY);
    ASSERT_TRUE(SettleIn("ui_yesno"));
    // Enter answers the question with yes. The loop below then runs until Frame reports the end,
    // or for 100 frames at most if quitting fails.
    game.Send(platform::WM_CHAR, 13);
    for (int i = 0; i < 100 && game.Frame(16); ++i) {
    }
    EXPECT_FALSE(g_appRunning);
}

TEST_F(DemoDialogs, PlayersAreAddedAndChosenInThePlayersDialog) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachMenu());
    Click(kMenuX, kPlayersY);
    ASSERT_TRUE(SettleIn("ui_profiles"));
    Click(kProfilesNewX, kProfilesButtonsY);
    ASSERT_TRUE(SettleIn("ui_name"));
    // The closing "\r" accepts the name just as the OK button does. The new player goes to slot 1,
    // the first one free after Tester, and becomes the current one.
    Type("Bea Rose\r");
    ASSERT_TRUE(SettleIn("ui_profiles"));
    EXPECT_EQ(SlotName(1), "Bea Rose");
    EXPECT_EQ(g_pGameState->options.profile, 1);
    Frames(1);
    ASSERT_EQ(g_pCurrentScene->m_textList.Entries().size(), 2u);
    // A name already there chooses that player.
    Click(kProfilesNewX, kProfilesButtonsY);
    ASSERT_TRUE(SettleIn("ui_name"));
    // The stored name is "Tester", so the match ignores case. No third player is made: slot 0
    // becomes current and a message says so.
    Type("tester\r");
    ASSERT_TRUE(SettleIn("ui_ok"));
    EXPECT_EQ(g_pGameState->options.profile, 0);
    game.Send(platform::WM_CHAR, 13);
    ASSERT_TRUE(SettleIn("ui_profiles"));
    Click(kRowX, kFirstRowY + 42);
    EXPECT_EQ(g_pGameState->options.profile, 1);
    // Byte 0 of the file is the current player's index. It is already on disk here, before the
    // dialog is closed.
    EXPECT_EQ(OptionsOnDisk()[0], 1);
    Click(kProfilesCloseX, kProfilesButtonsY);
    ASSERT_TRUE(SettleIn("menu_main"));
    Frames(1);
    EXPECT_EQ(Greeting(), "Welcome back to Moorfen, Bea Rose.");
}

TEST_F(DemoDialogs, OptionsChangeTheVolumesTheDisplayAndTheCursorForReal) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachMenu());
    Click(kMenuX, kOptionsY);
    ASSERT_TRUE(SettleIn("ui_options"));
    // The drag starts where the knob stands at level 7 (7 * 30 = 210) and ends at level 3. The
    // channel volume is the level divided by ten, hence 0.3.
    Drag(kTrackLeft + 210, kTrackLeft + 90, kSoundY);
    EXPECT_EQ(g_pGameState->options.sound, 3);
    EXPECT_FLOAT_EQ(g_pSoundManager->GetChannelVolume(SOUND_EFFECTS), 0.3f);
    EXPECT_TRUE(SoundLoaded("sounds\\tutorial.ogg")) << "the sample at the new volume";
    Drag(kTrackLeft + 210, kTrackLeft + 290, kMusicY);
    EXPECT_EQ(g_pGameState->options.music, 10);
    EXPECT_FLOAT_EQ(g_pSoundManager->GetChannelVolume(SOUND_MUSIC), 1.0f);

    Click(kCursorX, kBoxesY);
    EXPECT_EQ(g_pGameState->options.gameCursor, 0);
    // The system cursor is looked at only after frames have run with the changed option.
    Frames(2);
    EXPECT_TRUE(platform::IsSystemCursorShown());
    Click(kFullScreenX, kBoxesY);
    EXPECT_EQ(g_pGameState->options.fullScreen, 1);
    EXPECT_TRUE(platform::IsFullScreenWindow(g_hWnd));
    Frames(2);
    Click(kFullScreenX, kBoxesY);
    EXPECT_EQ(g_pGameState->options.fullScreen, 0);
    EXPECT_FALSE(platform::IsFullScreenWindow(g_hWnd));
    Click(kDoneX, kDoneY);
    ASSERT_TRUE(SettleIn("menu_main"));
    // Done has written the file. Music is byte 1 and sound is byte 2, so the 10 and the 3 also
    // show that the two were not swapped.
    std::vector<uint8_t> saved = OptionsOnDisk();
    ASSERT_EQ(saved.size(), 16u);
    EXPECT_EQ(saved[1], 10);
    EXPECT_EQ(saved[2], 3);
    EXPECT_EQ(saved[3], 0);
    EXPECT_EQ(saved[5], 0);

    // From the bar in the chapter: the options over the in-game menu.
    Click(kMenuX, kNewGameY);
    ASSERT_TRUE(SettleIn("node1_hall"));
    Click(kBarMenuX, kBarMenuY);
    ASSERT_TRUE(SettleIn("ui_ingame"));
    Click(kInGameX, kInGameOptionsY);
    ASSERT_TRUE(SettleIn("ui_options"));
    // Music was left at level 10, so the knob is picked up at +290. Dropped at +150 it reads 5, a
    // volume of 0.5.
    Drag(kTrackLeft + 290, kTrackLeft + 150, kMusicY);
    EXPECT_FLOAT_EQ(g_pSoundManager->GetChannelVolume(SOUND_MUSIC), 0.5f);
    game.Send(platform::WM_CHAR, 27);
    ASSERT_TRUE(SettleIn("ui_ingame"));
    EXPECT_EQ(OptionsOnDisk()[1], 5) << "Escape saves as Done does";
}

TEST_F(DemoDialogs, HelpPagesShowTheirSectionAndTurn) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachMenu());
    Click(kMenuX, kHelpY);
    ASSERT_TRUE(SettleIn("ui_help"));
    // The scene owns the controller. The pointer stays usable across page turns because they keep
    // the same scene open, and it is not used after Escape closes the dialog.
    auto* help = dynamic_cast<CUiHelp*>(g_pCurrentScene->m_controller.get());
    ASSERT_NE(help, nullptr);
    EXPECT_GE(help->m_pageCount, 3) << "the default section has several pages";
    EXPECT_EQ(help->m_entries.size(), 7u);
    Frames(1);
    // Entries are in drawing order, so the first one is the title at the top of the page.
    std::string first = g_pCurrentScene->m_textList.Entries().at(0)->text;
    EXPECT_EQ(first, "Moving about");
    Click(kHelpNextX, kHelpButtonsY);
    ASSERT_TRUE(SettleIn("ui_help"));
    EXPECT_EQ(help->m_page, 1);
    Click(kHelpPrevX, kHelpButtonsY);
    ASSERT_TRUE(SettleIn("ui_help"));
    EXPECT_EQ(help->m_page, 0);
    Click(kHelpPrevX, kHelpButtonsY);
    ASSERT_TRUE(SettleIn("ui_help"));
    EXPECT_EQ(help->m_page, help->m_pageCount - 1) << "round to the last page";
    game.Send(platform::WM_CHAR, 27);
    ASSERT_TRUE(SettleIn("menu_main"));

    // Over the chapter's hall, which has no controller: the default section again.
    Click(kMenuX, kNewGameY);
    ASSERT_TRUE(SettleIn("node1_hall"));
    Click(kBarMenuX, kBarMenuY);
    ASSERT_TRUE(SettleIn("ui_ingame"));
    Click(kInGameX, kInGameHelpY);
    ASSERT_TRUE(SettleIn("ui_help"));
    // The interface scene is the hall and not the help dialog on top of it, so the section follows
    // what the player was doing before asking for help.
    EXPECT_STREQ(CUiHelp::SectionFor(g_pSceneManager->GetInterfaceScene()), "default");
}

}  // namespace
}  // namespace demo_test
