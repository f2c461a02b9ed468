/*
 * Drives the acid puzzle through a small built scene and checks that five pours succeed in one
 * order and are spoilt in others. BuildLab supplies the pots and hot spots; the first test sends
 * action words straight to the controller and compares the commands each leaves queued before
 * letting them run. The second test goes in the player's way, clicking hot spots whose scripts
 * send the same words. Both read the outcome from the acid_done tag, which the queued commands
 * raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_acid.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::PuzzleGame;
using Commands = std::vector<std::string>;

// The order that makes the acid, and also the left-to-right order of the hot spots: h spans x 100
// to 200, o 260 to 360, and so on to c at 740 to 840.
constexpr const char* kIngredients = "hobfc";

// The pot pictures the scripts fade, and one hot spot per ingredient.
void BuildLab(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_lab", "puzzle_acid");
    for (const char* pot : {"lab_game_pot1", "lab_game_pot2", "lab_game_pot3", "lab_game_pot4",
                            "lab_game_pot5", "lab_game_pot_acid"})
        scene.Sprite(std::string("scenes\\test\\") + pot + ".png")
            .At(450, 300, 10)
            .Picture(100, 120)
            .Hidden();
    for (int i = 0; i < 5; ++i) {
        const std::string letter(1, kIngredients[i]);
        scene.HotSpot("scenes\\test\\ingredient_" + letter)
            .Hit(100 + 160 * i, 100, 200 + 160 * i, 200)
            .Script("action " + letter);
    }
    game.Chapter().Tag("acid_done").Event("puzzle_acid", "tag acid_done +1");
    game.AddSound("sounds\\pour.ogg");
}

// The commands expected after one of the first four pours. The first has no earlier pot to hide,
// so PourScript(1) holds two commands, while PourScript(3) fades in pot 3 and hides pot 2.
Commands PourScript(int count) {
    Commands pour = {"sounda pour", "fade in lab_game_pot" + std::to_string(count)};
    if (count > 1) pour.push_back("hide lab_game_pot" + std::to_string(count - 1));
    return pour;
}

const Commands kMade = {"sounda pour", "fade in lab_game_pot_acid", "hide lab_game_pot4",
                        "tag acid_done +1"};
// The closing reset runs with the rest of the queue, so once that has settled the count reads 0
// and the next pour starts again at pot 1.
const Commands kSpoilt = {"sounda pour",      "fade in lab_game_pot5",  "hide lab_game_pot4",
                          "conv 6f07",        "fade out lab_game_pot5", "action reset"};

TEST(AcidPuzzle, FivePoursInTheirOrderMakeTheAcidAndAnyOtherOrderSpoilsIt) {
    struct Pour {
        std::string word;
        Commands queued;  // what the action leaves queued
        int16_t count;    // poured after the scripts ran
    };
    struct Case {
        const char* name;
        std::vector<Pour> pours;
        int16_t done;
    };
    // The first four pours queue the same commands whatever the letters; a wrong order shows only
    // at the fifth. A made pot takes no pours even after a reset, which does bring the count to 0.
    // "Reset" empties the pot despite its capital, though "H" does not pass for "h".
    const Case cases[] = {
        {"the order",
         {{"h", PourScript(1), 1}, {"o", PourScript(2), 2}, {"b", PourScript(3), 3},
          {"f", PourScript(4), 4}, {"c", kMade, 5}, {"h", {}, 5}, {"reset", {}, 0}, {"h", {}, 0}},
         1},
        {"two swapped, known only at the fifth",
         {{"h", PourScript(1), 1}, {"o", PourScript(2), 2}, {"b", PourScript(3), 3},
          {"c", PourScript(4), 4}, {"f", kSpoilt, 0}, {"h", PourScript(1), 1}},
         0},
        {"letters are compared exactly",
         {{"H", PourScript(1), 1}, {"o", PourScript(2), 2}, {"b", PourScript(3), 3},
          {"f", PourScript(4), 4}, {"c", kSpoilt, 0}},
         0},
        {"longer words and empty ones pour nothing",
         {{"ho", {}, 0}, {"h", PourScript(1), 1}, {"Reset", {}, 0}, {"o", PourScript(1), 1}},
         0},
    };
    PuzzleGame game;
    BuildLab(game);
    ASSERT_TRUE(game.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(game.Visit("test_lab", puzzle_kit::kQuickFrameMs));
        auto* acid = game.ControllerAs<CPuzzleAcid>();
        ASSERT_NE(acid, nullptr);
        EXPECT_EQ(acid->m_kind, PUZZLE_KIND_PUZZLE);
        EXPECT_EQ(acid->m_keepObjectsOnResume, 1);
        const int16_t doneBefore = game.Tag("acid_done");
        for (const Pour& pour : c.pours) {
            SCOPED_TRACE(pour.word);
            game.Action(pour.word);
            EXPECT_EQ(game.Queue(), pour.queued);
            ASSERT_TRUE(game.Settle(puzzle_kit::kQuickFrameMs));
            EXPECT_EQ(acid->Count(), pour.count);
        }
        EXPECT_EQ(game.Tag("acid_done") - doneBefore, c.done);
    }
}

TEST(AcidPuzzle, PlaysToCompletionOnceThroughTheIngredients) {
    PuzzleGame game;
    BuildLab(game);
    ASSERT_TRUE(game.Start());
    for (int i = 0; i < 5; ++i) {
        game.Click(150.0f + 160.0f * float(i), 150.0f);
        ASSERT_TRUE(game.Settle());
    }
    EXPECT_EQ(game.Tag("acid_done"), 1);
    EXPECT_TRUE(game.Object("lab_game_pot_acid")->IsVisible());
    EXPECT_FALSE(game.Object("lab_game_pot4")->IsVisible());
    EXPECT_EQ(game.Sounds().Count("sounds\\pour.ogg"), 5);

    // Made, the pot takes no more.
    game.Click(150.0f, 150.0f);
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(game.Tag("acid_done"), 1);
    EXPECT_EQ(game.Scripts().Count("fade in lab_game_pot1"), 1);
    EXPECT_EQ(game.Sounds().Count("sounds\\pour.ogg"), 5);
}

}  // namespace
