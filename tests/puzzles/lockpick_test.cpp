#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_lockpick.h"
#include "engine/objects/game_object.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr const char* kPick1 = "sounds\\lock_pick1.ogg";
constexpr const char* kPick2 = "sounds\\lock_pick2.ogg";
// Pins 40 by 300 side by side, placed in the scene at y 350: each is lowered to its start,
// its units below its goal at y 100, so their bottoms lie at 600, 550, 625, 500 and 575.
float PinX(int pin) { return float(200 + 60 * pin); }
constexpr float kPinSceneY = 350.0f;
constexpr float kColumnY = 410.0f;  // in the column of every pin short of its goal (from y 400)
// The clip rests at y 560: after a short push, pins 1, 3 and 5 still reach below it, so it
// goes back up to its rest from under them, and down from under pins 2 and 4.
constexpr float kClipRestY = 560.0f;
constexpr float kGaugeRestY = 620.0f;

void BuildLock(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_lockpick", "puzzle_lockpick");
    scene.Sprite("scenes\\test\\parking_back_game.png").At(0, 0, -5000).Picture(1024, 768);
    for (int pin = 0; pin < CPuzzleLockpick::kPins; ++pin)
        scene.Sprite("scenes\\test\\bar" + std::to_string(pin + 1) + ".png")
            .At(PinX(pin), kPinSceneY, 10)
            .Picture(40, 300, 0xFFC0C0C0u);
    scene.Sprite("scenes\\test\\paper_clip.png").At(100, kClipRestY, 20).Picture(20, 40);
    scene.Sprite("scenes\\test\\gauge_bar.png").At(900, kGaugeRestY, 20).Picture(30, 20);
    game.Chapter()
        .Tag("lock_open")
        .Event("puzzle_lockpick", "tag lock_open +1")
        .Line("7a06", "Too far: it slipped back.");
    game.AddSounds({kPick1, kPick2});
}

CPuzzleLockpick* Lock(PuzzleGame& game) {
    auto* lock = game.ControllerAs<CPuzzleLockpick>();
    EXPECT_NE(lock, nullptr);
    if (lock) {
        EXPECT_FALSE(lock->IsInert());
    }
    return lock && !lock->IsInert() ? lock : nullptr;
}

// Raises the swinging gauge by whole pixels, in frames of whole pixels.
void RaiseGauge(PuzzleGame& game, int pixels) {
    for (; pixels >= 10; pixels -= 10) game.Frame(40);
    for (; pixels > 0; --pixels) game.Frame(4);
}

// Frames until the lock waits for the player again (or opens).
void Settle(PuzzleGame& game, CPuzzleLockpick* lock) {
    for (int i = 0; i < 200; ++i) {
        if (lock->Phase() == CPuzzleLockpick::PHASE_AIM || lock->Phase() == CPuzzleLockpick::PHASE_OPEN)
            break;
        game.Frame(kQuickFrameMs);
    }
    game.Settle(kQuickFrameMs);
}

// Aims at the pin, starts the gauge, stops it that many pixels up and waits for the push.
void Push(PuzzleGame& game, CPuzzleLockpick* lock, int pin, int height) {
    game.Move(PinX(pin) + 20, kColumnY);
    game.Frame(16);
    ASSERT_EQ(lock->Selected(), pin);
    game.Click(PinX(pin) + 20, kColumnY);
    ASSERT_EQ(lock->Phase(), CPuzzleLockpick::PHASE_GAUGE);
    RaiseGauge(game, height);
    game.Click(PinX(pin) + 20, kColumnY);
    Settle(game, lock);
}

TEST(LockpickPuzzle, TheGaugesHeightGivesTheStrengthOfThePush) {
    struct Case {
        float height;
        int16_t strength;
    };
    for (const Case& c : {Case{0, 1}, Case{79, 1}, Case{80, 2}, Case{158, 2}, Case{159, 3},
                          Case{222, 3}, Case{223, 4}, Case{271, 4}, Case{272, 5}, Case{305, 5}})
        EXPECT_EQ(CPuzzleLockpick::StrengthOf(c.height), c.strength) << c.height;

    // Through the game: a push raises the pin by its units and takes them off its need.
    PuzzleGame game;
    BuildLock(game);
    ASSERT_TRUE(game.Start());
    for (const Case& c : {Case{79, 1}, Case{80, 2}, Case{159, 3}, Case{223, 4}}) {
        SCOPED_TRACE(c.height);
        ASSERT_TRUE(game.Visit("test_lockpick", kQuickFrameMs));
        CPuzzleLockpick* lock = Lock(game);
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->TopLine(), 400);
        EXPECT_EQ(lock->PinAtIndex(2).object->m_position.y, 325.0f) << "9 units below 100";
        game.Sounds().Quiet();
        game.Sounds().Clear();
        Push(game, lock, 2, int(c.height));
        EXPECT_EQ(lock->PinAtIndex(2).need, 9 - c.strength);
        EXPECT_EQ(lock->PinAtIndex(2).object->m_position.y, 325.0f - 25.0f * float(c.strength));
        EXPECT_EQ(game.Sounds().Count(kPick1), 1);
        // The clip went back to its rest, from below it after the short pushes.
        EXPECT_EQ(game.Object("paper_clip")->m_position.y, kClipRestY);
        EXPECT_EQ(game.Object("gauge_bar")->m_position.y, kGaugeRestY);
    }
}

TEST(LockpickPuzzle, TheClipFollowsThePinUnderTheCursorAndKeepsItsLastPin) {
    PuzzleGame game;
    BuildLock(game);
    ASSERT_TRUE(game.Start());
    CPuzzleLockpick* lock = Lock(game);
    ASSERT_NE(lock, nullptr);
    CGameObject* clip = game.Object("paper_clip");
    struct Step {
        float x, y;
        int16_t selected;
        int sounds;  // "lock_pick2" heard so far
    };
    const Step steps[] = {
        {100, 300, -1, 0},                 // nowhere
        {PinX(0) + 5, 599, 0, 1},          // the bottom of pin 1's column
        {PinX(0) + 39, 400, 0, 1},         // the same pin: no sound
        {PinX(0) + 40, 450, 0, 1},         // the gap between pins: the pin stays selected
        {PinX(1), 450, 1, 2},
        {PinX(3) + 10, 500, 1, 2},         // below pin 4's bottom: still pin 2
        {PinX(3) + 10, 499, 3, 3},
        {PinX(4) + 10, 399, 3, 3},         // above the top line
    };
    for (const Step& s : steps) {
        game.Move(s.x, s.y);
        game.Frame(16);
        EXPECT_EQ(lock->Selected(), s.selected) << s.x << "," << s.y;
        EXPECT_EQ(game.Sounds().Count(kPick2), s.sounds) << s.x << "," << s.y;
    }
    // On pin 4: the clip's right edge at its middle, its top at its bottom.
    EXPECT_EQ(clip->m_position.x, PinX(3) + 20 - 20);
    EXPECT_EQ(clip->m_position.y, 500.0f);
    game.Click(PinX(3) + 10, 499);
    EXPECT_EQ(lock->Phase(), CPuzzleLockpick::PHASE_GAUGE);
    game.Move(PinX(0) + 10, 450);
    game.Frame(16);
    EXPECT_EQ(lock->Selected(), 3) << "the gauge holds the aim";
}

// Frame time is not cut: every phase ends exactly where it should, however long the frames.
TEST(LockpickPuzzle, LongFramesRunThePhasesToTheirExactEnds) {
    PuzzleGame game;
    BuildLock(game);
    ASSERT_TRUE(game.Start());
    CPuzzleLockpick* lock = Lock(game);
    ASSERT_NE(lock, nullptr);
    CGameObject* gauge = game.Object("gauge_bar");
    CGameObject* pin = game.Object("bar1");
    game.Move(PinX(0) + 20, kColumnY);
    game.Frame(16);
    game.Click(PinX(0) + 20, kColumnY);
    game.Frame(2000);
    EXPECT_EQ(gauge->m_position.y, kGaugeRestY - 305) << "stopped at the top, turning down";
    game.Frame(2000);
    EXPECT_EQ(gauge->m_position.y, kGaugeRestY) << "and at the bottom, turning up";
    game.Frame(2000);
    EXPECT_EQ(gauge->m_position.y, kGaugeRestY - 305);
    game.Click(0, 0);  // strength 5, anywhere
    EXPECT_EQ(lock->Phase(), CPuzzleLockpick::PHASE_RISE);
    game.Click(PinX(0) + 20, kColumnY);
    EXPECT_EQ(lock->Phase(), CPuzzleLockpick::PHASE_RISE) << "clicks wait for the push";
    game.Frame(5000);
    EXPECT_EQ(pin->m_position.y, 300.0f - 125.0f);
    EXPECT_EQ(game.Object("paper_clip")->m_position.y, 300.0f - 125.0f + 300.0f);
    EXPECT_EQ(lock->Phase(), CPuzzleLockpick::PHASE_RETURN);
    game.Click(PinX(0) + 20, kColumnY);
    game.Frame(5000);
    EXPECT_EQ(gauge->m_position.y, kGaugeRestY);
    EXPECT_EQ(game.Object("paper_clip")->m_position.y, kClipRestY);
    EXPECT_EQ(lock->Phase(), CPuzzleLockpick::PHASE_AIM);
    EXPECT_EQ(lock->PinAtIndex(0).need, 3);
    EXPECT_EQ(pin->m_position.y, 175.0f) << "nothing moved it on";
}

TEST(LockpickPuzzle, APinPushedPastItsMarkFallsBackAndNeedsAllItsUnitsAgain) {
    PuzzleGame game;
    BuildLock(game);
    ASSERT_TRUE(game.Start());
    CPuzzleLockpick* lock = Lock(game);
    ASSERT_NE(lock, nullptr);
    CGameObject* pin = game.Object("bar4");
    ASSERT_EQ(pin->m_position.y, 200.0f);
    Push(game, lock, 0, 300);  // pin 1 keeps its 5 units through pin 4's fall
    game.Sounds().Quiet();
    game.Sounds().Clear();
    game.Scripts().Clear();
    game.Move(PinX(3) + 20, kColumnY);
    game.Frame(16);
    game.Click(PinX(3) + 20, kColumnY);
    RaiseGauge(game, 300);
    game.Click(PinX(3) + 20, kColumnY);
    for (int i = 0; i < 200 && lock->Phase() != CPuzzleLockpick::PHASE_FALL; ++i) game.Frame(16);
    ASSERT_EQ(lock->Phase(), CPuzzleLockpick::PHASE_FALL);
    EXPECT_EQ(pin->m_position.y, 75.0f) << "up 5 units, one past the goal";
    EXPECT_EQ(game.Sounds().Count(kPick1), 0);
    EXPECT_EQ(lock->PinAtIndex(3).need, 4);
    game.Seconds(0.3f);
    EXPECT_NEAR(pin->m_position.y, 75.0f + 200.0f * 0.3f, 4.0f) << "it falls at 200 a second";
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_TRUE(game.Scripts().Saw("wait 1"));
    EXPECT_TRUE(game.Scripts().Saw("conv 7a06"));
    EXPECT_EQ(pin->m_position.y, 200.0f);
    EXPECT_EQ(lock->Phase(), CPuzzleLockpick::PHASE_AIM);
    EXPECT_EQ(lock->PinAtIndex(0).need, 3);
    EXPECT_EQ(game.Object("bar1")->m_position.y, 175.0f);
}

// bar1 5 + 3, bar2 5 + 1, bar3 5 + 4, bar4 4, bar5 5 + 2: the lock opens once the last push
// has settled, and takes no clicks after.
TEST(LockpickPuzzle, PlaysToCompletionOnceThroughTheClicks) {
    PuzzleGame game;
    BuildLock(game);
    ASSERT_TRUE(game.Start());
    CPuzzleLockpick* lock = Lock(game);
    ASSERT_NE(lock, nullptr);
    struct Stroke {
        int pin, height;
    };
    const Stroke strokes[] = {{0, 290}, {0, 170}, {1, 300}, {1, 10}, {2, 280},
                              {2, 240}, {3, 250}, {4, 275}, {4, 100}};
    for (const Stroke& s : strokes) {
        ASSERT_EQ(game.Tag("lock_open"), 0);
        Push(game, lock, s.pin, s.height);
    }
    EXPECT_EQ(lock->Phase(), CPuzzleLockpick::PHASE_OPEN);
    EXPECT_TRUE(lock->IsSolved());
    EXPECT_EQ(game.Tag("lock_open"), 1);
    for (int pin = 0; pin < CPuzzleLockpick::kPins; ++pin)
        EXPECT_EQ(lock->PinAtIndex(pin).object->m_position.y, 100.0f) << pin;
    // Solved, it takes no more pushes.
    game.Move(PinX(4) + 20, kColumnY);
    game.Frame(16);
    game.Click(PinX(4) + 20, kColumnY);
    game.Seconds(1.0f, kQuickFrameMs);
    EXPECT_EQ(lock->Phase(), CPuzzleLockpick::PHASE_OPEN);
    EXPECT_EQ(lock->PinAtIndex(4).need, 0);
    EXPECT_EQ(game.Tag("lock_open"), 1);
}

}  // namespace
