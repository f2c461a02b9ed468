#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_diary.h"
#include "controllers/puzzles/puzzle_glass.h"
#include "engine/scene/dialogue.h"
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
        const std::string bytes(reinterpret_cast<char*>(slot), sizeof slot);
        ASSERT_TRUE(content::WriteBinaryFile(game.SaveFolder(kTitle) + "/slot0.mor", bytes));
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
    // Frames of 100 ms until Claire says the conversation's line.
    bool Says(const char* conversation) {
        for (int i = 0; i < 60; ++i) {
            if (g_pDialogue && g_pDialogue->ShowsLine() &&
                CompareNoCase(g_pDialogue->CurrentLine()->conversationId.c_str(),
                              conversation) == 0)
                return true;
            game.Frame(100);
        }
        ADD_FAILURE() << "no line " << conversation;
        return false;
    }
    static CGameObject* Object(const char* name) {
        return g_pCurrentScene ? g_pCurrentScene->FindObject(name, 0, 0) : nullptr;
    }
    static bool Shown(const char* name) {
        CGameObject* object = Object(name);
        return object && object->IsVisible();
    }
    // The middle of a picture, to click.
    void ClickOn(const char* name, float seconds) {
        CGameObject* object = Object(name);
        ASSERT_NE(object, nullptr) << name;
        Turn(int(object->m_position.x) + object->m_imageWidth / 2,
             int(object->m_position.y) + object->m_imageHeight / 2, seconds);
    }
};

// The "node 3" command starts the chapter after the cellar; this checks it is offered.
bool LeadsOnward(CGameObject* spot) {
    return spot && spot->IsVisible() && spot->m_event &&
           StrStrNoCase(spot->m_event.get(), "node 3");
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

// A save with some of the cellar solved: each lamp burns for its own puzzle only, and the way
// onward stays closed while one is missing. The solved tags follow the twenty glass rows.
TEST_F(Cellar, EachLampBurnsForItsOwnPuzzleOnly) {
    std::vector<int> tags(CPuzzleGlass::kPieces, 0);
    const bool solved[] = {true, false, true, false, true};
    for (bool one : solved) tags.push_back(one ? 1 : 0);
    SaveInCellar(tags);
    ASSERT_TRUE(ContinueInCellar());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(GetNodeTag(kSolvedTags[i]), solved[i] ? 1 : 0) << kSolvedTags[i];
        EXPECT_EQ(Lamp(kLamps[i]), solved[i]) << kLamps[i];
    }
    EXPECT_FALSE(Lamp("cellar_onward"));
    EXPECT_FALSE(g_pCurrentScene->FindObjectByLabel("Onward", 0)->IsVisible());
}

// A pour out of the recipe's order spoils the pot, which empties: the next pour is the first
// again, and the pot is still mixed afterwards.
TEST_F(Cellar, APourOutOfOrderSpoilsThePotAndItEmpties) {
    SaveInCellar();
    ASSERT_TRUE(ContinueInCellar());
    ASSERT_TRUE(ClickLabel(*this, "Mixing pot"));
    ASSERT_TRUE(QuicklyIn("node2_cellar_acid"));
    // The recipe's order backwards: the first four pours fill the pot, the fifth spoils it.
    for (const char* bottle : {"acid_bottle_c", "acid_bottle_f", "acid_bottle_b", "acid_bottle_o"})
        ClickOn(bottle, 0.7f);
    EXPECT_TRUE(Shown("lab_game_pot4"));
    ClickOn("acid_bottle_h", 0.1f);
    ASSERT_TRUE(Says("6f07"));
    ASSERT_TRUE(QuicklyIn("node2_cellar_acid"));
    for (int i = 0; i < 10; ++i) game.Frame(100);
    for (const char* pot : {"lab_game_pot1", "lab_game_pot4", "lab_game_pot5", "lab_game_pot_acid"})
        EXPECT_FALSE(Shown(pot)) << pot;
    EXPECT_EQ(GetNodeTag("acid_solved"), 0);
    ClickOn("acid_bottle_h", 0.7f);
    EXPECT_TRUE(Shown("lab_game_pot1")) << "the next pour is the first again";
    ASSERT_TRUE(ClickLabel(*this, "Back to the cellar"));
    ASSERT_TRUE(QuicklyIn("node2_cellar"));
    ASSERT_TRUE(SolveCellarAcid(*this));
}

// A bell off the tune says so; the tune is rung afterwards all the same.
TEST_F(Cellar, ABellOffTheTuneSaysSo) {
    SaveInCellar();
    ASSERT_TRUE(ContinueInCellar());
    ASSERT_TRUE(ClickLabel(*this, "Bells"));
    ASSERT_TRUE(QuicklyIn("node2_cellar_bells"));
    ClickOn("bells_bell_f", 0.1f);  // violet: not on the plaque
    ASSERT_TRUE(Says("10c04"));
    ASSERT_TRUE(QuicklyIn("node2_cellar_bells"));
    ASSERT_TRUE(ClickLabel(*this, "Back to the cellar"));
    ASSERT_TRUE(QuicklyIn("node2_cellar"));
    EXPECT_EQ(GetNodeTag("bells_solved"), 0);
    ASSERT_TRUE(SolveCellarBells(*this));
}

// A chain pinned under another lets the heap slide back: the chains taken off hang again and
// the top one must come off first once more.
TEST_F(Cellar, APinnedChainLetsTheHeapSlideBack) {
    SaveInCellar();
    ASSERT_TRUE(ContinueInCellar());
    ASSERT_TRUE(ClickLabel(*this, "Heap of chains"));
    ASSERT_TRUE(QuicklyIn("node2_cellar_chains"));
    ClickOn("chain12.png", 0.7f);
    ClickOn("chain11.png", 0.7f);
    EXPECT_FALSE(Shown("chain12.png"));
    EXPECT_FALSE(Shown("chain11.png"));
    ClickOn("chain1.png", 0.1f);  // at the bottom of the heap
    ASSERT_TRUE(Says("10b04"));
    ASSERT_TRUE(QuicklyIn("node2_cellar_chains"));
    for (int i = 0; i < 10; ++i) game.Frame(100);
    EXPECT_TRUE(Shown("chain12.png")) << "the heap slid back";
    EXPECT_TRUE(Shown("chain11.png"));
    ClickOn("chain11.png", 0.7f);
    ASSERT_TRUE(Says("10b04")) << "chain 12 lies on top again";
    ASSERT_TRUE(QuicklyIn("node2_cellar_chains"));
    ASSERT_TRUE(ClickLabel(*this, "Back to the cellar"));
    ASSERT_TRUE(QuicklyIn("node2_cellar"));
    EXPECT_EQ(GetNodeTag("chains_solved"), 0);
    ASSERT_TRUE(SolveCellarChains(*this));
}

// A shape out of the order says so, and the page shows the same order again.
TEST_F(Cellar, AShapeOutOfOrderShowsTheOrderAgain) {
    SaveInCellar();
    ASSERT_TRUE(ContinueInCellar());
    ASSERT_TRUE(ClickLabel(*this, "Diary"));
    ASSERT_TRUE(QuicklyIn("node2_cellar_diary"));
    auto* diary = ControllerAs<CPuzzleDiary>();
    ASSERT_NE(diary, nullptr);
    for (int i = 0; i < 100 && diary->Phase() != DIARY_INPUT; ++i) game.Frame(100);
    ASSERT_EQ(diary->Phase(), DIARY_INPUT);
    // Any shape but the one that lit first is wrong.
    static const char* const kShapes[] = {"shape_star", "shape_triangle", "shape_diamond",
                                          "shape_square"};
    ClickOn(kShapes[(diary->Order()[0] + 1) % 4], 0.1f);
    ASSERT_TRUE(Says("1e04"));
    for (int i = 0; i < 100 && diary->Phase() == DIARY_INPUT; ++i) game.Frame(100);
    EXPECT_NE(diary->Phase(), DIARY_INPUT) << "the order is shown again";
    ASSERT_TRUE(QuicklyIn("node2_cellar_diary"));
    ASSERT_TRUE(ClickLabel(*this, "Back to the cellar"));
    ASSERT_TRUE(QuicklyIn("node2_cellar"));
    EXPECT_EQ(GetNodeTag("diary_solved"), 0);
    ASSERT_TRUE(SolveCellarDiary(*this));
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
    for (int i = 0; i < CPuzzleGlass::kPieces; ++i)
        EXPECT_EQ(saved.tagValues[i], expected[size_t(i)]) << i;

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
