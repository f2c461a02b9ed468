#include <gtest/gtest.h>

#include <array>
#include <string>

#include "controllers/puzzles/puzzle_crypt.h"
#include "engine/scene/script_conditions.h"
#include "tests/support/puzzle_kit/inert_check.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr uint32_t kStone = 0xA08060u;
constexpr const char* kBarNames[CPuzzleCrypt::kBars] = {"bar_top", "bar_m_top", "bar_mid",
                                                        "bar_m_bot", "bar_bot"};
// Every bar starts at x 400, so the base is 240: even bars run from -112 to 400 (they start
// at their right ends), odd ones from 400 to 912 (at their left ends). The frame spans x 100 to
// 900; the levers lie below it.
constexpr float kStartX = 400;
constexpr int32_t kBase = 240;
constexpr float kBarY[CPuzzleCrypt::kBars] = {120, 190, 260, 330, 400};
constexpr float kLeverY = 580;
float LeverX(int lever) { return 150.0f + 170.0f * float(lever); }

void BuildCrypt(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_crypt", "puzzle_crypt");
    scene.Sprite("scenes\\test\\crypt_back_game.png")
        .At(100, 100, -10)
        .Picture(800, 380, 0xFF202020u);
    for (int bar = 0; bar < CPuzzleCrypt::kBars; ++bar)
        scene.Sprite(std::string("scenes\\test\\") + kBarNames[bar] + ".png")
            .At(kStartX, kBarY[bar], 10)
            .Picture(400, 50, 0xFF000000u | kStone);
    for (int lever = 0; lever < CPuzzleCrypt::kBars; ++lever) {
        const int32_t left = int32_t(LeverX(lever)) - 40;
        scene.HotSpot("scenes\\test\\lever" + std::to_string(lever))
            .Hit(left, 540, left + 80, 620)
            .Script("action bar " + std::to_string(lever));
    }
    game.Chapter().Tag("crypt_done").Event("puzzle_crypt", "tag crypt_done +1");
    game.AddSound("sounds\\stone.ogg");
}

using Bars = std::array<int32_t, CPuzzleCrypt::kBars>;  // x less the base

Bars Positions(const CPuzzleCrypt& crypt) {
    Bars x;
    for (int16_t bar = 0; bar < CPuzzleCrypt::kBars; ++bar)
        x[size_t(bar)] = TruncateToInt32(crypt.BarX(bar)) - crypt.BaseX();
    return x;
}

TEST(CryptPuzzle, LeversSlideTheirBarsUpToTheEndsOfTheirRuns) {
    PuzzleGame game;
    BuildCrypt(game);
    ASSERT_TRUE(game.Start());
    auto* crypt = game.ControllerAs<CPuzzleCrypt>();
    ASSERT_NE(crypt, nullptr);
    ASSERT_FALSE(crypt->IsInert());
    EXPECT_EQ(crypt->m_kind, PUZZLE_KIND_PUZZLE);
    EXPECT_EQ(crypt->BaseX(), kBase);
    EXPECT_EQ(crypt->LeftEnd(0), kBase - 352);
    EXPECT_EQ(crypt->RightEnd(1), kBase + 672);

    struct Step {
        const char* lever;
        Bars after;
        bool sound;
    };
    const Step steps[] = {
        {"0", {-96, 160, 32, 160, 160}, true},
        {"0", {-352, 160, -96, 160, 160}, true},    // bar 0 stops at its end
        {"0", {-352, 160, -224, 160, 160}, true},   // only bar 2 moves
        {"0", {-352, 160, -352, 160, 160}, true},
        {"0", {-352, 160, -352, 160, 160}, false},  // both at their ends: no move, no sound
        {"1", {-224, 416, -352, 288, 160}, true},
        {"3", {-224, 544, -352, 544, 160}, true},   // bar 4 stays at its right end
        {"1", {-96, 672, -352, 672, 160}, true},    // a 256 move 128 before the end
        {"5", {-96, 672, -352, 672, 160}, false},   // no such lever
        {"", {-96, 672, -352, 672, 160}, false},
        {"4", {-96, 544, -352, 672, -96}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.lever);
        game.Sounds().Quiet();
        game.Sounds().Clear();
        game.Action("BAR", step.lever);
        EXPECT_EQ(game.Sounds().Count("sounds\\stone.ogg"), step.sound ? 1 : 0);
        game.Seconds(1.1f, kQuickFrameMs);
        EXPECT_FALSE(crypt->IsMoving());
        EXPECT_EQ(Positions(*crypt), step.after);
        // The condition: can the bar still go toward its solved end?
        for (int bar = 0; bar < CPuzzleCrypt::kBars; ++bar) {
            const bool canGo = bar % 2 == 0 ? step.after[size_t(bar)] > -352
                                            : step.after[size_t(bar)] < 672;
            EXPECT_EQ(EvalCondition(("action bar " + std::to_string(bar)).c_str()), canGo) << bar;
        }
    }
    EXPECT_FALSE(EvalCondition("action bar 5"));
    EXPECT_FALSE(EvalCondition("action lever 1"));
    EXPECT_EQ(game.Tag("crypt_done"), 0);
}

TEST(CryptPuzzle, ASlideTakesItsTimeAndLeversWaitForIt) {
    PuzzleGame game;
    BuildCrypt(game);
    ASSERT_TRUE(game.Start());
    auto* crypt = game.ControllerAs<CPuzzleCrypt>();
    ASSERT_NE(crypt, nullptr);
    EXPECT_TRUE(EvalCondition("action bar 1"));
    game.Action("bar", "1");
    // 256 pixels at 250 a second take 1.024 s.
    game.Frames(10, kQuickFrameMs);
    EXPECT_TRUE(crypt->IsMoving());
    EXPECT_EQ(crypt->BarMotion(1), CPuzzleCrypt::MOTION_RIGHT);
    EXPECT_FLOAT_EQ(crypt->BarX(1), kStartX + 250.0f);
    EXPECT_FALSE(EvalCondition("action bar 1")) << "false while a bar moves";
    EXPECT_FALSE(EvalCondition("action bar 4"));
    game.Sounds().Quiet();
    game.Sounds().Clear();
    game.Action("bar", "3");
    EXPECT_EQ(game.Sounds().Count("sounds\\stone.ogg"), 0) << "ignored while a bar moves";
    game.Frame(100);
    EXPECT_FALSE(crypt->IsMoving());
    EXPECT_EQ(Positions(*crypt), (Bars{160, 416, 160, 288, 160})) << "bar 0 was at its end";
}

TEST(CryptPuzzle, TheFrameClipsTheBars) {
    PuzzleGame game;
    BuildCrypt(game);
    ASSERT_TRUE(game.Start());
    game.Action("bar", "1");  // bar 1 slides to 656, past the frame's right edge at 900
    game.Seconds(1.1f, kQuickFrameMs);
    game.Move(1000, 20);
    game.Frame(16);
    EXPECT_EQ(game.Pixel(880, 210), kStone) << "inside the frame";
    EXPECT_NE(game.Pixel(920, 210), kStone) << "beyond it the bar is not drawn";
    EXPECT_EQ(game.Pixel(450, 140), kStone) << "bar 0 stayed";
    EXPECT_NE(game.Pixel(300, 140), kStone);
}

TEST(CryptPuzzle, PlaysToCompletionOnceThroughTheLevers) {
    PuzzleGame game;
    BuildCrypt(game);
    ASSERT_TRUE(game.Start());
    auto* crypt = game.ControllerAs<CPuzzleCrypt>();
    ASSERT_NE(crypt, nullptr);
    const int levers[] = {1, 3, 2, 2, 4, 1, 0, 0};
    for (int lever : levers) {
        EXPECT_FALSE(crypt->IsSolved());
        game.Click(LeverX(lever), kLeverY);
        ASSERT_TRUE(game.Settle());
        EXPECT_EQ(game.Tag("crypt_done"), 0) << "only at the end of a slide";
        game.Seconds(1.1f, kQuickFrameMs);
        game.Sounds().Quiet();
    }
    ASSERT_TRUE(game.Settle());
    EXPECT_TRUE(crypt->IsSolved());
    EXPECT_EQ(Positions(*crypt), (Bars{-352, 672, -352, 672, -352}));
    EXPECT_EQ(game.Tag("crypt_done"), 1);
    // Away from the solution and back: not sent again on this visit.
    for (int lever : {1, 0}) {
        game.Click(LeverX(lever), kLeverY);
        ASSERT_TRUE(game.Settle());
        game.Seconds(1.1f, kQuickFrameMs);
    }
    ASSERT_TRUE(game.Settle());
    EXPECT_TRUE(crypt->IsSolved());
    EXPECT_EQ(game.Tag("crypt_done"), 1);
}

// A scene that lacks some of the puzzle's pieces leaves the puzzle inert: the piece it has
// neither moves nor turns, and nothing sounds.
TEST(CryptPuzzle, WithoutItsPiecesThePuzzleStaysInert) {
    puzzle_kit::ExpectInertWithOnePiece(
        {"puzzle_crypt", "bar_top.png",
         [](PuzzleGame& g) {
             auto* puzzle = g.ControllerAs<CPuzzleCrypt>();
             return puzzle && puzzle->IsInert();
         },
         [](PuzzleGame& g) { g.Action("bar", "1"); }});
}

}  // namespace
