/*
 * Drives a CPuzzle through its win banner, its captions and its viewport clip. PuzzleTest makes
 * the puzzle the controller of a scene and that scene the current one, since the banner advances
 * only while its scene is current. Winning starts through the queued "win" command, OnAction or
 * StartWin; Update then takes m_winState from 1 to 8 and back to 0, while the burst lives among
 * the scene's emitters. The tests on SceneDeviceTest check the viewport and the drawn pixels
 * through the device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/game/in_game_bar.h"
#include "shell/d3d.h"
#include "tests/scenes/scene_fixture.h"
#include "tools/content/chapter_tables_writer.h"

namespace scenes_test {
namespace {

// The current scene's controller.
class PuzzleTest : public SceneTest {
protected:
    // The reference is bound to a new puzzle, which the body then hands to the scene's controller
    // pointer. The scene deletes it, so the fixture must not.
    PuzzleTest() : m_puzzle(*new CPuzzle()) { m_scene.m_controller.reset(&m_puzzle); }
    void SetUp() override {
        m_puzzle.Init("puzzle_clock", &m_scene);
        g_pCurrentScene = &m_scene;
    }
    void TearDown() override {
        // Drops the tables that the caption test loads with ParseNodeFile, so they do not carry
        // over into another test.
        ClearNodeData();
        SceneTest::TearDown();
    }
    // The "win" command starts the current controller's banner and waits for its end.
    void RunWinCommand() {
        loop_.QueueCommand("win", nullptr, nullptr, nullptr, nullptr);
        loop_.SpawnNextEvent();
    }

    CScene m_scene;
    CPuzzle& m_puzzle;  // owned by the scene
};

TEST_F(PuzzleTest, TheWinBannerGrowsPulsesThriceAndFadesOutThenCompletesWin) {
    RunWinCommand();
    ASSERT_EQ(m_puzzle.m_winState, 1);
    ASSERT_NE(m_puzzle.GetBurst(), nullptr);
    EXPECT_TRUE(m_puzzle.GetBurst()->m_continuous);
    std::vector<int16_t> states{1};
    int frames = 0;
    bool burstStoppedAtEight = false;
    // State 0 means the banner has finished. The limit of 1000 steps, 50 s of banner time, keeps a
    // stuck banner from hanging the test.
    while (m_puzzle.m_winState != 0 && frames < 1000) {
        const int16_t before = m_puzzle.m_winState;
        m_puzzle.Update(0.05f);
        // The scene gets no elapsed time, so the 0.05 s given to the puzzle is all that a pass
        // adds.
        m_scene.Update(0.0f);
        ++frames;
        // Records changes of state rather than frames, so a skipped or repeated state shows up in
        // the comparison below. The final 0 is left out.
        if (m_puzzle.m_winState != before && m_puzzle.m_winState != 0)
            states.push_back(m_puzzle.m_winState);
        if (before == 7 && m_puzzle.m_winState == 8)
            burstStoppedAtEight = m_puzzle.GetBurst() == nullptr;
        if (m_puzzle.m_winState < 8 && m_puzzle.m_winState != 0) {
            ASSERT_NE(m_puzzle.GetBurst(), nullptr) << frames;
        }
        // The command must stay current until the banner ends; after the loop the script engine is
        // expected to be idle.
        if (m_puzzle.m_winState != 0) {
            EXPECT_TRUE(loop_.IsCurrent("win", nullptr));
        }
    }
    EXPECT_EQ(states, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // 0.67 s in, 3 s of pulses, 2 s out; each phase may run a frame over.
    EXPECT_GE(frames * 0.05f, 5.65f);
    // If each of the eight states overran by one step, the total would be 5.67 + 8 * 0.05 = 6.07
    // s, just inside this bound.
    EXPECT_LE(frames * 0.05f, 6.1f);
    EXPECT_TRUE(burstStoppedAtEight);
    EXPECT_FALSE(loop_.IsBusy());
    EXPECT_EQ(m_puzzle.m_banner, nullptr);
}

TEST_F(PuzzleTest, TheBannerWaitsWhileItsSceneIsNotCurrent) {
    m_puzzle.StartWin();
    CScene popup;
    g_pCurrentScene = &popup;
    m_puzzle.Update(1.0f);
    EXPECT_EQ(m_puzzle.m_winState, 1);
    EXPECT_EQ(m_puzzle.m_bannerValue, 0.0f);
    // The pointer goes back to the puzzle's scene before popup is destroyed. The value grows by
    // 1.5 a second, so 0.5 s gives 0.75 and the second spent under the pop-up was not added.
    g_pCurrentScene = &m_scene;
    m_puzzle.Update(0.5f);
    EXPECT_EQ(m_puzzle.m_bannerValue, 0.75f);
}

TEST_F(PuzzleTest, AnotherStartAddsASecondBurstAndTheFirstKeepsEmitting) {
    m_puzzle.StartWin();
    m_puzzle.Update(0.5f);
    m_puzzle.StartWin();
    EXPECT_EQ(m_puzzle.m_winState, 1);
    EXPECT_EQ(m_puzzle.m_bannerValue, 0.0f);
    // GetBurst gives a single emitter, so both bursts are counted in the scene's own list. The
    // restart has put the value back from 0.75 to 0.
    int continuous = 0;
    for (int i = 0; i < m_scene.m_emitters.Count(); ++i)
        if (m_scene.m_emitters.At(i)->m_continuous) ++continuous;
    EXPECT_EQ(continuous, 2);
    EXPECT_TRUE(m_puzzle.GetBurst()->m_continuous);
}

TEST_F(PuzzleTest, OnlyTheWinActionDoesAnythingInTheBase) {
    m_puzzle.OnAction("open", "door");
    EXPECT_EQ(m_puzzle.m_winState, 0);
    // Action names match whatever their case.
    m_puzzle.OnAction("WIN", "");
    EXPECT_EQ(m_puzzle.m_winState, 1);
    EXPECT_FALSE(m_puzzle.TestAction("win", ""));
    EXPECT_EQ(m_puzzle.GetHintTarget(), nullptr);
    EXPECT_FALSE(m_puzzle.IsCapturingInput());
    EXPECT_FALSE(m_puzzle.IsSkipBlocked());
    // The key keeps its first 15 characters and drops the rest.
    m_puzzle.Init("a_key_longer_than_fifteen", &m_scene);
    EXPECT_STREQ(m_puzzle.m_key.c_str(), "a_key_longer_th");
}

TEST_F(PuzzleTest, CaptionsFillTheStripOrTwoHalvesAndHideOnTheBooksTab) {
    content::ChapterTableWriter table;
    table.Section("puzzles")
        .Puzzle("puzzle_clock", "0", 1, "Set the hands")
        .Puzzle("puzzle_gears", "0", 1, "Turn the wheel", "Mind the teeth");
    content_.Add("text\\node1.txt", table.Text());
    content_.Commit();
    ParseNodeFile("text\\node1.txt");

    // Texts and rectangles pair up by index, in the order the captions are added to the scene's
    // text list.
    struct Case {
        const char* key;
        std::vector<std::string> texts;
        std::vector<platform::RECT> rects;
    };
    // One caption gets the whole strip, 225 to 795. Two captions get 225 pixels each at its ends,
    // with 120 pixels free between 450 and 570.
    const Case cases[] = {
        {"puzzle_clock", {"Set the hands"}, {{225, 681, 795, 760}}},
        {"puzzle_gears", {"Turn the wheel", "Mind the teeth"},
         {{225, 681, 450, 760}, {570, 681, 795, 760}}},
        {"puzzle_unknown", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CScene scene;
        CPuzzle puzzle;
        puzzle.Init(c.key, &scene);
        puzzle.LoadCaptions(c.key);
        puzzle.DrawCaptions();
        const auto& entries = scene.m_textList.Entries();
        // Must stop the test on a mismatch, because the loop below indexes the expected texts and
        // rectangles by the entries' count.
        ASSERT_EQ(entries.size(), c.texts.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i]->text, c.texts[i]);
            EXPECT_EQ(entries[i]->rect.left, c.rects[i].left);
            EXPECT_EQ(entries[i]->rect.top, c.rects[i].top);
            EXPECT_EQ(entries[i]->rect.right, c.rects[i].right);
            EXPECT_EQ(entries[i]->rect.bottom, c.rects[i].bottom);
            EXPECT_EQ(entries[i]->font, 3);
            EXPECT_EQ(entries[i]->format, 5u);
            EXPECT_EQ(entries[i]->colour, 0xCEFFFFFFu);
            EXPECT_EQ(entries[i]->alpha, 255);
        }
        // Emptied first, so that any entry found afterwards comes from the second DrawCaptions.
        // The puzzle is not handed the bar; constructing one with the tab set is enough.
        scene.m_textList.Clear();
        CInGameBar bar;
        bar.m_tab = BAR_TAB_BOOKS;
        puzzle.DrawCaptions();
        EXPECT_TRUE(scene.m_textList.Entries().empty()) << "the books tab covers the captions";
    }
}

TEST_F(SceneDeviceTest, TheClipIdiomSavesSetsAndRestoresTheViewport) {
    platform::D3DVIEWPORT9 v;
    {
        CPuzzle puzzle;
        // The last two arguments are a width and a height, not a right and bottom edge: 200 comes
        // back as the height, where an edge at 200 would give 150.
        puzzle.BeginClip(100, 50, 300, 200);
        EXPECT_EQ(puzzle.m_clipActive, 1);
        ASSERT_TRUE(GetViewport(&v));
        EXPECT_EQ(v.X, 100u);
        EXPECT_EQ(v.Height, 200u);
        puzzle.EndUnderForeground();
        ASSERT_TRUE(GetViewport(&v));
        EXPECT_EQ(v.Width, 1024u);
        EXPECT_EQ(puzzle.m_clipActive, 0);
        // A clip left in force ends with the controller.
        puzzle.BeginClip(10, 10, 20, 20);
    }
    // The end of the block has destroyed the puzzle with its second clip still active, so the full
    // viewport found here was restored by that destruction.
    ASSERT_TRUE(GetViewport(&v));
    EXPECT_EQ(v.X, 0u);
    EXPECT_EQ(v.Width, 1024u);
    EXPECT_EQ(v.Height, 768u);
}

TEST_F(SceneDeviceTest, TheBannerDrawsAtTheCentreAboveTheBar) {
    content_->AddPicture(kBannerPicture, 200, 100, 0xFFFF0000);
    content_->Commit();
    CScene scene;
    CPuzzle puzzle;
    puzzle.Init("puzzle_clock", &scene);
    puzzle.StartWin();
    // Puts the banner straight at full size, skipping the growth, so the picture is drawn at scale
    // 1.
    puzzle.m_winState = 2;
    puzzle.m_bannerValue = 1.0f;
    g_pd3dDevice->Clear(0, nullptr, platform::D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    puzzle.DrawTop();
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(g_pd3dDevice->ReadBackBuffer({0, 0, 1024, 768}, &pixels));
    auto at = [&](int x, int y) { return pixels[size_t(y) * 1024 + size_t(x)] & 0xFFFFFF; };
    // Top-left corner at (412, 272).
    EXPECT_EQ(at(412, 272), 0xFF0000u);
    // The 200x100 picture covers 412 to 611 across and 272 to 371 down, both ends included. The
    // next two points lie one pixel outside it and still show the black of the clear.
    EXPECT_EQ(at(611, 371), 0xFF0000u);
    EXPECT_EQ(at(411, 272), 0u);
    EXPECT_EQ(at(412, 372), 0u);
    EXPECT_EQ(puzzle.m_banner->m_scale.x, 1.0f);
}

}  // namespace
}  // namespace scenes_test
