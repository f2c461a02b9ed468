/*
 * Checks the pipe grid at two levels: the rule that says whether a pipe lies right is called
 * directly, and the play is driven by clicks and timed frames on a built scene. A click starts one
 * tile turning, the frames after it carry the tile to the next quarter, and clicks made meanwhile
 * are ignored, so the tests let enough time pass in between. Deals are random, so the tests work
 * out the turns they need from the controller's angles and solutions instead of relying on a fixed
 * layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_pipes.h"
#include "shell/d3d.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr int kCells = CPuzzlePipes::kCells;
constexpr uint32_t kPipeColours[CPuzzlePipes::kTypes] = {0xFFC04040u, 0xFF40C040u, 0xFF4040C0u,
                                                        0xFFC0C040u};
constexpr const char* kPipeSounds[] = {"sounds\\pipe1.ogg", "sounds\\pipe2.ogg",
                                       "sounds\\pipe3.ogg", "sounds\\pipe4.ogg"};

// The board at (20, 10), so the grid starts at (120, 60); the four pipe pictures are stamps
// the scene itself never shows.
void BuildLaundry(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_laundry", "puzzle_pipes");
    scene.Sprite("scenes\\test\\laundry_back_game.png").At(20, 10, 0).Picture(800, 600);
    // The order must match the pipe type values, because the tests look up a cell's expected
    // colour by its type.
    const char* const names[] = {"straight_pipe", "corner_pipe", "3way_pipe", "4way_pipe"};
    for (int type = 0; type < CPuzzlePipes::kTypes; ++type)
        scene.Sprite(std::string("scenes\\test\\") + names[type] + ".png")
            .At(0, 0, 10)
            .Picture(100, 100, kPipeColours[type])
            .Hidden();
    game.Chapter().Tag("pipes_done").Event("puzzle_pipes", "tag pipes_done +1");
    for (const char* sound : kPipeSounds) game.AddSound(sound);
}

// Gives the centre of a cell, counted row by row with six to a row: cell 7 is column 1 of row 1,
// with its centre at (270, 210).
float CellX(int cell) { return 120.0f + 100.0f * float(cell % 6) + 50.0f; }
float CellY(int cell) { return 60.0f + 100.0f * float(cell / 6) + 50.0f; }

int PipeSounds(PuzzleGame& game) {
    // Summed over the four files, so the tests need not know which of them a turn plays.
    int count = 0;
    for (const char* sound : kPipeSounds) count += game.Sounds().Count(sound);
    return count;
}

// Quarter turns that bring the cell to its solution.
int TurnsToSolve(const CPuzzlePipes& pipes, int cell) {
    // Needs a tile at rest, whose angle is a whole number of quarters; the angle of a turning one
    // would be rounded down.
    const int at = int(pipes.Angle(cell) / 90.0f);
    const PipeType type = CPuzzlePipes::TypeOf(cell);
    if (type == PIPE_FOUR_WAY) return 0;
    // Adding 4 keeps the difference from going negative: solution 0 from 270 degrees is (0 - 3 +
    // 4) % 4 = 1 turn. A straight pipe lies the same after a half turn, so 3 turns shrink to 1 and
    // 2 to none.
    const int turns = (CPuzzlePipes::SolutionOf(cell) - at + 4) % 4;
    return type == PIPE_STRAIGHT ? turns % 2 : turns;
}

TEST(PipesPuzzle, EachPipeLiesRightAsItsShapeAllows) {
    struct Case {
        PipeType type;
        int16_t solution;
        float angle;
        bool right;
    };
    // Straight pipes accept the solution and its opposite, corners and three-way pipes only the
    // exact angle, four-way ones any quarter. The last case, 45 degrees, is a tile in mid turn,
    // which does not count as right.
    const Case cases[] = {
        {PIPE_STRAIGHT, 1, 90, true},   {PIPE_STRAIGHT, 1, 270, true},
        {PIPE_STRAIGHT, 1, 0, false},   {PIPE_STRAIGHT, 1, 180, false},
        {PIPE_STRAIGHT, 0, 0, true},    {PIPE_STRAIGHT, 0, 180, true},
        {PIPE_STRAIGHT, 0, 90, false},  {PIPE_CORNER, 2, 180, true},
        {PIPE_CORNER, 2, 0, false},     {PIPE_CORNER, 0, 0, true},
        {PIPE_CORNER, 3, 90, false},    {PIPE_THREE_WAY, 3, 270, true},
        {PIPE_THREE_WAY, 3, 90, false}, {PIPE_THREE_WAY, 0, 180, false},
        {PIPE_FOUR_WAY, 0, 0, true},    {PIPE_FOUR_WAY, 0, 90, true},
        {PIPE_FOUR_WAY, 0, 270, true},  {PIPE_CORNER, 1, 45, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPuzzlePipes::LiesRight(c.type, c.angle, c.solution), c.right)
            << c.type << " " << c.solution << " " << c.angle;
    // The four-way pipe in row 3, column 2 never stands in the way.
    EXPECT_EQ(CPuzzlePipes::TypeOf(3 * 6 + 2), PIPE_FOUR_WAY);
}

TEST(PipesPuzzle, DealsAreRandomQuarterTurnsNeverSolved) {
    PuzzleGame game;
    BuildLaundry(game);
    ASSERT_TRUE(game.Start());
    std::vector<float> previous;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 500u}) {
        SCOPED_TRACE(seed);
        // Seeded before the visit, since entering the scene deals the tiles.
        game.Seed(seed);
        ASSERT_TRUE(game.Visit("test_laundry", kQuickFrameMs));
        auto* pipes = game.ControllerAs<CPuzzlePipes>();
        ASSERT_NE(pipes, nullptr);
        ASSERT_FALSE(pipes->IsInert());
        EXPECT_FALSE(pipes->IsSolved());
        std::vector<float> angles;
        for (int cell = 0; cell < kCells; ++cell) {
            const float angle = pipes->Angle(cell);
            EXPECT_TRUE(angle == 0 || angle == 90 || angle == 180 || angle == 270) << angle;
            angles.push_back(angle);
        }
        // The first round compares with an empty list; from the second on this shows that the deal
        // changes with the seed.
        EXPECT_NE(angles, previous);
        previous = angles;
        // Every picture turns about its middle.
        EXPECT_EQ(game.Object("corner_pipe")->m_rotationCentre.x, 50.0f);
        EXPECT_EQ(game.Object("corner_pipe")->m_rotationCentre.y, 50.0f);
    }
}

TEST(PipesPuzzle, AClickTurnsOneTileAQuarterAndLongFramesStopOnTheQuarter) {
    PuzzleGame game;
    BuildLaundry(game);
    ASSERT_TRUE(game.Start(9));
    auto* pipes = game.ControllerAs<CPuzzlePipes>();
    ASSERT_NE(pipes, nullptr);
    // Each cell shows the picture of its pipe, over everything else.
    game.Frame(16);
    for (int cell : {0, 1, 3, 20, 29}) {
        std::vector<uint32_t> pixels;
        // The middle pixel has the picture's colour at any angle, since the pictures turn about
        // their centre.
        const int x = int(CellX(cell)), y = int(CellY(cell));
        ASSERT_TRUE(g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels));
        EXPECT_EQ(pixels.at(0) | 0xFF000000u, kPipeColours[CPuzzlePipes::TypeOf(cell)]) << cell;
    }
    const platform::RECT first = pipes->Grid().CellRect(0);
    EXPECT_EQ(first.left, 120);
    EXPECT_EQ(first.top, 60);

    // Cells by their edges: left and top inside, right and bottom outside.
    struct Hit {
        int16_t x, y, cell;
    };
    const Hit hits[] = {{120, 60, 0}, {219, 159, 0}, {220, 60, 1}, {120, 160, 6},
                        {719, 559, 29}, {720, 100, -1}, {119, 60, -1}, {300, 560, -1}};
    for (const Hit& hit : hits) EXPECT_EQ(pipes->CellAt(hit.x, hit.y), hit.cell) << hit.x << "," << hit.y;

    const int cell = 7;
    const float start = pipes->Angle(cell);
    game.Click(CellX(cell), CellY(cell));
    EXPECT_EQ(pipes->TurningCell(), cell);
    EXPECT_EQ(PipeSounds(game), 1);
    game.Frame(200);  // 50 degrees at 250 a second
    EXPECT_NEAR(pipes->Angle(cell), start + 50.0f, 0.01f);
    // Clicks while a tile turns are ignored: no second turn, no sound.
    game.Click(CellX(8), CellY(8));
    game.Click(CellX(cell), CellY(cell));
    EXPECT_EQ(pipes->TurningCell(), cell);
    EXPECT_EQ(PipeSounds(game), 1);
    // 2000 ms would be worth 500 degrees, but only 40 were left: the tile stops on the quarter and
    // the rest is dropped.
    game.Frame(2000);  // a long frame passes the quarter by far
    EXPECT_EQ(pipes->TurningCell(), -1);
    float expected = start + 90.0f;
    // A tile that started at 270 comes to rest at 0.
    if (expected == 360.0f) expected = 0.0f;
    EXPECT_EQ(pipes->Angle(cell), expected);

    // Round to 270, then one more click rests the tile at 0, never at 360.
    game.Sounds().Quiet();
    // Takes at most three rounds, as the angle steps through 0, 90, 180 and 270. 1000 ms is worth
    // 250 degrees, enough to finish the one quarter a click starts.
    while (pipes->Angle(cell) != 270.0f) {
        game.Click(CellX(cell), CellY(cell));
        game.Frame(1000);
    }
    game.Click(CellX(cell), CellY(cell));
    game.Frame(400);
    EXPECT_EQ(pipes->Angle(cell), 0.0f);
    EXPECT_EQ(pipes->TurningCell(), -1);

    // A click beside the grid turns nothing.
    game.Sounds().Quiet();
    const int sounds = PipeSounds(game);
    // Inside the board picture, which starts at x 20, but left of the grid, which starts at 120.
    game.Click(60, 300);
    EXPECT_EQ(pipes->TurningCell(), -1);
    EXPECT_EQ(PipeSounds(game), sounds);
}

TEST(PipesPuzzle, PlaysToCompletionOnceThroughTheTiles) {
    PuzzleGame game;
    BuildLaundry(game);
    ASSERT_TRUE(game.Start(31));
    auto* pipes = game.ControllerAs<CPuzzlePipes>();
    ASSERT_NE(pipes, nullptr);
    auto turn = [&](int cell) {
        game.Click(CellX(cell), CellY(cell));
        // 0.4 seconds are worth 100 degrees, so the quarter is complete before the next click,
        // which would otherwise be ignored.
        game.Seconds(0.4f, kQuickFrameMs);
        game.Sounds().Quiet();
    };
    // The last tile that still needs a turn is held back, so the grid cannot be solved before it
    // moves. A deal is never solved, so there is such a tile.
    int last = -1;
    for (int cell = 0; cell < kCells; ++cell)
        if (TurnsToSolve(*pipes, cell) > 0) last = cell;
    ASSERT_GE(last, 0);
    for (int cell = 0; cell < kCells; ++cell) {
        if (cell == last) continue;
        // The number of turns is taken once, before the first of them changes the angle.
        for (int i = TurnsToSolve(*pipes, cell); i > 0; --i) turn(cell);
    }
    EXPECT_FALSE(pipes->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("pipes_done"), 0);
    for (int i = TurnsToSolve(*pipes, last); i > 0; --i) turn(last);
    EXPECT_TRUE(pipes->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("pipes_done"), 1);

    // Turned away and back, the grid is solved again without a second completion.
    for (int i = 0; i < 4; ++i) turn(last);
    // Four quarters make a full circle. A straight pipe is right again halfway round as well, and
    // even that must not raise the tag.
    EXPECT_TRUE(pipes->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("pipes_done"), 1);
}

}  // namespace
