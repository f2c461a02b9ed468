#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controllers/puzzles/puzzle_gears.h"
#include "tests/support/puzzle_kit/inert_check.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;
using Gear = CPuzzleGears::Gear;

constexpr uint32_t kTiny = 0xD02020u;
constexpr uint32_t kMedium = 0x20B040u;
constexpr uint32_t kLarge = 0x2040D0u;
constexpr uint32_t kFixed = 0xD0C020u;
// The board's corner; it is 420 wide, so a large gear on peg 7 reaches past its right edge.
constexpr float kBoardX = 300, kBoardY = 0;
constexpr float kPegOffsets[CPuzzleGears::kPegs][2] = {
    {131, 638}, {114, 474}, {307, 481}, {183, 351}, {363, 377},
    {341, 266}, {177, 167}, {390, 159}, {261, 21}};
float PegX(int peg) { return kBoardX + kPegOffsets[peg][0]; }
float PegY(int peg) { return kBoardY + kPegOffsets[peg][1]; }
// The tray's gears and their hot spots, right of the board.
struct TrayGear {
    const char* name;
    const char* word;
    int size;
    uint32_t colour;
    float y;
};
constexpr TrayGear kTray[] = {{"gear_tiny", "small", 40, kTiny, 100},
                              {"gear_medium", "medium", 80, kMedium, 200},
                              {"gear_large", "large", 120, kLarge, 340}};
constexpr float kTrayX = 860;

void BuildLantern(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_gears", "puzzle_gears");
    scene.Sprite("scenes\\test\\lantern_back_game.png")
        .At(kBoardX, kBoardY, -10)
        .Picture(420, 640, 0xFF202020u);
    for (const TrayGear& gear : kTray) {
        scene.Sprite(std::string("scenes\\test\\") + gear.name + ".png")
            .At(kTrayX, gear.y, 10)
            .Picture(gear.size, gear.size, 0xFF000000u | gear.colour);
        scene.HotSpot(std::string("scenes\\test\\tray_") + gear.word)
            .Hit(int32_t(kTrayX), int32_t(gear.y), int32_t(kTrayX) + gear.size,
                 int32_t(gear.y) + gear.size)
            .Script(std::string("action ") + gear.word);
    }
    // The fixed gear never shows in the tray.
    scene.Sprite("scenes\\test\\gear_small.png")
        .At(0, 0, 10)
        .Picture(60, 60, 0xFF000000u | kFixed)
        .Hidden();
    // A foreground object ends the board's clip before it.
    scene.Sprite("scenes\\test\\lamp.png").At(980, 600, 6000).Picture(20, 20);
    game.Chapter().Tag("gears_done").Event("puzzle_gears", "tag gears_done +1");
}

const TrayGear& TrayOf(Gear gear) { return kTray[gear]; }

// Takes the gear from the tray and puts it on the peg.
void Place(PuzzleGame& game, Gear gear, int peg) {
    ASSERT_TRUE(game.Settle());
    game.Click(kTrayX + 5, TrayOf(gear).y + 5);
    ASSERT_TRUE(game.Settle());
    game.Click(PegX(peg), PegY(peg));
}

constexpr Gear T = CPuzzleGears::GEAR_TINY;
constexpr Gear M = CPuzzleGears::GEAR_MEDIUM;
constexpr Gear L = CPuzzleGears::GEAR_LARGE;

TEST(GearsPuzzle, TheTrainTurnsPegByPegFromTheDriveGear) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, Gear>> placed;
        const char* turning;  // per peg 0 to 8: '-' still, '+' clockwise, 'a' anticlockwise
        bool completes;
    };
    const Case cases[] = {
        {"the solution", {{1, L}, {2, M}, {4, T}, {5, M}, {6, L}}, "+a+-a+a-+", true},
        {"from the far end", {{6, L}, {5, M}, {4, T}, {2, M}, {1, L}}, "+a+-a+a-+", true},
        {"one missing", {{1, L}, {2, M}, {4, T}, {6, L}}, "+a+-a----", false},
        {"side branches", {{1, L}, {3, T}, {2, M}, {4, T}, {5, M}, {7, T}, {6, L}},
         "+a++a+aa+", true},
        {"peg 7 driven by peg 6", {{1, L}, {2, M}, {4, T}, {5, M}, {6, L}, {7, L}},
         "+a+-a+a++", true},
        {"a wrong size first", {{1, M}, {2, M}, {4, T}}, "+--------", false},
        {"peg 8 does not hang on peg 7", {{1, L}, {2, M}, {4, T}, {5, M}, {7, T}},
         "+a+-a+-a-", false},
    };
    PuzzleGame game;
    BuildLantern(game);
    ASSERT_TRUE(game.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(game.Visit("test_gears", kQuickFrameMs));
        auto* gears = game.ControllerAs<CPuzzleGears>();
        ASSERT_NE(gears, nullptr);
        ASSERT_FALSE(gears->IsInert());
        const int16_t before = game.Tag("gears_done");
        for (auto [peg, gear] : c.placed) Place(game, gear, peg);
        ASSERT_TRUE(game.Settle());
        for (int16_t peg = 0; peg < CPuzzleGears::kPegs; ++peg) {
            const CPuzzleGears::Peg& state = gears->PegState(peg);
            const char expected = c.turning[peg];
            EXPECT_EQ(state.turning, expected != '-') << peg;
            if (state.turning) {
                EXPECT_EQ(state.direction, expected == 'a' ? CPuzzleGears::ANTICLOCKWISE
                                                           : CPuzzleGears::CLOCKWISE)
                    << peg;
            }
        }
        EXPECT_EQ(game.Tag("gears_done") - before, c.completes ? 1 : 0);
    }
}

TEST(GearsPuzzle, PegsTurnAtTheirGearsSpeedsAndStopTogether) {
    PuzzleGame game;
    BuildLantern(game);
    ASSERT_TRUE(game.Start());
    auto* gears = game.ControllerAs<CPuzzleGears>();
    ASSERT_NE(gears, nullptr);
    EXPECT_EQ(gears->PegState(0).gear, CPuzzleGears::GEAR_FIXED);
    EXPECT_EQ(gears->PegState(8).gear, CPuzzleGears::GEAR_FIXED);
    EXPECT_EQ(gears->PegAt(int16_t(PegX(0)), int16_t(PegY(0))), -1)
        << "the fixed pegs take no gear";
    EXPECT_EQ(gears->PegAt(int16_t(PegX(8)), int16_t(PegY(8))), -1);
    EXPECT_EQ(gears->PegAt(int16_t(PegX(3) + 49), int16_t(PegY(3))), 3);
    EXPECT_EQ(gears->PegAt(int16_t(PegX(3) + 50), int16_t(PegY(3))), -1);

    Place(game, L, 1);
    Place(game, T, 3);
    const float peg1 = gears->PegState(1).angle, peg3 = gears->PegState(3).angle;
    game.Frames(10, kQuickFrameMs);
    EXPECT_NEAR(gears->PegState(1).angle - peg1, -100.0f, 0.01f) << "100 a second backwards";
    EXPECT_NEAR(gears->PegState(3).angle - peg3, 200.0f, 0.01f) << "the tiny gear twice as fast";
    game.Frames(30, kQuickFrameMs);
    EXPECT_GT(gears->PegState(1).angle, -360.0f);
    EXPECT_LT(gears->PegState(3).angle, 360.0f);

    // A gear put on an occupied peg replaces the one there; taking peg 1's gear off stops the
    // train behind it, which keeps its angles.
    Place(game, M, 3);
    EXPECT_EQ(gears->PegState(3).gear, M);
    EXPECT_FALSE(gears->PegState(3).turning) << "a medium gear does not fit there";
    Place(game, T, 3);
    game.Frames(3, kQuickFrameMs);
    game.Click(PegX(1), PegY(1));
    EXPECT_EQ(gears->Carried(), L);
    EXPECT_EQ(gears->PegState(1).gear, CPuzzleGears::GEAR_NONE);
    EXPECT_FALSE(gears->PegState(1).turning);
    EXPECT_FALSE(gears->PegState(3).turning);
    const float kept = gears->PegState(3).angle;
    EXPECT_NE(kept, 0.0f);
    game.Frames(3, kQuickFrameMs);
    EXPECT_EQ(gears->PegState(3).angle, kept);
    EXPECT_TRUE(gears->PegState(0).turning) << "the drive gear always turns";
}

TEST(GearsPuzzle, TheCarriedGearFollowsTheCursorUntilPutBackOrPlaced) {
    PuzzleGame game;
    BuildLantern(game);
    ASSERT_TRUE(game.Start());
    auto* gears = game.ControllerAs<CPuzzleGears>();
    ASSERT_NE(gears, nullptr);
    CGameObject* tiny = game.Object("gear_tiny");
    CGameObject* large = game.Object("gear_large");
    auto inTray = [](CGameObject* gear, const TrayGear& tray) {
        return gear->m_position.x == kTrayX && gear->m_position.y == tray.y &&
               gear->m_position.z == 10.0f;
    };

    struct Step {
        const char* action;  // a word, or "right" / "away" for a right click / a click off pegs
        Gear carried;
    };
    const Step steps[] = {
        {"small", T}, {"small", CPuzzleGears::GEAR_NONE}, {"small", T}, {"large", L},
        {"right", CPuzzleGears::GEAR_NONE}, {"medium", M}, {"away", CPuzzleGears::GEAR_NONE},
        {"large", L}, {"nudge", CPuzzleGears::GEAR_NONE},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        const std::string action = step.action;
        if (action == "right")
            game.RightClick(500, 560);
        else if (action == "away")
            game.Click(500, 560);
        else
            game.Action(action);
        EXPECT_EQ(gears->Carried(), step.carried);
        game.Move(200, 400);
        game.Frame(16);
        for (Gear gear : {T, M, L}) {
            CGameObject* piece = game.Object(TrayOf(gear).name);
            if (gear == step.carried) {
                EXPECT_EQ(piece->m_position.x, 200.0f - float(TrayOf(gear).size / 2));
                EXPECT_EQ(piece->m_position.y, 400.0f - float(TrayOf(gear).size / 2));
                EXPECT_EQ(piece->m_position.z, 5100.0f);
            } else {
                EXPECT_TRUE(inTray(piece, TrayOf(gear))) << TrayOf(gear).name;
            }
        }
    }

    // Placed, the gear is back in the tray and a copy of it stands on the peg.
    game.Action("small");
    game.Click(PegX(4), PegY(4));
    EXPECT_EQ(gears->Carried(), CPuzzleGears::GEAR_NONE);
    EXPECT_TRUE(inTray(tiny, kTray[0]));
    EXPECT_EQ(gears->PegState(4).gear, T);
    // Taken off the peg, the tray's gear comes to the cursor.
    game.Move(PegX(4), PegY(4));
    game.Click(PegX(4), PegY(4));
    EXPECT_EQ(gears->Carried(), T);
    EXPECT_EQ(tiny->m_position.z, 5100.0f);
    game.RightClick(500, 560);
    EXPECT_TRUE(inTray(tiny, kTray[0]));
    EXPECT_TRUE(inTray(large, kTray[2]));
}

// The gears on the pegs are drawn inside the board, upright once stopped; the carried gear
// is drawn above it all, unclipped.
TEST(GearsPuzzle, PegGearsAreDrawnClippedToTheBoardAndTheCarriedOneIsNot) {
    PuzzleGame game;
    BuildLantern(game);
    ASSERT_TRUE(game.Start());
    Place(game, M, 2);  // stands still: peg 1 is empty
    Place(game, L, 7);  // spans x 630 to 750; the board ends at 720
    game.Action("large");
    game.Move(760, 600);  // the carried large gear spans 700 to 820, across the board's edge
    game.Frame(16);
    EXPECT_EQ(game.Pixel(int(PegX(2)), int(PegY(2))), kMedium);
    EXPECT_EQ(game.Pixel(int(PegX(2)) - 38, int(PegY(2)) - 38), kMedium) << "upright";
    EXPECT_EQ(game.Pixel(int(PegX(0)), int(PegY(0))), kFixed) << "the drive gear";
    EXPECT_EQ(game.Pixel(710, int(PegY(7))), kLarge);
    EXPECT_NE(game.Pixel(730, int(PegY(7))), kLarge) << "clipped at the board's edge";
    EXPECT_EQ(game.Pixel(810, 600), kLarge) << "the carried gear is not clipped";
    EXPECT_EQ(game.Object("gear_large")->m_rotation.z, 0.0f);
}

TEST(GearsPuzzle, PlaysToCompletionOnceThroughTheTrayAndThePegs) {
    PuzzleGame game;
    BuildLantern(game);
    ASSERT_TRUE(game.Start());
    auto* gears = game.ControllerAs<CPuzzleGears>();
    ASSERT_NE(gears, nullptr);
    const std::pair<int, Gear> solution[] = {{1, L}, {2, M}, {4, T}, {5, M}, {6, L}};
    for (auto [peg, gear] : solution) {
        EXPECT_EQ(game.Tag("gears_done"), 0);
        Place(game, gear, peg);
        ASSERT_TRUE(game.Settle());
    }
    EXPECT_TRUE(gears->PegState(8).turning);
    EXPECT_EQ(game.Tag("gears_done"), 1);
    // A side branch added and taken off again leaves the last peg turning: not sent again.
    Place(game, T, 3);
    game.Click(PegX(3), PegY(3));
    game.RightClick(500, 560);
    ASSERT_TRUE(game.Settle());
    EXPECT_TRUE(gears->PegState(8).turning);
    EXPECT_EQ(game.Tag("gears_done"), 1);
}

// A scene that lacks some of the puzzle's pieces leaves the puzzle inert: the piece it has
// neither moves nor turns, and nothing sounds.
TEST(GearsPuzzle, WithoutItsPiecesThePuzzleStaysInert) {
    puzzle_kit::ExpectInertWithOnePiece(
        {"puzzle_gears", "gear_large.png",
         [](PuzzleGame& g) {
             auto* puzzle = g.ControllerAs<CPuzzleGears>();
             return puzzle && puzzle->IsInert();
         },
         [](PuzzleGame& g) { g.Action("large"); }});
}

}  // namespace
