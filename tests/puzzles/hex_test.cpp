/*
 * Plays a board of turning blocks in a small built scene and checks how it is dealt, turned, saved
 * and completed. An arrangement is a list with one number per block, the block's angle in steps of
 * 60 degrees. Save writes such a list into the chapter's hex tags by script, Saved reads it back
 * from them, and Standing takes it from the controller, so a test can compare what is kept with
 * what is on the board. The controller meets the tags when the scene is visited, so a test calls
 * Save before Visit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_hex.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;
using Sixths = std::vector<int16_t>;

constexpr int kBlocks = CPuzzleHex::kBlocks;

// Six blocks to a row, 120 pixels apart both ways: block 8 is in column 2 of row 1, at (340, 200).
float BlockX(int block) { return 100.0f + 120.0f * float(block % 6); }
float BlockY(int block) { return 80.0f + 120.0f * float(block / 6); }

// Names count from 1, block numbers from 0. The closing dot ends the name, so "block_1." is not
// found inside "block_10.png".
std::string BlockName(int block) { return "block_" + std::to_string(block + 1) + "."; }

// Blocks 10 to 17 come first in the scene file: "block_1" must still find block 1. Each
// block has a hot spot that turns it.
void BuildHex(PuzzleGame& game, bool listTags = true) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_hex", "puzzle_hex");
    std::vector<int> order;
    for (int block = 9; block < kBlocks; ++block) order.push_back(block);
    for (int block = 0; block < 9; ++block) order.push_back(block);
    // Only block 0 has a 61 by 52 picture. The others are 90 square, so a block turning about its
    // own middle would have its centre at 45, 45 and fail the check for 30, 26.
    for (int block : order)
        scene.Sprite("scenes\\test\\" + BlockName(block) + "png")
            .At(BlockX(block), BlockY(block), 10)
            .Picture(block == 0 ? 61 : 90, block == 0 ? 52 : 90);
    for (int block = 0; block < kBlocks; ++block)
        scene.HotSpot("scenes\\test\\turn" + std::to_string(block))
            .Hit(int32_t(BlockX(block)), int32_t(BlockY(block)), int32_t(BlockX(block)) + 60,
                 int32_t(BlockY(block)) + 52)
            .Script("action turn " + std::to_string(block));
    // Tags left unlisted read as -1 in Saved, a value no arrangement contains.
    if (listTags)
        for (int block = 0; block < kBlocks; ++block)
            game.Chapter().Tag("hex" + std::to_string(block));
    // The event adds 1 instead of setting a value, so a second completion would show as 2.
    game.Chapter().Tag("hex_done").Event("puzzle_hex", "tag hex_done +1");
    game.AddSound("sounds\\click3.ogg");
}

Sixths Saved(PuzzleGame& game) {
    Sixths sixths;
    for (int block = 0; block < kBlocks; ++block)
        sixths.push_back(game.Tag("hex" + std::to_string(block)));
    return sixths;
}

// Sends one script, such as "tag hex0 5, tag hex1 0, ...", and settles so that it has run before
// the caller goes on. The list needs kBlocks entries. A failed ASSERT leaves only this helper, not
// the test that called it.
void Save(PuzzleGame& game, const Sixths& sixths) {
    std::string script;
    for (int block = 0; block < kBlocks; ++block)
        script += (block ? ", tag hex" : "tag hex") + std::to_string(block) + " " +
                  std::to_string(sixths[size_t(block)]);
    game.Script(script);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
}

// The cast drops any fraction: 300 degrees gives 5, but a block caught at 90 would give 1. The
// result is exact only while the blocks are at rest.
Sixths Standing(const CPuzzleHex& hex) {
    Sixths sixths;
    for (int block = 0; block < kBlocks; ++block)
        sixths.push_back(int16_t(hex.Angle(block) / 60.0f));
    return sixths;
}

TEST(HexPuzzle, DealsNeverStartSolvedAndAreKeptInTheTags) {
    PuzzleGame game;
    BuildHex(game);
    ASSERT_TRUE(game.Start(11));
    for (uint32_t seed : {1u, 2u, 3u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        // All zeros is every block upright, the solved board, so the visit must deal instead of
        // restoring it. The seed is set after the save, right before that deal.
        Save(game, Sixths(kBlocks, 0));
        game.Seed(seed);
        ASSERT_TRUE(game.Visit("test_hex", kQuickFrameMs));
        auto* hex = game.ControllerAs<CPuzzleHex>();
        ASSERT_NE(hex, nullptr);
        ASSERT_FALSE(hex->IsInert());
        EXPECT_FALSE(hex->IsSolved());
        EXPECT_EQ(Saved(game), Standing(*hex));
        for (int block = 0; block < kBlocks; ++block) {
            CGameObject* object = game.Object(BlockName(block));
            // The object's roll is in radians, the controller's angle in degrees.
            EXPECT_FLOAT_EQ(object->m_rotation.z, hex->Angle(block) * kDegreesToRadians) << block;
            // Every block turns about the middle of block_1's picture.
            EXPECT_EQ(object->m_rotationCentre.x, 30.0f) << block;
            EXPECT_EQ(object->m_rotationCentre.y, 26.0f) << block;
        }
    }

    // A damaged arrangement (a sixth of 7) is no arrangement: the blocks are dealt anew.
    Sixths damaged(kBlocks, 1);
    damaged[3] = 7;
    Save(game, damaged);
    ASSERT_TRUE(game.Visit("test_hex", kQuickFrameMs));
    auto* hex = game.ControllerAs<CPuzzleHex>();
    EXPECT_FALSE(hex->IsSolved());
    EXPECT_NE(Standing(*hex), damaged);
    EXPECT_EQ(Saved(game), Standing(*hex));
}

TEST(HexPuzzle, AChapterWithoutTheTagsDealsEveryVisitAndKeepsNothing) {
    PuzzleGame game;
    BuildHex(game, false);
    ASSERT_TRUE(game.Start(5));
    auto* hex = game.ControllerAs<CPuzzleHex>();
    ASSERT_NE(hex, nullptr);
    EXPECT_FALSE(hex->IsSolved());
    EXPECT_EQ(Saved(game), Sixths(kBlocks, -1));
    const Sixths first = Standing(*hex);
    ASSERT_TRUE(game.Visit("test_hex", kQuickFrameMs));
    EXPECT_NE(Standing(*game.ControllerAs<CPuzzleHex>()), first);
}

TEST(HexPuzzle, TurnsGoBySixthsOneBlockAtATimeAndTheUnsolvedBoardIsSaved) {
    PuzzleGame game;
    BuildHex(game);
    ASSERT_TRUE(game.Start());
    Sixths start(kBlocks, 0);
    start[0] = 5;
    start[5] = 1;
    start[6] = 2;
    Save(game, start);
    ASSERT_TRUE(game.Visit("test_hex", kQuickFrameMs));
    auto* hex = game.ControllerAs<CPuzzleHex>();
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(Standing(*hex), start) << "the saved board stands as it was left";

    struct Step {
        const char* argument;
        float seconds;
        int block;     // whose angle is checked
        float angle;
        int16_t saved;  // its tag then
        int clicks;
    };
    // The steps run on one board, each from where the last left it. Block 5 starts at 60; its
    // second step checks it before any frame has run, so angle and tag are still old though the
    // click has sounded. The frame of the refused "3" then brings it to 120, and the next "5"
    // takes it to 180.
    const Step steps[] = {
        {"0", 1.0f, 0, 0.0f, 0, 1},  // 300 + 60 rests at 0, not 360
        {"5", 0.0f, 5, 60.0f, 1, 2},
        {"3", 1.0f, 3, 0.0f, 0, 2},  // while block 5 turns: nothing, no sound
        {"5", 1.0f, 5, 180.0f, 3, 3},
        {"17", 1.0f, 5, 180.0f, 3, 3},  // no such block
        {"-1", 1.0f, 5, 180.0f, 3, 3},
        {"", 1.0f, 5, 180.0f, 3, 3},
        {"x", 1.0f, 5, 180.0f, 3, 3},
        {"5", 1.0f, 5, 240.0f, 4, 4},
        {"5", 1.0f, 5, 300.0f, 5, 5},
        {"5", 1.0f, 5, 0.0f, 0, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.argument);
        game.Action("turn", step.argument);
        // One frame of a second is far longer than a turn of 60 degrees needs, so this also checks
        // that a block stops at its sixth and does not run past it.
        if (step.seconds > 0.0f) game.Frame(uint32_t(step.seconds * 1000.0f));
        EXPECT_FLOAT_EQ(hex->Angle(step.block), step.angle);
        EXPECT_EQ(game.Tag("hex" + std::to_string(step.block)), step.saved);
        EXPECT_EQ(game.Sounds().Count("sounds\\click3.ogg"), step.clicks);
    }
    EXPECT_EQ(hex->TurningBlock(), -1);
    // By now only block 6 is off, at 120 degrees, so its tag holds 2 and the rest hold 0.
    const Sixths before = Saved(game);
    EXPECT_EQ(before, Standing(*hex));

    // Block 6 may rest upside down: 120 + 60 solves the board. That turn is not saved.
    EXPECT_FALSE(hex->IsSolved());
    game.Action("turn", "6");
    game.Frame(1000);
    EXPECT_FLOAT_EQ(hex->Angle(6), 180.0f);
    EXPECT_TRUE(hex->IsSolved());
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(game.Tag("hex_done"), 1);
    // Block 6 stands at 180 but its tag still holds 2, so the next visit opens one turn short of
    // the solution.
    EXPECT_EQ(Saved(game), before);

    // The next visit finds the board as the tags kept it.
    ASSERT_TRUE(game.Visit("test_hex", kQuickFrameMs));
    EXPECT_EQ(Standing(*game.ControllerAs<CPuzzleHex>()), before);
}

TEST(HexPuzzle, PlaysToCompletionOnceThroughTheBlocks) {
    PuzzleGame game;
    BuildHex(game);
    ASSERT_TRUE(game.Start(77));
    auto* hex = game.ControllerAs<CPuzzleHex>();
    ASSERT_NE(hex, nullptr);
    // Clicks the middle of the block's hot spot, whose script sends the turn. The time run
    // afterwards must outlast the 0.24 seconds of a turn, because a click during a turn is
    // ignored.
    auto turn = [&](int block) {
        game.Click(BlockX(block) + 30.0f, BlockY(block) + 26.0f);
        game.Settle();
        game.Seconds(0.25f, 50);  // 60 degrees at 250 a second
    };
    // The player turns each block upright by what it shows, the five that may rest upside
    // down by the shorter way.
    for (int block = 0; block < kBlocks; ++block) {
        const float roll = game.Object(BlockName(block))->m_rotation.z;
        // Rounding removes the small error of the trip through radians; without it 119.99 would be
        // cut to 119 below.
        const float degrees = std::round(roll / kDegreesToRadians);
        // Sixths left to upright: 300 gives 1, 120 gives 4, and the remainder makes 0 give 0
        // instead of 6.
        int turns = (360 - int(degrees)) % 360 / 60;
        const bool flexible = block == 6 || block == 7 || block == 8 || block == 11 || block == 13;
        // Three turns fewer end at 180 instead of 0: a flexible block at 120 needs 1 turn, not 4.
        if (flexible && turns >= 3) turns -= 3;
        for (int i = 0; i < turns; ++i) turn(block);
        game.Sounds().Quiet();
    }
    ASSERT_TRUE(game.Settle());
    EXPECT_TRUE(hex->IsSolved());
    EXPECT_EQ(game.Tag("hex_done"), 1);

    // A full round of one block comes back to the solution: no second completion.
    for (int i = 0; i < 6; ++i) turn(2);
    ASSERT_TRUE(game.Settle());
    EXPECT_TRUE(hex->IsSolved());
    EXPECT_EQ(game.Tag("hex_done"), 1);
}

}  // namespace
