/*
 * Drives the four-dial combination lock through a scripted game scene and checks it from several
 * sides: the digits the controller reports, the chapter tags they are saved in, the pixels drawn,
 * and the sounds and scripts set off. BuildShop must run before the game starts, and UseInk before
 * a dial will roll. To put the dials in a known position, a test writes the tags with Save and
 * then visits the scene again, so that a controller reads them as it sets up. Starts are random,
 * so tests either compare with the digits first shown or use IsStart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_lock.h"
#include "shell/d3d.h"
#include "shell/random.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;
using Digits = std::vector<int16_t>;

constexpr int kDials = CPuzzleLock::kDials;
constexpr const char* kDialSound = "sounds\\lock_dial.ogg";
// Held as a vector so that it compares directly with what Saved and Shown return.
const Digits kCombination(CPuzzleLock::kCombination, CPuzzleLock::kCombination + kDials);

constexpr uint32_t kPlateColour = 0xFF602020u;

// Gives each digit its own grey: 0 is 0xFF101010 and 9 is 0xFFA0A0A0, so no channel overflows into
// the next. The plate's colour has unequal channels, so it can't be mistaken for a digit.
uint32_t DigitColour(int digit) { return 0xFF000000u | uint32_t(0x101010 * (digit + 1)); }

// Returns 0 when the read fails. That matches no expected colour, because a pixel that was read
// has its alpha forced to 0xFF, as the expected colours do.
uint32_t PixelAt(int x, int y) {
    std::vector<uint32_t> pixels;
    if (!g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels) || pixels.empty()) return 0;
    return pixels[0] | 0xFF000000u;
}

// Chooses which tags the chapter declares. A tag left out reads as -1, and the tests use that to
// tell "not declared" from a saved 0.
struct Chapter {
    bool digitTags = true;
    bool dealtTag = true;
};

// The lock's plate at (100, 50), so dial 0's window is (327, 373)-(353, 413); a hot spot over
// each dial rolls it. The ten digit pictures come with the scene (the scene never shows them).
void BuildShop(PuzzleGame& game, Chapter chapter = {}) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_shop", "puzzle_lock");
    scene.Sprite("scenes\\test\\shop_lock_back.png").At(100, 50, 0).Picture(400, 400, kPlateColour);
    for (int digit = 0; digit < CPuzzleLock::kDigits; ++digit)
        scene.Sprite("scenes\\penny\\shop\\locknum_" + std::to_string(digit) + ".png")
            .At(0, 0, 10)
            .Picture(26, 40, DigitColour(digit))
            .Hidden();
    const int lefts[kDials] = {327, 370, 415, 460};
    for (int dial = 0; dial < kDials; ++dial)
        scene.HotSpot("scenes\\test\\shop_dial" + std::to_string(dial))
            .Hit(lefts[dial], 373, lefts[dial] + 26, 413)
            .Script("action combo " + std::to_string(dial));
    if (chapter.digitTags)
        for (int dial = 1; dial <= kDials; ++dial) game.Chapter().Tag("combo" + std::to_string(dial));
    if (chapter.dealtTag) game.Chapter().Tag(CPuzzleLock::kDealtTag);
    // The event adds 1 rather than setting 1, so a second run of it would show as 2 in lock_done.
    game.Chapter()
        .Tag("lock_done")
        .Event("puzzle_lock", "tag lock_done +1")
        .Item("inked", "Inked paper");
    game.AddSound(kDialSound);
}

// Reads the saved position. Tags count from 1 and dials from 0, so dial 2 is kept in combo3.
Digits Saved(PuzzleGame& game) {
    Digits digits;
    for (int dial = 1; dial <= kDials; ++dial) digits.push_back(game.Tag("combo" + std::to_string(dial)));
    return digits;
}

Digits Shown(const CPuzzleLock& lock) {
    Digits digits;
    for (int dial = 0; dial < kDials; ++dial) digits.push_back(lock.Digit(dial));
    return digits;
}

// Writes a position into the tags, which the tests then have a controller read by a visit or an
// Init. The digits need one entry per dial, since they are indexed unchecked. With dealt left at 1
// the position counts as one already dealt.
void Save(PuzzleGame& game, const Digits& digits, int dealt = 1) {
    std::string script = "tag combo_dealt " + std::to_string(dealt);
    for (int dial = 0; dial < kDials; ++dial)
        script += ", tag combo" + std::to_string(dial + 1) + " " + std::to_string(digits[size_t(dial)]);
    game.Script(script);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
}

void UseInk(PuzzleGame& game) {
    game.Script("use inked");
    game.Seconds(0.5f, kQuickFrameMs);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
}

// A dealt start has digits from 0 to 3 and is not the combination. The combination, 2 0 3 1, lies
// in that range too, so a random deal can hit it and must be ruled out separately.
bool IsStart(const Digits& digits) {
    for (int16_t digit : digits)
        if (digit < 0 || digit > 3) return false;
    return digits != kCombination;
}

TEST(LockPuzzle, TheDialsStayLockedUntilTheInkIsUsed) {
    PuzzleGame game;
    BuildShop(game);
    ASSERT_TRUE(game.Start());
    auto* lock = game.ControllerAs<CPuzzleLock>();
    ASSERT_NE(lock, nullptr);
    const Digits start = Shown(*lock);
    EXPECT_TRUE(lock->IsSkipBlocked());
    for (const char* argument : {"0", "3", "9"}) {
        game.Action("combo", argument);
        EXPECT_EQ(lock->RollingDial(), -1);
    }
    game.Seconds(0.5f, kQuickFrameMs);
    EXPECT_EQ(Shown(*lock), start);
    // Three replies for three actions: while the dials are locked even "9", which names no dial,
    // is answered.
    EXPECT_EQ(game.Scripts().Count("conv 2b02"), 3);
    EXPECT_EQ(game.Sounds().Count(kDialSound), 0);

    UseInk(game);
    EXPECT_FALSE(lock->IsSkipBlocked());
    game.Action("combo", "1");
    EXPECT_EQ(lock->RollingDial(), 1);
    EXPECT_EQ(game.Sounds().Count(kDialSound), 1);
    EXPECT_EQ(game.Scripts().Count("conv 2b02"), 3);
}

TEST(LockPuzzle, EachComboRollsItsDialDownOneDigitAndSavesIt) {
    PuzzleGame game;
    BuildShop(game);
    ASSERT_TRUE(game.Start());
    // The ink is used before the visit and not again after it, so the rolls below also show that
    // the unlocking outlasts a visit.
    UseInk(game);
    Save(game, {0, 5, 9, 1});
    ASSERT_TRUE(game.Visit("test_shop", kQuickFrameMs));
    auto* lock = game.ControllerAs<CPuzzleLock>();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(Shown(*lock), (Digits{0, 5, 9, 1})) << "a saved position stands as it was left";
    EXPECT_EQ(lock->DialWindow(0).left, 327);
    EXPECT_EQ(lock->DialWindow(3).bottom, 413);

    struct Step {
        const char* word;
        const char* argument;
        int16_t rolling;  // right after the action
        Digits digits;    // after the wait
        int sounds;       // so far
    };
    // Each row starts from the digits the row before it left, so the order matters. The capitals
    // in the second row show that the word is matched whatever its case, and "1x" that the whole
    // argument has to be a number.
    const Step steps[] = {
        {"combo", "0", 0, {9, 5, 9, 1}, 1},  // 0 rolls round to 9
        {"COMBO", "3", 3, {9, 5, 9, 0}, 2},
        {"combo", "3", 3, {9, 5, 9, 9}, 3},
        // Arguments that name no dial are ignored without a sound.
        {"combo", "4", -1, {9, 5, 9, 9}, 3},
        {"combo", "-1", -1, {9, 5, 9, 9}, 3},
        {"combo", "", -1, {9, 5, 9, 9}, 3},
        {"combo", "1x", -1, {9, 5, 9, 9}, 3},
        {"dial", "1", -1, {9, 5, 9, 9}, 3},
        {"combo", "1", 1, {9, 4, 9, 9}, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.word) + " " + step.argument);
        game.Action(step.word, step.argument);
        EXPECT_EQ(lock->RollingDial(), step.rolling);
        // Longer than a roll, so the dial is at rest and its digit saved before the checks.
        game.Seconds(0.5f, kQuickFrameMs);
        EXPECT_EQ(lock->RollingDial(), -1);
        EXPECT_EQ(Shown(*lock), step.digits);
        EXPECT_EQ(Saved(game), step.digits);
        EXPECT_EQ(game.Sounds().Count(kDialSound), step.sounds);
        // The count survives this call, which is why the expected sounds are running totals.
        game.Sounds().Quiet();
    }

    // At rest each dial shows its digit in its window.
    game.Frame(16);
    for (int dial = 0; dial < kDials; ++dial) {
        const platform::RECT& window = lock->DialWindow(dial);
        // The middle of the 26 by 40 window.
        EXPECT_EQ(PixelAt(window.left + 13, window.top + 20), DigitColour(lock->Digit(dial))) << dial;
    }

    // A roll takes 0.4 seconds; another dial's combo meanwhile is ignored, without a sound.
    game.Action("combo", "2");
    game.Frame(200);
    // Half of the 0.4 seconds gives 20, half the window's height of 40.
    EXPECT_FLOAT_EQ(lock->RollProgress(), 20.0f);
    // Half way the next lower digit fills the window's top, the rolling one its bottom, and
    // nothing slides out below the window.
    const platform::RECT& window = lock->DialWindow(2);
    EXPECT_EQ(PixelAt(window.left + 13, window.top + 5), DigitColour(8));
    EXPECT_EQ(PixelAt(window.left + 13, window.top + 35), DigitColour(9));
    EXPECT_EQ(PixelAt(window.left + 13, window.bottom + 5), kPlateColour);
    game.Action("combo", "0");
    EXPECT_EQ(lock->RollingDial(), 2);
    // Four from the table and one for the roll under way.
    EXPECT_EQ(game.Sounds().Count(kDialSound), 5);
    EXPECT_EQ(game.Tag("combo3"), 9) << "saved when the roll ends";
    // This makes 350 ms of the roll's 400, so it is still going; the 50 ms frame after it reaches
    // the end exactly.
    game.Frame(150);
    EXPECT_EQ(lock->RollingDial(), 2);
    game.Frame(50);
    EXPECT_EQ(lock->RollingDial(), -1);
    EXPECT_EQ(game.Tag("combo3"), 8);
    EXPECT_EQ(Shown(*lock), (Digits{9, 4, 8, 9}));
    // A long frame ends a roll in one step.
    game.Action("combo", "0");
    // The time left over is dropped: dial 0 goes from 9 to 8 and no further.
    game.Frame(3000);
    EXPECT_EQ(Shown(*lock), (Digits{8, 4, 8, 9}));
}

TEST(LockPuzzle, AFreshChapterDealsAStartOnceAndKeepsEveryPositionAfter) {
    PuzzleGame game;
    BuildShop(game);
    ASSERT_TRUE(game.Start(3));
    auto* lock = game.ControllerAs<CPuzzleLock>();
    ASSERT_NE(lock, nullptr);
    const Digits dealt = Shown(*lock);
    EXPECT_TRUE(IsStart(dealt));
    EXPECT_EQ(Saved(game), dealt);
    EXPECT_EQ(game.Tag(CPuzzleLock::kDealtTag), 1);
    ASSERT_TRUE(game.Visit("test_shop", kQuickFrameMs));
    EXPECT_EQ(Shown(*game.ControllerAs<CPuzzleLock>()), dealt);

    struct Case {
        const char* what;
        Digits saved;
        int dealtTag;
        bool kept;
    };
    // Zeros and even the combination are kept when the dealt tag is 1. The last row has valid
    // digits, so there the tag alone decides.
    const Case cases[] = {
        {"the first two dials at 0", {0, 0, 1, 2}, 1, true},
        {"every dial at 0", {0, 0, 0, 0}, 1, true},
        {"the combination", kCombination, 1, true},
        {"a value past the digits", {1, 12, 1, 1}, 1, false},
        {"a negative value", {1, 1, -1, 1}, 1, false},
        {"never dealt", {5, 5, 5, 5}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save(game, c.saved, c.dealtTag);
        ASSERT_TRUE(game.Visit("test_shop", kQuickFrameMs));
        lock = game.ControllerAs<CPuzzleLock>();
        if (c.kept) {
            EXPECT_EQ(Shown(*lock), c.saved);
        } else {
            // None of the rejected rows would pass IsStart as saved, since each holds a digit
            // outside 0 to 3. Passing therefore means that a new start was dealt.
            EXPECT_TRUE(IsStart(Shown(*lock)));
            EXPECT_EQ(Saved(game), Shown(*lock));
            EXPECT_EQ(game.Tag(CPuzzleLock::kDealtTag), 1);
        }
    }
}

TEST(LockPuzzle, ChaptersWithoutTheTagsStillPlay) {
    {
        // Without the dealt tag only every dial at 0 counts as never dealt.
        PuzzleGame game;
        BuildShop(game, {true, false});
        ASSERT_TRUE(game.Start(4));
        EXPECT_TRUE(IsStart(Shown(*game.ControllerAs<CPuzzleLock>())));
        EXPECT_EQ(game.Tag(CPuzzleLock::kDealtTag), -1);
        // One dial off 0 is enough for the position to be kept, whether it is the first or a later
        // one.
        for (const Digits& saved : {Digits{0, 0, 1, 2}, Digits{7, 0, 0, 0}}) {
            // Written out by hand because Save would also set combo_dealt, which this chapter
            // doesn't declare.
            game.Script("tag combo1 " + std::to_string(saved[0]) + ", tag combo2 " +
                        std::to_string(saved[1]) + ", tag combo3 " + std::to_string(saved[2]) +
                        ", tag combo4 " + std::to_string(saved[3]));
            ASSERT_TRUE(game.Visit("test_shop", kQuickFrameMs));
            EXPECT_EQ(Shown(*game.ControllerAs<CPuzzleLock>()), saved);
        }
        game.Script("tag combo1 0, tag combo2 0, tag combo3 0, tag combo4 0");
        ASSERT_TRUE(game.Visit("test_shop", kQuickFrameMs));
        EXPECT_TRUE(IsStart(Shown(*game.ControllerAs<CPuzzleLock>())));
    }
    {
        // Without the digit tags nothing is kept: each visit deals, and the dials still roll.
        PuzzleGame game;
        BuildShop(game, {false, false});
        ASSERT_TRUE(game.Start(5));
        UseInk(game);
        auto* lock = game.ControllerAs<CPuzzleLock>();
        EXPECT_TRUE(IsStart(Shown(*lock)));
        EXPECT_EQ(Saved(game), Digits(kDials, -1));
        const Digits before = Shown(*lock);
        game.Action("combo", "0");
        game.Seconds(0.5f, kQuickFrameMs);
        // The start is random, so the expected digit is worked out from it: 3 becomes 2, and 0
        // wraps to 9.
        EXPECT_EQ(lock->Digit(0), before[0] == 0 ? 9 : before[0] - 1);
        EXPECT_EQ(Saved(game), Digits(kDials, -1));
    }
}

TEST(LockPuzzle, AStartThatWouldOpenTheLockIsDealtAgain) {
    PuzzleGame game;
    BuildShop(game);
    ASSERT_TRUE(game.Start());
    // A seed whose first four draws are the combination, and the four after them.
    auto draw = [] {
        // Has to draw as the lock deals, one number below 4 for each dial in order, or the seed
        // found here would not give the lock the same digits.
        Digits digits;
        for (int dial = 0; dial < kDials; ++dial) digits.push_back(int16_t(GameRandomBelow(4)));
        return digits;
    };
    uint32_t seed = 0;
    Digits second;
    // Seed 0 stands for "not found", so the search starts at 1. Four draws below 4 have 256
    // outcomes, so a match normally turns up long before the limit.
    for (uint32_t s = 1; s < 200000 && !seed; ++s) {
        GameSeedRandom(s);
        if (draw() != kCombination) continue;
        seed = s;
        second = draw();
    }
    ASSERT_NE(seed, 0u);
    // If the second four were the combination as well, the lock would have to deal again and the
    // expected digits would be wrong.
    ASSERT_NE(second, kCombination);

    // A dealt tag of 0 makes Init deal instead of keeping the zeros.
    Save(game, {0, 0, 0, 0}, 0);
    // The search has moved the generator on, so it is seeded again, directly before the lock is
    // set up, with no frames in between that could draw from it.
    GameSeedRandom(seed);
    CPuzzleLock lock;
    lock.Init("puzzle_lock", game.Scene());
    EXPECT_EQ(Shown(lock), second);
    EXPECT_EQ(Saved(game), second);
}

TEST(LockPuzzle, PlaysToCompletionOnceAndStaysOpen) {
    PuzzleGame game;
    BuildShop(game);
    ASSERT_TRUE(game.Start());
    UseInk(game);
    // Rolls only go down, so from here 3 goes to 2, 1 to 0, 0 through 9 down to 3, and 2 to 1.
    Save(game, {3, 1, 0, 2});
    ASSERT_TRUE(game.Visit("test_shop", kQuickFrameMs));
    auto* lock = game.ControllerAs<CPuzzleLock>();
    ASSERT_NE(lock, nullptr);
    const int lefts[kDials] = {327, 370, 415, 460};
    // Clicks the middle of a dial's hot spot and waits nine frames of 50 ms. That outlasts the 0.4
    // second roll; a click during a roll would be ignored and the count of rolls would come out
    // wrong.
    auto roll = [&](int dial) {
        game.Click(float(lefts[dial] + 13), 393);
        game.Seconds(0.45f, 50);
        game.Sounds().Quiet();
    };
    // The combination by clicks: one roll on dials 0, 1 and 3, seven on dial 2 (0, 9, ... 3).
    roll(0);
    roll(1);
    for (int i = 0; i < 7; ++i) roll(2);
    // Three dials are right and the last still shows 2, so the event must not have run.
    EXPECT_EQ(game.Tag("lock_done"), 0);
    roll(3);
    EXPECT_EQ(Shown(*lock), kCombination);
    EXPECT_TRUE(lock->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("lock_done"), 1);
    // The digits fade out from full in about half a second.
    EXPECT_GT(lock->RollProgress(), 100.0f);
    game.Seconds(0.6f, 50);
    EXPECT_EQ(lock->RollProgress(), 0.0f);

    // An open lock stays open: further combos roll nothing and sound nothing.
    const int sounds = game.Sounds().Count(kDialSound);
    roll(0);
    game.Action("combo", "2");
    EXPECT_EQ(lock->RollingDial(), -1);
    EXPECT_EQ(Shown(*lock), kCombination);
    EXPECT_EQ(game.Sounds().Count(kDialSound), sounds);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("lock_done"), 1);
    ASSERT_TRUE(game.Visit("test_shop", kQuickFrameMs));
    // The solved state outlasts a visit, and coming back doesn't run the event a second time.
    EXPECT_TRUE(game.ControllerAs<CPuzzleLock>()->IsSolved());
    EXPECT_EQ(game.Tag("lock_done"), 1);
}

}  // namespace
