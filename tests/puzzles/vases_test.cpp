#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_vases.h"
#include "engine/scene/script_conditions.h"
#include "shell/d3d.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr const char* kThingWords[] = {"rose", "bouquet", "water", "rock"};
constexpr float kBaseline = 300.0f;

// The vases stand at x 100, 300, 500 and 700 (80 wide, centres 140 to 740), where the scene
// places the rose, bouquet, water and rock pictures; the water's front lies at y 299 in the
// foreground, so the empty vases' bottoms rest at 300. The rock's picture is shorter than the
// depth it sinks to. One hot spot per thing chooses it; a marker shows while water is chosen.
void BuildDining(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_dining", "puzzle_vases");
    scene.Sprite("scenes\\test\\din_vase_empty.png").At(0, 0, 10).Picture(80, 150).Hidden();
    scene.Sprite("scenes\\test\\din_vase_rose.png").At(100, 40, 10).Picture(80, 150).Hidden();
    scene.Sprite("scenes\\test\\din_vase_bouquet.png").At(300, 40, 10).Picture(80, 160).Hidden();
    scene.Sprite("scenes\\test\\din_vase_water.png").At(500, 40, 10).Picture(80, 150).Hidden();
    scene.Sprite("scenes\\test\\din_vase_rock.png").At(700, 40, 10).Picture(80, 100).Hidden();
    scene.Sprite("scenes\\test\\din_game_front.png").At(0, 299, 5000).Picture(1024, 200, 0x802040A0u);
    scene.Sprite("scenes\\test\\din_water_chosen.png").At(900, 40, 10).Picture(20, 20).Visible("action water");
    for (int thing = 0; thing < 4; ++thing)
        scene.HotSpot(std::string("scenes\\test\\din_choose_") + kThingWords[thing])
            .Hit(100 + 150 * thing, 560, 220 + 150 * thing, 640)
            .Script(std::string("action ") + kThingWords[thing]);
    game.Chapter().Tag("vases_done").Event("puzzle_vases", "tag vases_done +1");
    game.AddSounds({"sounds\\slide_short.ogg", "sounds\\slide_long.ogg", "sounds\\water.ogg",
                    "sounds\\pebbles.ogg"});
}

float VaseX(int vase) { return 140.0f + 200.0f * float(vase); }

void Choose(PuzzleGame& game, int16_t thing) {
    game.Click(160.0f + 150.0f * float(thing - 1), 600.0f);
    game.Frame(0);
}

TEST(VasesPuzzle, ThingsSinkTheVasesToTheirDepthAndCanBeReplaced) {
    PuzzleGame game;
    BuildDining(game);
    ASSERT_TRUE(game.Start());
    auto* vases = game.ControllerAs<CPuzzleVases>();
    ASSERT_NE(vases, nullptr);
    ASSERT_FALSE(vases->IsInert());
    EXPECT_EQ(vases->Baseline(), 300);
    for (int vase = 0; vase < CPuzzleVases::kVases; ++vase) {
        EXPECT_EQ(vases->Vase(vase).centreX, VaseX(vase)) << vase;
        EXPECT_EQ(vases->Vase(vase).bottomY, kBaseline) << vase;
    }

    // Each vase shows the picture of what it holds, standing on its bottom.
    game.Frame(16);
    for (int x : {140, 340, 540, 740, 240}) {
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(g_pd3dDevice->ReadBackBuffer({x, 200, x + 1, 201}, &pixels));
        EXPECT_EQ(pixels.at(0) == puzzle_kit::kPieceColour, x != 240) << x;
    }

    // Nothing chosen: a click on a vase does nothing.
    game.Click(VaseX(0), 250);
    EXPECT_EQ(vases->Vase(0).contents, VASE_EMPTY);
    EXPECT_EQ(game.Sounds().Sounds().size(), 0u);

    struct Step {
        int16_t thing;      // chosen before the click, 0 for the one chosen already
        float clickY;
        int16_t contents;   // after the click
        int16_t motion;
        float seconds;      // then waited
        float bottom;
        const char* sound;  // of the click, or null
    };
    const Step steps[] = {
        // A rock sinks 120 pixels in a little under half a second.
        {VASE_ROCK, 250, VASE_ROCK, VASE_SINKING, 0.2f, 350, "sounds\\pebbles.ogg"},
        // While it moves the vase takes nothing, whatever is chosen.
        {VASE_ROSE, 250, VASE_ROCK, VASE_SINKING, 0.3f, 420, nullptr},
        // Sunk deeper than its picture is tall, it is still clicked where it shows.
        {0, 380, VASE_ROSE, VASE_RISING, 0.4f, 330, "sounds\\slide_short.ogg"},
        {0, 250, VASE_ROSE, VASE_AT_REST, 0.1f, 330, nullptr},  // the same thing again
        {VASE_WATER, 250, VASE_WATER, VASE_SINKING, 1.0f, 390, "sounds\\water.ogg"},
        {VASE_BOUQUET, 250, VASE_BOUQUET, VASE_RISING, 1.0f, 360, "sounds\\slide_long.ogg"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.thing) + " at " + std::to_string(step.clickY));
        if (step.thing) Choose(game, step.thing);
        const size_t heard = game.Sounds().Sounds().size();
        game.Click(VaseX(0), step.clickY);
        EXPECT_EQ(vases->Vase(0).contents, step.contents);
        EXPECT_EQ(vases->Vase(0).motion, step.motion);
        if (step.sound) {
            ASSERT_EQ(game.Sounds().Sounds().size(), heard + 1);
            EXPECT_EQ(game.Sounds().Sounds().back(), step.sound);
        } else {
            EXPECT_EQ(game.Sounds().Sounds().size(), heard);
        }
        game.Seconds(step.seconds, 50);
        EXPECT_FLOAT_EQ(vases->Vase(0).bottomY, step.bottom);
    }
    EXPECT_EQ(vases->Vase(0).motion, VASE_AT_REST);
    // A long frame stops the vase exactly at its depth.
    Choose(game, VASE_ROCK);
    game.Click(VaseX(0), 250);
    game.Frame(3000);
    EXPECT_EQ(vases->Vase(0).bottomY, 420.0f);
    EXPECT_EQ(vases->Vase(0).motion, VASE_AT_REST);
    // Between the vases and above them nothing is hit.
    EXPECT_EQ(vases->VaseAt(220, 250), -1);
    EXPECT_EQ(vases->VaseAt(140, 100), -1);
    EXPECT_EQ(vases->VaseAt(180, 250), -1);  // the right edge lies outside
    EXPECT_EQ(vases->VaseAt(179, 419), 0);
    EXPECT_EQ(vases->VaseAt(140, 420), -1);
}

TEST(VasesPuzzle, TheChosenThingAnswersTheActionCondition) {
    PuzzleGame game;
    BuildDining(game);
    ASSERT_TRUE(game.Start());
    auto* vases = game.ControllerAs<CPuzzleVases>();
    ASSERT_NE(vases, nullptr);
    CGameObject* marker = game.Object("din_water_chosen");
    EXPECT_FALSE(marker->IsVisible());
    for (int16_t chosen = VASE_ROSE; chosen <= VASE_ROCK; ++chosen) {
        SCOPED_TRACE(kThingWords[chosen - 1]);
        Choose(game, chosen);
        EXPECT_EQ(vases->Selected(), chosen);
        for (int16_t thing = VASE_ROSE; thing <= VASE_ROCK; ++thing)
            EXPECT_EQ(EvalCondition((std::string("action ") + kThingWords[thing - 1]).c_str()),
                      thing == chosen);
        // The scene's objects follow the choice at once.
        EXPECT_EQ(marker->IsVisible(), chosen == VASE_WATER);
    }
    game.Action("WATER");
    EXPECT_EQ(vases->Selected(), VASE_WATER);
    EXPECT_TRUE(marker->IsVisible());
    game.Action("stone");  // no thing: the choice stays
    EXPECT_EQ(vases->Selected(), VASE_WATER);
    EXPECT_FALSE(EvalCondition("action empty"));
}

TEST(VasesPuzzle, PlaysToCompletionOnceWhenTheLastVaseComesToRest) {
    PuzzleGame game;
    BuildDining(game);
    ASSERT_TRUE(game.Start());
    auto* vases = game.ControllerAs<CPuzzleVases>();
    ASSERT_NE(vases, nullptr);
    // Each vase is clicked just above its bottom, where it shows however deep it lies.
    auto fill = [&](int16_t thing, int vase) {
        Choose(game, thing);
        game.Click(VaseX(vase), vases->Vase(vase).bottomY - 20.0f);
    };
    fill(VASE_BOUQUET, 0);
    fill(VASE_ROSE, 1);
    fill(VASE_ROCK, 3);  // a slip, put right below
    fill(VASE_WATER, 2);
    game.Seconds(0.6f, 50);
    fill(VASE_ROCK, 2);
    fill(VASE_WATER, 3);
    game.Seconds(0.05f, 50);
    EXPECT_EQ(game.Tag("vases_done"), 0) << "not while a vase still moves";
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    game.Seconds(0.5f, 50);
    EXPECT_TRUE(vases->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("vases_done"), 1);

    // The vases stay playable; put right again, they are not solved a second time.
    fill(VASE_ROSE, 3);
    game.Seconds(0.5f, 50);
    fill(VASE_WATER, 3);
    game.Seconds(0.5f, 50);
    EXPECT_TRUE(vases->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("vases_done"), 1);
}

}  // namespace
