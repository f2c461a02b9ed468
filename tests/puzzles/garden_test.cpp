/*
 * Drives a three-circle lever puzzle through a small built scene and checks its angles, its drawn
 * rotation and a completion counter. The first test sends lever actions directly and steps the
 * clock by hand, so that it can look into the middle of a turn. The second clicks the hot spots,
 * whose scripts send the same action. Both start from angles 270, 90 and 180 and read the outcome
 * from the tag that the completion event raises.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "controllers/puzzles/puzzle_garden.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;
using Angles = std::array<float, 3>;

constexpr float kQuarterTurnSeconds = 0.9f;  // 90 degrees at 100 a second
constexpr float kLeverY = 600.0f;
// Levers count from 1 and stand at x 150, 500 and 850, the middles of the hot spots built below.
float LeverX(int lever) { return 150.0f + 350.0f * float(lever - 1); }

// Three concentric circles and three levers below them.
void BuildGarden(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_garden", "puzzle_garden");
    scene.Sprite("scenes\\test\\outer_circle.png").At(312, 130, 10).Picture(401, 400);
    scene.Sprite("scenes\\test\\middle_circle.png").At(372, 190, 11).Picture(280, 280);
    scene.Sprite("scenes\\test\\inner_circle.png").At(432, 250, 12).Picture(160, 160);
    for (int lever = 1; lever <= 3; ++lever) {
        const int32_t x = int32_t(LeverX(lever));
        scene.HotSpot("scenes\\test\\lever" + std::to_string(lever))
            .Hit(x - 50, 560, x + 50, 640)
            .Script("action lever " + std::to_string(lever));
    }
    // The event adds one instead of setting a value, so a second completion would show as 2.
    game.Chapter().Tag("garden_done").Event("puzzle_garden", "tag garden_done +1");
}

Angles AnglesOf(const CPuzzleGarden& garden) {
    return {garden.Angle(0), garden.Angle(1), garden.Angle(2)};
}

TEST(GardenPuzzle, LeversTurnTwoCirclesAQuarterAndWrapAtAFullTurn) {
    PuzzleGame game;
    BuildGarden(game);
    ASSERT_TRUE(game.Start());
    auto* garden = game.ControllerAs<CPuzzleGarden>();
    ASSERT_NE(garden, nullptr);
    EXPECT_EQ(AnglesOf(*garden), (Angles{270.0f, 90.0f, 180.0f}));
    CGameObject* outer = game.Object("outer_circle");
    // 401 / 2 is 200 in integers; a float division would give 200.5 and shift the centre.
    EXPECT_EQ(outer->m_rotationCentre.x, 200.0f) << "integer halves of 401";
    EXPECT_FLOAT_EQ(outer->m_rotation.z, 270.0f * kDegreesToRadians);

    struct Step {
        const char* argument;
        float seconds;
        Angles angles;
        bool turning;
    };
    // The steps build on each other. Lever 2 takes 90 from the outer and middle circles, lever 1
    // adds 90 to the middle and inner ones.
    const Step steps[] = {
        {"2", 0.45f, {225.0f, 45.0f, 180.0f}, true},
        {"3", 0.0f, {225.0f, 45.0f, 180.0f}, true},   // ignored while circles turn
        {"2", 0.45f, {180.0f, 0.0f, 180.0f}, false},  // ignored too; the turn ends
        {"1", 0.9f, {180.0f, 90.0f, 270.0f}, false},
        {"1", 0.9f, {180.0f, 180.0f, 0.0f}, false},   // 270 + 90 is 0
        {"4", 0.9f, {180.0f, 180.0f, 0.0f}, false},   // no such lever
        {"", 0.9f, {180.0f, 180.0f, 0.0f}, false},
        {"2", 0.9f, {90.0f, 90.0f, 0.0f}, false},
        {"2", 0.9f, {0.0f, 0.0f, 0.0f}, false},
        {"2", 30.0f, {270.0f, 270.0f, 0.0f}, false},  // 0 - 90 is 270; a long frame stops
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.argument);
        game.Action("lever", step.argument);
        // A step of zero seconds runs no frame, so the checks see the state straight after the
        // action.
        if (step.seconds > 0.0f) game.Frame(uint32_t(step.seconds * 1000.0f));
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(garden->Angle(i), step.angles[size_t(i)]) << i;
        EXPECT_EQ(garden->IsTurning(), step.turning);
        EXPECT_FLOAT_EQ(outer->m_rotation.z, garden->Angle(0) * kDegreesToRadians);
    }
    // The last step but one reached 0, 0, 0 and the last one left it again, yet the completion
    // still counts.
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(game.Tag("garden_done"), 1) << "all upright once on the way";
}

TEST(GardenPuzzle, PlaysToCompletionOnceThroughTheLevers) {
    PuzzleGame game;
    BuildGarden(game);
    ASSERT_TRUE(game.Start());
    auto* garden = game.ControllerAs<CPuzzleGarden>();
    ASSERT_NE(garden, nullptr);
    auto pull = [&](int lever, float seconds) {
        game.Click(LeverX(lever), kLeverY);
        game.Settle();
        game.Seconds(seconds);
    };
    pull(2, kQuarterTurnSeconds);
    pull(3, kQuarterTurnSeconds);
    // Half a second is short of the 0.9 a quarter turn takes, so the last circles are still moving
    // at the next check.
    pull(3, 0.5f);
    EXPECT_EQ(game.Tag("garden_done"), 0) << "not before the circles stop";
    game.Seconds(0.5f);
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(AnglesOf(*garden), (Angles{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(game.Tag("garden_done"), 1);

    // Four pulls of a lever bring its circles round to upright again: no second completion.
    for (int i = 0; i < 4; ++i) {
        // Lever 1 leaves the outer circle alone and turns the other two by 4 x 90 = 360. The frame
        // of 1000 ms outlasts each turn, so no pull is ignored.
        game.Click(LeverX(1), kLeverY);
        game.Settle();
        game.Frame(1000);
    }
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(AnglesOf(*garden), (Angles{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(game.Tag("garden_done"), 1);
}

}  // namespace
