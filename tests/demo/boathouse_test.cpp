#include "controllers/puzzles/puzzle_paintings.h"
#include "controllers/puzzles/puzzle_pool.h"
#include "controllers/puzzles/puzzle_venn.h"
#include "tests/demo/puzzle_room_fixture.h"
#include "tests/demo/solvers/boathouse_solvers.h"

namespace demo_test {
namespace {

class Boathouse : public PuzzleRoomGame {
protected:
    // Bright pixels of an area of the last frame: lettering on a dark ground.
    static int Bright(int left, int top, int right, int bottom) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({left, top, right, bottom}, &pixels));
        int count = 0;
        for (uint32_t argb : pixels) {
            const Rgb c = ToRgb(argb);
            count += c.r > 200 && c.g > 200 && c.b > 200;
        }
        return count;
    }
};

// From the hall through the garden to the pond, and over to the boathouse: its pool rack,
// its board of tiles and its paintings, each solved from what its close-up shows, set their
// tags, show the win banner and go back to the boathouse, whose lamp for each then lights.
TEST_F(Boathouse, ThePlayerSolvesTheRackTheTilesAndThePaintings) {
    ASSERT_TRUE(EnterChapter());
    Click(500, 300);
    ASSERT_TRUE(QuicklyIn("node1_garden"));
    Click(180, 380);
    ASSERT_TRUE(QuicklyIn("node1_pond"));
    Click(160, 340);
    ASSERT_TRUE(QuicklyIn("node1_boathouse"));
    for (const char* lamp : {"boathouse_lamp_pool", "boathouse_lamp_venn", "boathouse_lamp_paint"})
        EXPECT_FALSE(Lamp(lamp)) << lamp;

    Click(512, 450);
    ASSERT_TRUE(QuicklyIn("node1_boathouse_pool"));
    ASSERT_NE(ControllerAs<CPuzzlePool>(), nullptr);
    EXPECT_FALSE(ControllerAs<CPuzzlePool>()->IsInert());
    // The sides' sums stand beside the rack, and the slate gives the one they must make.
    game.MoveMouse(1000, 20);
    game.Frame(16);
    EXPECT_GT(Bright(128, 227, 208, 259), 20) << "the left side's 25";
    EXPECT_GT(Bright(360, 543, 440, 575), 20) << "the base's 65";
    EXPECT_GT(Bright(750, 50, 970, 140), 100) << "the slate";
    ASSERT_TRUE(SolvePool(*this));
    ASSERT_TRUE(QuicklyIn("node1_boathouse"));
    EXPECT_TRUE(Lamp("boathouse_lamp_pool"));

    Click(180, 250);
    ASSERT_TRUE(QuicklyIn("node1_boathouse_venn"));
    ASSERT_NE(ControllerAs<CPuzzleVenn>(), nullptr);
    EXPECT_FALSE(ControllerAs<CPuzzleVenn>()->IsInert());
    ASSERT_TRUE(SolveVenn(*this));
    ASSERT_TRUE(QuicklyIn("node1_boathouse"));
    EXPECT_TRUE(Lamp("boathouse_lamp_venn"));

    Click(830, 240);
    ASSERT_TRUE(QuicklyIn("node1_boathouse_paint"));
    ASSERT_NE(ControllerAs<CPuzzlePaintings>(), nullptr);
    EXPECT_FALSE(ControllerAs<CPuzzlePaintings>()->IsInert());
    ASSERT_TRUE(SolvePaintings(*this));
    ASSERT_TRUE(QuicklyIn("node1_boathouse"));
    for (const char* lamp : {"boathouse_lamp_pool", "boathouse_lamp_venn", "boathouse_lamp_paint"})
        EXPECT_TRUE(Lamp(lamp)) << lamp;

    Click(512, 600);
    ASSERT_TRUE(QuicklyIn("node1_pond"));
}

}  // namespace
}  // namespace demo_test
