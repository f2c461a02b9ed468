#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_glass.h"
#include "tests/demo/solvers/chapter2.h"

namespace demo_test {
namespace {

constexpr const char* kSolvedTags[] = {"glass_solved", "acid_solved", "bells_solved",
                                       "chains_solved", "diary_solved"};
constexpr const char* kLamps[] = {"cellar_lamp_glass", "cellar_lamp_acid", "cellar_lamp_bells",
                                  "cellar_lamp_chains", "cellar_lamp_diary"};

// The tester's profile left in the cellar, as a save of chapter 2 holds it; the glass tags are
// the first rows of the chapter's tags.
class Cellar : public PuzzleRoomGame {
protected:
    void SaveInCellar(const std::vector<int>& glass = {}) {
        PlayerProfile tester;
        tester.name = "Tester";
        tester.node = 2;
        tester.lastScene = FixedText<16>("node2_cellar");
        for (size_t i = 0; i < glass.size(); ++i) tester.tagValues[i] = uint8_t(glass[i]);
        uint8_t slot[kProfileFileSize];
        EncodeProfile(tester, slot);
        ASSERT_TRUE(content::WriteBinaryFile(game.SaveFolder(kTitle) + "/slot0.mor",
                                             std::string(reinterpret_cast<char*>(slot), sizeof slot)));
    }
    // The menu's Continue into the saved chapter.
    bool ContinueInCellar() {
        if (!Start() || !ReachMenu()) return false;
        Click(512, 318);
        return QuicklyIn("node2_cellar");
    }
    PlayerProfile SavedProfile() {
        PlayerProfile saved;
        std::string bytes;
        EXPECT_TRUE(platform::ReadWholeFile(game.SaveFolder(kTitle) + "/slot0.mor", &bytes));
        EXPECT_EQ(bytes.size(), size_t(kProfileFileSize));
        if (bytes.size() == size_t(kProfileFileSize)) {
            EXPECT_TRUE(DecodeProfile(reinterpret_cast<const uint8_t*>(bytes.data()), &saved));
        }
        return saved;
    }
};

// The "node 3" command starts the chapter after the cellar; this checks it is offered.
bool LeadsOnward(CGameObject* spot) {
    return spot && spot->IsVisible() && spot->m_event && StrStrNoCase(spot->m_event.get(), "node 3");
}

// The cellar played through from its hub: the window, the pot, the bells, the chains and the
// diary, each solved from what its scene shows; each lights its lamp, and with all five the way
// onward to chapter 3 shows.
TEST_F(Cellar, ThePlayerSolvesTheCellarByLookingAndTheWayOnwardOpens) {
    SaveInCellar();
    ASSERT_TRUE(ContinueInCellar());
    EXPECT_EQ(g_pGameState->GetNode(), 2);
    for (const char* lamp : kLamps) EXPECT_FALSE(Lamp(lamp)) << lamp;
    CGameObject* onward = g_pCurrentScene->FindObjectByLabel("Onward", 0);
    ASSERT_NE(onward, nullptr);
    EXPECT_FALSE(onward->IsVisible()) << "closed while a puzzle is unsolved";

    ASSERT_TRUE(PlayChapter2(*this));
    for (const char* tag : kSolvedTags) EXPECT_EQ(GetNodeTag(tag), 1) << tag;
    for (const char* lamp : kLamps) EXPECT_TRUE(Lamp(lamp)) << lamp;
    EXPECT_TRUE(Lamp("cellar_onward"));
    EXPECT_TRUE(LeadsOnward(g_pCurrentScene->FindObjectByLabel("Onward", 0)));
    // The solved glass stays solved in the save.
    const PlayerProfile saved = SavedProfile();
    for (int i = 0; i < CPuzzleGlass::kPieces; ++i) EXPECT_EQ(saved.tagValues[i], i) << i;
}

// Each solver on its own, one puzzle solved and the others' lamps still dark, so that one room
// that breaks shows by name.
TEST_F(Cellar, EachPuzzleLightsOnlyItsOwnLamp) {
    SaveInCellar();
    ASSERT_TRUE(ContinueInCellar());
    bool (*const solvers[])(PuzzleRoomGame&) = {SolveCellarGlass, SolveCellarAcid,
                                                SolveCellarBells, SolveCellarChains,
                                                SolveCellarDiary};
    for (size_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(solvers[i](*this)) << kSolvedTags[i];
        for (size_t j = 0; j < 5; ++j) EXPECT_EQ(Lamp(kLamps[j]), j <= i) << kLamps[j];
        EXPECT_EQ(g_pCurrentScene->FindObjectByLabel("Onward", 0)->IsVisible(), i == 4);
    }
}

// A window left half done is saved in the profile after every swap and stands as it was when
// the player comes back.
TEST_F(Cellar, TheGlassLeftHalfDoneStandsAsItWasOnTheNextVisit) {
    SaveInCellar();
    ASSERT_TRUE(ContinueInCellar());
    ASSERT_TRUE(ClickLabel(*this, "Stained-glass window"));
    ASSERT_TRUE(QuicklyIn("node2_cellar_glass"));
    const std::vector<int> dealt = GlassArrangement();
    ASSERT_EQ(dealt.size(), size_t(CPuzzleGlass::kPieces));
    for (int i = 0; i < CPuzzleGlass::kPieces; ++i) {
        EXPECT_EQ(GetNodeTag(("glass" + std::to_string(i)).c_str()), dealt[size_t(i)]) << i;
    }
    SwapGlass(*this, 0, 1);
    SwapGlass(*this, 5, 9);
    std::vector<int> expected = dealt;
    std::swap(expected[0], expected[1]);
    std::swap(expected[5], expected[9]);
    ASSERT_EQ(GlassArrangement(), expected);

    ASSERT_TRUE(ClickLabel(*this, "Back to the cellar"));
    ASSERT_TRUE(QuicklyIn("node2_cellar"));
    const PlayerProfile saved = SavedProfile();
    EXPECT_EQ(saved.node, 2);
    for (int i = 0; i < CPuzzleGlass::kPieces; ++i) EXPECT_EQ(saved.tagValues[i], expected[size_t(i)]) << i;

    ASSERT_TRUE(ClickLabel(*this, "Stained-glass window"));
    ASSERT_TRUE(QuicklyIn("node2_cellar_glass"));
    EXPECT_EQ(GlassArrangement(), expected);
}

// A save whose window lacks only one swap: the game started from it shows that window, and the
// one swap finishes it.
TEST_F(Cellar, ASavedWindowOneSwapShortIsFinishedByThatSwap) {
    std::vector<int> saved;
    for (int i = 0; i < CPuzzleGlass::kPieces; ++i) saved.push_back(i);
    std::swap(saved[14], saved[18]);
    SaveInCellar(saved);
    ASSERT_TRUE(ContinueInCellar());
    ASSERT_TRUE(ClickLabel(*this, "Stained-glass window"));
    ASSERT_TRUE(QuicklyIn("node2_cellar_glass"));
    ASSERT_EQ(GlassArrangement(), saved);
    EXPECT_EQ(GetNodeTag("glass_solved"), 0);
    SwapGlass(*this, 14, 18);
    ASSERT_TRUE(SolvedWithBanner("glass_solved"));
    ASSERT_TRUE(QuicklyIn("node2_cellar"));
    EXPECT_TRUE(Lamp("cellar_lamp_glass"));
}

}  // namespace
}  // namespace demo_test
