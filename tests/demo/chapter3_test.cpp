#include "tests/demo/solvers/chapter3.h"

#include "controllers/puzzles/puzzle_lock.h"
#include "controllers/puzzles/puzzle_tarot.h"
#include "engine/scene/scene_manager.h"

namespace demo_test {
namespace {

constexpr const char* kSolvedTags[] = {"tarot_solved", "lock_solved", "cipher_locked",
                                       "crypt_solved", "gears_solved"};
constexpr const char* kLamps[] = {"chapel_lamp_tarot", "chapel_lamp_lock", "chapel_lamp_cipher",
                                  "chapel_lamp_crypt", "chapel_lamp_gears"};

// The tester's profile saved in chapter 3, in the chapel, so that the menu's Continue goes there.
class Chapel : public PuzzleRoomGame {
protected:
    void SetUp() override {
        PuzzleRoomGame::SetUp();
        PlayerProfile tester;
        tester.name = "Tester";
        tester.node = 3;
        tester.lastScene = "node3_chapel";
        uint8_t slot[kProfileFileSize];
        EncodeProfile(tester, slot);
        ASSERT_TRUE(
            content::WriteBinaryFile(game.SaveFolder(kTitle) + "/slot0.mor",
                                     std::string(reinterpret_cast<char*>(slot), sizeof slot)));
    }
    bool EnterChapel() {
        if (!Start() || !ReachMenu()) return false;
        Click(512, 318);
        return QuicklyIn("node3_chapel");
    }
    static std::vector<int16_t> TarotTags() {
        std::vector<int16_t> tags;
        for (int i = 0; i < 16; ++i)
            tags.push_back(GetNodeTag(("outer" + std::to_string(i)).c_str()));
        for (int i = 0; i < 4; ++i)
            tags.push_back(GetNodeTag(("inner" + std::to_string(i)).c_str()));
        return tags;
    }
};

// Continue brings the tester into the chapel; every close-up is solved from what it shows, each
// lighting its lamp (the poor box gives the card the lectern's page takes), and then the door
// out of the chapel shows, leading to chapter 4.
TEST_F(Chapel, EveryPuzzleIsSolvedByLookingAndTheDoorOutOpens) {
    ASSERT_TRUE(EnterChapel());
    EXPECT_EQ(g_pGameState->GetNode(), 3);
    for (const char* lamp : kLamps) EXPECT_FALSE(Lamp(lamp)) << lamp;
    EXPECT_FALSE(Lamp("chapel_exit_spot"));
    EXPECT_FALSE(Lamp("chapel_exit_door"));

    // The lectern's page waits for the card the poor box holds: Claire says so and stays.
    Click(515, 380);
    for (int i = 0; i < 10; ++i) game.Frame(100);
    EXPECT_TRUE(g_pEventLoop->IsBusy()) << "Claire speaks";
    for (int i = 0; i < 100 && !Settled(); ++i) {
        Click(512, 700);
        game.Frame(100);
    }
    ASSERT_TRUE(QuicklyIn("node3_chapel"));

    ASSERT_TRUE(PlayChapter3(*this));
    ASSERT_TRUE(QuicklyIn("node3_chapel"));
    for (const char* tag : kSolvedTags) EXPECT_EQ(GetNodeTag(tag), 1) << tag;
    EXPECT_EQ(g_pGameState->GetItemState(FindInventoryItem("cipher")->row), ITEM_USED);
    for (const char* lamp : kLamps) EXPECT_TRUE(Lamp(lamp)) << lamp;
    EXPECT_TRUE(Lamp("chapel_exit_door"));
    CGameObject* exit = g_pCurrentScene->FindObject("chapel_exit_spot", 0, 0);
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->IsVisible());
    ASSERT_TRUE(exit->m_event);
    EXPECT_NE(std::string(exit->m_event.get()).find("node 4"), std::string::npos)
        << exit->m_event.get();
}

// The tarot's cards lie where the player left them after a visit to the chapel, and are still
// solved from there with every inner place taken; the lock's dials keep their digits the same
// way, and stay stiff until the inked rag is used on them.
TEST_F(Chapel, TheTarotAndTheLockKeepTheirStateBetweenVisits) {
    ASSERT_TRUE(EnterChapel());
    Click(140, 465);
    ASSERT_TRUE(QuicklyIn("node3_chapel_tarot"));
    auto* tarot = ControllerAs<CPuzzleTarot>();
    ASSERT_NE(tarot, nullptr);
    ASSERT_FALSE(tarot->IsInert());
    const std::vector<int16_t> dealt = TarotTags();
    TurnTarotRingLeft(*this);
    const std::vector<int16_t> turned = TarotTags();
    EXPECT_NE(turned, dealt);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(turned[size_t(i)], dealt[size_t((i + 1) % 16)]) << i;
    Click(90, 600);
    ASSERT_TRUE(QuicklyIn("node3_chapel"));
    Click(140, 465);
    ASSERT_TRUE(QuicklyIn("node3_chapel_tarot"));
    EXPECT_EQ(TarotTags(), turned);
    tarot = ControllerAs<CPuzzleTarot>();
    ASSERT_NE(tarot, nullptr);
    for (int place = 0; place < 16; ++place)
        EXPECT_EQ(tarot->Ring(place).card + 1, turned[size_t(place)]) << place;
    // The turn left a card beside each inner place: all four slide in, and the solver still
    // finds its way from there.
    for (int side = 0; side < 4; ++side) SlideTarotCard(*this, side);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(GetNodeTag(("inner" + std::to_string(side)).c_str()), turned[size_t(side * 4)])
            << side;
    ASSERT_TRUE(SolveTarot(*this));
    ASSERT_TRUE(QuicklyIn("node3_chapel"));
    EXPECT_TRUE(Lamp("chapel_lamp_tarot"));

    Click(340, 405);
    ASSERT_TRUE(QuicklyIn("node3_chapel_lock"));
    ASSERT_NE(ControllerAs<CPuzzleLock>(), nullptr);
    EXPECT_TRUE(Controller()->IsSkipBlocked());
    const int16_t first = GetNodeTag("combo1");
    Click(445, 383);
    for (int i = 0; i < 10; ++i) game.Frame(100);
    EXPECT_EQ(GetNodeTag("combo1"), first) << "the dials are stiff before the ink";
    for (int i = 0; i < 100 && !Settled(); ++i) {
        Click(512, 700);
        game.Frame(100);
    }
    ASSERT_TRUE(QuicklyIn("node3_chapel_lock"));
    Click(122, 470);
    ASSERT_TRUE(QuicklyIn("node3_chapel_lock"));
    Click(510, 190);
    for (int i = 0; i < 20; ++i) game.Frame(100);
    EXPECT_FALSE(Controller()->IsSkipBlocked());
    Turn(445, 383, 0.5f);
    const int16_t turnedDial = GetNodeTag("combo1");
    EXPECT_EQ(turnedDial, (first + 9) % 10);
    Click(90, 600);
    ASSERT_TRUE(QuicklyIn("node3_chapel"));
    Click(340, 405);
    ASSERT_TRUE(QuicklyIn("node3_chapel_lock"));
    ASSERT_NE(ControllerAs<CPuzzleLock>(), nullptr);
    EXPECT_EQ(ControllerAs<CPuzzleLock>()->Digit(0), turnedDial);
    EXPECT_EQ(GetNodeTag("combo_dealt"), 1);
}

}  // namespace
}  // namespace demo_test
