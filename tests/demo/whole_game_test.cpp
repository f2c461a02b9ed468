// The demo as one game, played by input alone: a first start names the player, the opening
// movie plays, every chapter is solved and left by its exit, the epilogue's closing talk plays
// and the credits roll; the saved profile continues at the shore after a restart.

#include <filesystem>
#include <string>

#include "engine/scene/dialogue.h"
#include "tests/demo/solvers/chapter1.h"
#include "tests/demo/solvers/chapter2.h"
#include "tests/demo/solvers/chapter3.h"
#include "tests/demo/solvers/chapter4.h"

namespace demo_test {
namespace {

// The later chapters' plays, each from its settled start to its exit shown.
using ChapterPlay = bool (*)(PuzzleRoomGame&);
constexpr ChapterPlay kLaterChapters[] = {PlayChapter2, PlayChapter3, PlayChapter4};

constexpr int kNameOkX = 432, kNameOkY = 456;
constexpr int kNewGameY = 254, kContinueY = 318;

class WholeGame : public PuzzleRoomGame {
protected:
    // Frames of 100 ms until chapter n has started in its first scene and, its talk hurried,
    // the scene waits for the player.
    bool InChapter(int chapter) {
        const std::string prefix = "\\node" + std::to_string(chapter) + "_";
        for (int i = 0; i < 300; ++i) {
            if (g_pGameState->GetNode() == chapter &&
                StrStrNoCase(SceneName().c_str(), prefix.c_str()))
                return WaitForThePlayer(*this);
            game.Frame(100);
        }
        ADD_FAILURE() << "chapter " << chapter << " never started; the scene is " << SceneName();
        return false;
    }
    PlayerProfile SavedProfile() {
        std::string slot;
        PlayerProfile saved;
        EXPECT_TRUE(platform::ReadWholeFile(game.SaveFolder(kTitle) + "/slot0.mor", &slot));
        EXPECT_EQ(slot.size(), kProfileFileSize);
        if (slot.size() == kProfileFileSize) {
            EXPECT_TRUE(DecodeProfile(reinterpret_cast<const uint8_t*>(slot.data()), &saved));
        }
        return saved;
    }
};

TEST_F(WholeGame, ANewPlayerPlaysFromTheLogosToTheCreditsAndContinuesAfterARestart) {
    std::filesystem::remove(game.SaveFolder(kTitle) + "/slot0.mor");
    ASSERT_TRUE(Start());

    // The logos, each skipped by a click, then the menu, which asks the first player's name.
    for (int i = 0; i < 100 && !(Settled() && StrStrNoCase(SceneName().c_str(), "ui_name"));
         ++i) {
        if (Settled()) Click(512, 700);
        game.Frame(100);
    }
    ASSERT_TRUE(QuicklyIn("ui_name")) << "no player yet: the name comes first";
    for (char c : std::string("Ada Lane"))
        game.Send(platform::WM_CHAR, platform::WPARAM(static_cast<unsigned char>(c)));
    game.Frame(16);
    Click(kNameOkX, kNameOkY);
    ASSERT_TRUE(QuicklyIn("menu_main"));
    EXPECT_STREQ(SavedProfile().name.c_str(), "Ada Lane");

    // "New game": the opening movie plays to its end, then the hall.
    Click(512, kNewGameY);
    bool movie = false;
    for (int i = 0; i < 400 && !(Settled() && StrStrNoCase(SceneName().c_str(), "node1_hall"));
         ++i) {
        movie = movie || (g_pCurrentScene && g_pCurrentScene->m_movie &&
                          g_pEventLoop->IsCurrent("waitfor", "movie"));
        game.Frame(100);
    }
    EXPECT_TRUE(movie) << "the opening movie played";
    ASSERT_TRUE(QuicklyIn("node1_hall"));
    EXPECT_EQ(g_pGameState->GetNode(), 1);

    ASSERT_TRUE(PlayChapter1(*this));
    // Each chapter left by its exit into the next one and played from its start.
    for (int chapter = 2; chapter <= 5; ++chapter) {
        ASSERT_TRUE(ClickTheWayToChapter(*this, chapter));
        if (chapter == 5) break;  // the epilogue does not wait: it talks
        ASSERT_TRUE(InChapter(chapter));
        ASSERT_TRUE(kLaterChapters[chapter - 2](*this)) << "chapter " << chapter;
    }

    // The epilogue: the shore fades in, the closing talk plays with its portraits and voices,
    // then the credits roll.
    for (int i = 0; i < 200 && !StrStrNoCase(SceneName().c_str(), "node5_shore"); ++i)
        game.Frame(100);
    ASSERT_TRUE(StrStrNoCase(SceneName().c_str(), "node5_shore")) << SceneName();
    EXPECT_EQ(g_pGameState->GetNode(), 5);
    bool talked = false, voiced = false;
    for (int i = 0; i < 600 && !(Settled() && StrStrNoCase(SceneName().c_str(), "menu_credits"));
         ++i) {
        if (g_pDialogue->ShowsDialog() && g_pDialogue->ShowsLine()) {
            const std::string id = g_pDialogue->CurrentLine()->conversationId.c_str();
            talked = talked || id == "closing_talk";
            voiced = voiced || SoundLoaded("sounds\\VO\\closing_talk_01.ogg");
            if (g_pDialogue->CurrentFade() == DIALOGUE_SHOWN) {
                const platform::RECT text = g_pDialogue->TextRect();
                Click((text.left + text.right) / 2, (text.top + text.bottom) / 2);
            }
        }
        game.Frame(100);
    }
    EXPECT_TRUE(talked) << "the closing talk played";
    EXPECT_TRUE(voiced) << "its first line is voiced";
    ASSERT_TRUE(QuicklyIn("menu_credits"));
    EXPECT_EQ(GetNodeTag("epilogue_heard"), 1);
    PlayerProfile saved = SavedProfile();
    EXPECT_STREQ(saved.name.c_str(), "Ada Lane");
    EXPECT_EQ(saved.node, 5);
    EXPECT_STREQ(saved.lastScene.c_str(), "node5_shore");
    EXPECT_EQ(saved.tagValues[0], 1) << "epilogue_heard";

    // The credits lead back to the menu; the game ends.
    Click(280, 664);
    ASSERT_TRUE(QuicklyIn("menu_main"));
    game.Stop();

    // Started again, "Continue" returns to the shore, where the talk does not play again.
    ASSERT_TRUE(Start());
    for (int i = 0; i < 100 && !(Settled() && StrStrNoCase(SceneName().c_str(), "menu_main"));
         ++i) {
        if (Settled()) Click(512, 700);
        game.Frame(100);
    }
    ASSERT_TRUE(QuicklyIn("menu_main"));
    game.Frame(16);
    ASSERT_EQ(g_pCurrentScene->m_textList.Entries().size(), 1u);
    EXPECT_EQ(g_pCurrentScene->m_textList.Entries()[0]->text, "Welcome back to Moorfen, Ada Lane.");
    Click(512, kContinueY);
    ASSERT_TRUE(QuicklyIn("node5_shore"));
    EXPECT_EQ(g_pGameState->GetNode(), 5);
    EXPECT_FALSE(g_pDialogue->IsShown());
}

}  // namespace
}  // namespace demo_test
