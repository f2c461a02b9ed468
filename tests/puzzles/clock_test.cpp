#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controllers/puzzles/puzzle_clock.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/tutorial.h"
#include "platform/window.h"
#include "tests/support/puzzle_kit/inert_check.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

// A cursor place and the angle about the dial's centre it makes (whole pixels make angles a
// little off round numbers).
struct Spot {
    float x, y;
    float degrees;
};
constexpr Spot kBigStart{404, 562, -150.0f};
constexpr Spot kSmallStart{598, 562, 150.0f};
constexpr Spot kOneOClock{598, 226, 30.0f};
constexpr Spot kTwentyPast{669, 491, 120.0f};
constexpr Spot kSeamRight{522, 513, 170.0f};
constexpr Spot kSeamLeft{480, 513, -170.0f};

// The dial's hands, pictures turning about their centres at (501, 394); the event counts its
// runs. Without solvedByEvent the event does not mark the clock solved, so each visit plays.
void BuildClock(PuzzleGame& game, bool solvedByEvent = true) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_clock", "puzzle_clock");
    scene.Skip("event puzzle_clock");
    scene.Sprite("scenes\\test\\clockhand_big.png").At(491, 274, 10).Picture(20, 240);
    scene.Sprite("scenes\\test\\clockhand_small.png").At(493, 314, 10).Picture(16, 160);
    game.Chapter()
        .Item("lightbulb", "Light bulb")
        .Tag("clock_solved")
        .Tag("tut_clock")
        .Tag("clock_done")
        .Event("puzzle_clock", solvedByEvent ? "tag clock_solved, tag clock_done +1"
                                             : "tag clock_done +1")
        .Captions("puzzle_clock", "Set the clock.")
        .Line("1c04", "Too dark to see the hands.")
        .Tutorial("clock", "The clock needs light.");
    game.AddSounds({"sounds\\card_click.ogg", "sounds\\card_drop.ogg"});
}

// Uses the light bulb and waits until it counts as used.
void LightTheDial(PuzzleGame& game) {
    game.Script("use lightbulb");
    game.Seconds(1.2f, kQuickFrameMs);
}

// Grabs whatever hand lies at from, drags it to to and lets go there.
void Drag(PuzzleGame& game, Spot from, Spot to) {
    game.Press(from.x, from.y);
    game.Move(to.x, to.y);
    game.Frame(16);
    game.Release(to.x, to.y);
    game.Sounds().Quiet();
}

float RollDegrees(CGameObject* hand) { return hand->m_rotation.z * kRadiansToDegrees; }

TEST(ClockPuzzle, APressTakesTheHandNearItAndAcrossTheSeamComparesTheNegatedAngle) {
    PuzzleGame game;
    BuildClock(game);
    ASSERT_TRUE(game.Start());
    LightTheDial(game);
    auto* clock = game.ControllerAs<CPuzzleClock>();
    ASSERT_NE(clock, nullptr);
    ASSERT_FALSE(clock->IsInert());
    CGameObject* big = game.Object("clockhand_big");
    EXPECT_EQ(big->m_rotationCentre.x, 10.0f);
    EXPECT_EQ(big->m_rotationCentre.y, 120.0f);
    EXPECT_FLOAT_EQ(RollDegrees(big), -150.0f);
    EXPECT_FLOAT_EQ(RollDegrees(game.Object("clockhand_small")), 150.0f);
    EXPECT_NEAR(CPuzzleClock::MouseAngle(501, 300) * kRadiansToDegrees, 0.0f, 1e-4f);
    EXPECT_NEAR(CPuzzleClock::MouseAngle(600, 394) * kRadiansToDegrees, 90.0f, 1e-4f);
    EXPECT_NEAR(CPuzzleClock::MouseAngle(400, 394) * kRadiansToDegrees, -90.0f, 1e-4f);
    EXPECT_NEAR(CPuzzleClock::MouseAngle(501, 500) * kRadiansToDegrees, -180.0f, 1e-4f)
        << "straight below is -180";

    using Hand = CPuzzleClock::Hand;
    struct Case {
        float cursor;
        Hand hand;
    };
    // The big hand at -150, the small one at 150.
    const Case atStart[] = {
        {-150.0f, Hand::HAND_BIG},  {-130.0f, Hand::HAND_BIG},   {-129.5f, Hand::HAND_BIG},
        {-129.0f, Hand::HAND_NONE}, {-170.9f, Hand::HAND_BIG},   {-171.0f, Hand::HAND_NONE},
        {170.0f, Hand::HAND_SMALL}, {171.0f, Hand::HAND_NONE},   {180.0f, Hand::HAND_NONE},
        {-180.0f, Hand::HAND_NONE}, {0.0f, Hand::HAND_NONE},
    };
    for (const Case& c : atStart) EXPECT_EQ(clock->HandAt(c.cursor), c.hand) << c.cursor;

    // The small hand to one o'clock: past the seam the big hand answers for 170, 40 degrees
    // from it, and even for 160.
    Drag(game, kSmallStart, kOneOClock);
    EXPECT_NEAR(clock->SmallAngle(), 30.0f, 0.01f);
    const Case smallAtOne[] = {
        {170.0f, Hand::HAND_BIG},   {160.0f, Hand::HAND_BIG},   {171.0f, Hand::HAND_NONE},
        {-170.0f, Hand::HAND_BIG},  {40.0f, Hand::HAND_SMALL},  {50.9f, Hand::HAND_SMALL},
        {51.5f, Hand::HAND_NONE},   {150.0f, Hand::HAND_NONE},  {-180.0f, Hand::HAND_NONE},
    };
    for (const Case& c : smallAtOne) EXPECT_EQ(clock->HandAt(c.cursor), c.hand) << c.cursor;

    // Through the window: a press at 170 takes the big hand, which follows from the next frame.
    game.Sounds().Clear();
    game.Press(kSeamRight.x, kSeamRight.y);
    EXPECT_EQ(clock->Grabbed(), Hand::HAND_BIG);
    EXPECT_EQ(game.Sounds().Count("sounds\\card_click.ogg"), 1);
    EXPECT_FLOAT_EQ(RollDegrees(big), -150.0f) << "no jump at the press";
    game.Frame(16);
    EXPECT_NEAR(RollDegrees(big), 170.0f, 0.01f);
    EXPECT_FLOAT_EQ(clock->BigAngle(), -150.0f) << "stored only at the drop";
    game.Release(kSeamRight.x, kSeamRight.y);
    EXPECT_EQ(clock->Grabbed(), Hand::HAND_NONE);
    EXPECT_EQ(game.Sounds().Count("sounds\\card_drop.ogg"), 1);
    EXPECT_NEAR(clock->BigAngle(), 170.0f, 0.01f);
    // A press away from both hands takes neither.
    game.Press(kTwentyPast.x, kTwentyPast.y);
    EXPECT_EQ(clock->Grabbed(), Hand::HAND_NONE);
    game.Release(kTwentyPast.x, kTwentyPast.y);
    EXPECT_EQ(game.Sounds().Count("sounds\\card_click.ogg"), 1);
}

TEST(ClockPuzzle, EachDropTestsTheTimeWithinFiveDegreesOfBothHands) {
    struct Case {
        const char* name;
        Spot small, big;
        bool bigFirst;
        bool solved;
    };
    const Case cases[] = {
        {"one o'clock and twenty past", kOneOClock, kTwentyPast, false, true},
        {"the big hand first", kOneOClock, kTwentyPast, true, true},
        {"small at 34.9", {591, 265, 34.9f}, kTwentyPast, false, true},
        {"small at 35.05", {595, 260, 35.05f}, kTwentyPast, false, false},
        {"small at 25.05", {580, 225, 25.05f}, kTwentyPast, false, true},
        {"small at 24.95", {568, 250, 24.95f}, kTwentyPast, false, false},
        {"big at 115.05", kOneOClock, {670, 473, 115.05f}, false, true},
        {"big at 114.95", kOneOClock, {645, 461, 114.95f}, false, false},
        {"big at 124.95", kOneOClock, {604, 466, 124.95f}, false, true},
        {"big at 125.05", kOneOClock, {635, 488, 125.05f}, true, false},
        {"hands swapped", kTwentyPast, kOneOClock, false, false},
    };
    PuzzleGame game;
    BuildClock(game, false);
    ASSERT_TRUE(game.Start());
    LightTheDial(game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(game.Visit("test_clock", kQuickFrameMs));
        auto* clock = game.ControllerAs<CPuzzleClock>();
        ASSERT_NE(clock, nullptr);
        EXPECT_FLOAT_EQ(clock->BigAngle(), -150.0f) << "every visit starts at the same time";
        EXPECT_FLOAT_EQ(clock->SmallAngle(), 150.0f);
        const int16_t before = game.Tag("clock_done");
        if (c.bigFirst) {
            Drag(game, kBigStart, c.big);
            ASSERT_TRUE(game.Settle(kQuickFrameMs));
            EXPECT_EQ(game.Tag("clock_done"), before) << "one hand alone is no time";
            Drag(game, kSmallStart, c.small);
        } else {
            Drag(game, kSmallStart, c.small);
            Drag(game, kBigStart, c.big);
        }
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
        EXPECT_NEAR(clock->SmallAngle(), c.small.degrees, 0.01f);
        EXPECT_NEAR(clock->BigAngle(), c.big.degrees, 0.01f);
        // Drawn where it was dropped.
        EXPECT_NEAR(RollDegrees(game.Object("clockhand_small")), clock->SmallAngle(), 1e-4f);
        EXPECT_NEAR(RollDegrees(game.Object("clockhand_big")), clock->BigAngle(), 1e-4f);
        EXPECT_EQ(game.Tag("clock_done") - before, c.solved ? 1 : 0);
    }
}

TEST(ClockPuzzle, BeforeTheBulbAClickShowsTheTutorialOnceThenALineAndSkipWaits) {
    PuzzleGame game;
    BuildClock(game);
    ASSERT_TRUE(game.Start());
    auto* clock = game.ControllerAs<CPuzzleClock>();
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(g_pInGameBar, nullptr);
    ASSERT_NE(g_pTutorial, nullptr);
    EXPECT_EQ(clock->m_kind, PUZZLE_KIND_PUZZLE);
    EXPECT_TRUE(clock->IsSkipBlocked());
    const float meter = g_pInGameBar->m_skipMeter;
    game.Seconds(2.0f, kQuickFrameMs);
    EXPECT_EQ(g_pInGameBar->m_skipMeter, meter) << "the skip meter does not charge";
    EXPECT_FALSE(g_pInGameBar->IsButtonReady(BAR_SKIP));

    game.Click(kBigStart.x, kBigStart.y);
    EXPECT_EQ(clock->Grabbed(), CPuzzleClock::HAND_NONE);
    EXPECT_TRUE(game.Scripts().Saw("tutorial clock"));
    game.Frames(2);
    EXPECT_EQ(game.Tag("tut_clock"), 1);
    EXPECT_TRUE(g_pTutorial->IsShown());
    // The prompt's one page goes with a click, which (these prompts having no picture to
    // click on) reaches the dial too: from now on the clock only says its line.
    game.Frames(3, kQuickFrameMs);
    game.Click(kBigStart.x, kBigStart.y);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_FALSE(g_pTutorial->IsShown());

    for (int i = 0; i < 2; ++i) {
        game.Click(kBigStart.x, kBigStart.y);
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
    }
    EXPECT_EQ(game.Scripts().Count("tutorial clock"), 1);
    EXPECT_EQ(game.Scripts().Count("conv 1c04"), 3);
    EXPECT_EQ(game.Sounds().Count("sounds\\card_click.ogg"), 0);

    LightTheDial(game);
    EXPECT_FALSE(clock->IsSkipBlocked());
    const float lit = g_pInGameBar->m_skipMeter;
    game.Seconds(1.0f, kQuickFrameMs);
    EXPECT_GT(g_pInGameBar->m_skipMeter, lit);
    game.Press(kBigStart.x, kBigStart.y);
    EXPECT_EQ(clock->Grabbed(), CPuzzleClock::HAND_BIG);
    game.Release(kBigStart.x, kBigStart.y);
}

// The mouse is held by the window while a hand is dragged, and let go at the drop, when the
// game loses the focus (the hand then stays where it was drawn), at a press whose release
// never came, and when the scene goes mid-drag.
TEST(ClockPuzzle, TheDragHoldsTheMouseAndEveryWayItEndsLetsGo) {
    PuzzleGame game;
    BuildClock(game);
    ASSERT_TRUE(game.Start());
    LightTheDial(game);
    auto* clock = game.ControllerAs<CPuzzleClock>();
    ASSERT_NE(clock, nullptr);
    CGameObject* big = game.Object("clockhand_big");
    CGameObject* small = game.Object("clockhand_small");
    const platform::MouseCaptureRecord start = platform::GetMouseCaptureRecord();
    auto taken = [&] { return platform::GetMouseCaptureRecord().taken - start.taken; };
    auto released = [&] { return platform::GetMouseCaptureRecord().released - start.released; };
    EXPECT_FALSE(platform::IsMouseCaptured());

    game.Press(kBigStart.x, kBigStart.y);
    EXPECT_TRUE(platform::IsMouseCaptured());
    EXPECT_EQ(taken(), 1);
    game.Move(kTwentyPast.x, kTwentyPast.y);
    game.Frame(16);
    game.Release(kTwentyPast.x, kTwentyPast.y);
    EXPECT_FALSE(platform::IsMouseCaptured());
    EXPECT_EQ(released(), 1);
    EXPECT_NEAR(clock->BigAngle(), 120.0f, 0.01f);

    // The focus goes mid-drag: the release will not come. Back in the game, the hand is put
    // down where it was last drawn, not where the cursor went meanwhile.
    game.Press(kSmallStart.x, kSmallStart.y);
    game.Move(kSeamRight.x, kSeamRight.y);
    game.Frame(16);
    game.Harness().Send(platform::WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(platform::IsMouseCaptured());
    EXPECT_EQ(released(), 2);
    game.Move(kOneOClock.x, kOneOClock.y);
    game.Harness().Send(platform::WM_ACTIVATEAPP, 1);
    game.Click(kOneOClock.x, kOneOClock.y);  // the click that ends the pause, if any
    game.Frames(2);
    EXPECT_EQ(clock->Grabbed(), CPuzzleClock::HAND_NONE);
    EXPECT_NEAR(clock->SmallAngle(), 170.0f, 0.01f);
    EXPECT_NEAR(RollDegrees(small), clock->SmallAngle(), 1e-4f);
    EXPECT_EQ(game.Tag("clock_done"), 0);
    EXPECT_EQ(taken(), 2);

    // A release lost some other way: the next press puts the held hand down first, then takes
    // the hand it meets.
    game.Press(kTwentyPast.x, kTwentyPast.y);
    ASSERT_EQ(clock->Grabbed(), CPuzzleClock::HAND_BIG);
    game.Move(kOneOClock.x, kOneOClock.y);
    game.Frame(16);
    game.Press(kSeamRight.x, kSeamRight.y);
    EXPECT_NEAR(clock->BigAngle(), 30.0f, 0.01f) << "put down where it was drawn";
    EXPECT_NEAR(RollDegrees(big), clock->BigAngle(), 1e-4f);
    EXPECT_EQ(clock->Grabbed(), CPuzzleClock::HAND_SMALL);
    EXPECT_EQ(taken(), 4);
    EXPECT_EQ(released(), 3);
    EXPECT_TRUE(platform::IsMouseCaptured());

    // The scene goes while the small hand is held: so does the capture.
    ASSERT_TRUE(game.Visit("test_clock", kQuickFrameMs));
    EXPECT_FALSE(platform::IsMouseCaptured());
    EXPECT_EQ(released(), 4);
}

TEST(ClockPuzzle, ASolvedClockIsAPlainSceneAndRefreshMakesItOne) {
    PuzzleGame game;
    BuildClock(game);
    ASSERT_TRUE(game.Start());
    LightTheDial(game);
    auto captions = [&] {
        game.Frame(16);
        return game.Scene()->m_textList.Entries().size();
    };
    EXPECT_EQ(captions(), 1u) << "a puzzle shows its caption";
    game.Action("refresh");
    EXPECT_EQ(game.ControllerAs<CPuzzleClock>()->m_kind, PUZZLE_KIND_NONE);
    EXPECT_EQ(captions(), 0u);

    game.Script("tag clock_solved");
    ASSERT_TRUE(game.Visit("test_clock", kQuickFrameMs));
    auto* clock = game.ControllerAs<CPuzzleClock>();
    EXPECT_EQ(clock->m_kind, PUZZLE_KIND_NONE);
    EXPECT_EQ(captions(), 0u);
    EXPECT_FLOAT_EQ(clock->BigAngle(), -150.0f) << "the hands start where they always do";
    game.Press(kBigStart.x, kBigStart.y);
    EXPECT_EQ(clock->Grabbed(), CPuzzleClock::HAND_NONE);
    game.Release(kBigStart.x, kBigStart.y);
    EXPECT_EQ(game.Sounds().Count("sounds\\card_click.ogg"), 0);
}

TEST(ClockPuzzle, PlaysToCompletionOnceThroughTheMouse) {
    PuzzleGame game;
    BuildClock(game);
    ASSERT_TRUE(game.Start());
    LightTheDial(game);
    auto* clock = game.ControllerAs<CPuzzleClock>();
    ASSERT_NE(clock, nullptr);
    Drag(game, kBigStart, kTwentyPast);
    Drag(game, kSmallStart, kOneOClock);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("clock_done"), 1);
    EXPECT_EQ(game.Tag("clock_solved"), 1);
    // Solved, the hands no longer move and the event does not come again.
    Drag(game, kOneOClock, kSmallStart);
    Drag(game, kSmallStart, kOneOClock);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("clock_done"), 1);
    EXPECT_NEAR(clock->SmallAngle(), 30.0f, 0.01f);
}

// A scene that lacks some of the puzzle's pieces leaves the puzzle inert: the piece it has
// neither moves nor turns, and nothing sounds.
TEST(ClockPuzzle, WithoutItsPiecesThePuzzleStaysInert) {
    puzzle_kit::ExpectInertWithOnePiece(
        {"puzzle_clock", "clockhand_big.png",
         [](PuzzleGame& g) {
             auto* puzzle = g.ControllerAs<CPuzzleClock>();
             return puzzle && puzzle->IsInert();
         },
         [](PuzzleGame& g) { g.Action("refresh"); }, true});
}

}  // namespace
