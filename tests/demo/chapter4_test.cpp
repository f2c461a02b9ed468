#include <cmath>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_hex.h"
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
    CGameObject* exit = g_pCurrentScene->FindObject("light_exit_spot", 0, 0);
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->IsVisible());
    EXPECT_TRUE(exit->m_event && StrStrNoCase(exit->m_event.get(), "node 5")) << "the stair leads on";
}

}  // namespace
}  // namespace demo_test
