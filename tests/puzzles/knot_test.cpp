#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_knot.h"
#include "shell/sound_manager.h"
#include "tests/support/pixel_checks.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr const char* kSpin = "sounds\\knot_spin.ogg";
constexpr const char* kStop = "sounds\\knot_stop.ogg";
constexpr uint32_t kWall = 0xFF303030u;
constexpr uint32_t kSymbolColours[CPuzzleKnot::kSymbols] = {
    0xFFE04040u, 0xFF40E040u, 0xFF4040E0u, 0xFFE0E040u, 0xFFE040E0u, 0xFF40E0E0u, 0xFFF0F0F0u};
const char* const kSymbolFiles[CPuzzleKnot::kSymbols] = {
    "Honda01", "Honda02", "Honda03", "Harness01", "Harness02", "Handcuff01", "Handcuff02"};
// The machine's board, not a background: the scene stays full screen.
constexpr int kBoardX = 80;
constexpr int kBoardY = 40;

void BuildMachine(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_knot", "puzzle_knot");
    scene.Sprite("scenes\\test\\garage_wall.png").At(0, 0, -5000).Picture(1024, 768, kWall);
    scene.Sprite("scenes\\test\\garage_back_game.png")
        .At(float(kBoardX), float(kBoardY), -4000)
        .Picture(860, 560, 0xFF202020u);
    for (int i = 0; i < CPuzzleKnot::kSymbols; ++i)
        scene.Sprite(std::string("scenes\\test\\") + kSymbolFiles[i] + ".png")
            .At(0, 0, 10)
            .Picture(170, 191, kSymbolColours[i])
            .Hidden();
    // The reels are drawn under the foreground.
    scene.Sprite("scenes\\test\\garage_lamp.png").At(1000, 0, 6000).Picture(20, 20);
    game.Chapter()
        .Tag("knot_done")
        .Event("puzzle_knot", "tag knot_done +1")
        .Line("9b02", "Those are not the knots.");
    game.AddSounds({kSpin, kStop});
}

bool SpinPlaying() { return g_pSoundManager && g_pSoundManager->IsSoundPlaying(kSpin); }

// Runs reel's scroll position on to the target (a whole pixel), in frames of whole pixels.
void SpinTo(PuzzleGame& game, CPuzzleKnot* knot, int reel, float target) {
    float gap = target - knot->Scroll(reel);
    if (gap < 0) gap += CPuzzleKnot::kStep;
    for (; gap >= 10.0f; gap -= 10.0f) game.Frame(40);
    for (; gap >= 1.0f; gap -= 1.0f) game.Frame(4);
}

int16_t Dropped(int16_t before, int steps) {
    return int16_t(((before - steps) % CPuzzleKnot::kStrip + CPuzzleKnot::kStrip) %
                   CPuzzleKnot::kStrip);
}

TEST(KnotPuzzle, EachReelCarriesItsOwnPictureAndFourOthersDealtFromTheSeed) {
    PuzzleGame game;
    BuildMachine(game);
    ASSERT_TRUE(game.Start());
    std::vector<std::vector<int16_t>> deals;
    for (uint32_t seed : {7u, 7u, 8u}) {
        game.Seed(seed);
        ASSERT_TRUE(game.Visit("test_knot"));
        auto* knot = game.ControllerAs<CPuzzleKnot>();
        ASSERT_NE(knot, nullptr);
        ASSERT_FALSE(knot->IsInert());
        std::vector<int16_t> deal;
        for (int reel = 0; reel < CPuzzleKnot::kReels; ++reel) {
            EXPECT_EQ(knot->Strip(reel, 0), reel);
            std::set<int16_t> shown;
            for (int position = 0; position < CPuzzleKnot::kStrip; ++position) {
                const int16_t symbol = knot->Strip(reel, position);
                EXPECT_GE(symbol, 0);
                EXPECT_LT(symbol, CPuzzleKnot::kSymbols);
                shown.insert(symbol);
                deal.push_back(symbol);
            }
            EXPECT_EQ(shown.size(), 5u) << "five different pictures on reel " << reel;
            EXPECT_EQ(knot->State(reel), CPuzzleKnot::REEL_SPINNING);
        }
        deals.push_back(deal);
        EXPECT_EQ(knot->ReelX(1), float(kBoardX + 401));
        EXPECT_EQ(knot->ReelTop(), float(kBoardY + 330));
    }
    EXPECT_EQ(deals[0], deals[1]) << "one seed, one deal";
    EXPECT_NE(deals[0], deals[2]);
}

// A click stops the next reel on the nearest picture: below 85 it runs on to 85, below 171 it
// steps back to it, from 171 it runs on through the next picture.
TEST(KnotPuzzle, AClickStopsTheNextReelOnTheNearestPicture) {
    struct Case {
        float position;
        int16_t state;
        int drops;  // pictures passed on the way to the rest
    };
    const Case cases[] = {
        {0, CPuzzleKnot::REEL_STOPPING, 0},       {84, CPuzzleKnot::REEL_STOPPING, 0},
        {85, CPuzzleKnot::REEL_STEPPING_BACK, 0}, {170, CPuzzleKnot::REEL_STEPPING_BACK, 0},
        {171, CPuzzleKnot::REEL_STOPPING_NEXT, 1}, {190, CPuzzleKnot::REEL_STOPPING_NEXT, 1},
    };
    PuzzleGame game;
    BuildMachine(game);
    ASSERT_TRUE(game.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_TRUE(game.Visit("test_knot", kQuickFrameMs));
        auto* knot = game.ControllerAs<CPuzzleKnot>();
        ASSERT_NE(knot, nullptr);
        SpinTo(game, knot, 0, c.position);
        ASSERT_EQ(knot->Scroll(0), c.position);
        const int16_t before = knot->Offset(0);
        game.Sounds().Clear();
        game.Click(500, 300);
        EXPECT_EQ(knot->State(0), c.state);
        EXPECT_EQ(knot->NextReel(), 1);
        game.Seconds(0.5f);
        EXPECT_EQ(knot->State(0), CPuzzleKnot::REEL_STOPPED);
        EXPECT_EQ(knot->Scroll(0), CPuzzleKnot::kRest);
        EXPECT_EQ(knot->Offset(0), Dropped(before, c.drops));
        EXPECT_EQ(game.Sounds().Count(kStop), 1);
        EXPECT_EQ(knot->State(1), CPuzzleKnot::REEL_SPINNING) << "the others spin on";
        EXPECT_TRUE(SpinPlaying());
    }
}

// Frame time is not cut: a long frame passes several pictures, one offset each, and a reel
// stopping through the next picture still stops at the first rest it comes to.
TEST(KnotPuzzle, ALongFramePassesPicturesOneByOne) {
    PuzzleGame game;
    BuildMachine(game);
    ASSERT_TRUE(game.Start());
    auto* knot = game.ControllerAs<CPuzzleKnot>();
    ASSERT_NE(knot, nullptr);
    SpinTo(game, knot, 0, 100);
    const int16_t spinning = knot->Offset(0);
    game.Frame(2000);  // 500 pixels: from 100 past 191, 382 and 573 to 27
    EXPECT_EQ(knot->Scroll(0), 27.0f);
    EXPECT_EQ(knot->Offset(0), Dropped(spinning, 3));
    SpinTo(game, knot, 0, 180);
    const int16_t stopping = knot->Offset(0);
    game.Click(500, 300);
    game.Frame(2000);
    EXPECT_EQ(knot->State(0), CPuzzleKnot::REEL_STOPPED);
    EXPECT_EQ(knot->Scroll(0), CPuzzleKnot::kRest);
    EXPECT_EQ(knot->Offset(0), Dropped(stopping, 1)) << "one picture on, however long the frame";
}

// Stops each reel when its own picture is about to come into the stop row.
void StopReelOnItsOwnPicture(PuzzleGame& game, CPuzzleKnot* knot, int reel) {
    for (int i = 0; i < 400; ++i) {
        if (knot->Offset(reel) == 0 && knot->Scroll(reel) < CPuzzleKnot::kRest - 8) break;
        game.Frame(16);
    }
    ASSERT_EQ(knot->Offset(reel), 0);
    game.Click(500, 300);
}

TEST(KnotPuzzle, AWrongSpinTalksAndSpinsAgainAndTheRightOneTiesTheKnotOnce) {
    PuzzleGame game;
    BuildMachine(game);
    game.AddScene("test_garage", "");
    ASSERT_TRUE(game.Start());
    auto* knot = game.ControllerAs<CPuzzleKnot>();
    ASSERT_NE(knot, nullptr);
    EXPECT_TRUE(SpinPlaying()) << "the reels spin from the start";

    // A wrong spin: reel 2 stops one picture past its own.
    StopReelOnItsOwnPicture(game, knot, 0);
    StopReelOnItsOwnPicture(game, knot, 1);
    for (int i = 0; i < 400 && !(knot->Offset(2) == 1 && knot->Scroll(2) < 70); ++i) game.Frame(16);
    game.Click(500, 300);
    EXPECT_EQ(knot->NextReel(), 3);
    game.Scripts().Clear();
    game.Click(500, 300);  // a fourth click is ignored
    game.Seconds(0.5f);
    EXPECT_TRUE(game.Scripts().Saw("conv 9b02"));
    ASSERT_TRUE(game.Settle());
    game.Frame(16);
    EXPECT_EQ(knot->NextReel(), 0);
    for (int reel = 0; reel < CPuzzleKnot::kReels; ++reel)
        EXPECT_EQ(knot->State(reel), CPuzzleKnot::REEL_SPINNING) << reel;
    EXPECT_TRUE(SpinPlaying()) << "the reset starts the spin again";
    EXPECT_EQ(game.Tag("knot_done"), 0);

    for (int reel = 0; reel < CPuzzleKnot::kReels; ++reel) {
        StopReelOnItsOwnPicture(game, knot, reel);
        if (reel < 2) {
            EXPECT_TRUE(SpinPlaying());
        }
    }
    game.Seconds(0.5f);
    EXPECT_FALSE(SpinPlaying()) << "the spin sound stops with the last reel";
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(game.Tag("knot_done"), 1);
    // Each reel rests on its own picture in the stop row; the board clips the rows.
    game.Move(1000, 700);
    game.Frame(16);
    using testing_support::NearColour;
    using testing_support::ReadPixel;
    for (int reel = 0; reel < CPuzzleKnot::kReels; ++reel) {
        EXPECT_EQ(knot->ShownInStopRow(reel), reel);
        const int x = int(knot->ReelX(reel));
        EXPECT_TRUE(NearColour(ReadPixel(x, kBoardY + 330), kSymbolColours[reel], 4)) << reel;
        // The row above reaches over the board's top edge, where nothing under the
        // foreground is drawn.
        EXPECT_TRUE(NearColour(ReadPixel(x, kBoardY + 10), kSymbolColours[knot->Strip(reel, 3)], 4));
        EXPECT_TRUE(NearColour(ReadPixel(x, kBoardY - 10), 0xFF000000u, 4)) << "clipped";
    }
    game.Click(500, 300);
    game.Seconds(0.5f);
    EXPECT_EQ(game.Tag("knot_done"), 1);

    ASSERT_TRUE(game.Visit("test_garage", kQuickFrameMs));
    EXPECT_FALSE(SpinPlaying()) << "leaving the machine stops its sound";
    ASSERT_TRUE(game.Visit("test_knot", kQuickFrameMs));
    EXPECT_TRUE(SpinPlaying()) << "a new visit spins anew";
}

}  // namespace
