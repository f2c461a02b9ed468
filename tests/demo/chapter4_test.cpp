#include <cmath>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_hex.h"
#include "controllers/puzzles/puzzle_knot.h"
#include "controllers/puzzles/puzzle_lockpick.h"
#include "tests/demo/solvers/chapter4.h"

namespace demo_test {
namespace {

const char* const kSolvedTags[] = {"hex_solved", "charts_solved", "vases_solved", "knot_solved",
                                   "lockpick_solved"};

class Chapter4 : public PuzzleRoomGame {
protected:
    // A player whose save stands in the lamp room of chapter 4, continued from the menu.
    bool ContinueInTheLamproom() {
        PlayerProfile tester;
        tester.name = "Tester";
        tester.node = 4;
        tester.lastScene = kChapter4Hub;
        uint8_t slot[kProfileFileSize];
        EncodeProfile(tester, slot);
        EXPECT_TRUE(content::WriteBinaryFile(
            game.SaveFolder(kTitle) + "/slot0.mor",
            std::string(reinterpret_cast<char*>(slot), sizeof slot)));
        if (!Start() || !ReachMenu()) return false;
        Click(512, 318);  // Continue
        return QuicklyIn(kChapter4Hub);
    }
    static std::vector<float> BlockTurns() {
        std::vector<float> turns;
        for (int block = 1; block <= 17; ++block) {
            CGameObject* object = g_pCurrentScene->FindObject(
                ("light_hex_block_" + std::to_string(block) + ".").c_str(), 0, 0);
            turns.push_back(object ? std::round(object->m_rotation.z / kDegreesToRadians) : -1);
        }
        return turns;
    }
};

// Continued into the lamp room: the five lamps are dark and the stair shut. The hexagon wall
// keeps its blocks as they were left; then every puzzle is played by looking, each lights its
// lamp, and with the fifth the stair to the lantern shows.
TEST_F(Chapter4, ThePlayerLightsTheFiveLampsAndOpensTheStair) {
    ASSERT_TRUE(ContinueInTheLamproom());
    for (const Chapter4Room& room : kChapter4Rooms) EXPECT_FALSE(Lamp(room.lamp)) << room.lamp;
    EXPECT_FALSE(Lamp("light_stair"));
    EXPECT_FALSE(Lamp("light_exit_spot"));

    // Two turns of the first block, out of the wall and back in: it stands as it was left.
    const Chapter4Room& hex = kChapter4Rooms[0];
    Click(hex.x, hex.y);
    ASSERT_TRUE(QuicklyIn(hex.scene));
    ASSERT_NE(ControllerAs<CPuzzleHex>(), nullptr);
    EXPECT_FALSE(ControllerAs<CPuzzleHex>()->IsSolved());
    const std::vector<float> dealt = BlockTurns();
    Turn(130, 130, 0.3f);
    Turn(130, 130, 0.3f);
    const std::vector<float> left = BlockTurns();
    EXPECT_EQ(std::fmod(dealt[0] + 120, 360), left[0]);
    EXPECT_EQ(GetNodeTag("hex0"), int(left[0]) / 60);
    Click(kChapter4BackX, kChapter4BackY);
    ASSERT_TRUE(QuicklyIn(kChapter4Hub));
    Click(hex.x, hex.y);
    ASSERT_TRUE(QuicklyIn(hex.scene));
    EXPECT_EQ(BlockTurns(), left);
    Click(kChapter4BackX, kChapter4BackY);

    ASSERT_TRUE(PlayChapter4(*this));
    for (const char* tag : kSolvedTags) EXPECT_EQ(GetNodeTag(tag), 1) << tag;
    for (const Chapter4Room& room : kChapter4Rooms) EXPECT_TRUE(Lamp(room.lamp)) << room.lamp;
    // The lamp room's name fits the save, so a player who stops here continues here.
    char remembered[16];
    g_pGameState->GetLastScene(remembered);
    EXPECT_STREQ(remembered, kChapter4Hub);
    CGameObject* exit = g_pCurrentScene->FindObject("light_exit_spot", 0, 0);
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->IsVisible());
    EXPECT_TRUE(exit->m_event && StrStrNoCase(exit->m_event.get(), "node 5"))
        << "the stair leads on to the last chapter";
}

// A player's mistakes: the knot machine's reels stopped on the wrong cards say so and spin
// again; a pin pushed past the gold line says so and drops back to its start. Both puzzles
// are solved after all.
TEST_F(Chapter4, AWrongSpinAndASlippedPinAreTriedAgain) {
    ASSERT_TRUE(ContinueInTheLamproom());
    // The chapter begun afresh, as the chapter before ends: into the lamp room, where Claire
    // says what she sees.
    g_pEventLoop->RunScript("node 4", nullptr);
    bool spoke = false;
    for (int i = 0; i < 100 && !(spoke && Settled()); ++i) {
        game.Frame(100);
        spoke = spoke || g_pEventLoop->IsCurrent("conv", "node4_arrive");
    }
    EXPECT_TRUE(spoke);
    ASSERT_TRUE(QuicklyIn(kChapter4Hub));
    EXPECT_EQ(g_pGameState->GetNode(), 4);
    const Chapter4Room& knotRoom = kChapter4Rooms[2];
    Click(knotRoom.x, knotRoom.y);
    ASSERT_TRUE(QuicklyIn(knotRoom.scene));
    // Three clicks while the first reel shows another card than its own.
    for (int i = 0; i < 100 && ControllerAs<CPuzzleKnot>()->Offset(0) == 0; ++i) game.Frame(16);
    ASSERT_NE(ControllerAs<CPuzzleKnot>()->Offset(0), 0);
    for (int reel = 0; reel < 3; ++reel) {
        Click(512, 300);
        game.Frame(16);
    }
    for (int i = 0; i < 40 && !g_pEventLoop->IsBusy(); ++i) game.Frame(50);
    EXPECT_TRUE(g_pEventLoop->IsBusy()) << "the wrong spin is answered";
    for (int i = 0; i < 100 && !Settled(); ++i) game.Frame(100);
    ASSERT_EQ(ControllerAs<CPuzzleKnot>()->NextReel(), 0) << "the reels spin again";
    EXPECT_EQ(ControllerAs<CPuzzleKnot>()->State(0), CPuzzleKnot::REEL_SPINNING);
    EXPECT_EQ(GetNodeTag("knot_solved"), 0);
    ASSERT_TRUE(SolveKnot(*this));
    ASSERT_TRUE(SolvedWithBanner("knot_solved"));
    ASSERT_TRUE(QuicklyIn(kChapter4Hub));

    const Chapter4Room& lockRoom = kChapter4Rooms[1];
    Click(lockRoom.x, lockRoom.y);
    ASSERT_TRUE(QuicklyIn(lockRoom.scene));
    // The fourth pin needs four units; the gauge stopped at its top pushes five.
    CGameObject* pin = g_pCurrentScene->FindObject("light_lock_bar4", 0, 0);
    CGameObject* gauge = g_pCurrentScene->FindObject("gauge_bar", 0, 0);
    ASSERT_TRUE(pin && gauge);
    const float start = pin->m_position.y, rest = gauge->m_position.y;
    const int x = int(pin->m_position.x) + 20, y = int(pin->m_position.y) + 290;
    game.MoveMouse(float(x), float(y));
    game.Frame(16);
    Click(x, y);
    for (int i = 0; i < 200 && rest - gauge->m_position.y < 285; ++i) game.Frame(16);
    Click(x, y);
    game.Frame(16);
    game.MoveMouse(700, 220);
    bool rose = false;
    for (int i = 0; i < 50 && !g_pEventLoop->IsBusy(); ++i) {
        game.Frame(100);
        rose = rose || pin->m_position.y < start - 100;
    }
    EXPECT_TRUE(rose) << "the pin rises past the line";
    EXPECT_TRUE(g_pEventLoop->IsBusy()) << "the slip is answered";
    for (int i = 0; i < 100 && !(Settled() && pin->m_position.y == start); ++i) game.Frame(100);
    EXPECT_EQ(pin->m_position.y, start) << "the pin drops back to its start";
    EXPECT_EQ(ControllerAs<CPuzzleLockpick>()->PinAtIndex(3).need, 4);
    ASSERT_TRUE(SolveLockpick(*this));
    ASSERT_TRUE(SolvedWithBanner("lockpick_solved"));
    ASSERT_TRUE(QuicklyIn(kChapter4Hub));
    EXPECT_TRUE(Lamp("light_lamp_knot"));
    EXPECT_TRUE(Lamp("light_lamp_lockpick"));
    EXPECT_FALSE(Lamp("light_stair"));
}

}  // namespace
}  // namespace demo_test
