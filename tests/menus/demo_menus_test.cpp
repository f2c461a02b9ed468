// The demo game through its menus as a player meets them: the two logos, the main menu with
// its greeting, the credits and the way out.

#include "controllers/menus/menu_credits.h"
#include "controllers/menus/menu_splash.h"
#include "shell/app_loop.h"
#include "tests/demo/demo_fixture.h"

namespace demo_test {
namespace {

// Searches for an object by "logo" and returns its full name, which tells the first picture from
// the second. Without a scene or such an object the result is empty, so the loops below can call
// it while scenes change.
std::string LogoShown() {
    CGameObject* logo = g_pCurrentScene ? g_pCurrentScene->FindObject("logo", 0, CLASS_NONE) : nullptr;
    return logo ? logo->m_name.c_str() : "";
}

TEST_F(DemoGame, TheGameOpensOnTwoLogosAndReachesTheMenu) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(SettleIn("menu_splash"));
    EXPECT_EQ(LogoShown(), "logo1.jpg");
    // Five seconds a logo, 16 ms a frame.
    int frames = 0;
    // 5000 ms at 16 ms a frame is about 313 frames. The lower bound is loose because SettleIn has
    // already used up part of the first logo's time.
    for (; frames < 600 && LogoShown() != "logo2.jpg"; ++frames) Frames(1);
    EXPECT_GT(frames, 250);
    EXPECT_LT(frames, 330);
    // This count starts at the change of logo, so its lower bound can be tighter. The limit of 600
    // ends the loop if the menu never comes.
    for (frames = 0; frames < 600 && !StrStrNoCase(SceneName().c_str(), "menu_main"); ++frames) Frames(1);
    EXPECT_GT(frames, 290);
    EXPECT_LT(frames, 340);
    ASSERT_TRUE(SettleIn("menu_main"));
    EXPECT_EQ(g_pSceneManager->GetSceneCount(), 1u) << "the saved player needs no dialog";
    EXPECT_STREQ(g_pGameState->CurrentProfile().name.c_str(), "Tester");
    EXPECT_TRUE(SoundLoaded("sounds\\music\\splash.ogg")) << "the splash's music plays on";
}

TEST_F(DemoGame, TheCreditsScrollAndLeadBackToTheMenu) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachMenu());
    Click(512, 574);
    ASSERT_TRUE(SettleIn("menu_credits"));
    auto* credits = dynamic_cast<CMenuCredits*>(g_pCurrentScene->m_controller.get());
    ASSERT_NE(credits, nullptr);
    ASSERT_GE(credits->m_lines.size(), 8u);
    int pictures = 0, headings = 0;
    // A picture counts only if its image has loaded, that is, has a width above zero.
    for (const CreditLine& line : credits->m_lines) {
        pictures += line.picture && line.picture->m_imageWidth > 0;
        headings += line.style == CREDIT_HEADING;
    }
    EXPECT_EQ(pictures, 1);
    EXPECT_GE(headings, 3);
    Frames(120);  // two seconds: the first lines have risen into view
    bool heading = false;
    // A heading counts as in view once its top is above the screen's lower edge at 768.
    for (const auto& entry : g_pCurrentScene->m_textList.Entries())
        heading = heading || (entry->text == "Moorfen" && entry->font == 7 && entry->rect.top < 768);
    EXPECT_TRUE(heading);
    Click(280, 664);
    ASSERT_TRUE(SettleIn("menu_main"));
}

TEST_F(DemoGame, QuitAsksFirstAndEndsTheGame) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachMenu());
    Click(512, 638);
    ASSERT_TRUE(SettleIn("ui_yesno"));
    EXPECT_EQ(g_pCurrentScene->m_textList.Entries().size(), 1u);
    // No is tried first, to show that the menu is still usable afterwards and that the question
    // can be asked again.
    Click(592, 456);  // No
    ASSERT_TRUE(SettleIn("menu_main"));
    Click(512, 638);
    ASSERT_TRUE(SettleIn("ui_yesno"));
    Click(432, 456);  // Yes
    for (int i = 0; i < 100 && game.Frame(16); ++i) {
    }
    EXPECT_FALSE(g_appRunning) << "the game has ended";
}

}  // namespace
}  // namespace demo_test
