#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_chains.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr int kBackground = 0;

// Chain n hangs at x 40 + 75 (n - 1), 60 wide; chain 12 overlaps chain 11 by five pixels.
int32_t ChainLeft(int n) { return n == 12 ? 845 : 40 + 75 * (n - 1); }
float ChainX(int n) { return float(ChainLeft(n) + 30); }
constexpr float kOverlapX = 847.0f;
constexpr float kChainY = 200.0f;

// Chains 10 to 12 come first in the scene file: "chain1" must still find chain 1.
void BuildHeap(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_chains", "puzzle_chains");
    for (int n : {10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        scene.Sprite("scenes\\test\\chain" + std::to_string(n) + ".png")
            .At(float(ChainLeft(n)), 100, float(n))
            .Hit(ChainLeft(n), 100, ChainLeft(n) + 60, 300);
    game.Chapter().Tag("chains_done").Event("puzzle_chains", "tag chains_done +1");
    game.AddSounds({"sounds\\chain_remove1.ogg", "sounds\\chain_remove2.ogg",
                    "sounds\\chain_reset.ogg", "sounds\\chains_reset.ogg"});
}

int Removals(PuzzleGame& game) {
    return game.Sounds().Count("sounds\\chain_remove1.ogg") +
           game.Sounds().Count("sounds\\chain_remove2.ogg");
}

TEST(ChainsPuzzle, ChainsComeOffFromTheTopAndAWrongOnePutsAllBack) {
    struct Case {
        const char* name;
        std::vector<int> clicks;  // chain numbers, 0 for the background
        int16_t next;             // the chain to come off next, at the end
        int removals;
        int wrongs;
    };
    const Case cases[] = {
        {"top down", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 0, 12, 0},
        {"pairs either way", {12, 11, 9, 10, 8, 7, 6, 5, 3, 4, 2, 1}, 0, 12, 0},
        {"chain 8 only when both of the pair are off", {12, 11, 10, 8}, 12, 3, 1},
        {"a lower chain first", {11}, 12, 0, 1},
        {"the background", {kBackground, 12}, 11, 1, 0},
        // A chain taken off fades out for half a second; clicks on it meanwhile do nothing.
        {"taken chains are not hit again", {12, 12, 11, 10, 10, 9}, 8, 4, 0},
        {"nor a pair's first", {12, 11, 9, 9, 10}, 8, 4, 0},
    };
    PuzzleGame game;
    BuildHeap(game);
    ASSERT_TRUE(game.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(game.Visit("test_chains", kQuickFrameMs));
        auto* chains = game.ControllerAs<CPuzzleChains>();
        ASSERT_NE(chains, nullptr);
        ASSERT_FALSE(chains->IsInert());
        game.Sounds().Quiet();
        game.Sounds().Clear();
        game.Scripts().Clear();
        const int16_t doneBefore = game.Tag("chains_done");
        for (int n : c.clicks) {
            game.Click(n == kBackground ? 500.0f : ChainX(n), n == kBackground ? 500.0f : kChainY);
            game.Frame(16);  // well inside the fade of a chain just taken
            game.Sounds().Quiet();
        }
        EXPECT_EQ(Removals(game), c.removals);
        EXPECT_EQ(game.Scripts().Count("conv 10b04"), c.wrongs);
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
        game.Frames(6, kQuickFrameMs);
        EXPECT_EQ(chains->NextChain(), c.next);
        EXPECT_EQ(game.Tag("chains_done") - doneBefore, c.next == 0 ? 1 : 0);
        // What hangs is what is still to come off.
        for (int n = 1; n <= CPuzzleChains::kChains; ++n)
            EXPECT_EQ(game.Object("chain" + std::to_string(n) + ".")->IsVisible(), n <= c.next)
                << n;
    }
}

TEST(ChainsPuzzle, TheResetSoundsForOneChainOrMoreAndTheAllowedChainWinsAnOverlap) {
    PuzzleGame game;
    BuildHeap(game);
    ASSERT_TRUE(game.Start());
    struct Case {
        int taken;
        int one, many;  // the reset sounds heard
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{3, 0, 1}}) {
        SCOPED_TRACE(c.taken);
        ASSERT_TRUE(game.Visit("test_chains", kQuickFrameMs));
        game.Sounds().Clear();
        for (int n = 12; n > 12 - c.taken; --n) {
            game.Click(ChainX(n), kChainY);
            game.Frames(6, kQuickFrameMs);
        }
        game.Action("reset");
        EXPECT_EQ(game.Sounds().Count("sounds\\chain_reset.ogg"), c.one);
        EXPECT_EQ(game.Sounds().Count("sounds\\chains_reset.ogg"), c.many);
        EXPECT_EQ(game.ControllerAs<CPuzzleChains>()->NextChain(), 12);
        game.Frames(6, kQuickFrameMs);
        for (int n = 1; n <= CPuzzleChains::kChains; ++n)
            EXPECT_TRUE(game.Object("chain" + std::to_string(n) + ".")->IsVisible()) << n;
    }

    // Where 11 and 12 overlap, 12 may come off: it does, and 11 is not refused. A script's
    // earlier fade of chain 12 leaves its waiter, which the chain's own fade takes off.
    game.Script("fade in chain12");
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    ASSERT_NE(game.Object("chain12")->m_waiter, nullptr);
    game.Scripts().Clear();
    game.Click(kOverlapX, kChainY);
    EXPECT_EQ(game.ControllerAs<CPuzzleChains>()->NextChain(), 11);
    EXPECT_FALSE(game.Scripts().Saw("conv 10b04"));
    EXPECT_EQ(game.Object("chain12")->m_waiter, nullptr);
}

TEST(ChainsPuzzle, PlaysToCompletionOnceThroughTheClicks) {
    PuzzleGame game;
    BuildHeap(game);
    ASSERT_TRUE(game.Start());
    auto* chains = game.ControllerAs<CPuzzleChains>();
    ASSERT_NE(chains, nullptr);
    // A wrong chain first puts everything back; then the heap comes off.
    for (int n : {12, 10}) {
        game.Click(ChainX(n), kChainY);
        ASSERT_TRUE(game.Settle());
    }
    game.Seconds(0.6f);
    EXPECT_EQ(chains->NextChain(), 12);
    EXPECT_TRUE(game.Object("chain12")->IsVisible());
    for (int n : {12, 11, 9, 10, 8, 7, 6, 5, 4, 3, 2, 1}) {
        game.Click(ChainX(n), kChainY);
        ASSERT_TRUE(game.Settle());
        game.Seconds(0.6f);
        game.Sounds().Quiet();
    }
    EXPECT_EQ(chains->NextChain(), 0);
    EXPECT_EQ(game.Tag("chains_done"), 1);
    // Bare, the wall takes clicks without effect.
    game.Click(ChainX(1), kChainY);
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(game.Tag("chains_done"), 1);
    EXPECT_EQ(game.Scripts().Count("conv 10b04"), 1);
}

}  // namespace
