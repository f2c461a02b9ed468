#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_crest.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

// Five shields of four pictures each, the scene showing none of them until the controller
// shows the first; each shield's hot spot turns it.
void BuildHall(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_crests", "puzzle_crest");
    for (int shield = 0; shield < CPuzzleCrest::kShields; ++shield) {
        const float x = 80.0f + 180.0f * float(shield);
        for (int picture = 0; picture < CPuzzleCrest::kPictures; ++picture) {
            const std::string name =
                "crest" + std::to_string(shield) + "_" + std::to_string(picture);
            scene.Sprite("scenes\\test\\" + name + ".png")
                .At(x, 200, 10)
                .Picture(120, 150)
                .Hidden();
        }
        scene.HotSpot("scenes\\test\\shield_spot" + std::to_string(shield))
            .Hit(int32_t(x), 200, int32_t(x) + 120, 350)
            .Script("action crest " + std::to_string(shield));
    }
    game.Chapter().Tag("crest_done").Event("puzzle_crest", "tag crest_done +1");
    game.AddSound("sounds\\slide_short.ogg");
}

std::vector<int16_t> Pictures(const CPuzzleCrest& crest) {
    std::vector<int16_t> pictures;
    for (int shield = 0; shield < CPuzzleCrest::kShields; ++shield)
        pictures.push_back(crest.Picture(shield));
    return pictures;
}

// Which pictures of the shield the scene shows.
std::vector<int> Shown(PuzzleGame& game, int shield) {
    std::vector<int> shown;
    for (int picture = 0; picture < CPuzzleCrest::kPictures; ++picture)
        if (game.Object("crest" + std::to_string(shield) + "_" + std::to_string(picture))
                ->IsVisible())
            shown.push_back(picture);
    return shown;
}

TEST(CrestPuzzle, EachActionTurnsOneShieldToItsNextPictureAndOthersAreIgnored) {
    PuzzleGame game;
    BuildHall(game);
    ASSERT_TRUE(game.Start());
    auto* crest = game.ControllerAs<CPuzzleCrest>();
    ASSERT_NE(crest, nullptr);
    EXPECT_EQ(crest->m_keepObjectsOnResume, 1);
    for (int shield = 0; shield < CPuzzleCrest::kShields; ++shield)
        EXPECT_EQ(Shown(game, shield), std::vector<int>{0}) << shield;

    // A script's fade leaves its waiter on the picture; the puzzle's own fades take it off,
    // so their ends complete no script's fade.
    CGameObject* picture = game.Object("crest1_1");
    game.Script("fade out crest1_1");
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    ASSERT_NE(picture->m_waiter, nullptr);

    struct Step {
        const char* word;
        const char* argument;
        std::vector<int16_t> pictures;
        int slides;  // sounds so far
    };
    const Step steps[] = {
        {"crest", "1", {0, 1, 0, 0, 0}, 1},
        {"CREST", "1", {0, 2, 0, 0, 0}, 2},
        {"crest", "4", {0, 2, 0, 0, 1}, 3},
        // Arguments that name no shield are ignored, without a sound.
        {"crest", "5", {0, 2, 0, 0, 1}, 3},
        {"crest", "-1", {0, 2, 0, 0, 1}, 3},
        {"crest", "", {0, 2, 0, 0, 1}, 3},
        {"crest", "2x", {0, 2, 0, 0, 1}, 3},
        {"shield", "2", {0, 2, 0, 0, 1}, 3},
        {"crest", "3", {0, 2, 0, 1, 1}, 4},
        {"crest", "3", {0, 2, 0, 2, 1}, 5},
        {"crest", "3", {0, 2, 0, 3, 1}, 6},
        {"crest", "3", {0, 2, 0, 0, 1}, 7},  // picture 3 turns to 0
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.word) + " " + step.argument);
        game.Action(step.word, step.argument);
        EXPECT_EQ(Pictures(*crest), step.pictures);
        EXPECT_EQ(game.Sounds().Count("sounds\\slide_short.ogg"), step.slides);
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
    }
    EXPECT_EQ(picture->m_waiter, nullptr);
    game.Frames(8, kQuickFrameMs);
    EXPECT_EQ(Shown(game, 3), std::vector<int>{0});

    // Two quick turns: picture 1 starts its fade-out while it still fades in, and ends hidden.
    game.Action("crest", "2");
    game.Frame(100);
    game.Action("crest", "2");
    game.Frames(8, kQuickFrameMs);
    EXPECT_EQ(Shown(game, 2), std::vector<int>{2});
    EXPECT_EQ(game.Tag("crest_done"), 0);
}

TEST(CrestPuzzle, PlaysToCompletionOnceThroughTheShields) {
    PuzzleGame game;
    BuildHall(game);
    ASSERT_TRUE(game.Start());
    auto* crest = game.ControllerAs<CPuzzleCrest>();
    ASSERT_NE(crest, nullptr);
    auto turn = [&](int shield) {
        game.Click(140.0f + 180.0f * float(shield), 275.0f);
        return game.Settle();
    };
    // From the start: shield 0 is right; 2, 1, 3 and 2 turns on the others.
    for (int shield : {1, 1, 2, 3, 3, 3, 4, 4}) ASSERT_TRUE(turn(shield));
    EXPECT_EQ(Pictures(*crest), (std::vector<int16_t>{0, 2, 1, 3, 2}));
    EXPECT_EQ(game.Tag("crest_done"), 1);
    EXPECT_TRUE(game.Scripts().Saw("wait .5"));

    // A full round of one shield comes back to the combination: no second completion.
    game.Sounds().Quiet();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(turn(0));
    game.Seconds(0.6f);  // the last cross-fade ends
    EXPECT_EQ(Pictures(*crest), (std::vector<int16_t>{0, 2, 1, 3, 2}));
    EXPECT_EQ(game.Tag("crest_done"), 1);
    for (int shield = 0; shield < CPuzzleCrest::kShields; ++shield)
        EXPECT_EQ(Shown(game, shield), std::vector<int>{crest->Picture(shield)}) << shield;
}

}  // namespace
