/*
 * Checks the pixel arithmetic that puzzle boards use for hit tests, then draws a real scene to see
 * the board's clip at work. The two geometry tests need no game: they feed tables of points and
 * rectangles to plain functions. The clip test goes the whole way round: a probe controller is
 * registered under a name, a scene asks for that name, one frame is drawn, and single pixels are
 * read back from the device. What the probe noticed while drawing is read from its own field
 * afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/stamp.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "shell/d3d.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using platform::RECT;

TEST(BoardGeometry, RectanglesKeepTheWin32Edges) {
    const RECT r{10, 20, 30, 40};
    struct Point {
        int32_t x, y;
        bool inside;
    };
    // Left and top edges belong to the rectangle, right and bottom do not: 29,39 is the last pixel
    // inside, while x 30 or y 40 is already out.
    for (const Point& p : {Point{10, 20, true}, Point{29, 39, true}, Point{30, 20, false},
                           Point{10, 40, false}, Point{9, 25, false}, Point{15, 19, false}})
        EXPECT_EQ(PointInRect(r, p.x, p.y), p.inside) << p.x << "," << p.y;
    EXPECT_FALSE(PointInRect(RECT{10, 10, 10, 20}, 10, 15)) << "an empty rectangle holds nothing";

    struct Empty {
        RECT rect;
        bool empty;
    };
    // A zero or negative length on either axis is enough: {5, 0, 4, 5} has its right edge left of
    // its left one.
    for (const Empty& e : {Empty{{0, 0, 1, 1}, false}, Empty{{0, 0, 0, 5}, true},
                           Empty{{5, 0, 4, 5}, true}, Empty{{0, 5, 5, 5}, true}})
        EXPECT_EQ(RectIsEmpty(e.rect), e.empty);

    // Each edge moves outward by the amount for its axis, so the width grows by twice that: 10 - 3
    // = 7 and 30 + 3 = 33.
    const RECT grown = InflatedRect(r, 3, 5);
    EXPECT_EQ(grown.left, 7);
    EXPECT_EQ(grown.top, 15);
    EXPECT_EQ(grown.right, 33);
    EXPECT_EQ(grown.bottom, 45);
    // Negative amounts pull the edges inward: 10 + 5 = 15, 40 - 5 = 35.
    const RECT shrunk = InflatedRect(r, -5, -5);
    EXPECT_EQ(shrunk.left, 15);
    EXPECT_EQ(shrunk.bottom, 35);

    struct Overlap {
        RECT a, b;
        bool overlaps;
        RECT common;
    };
    const Overlap overlaps[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {}},  // touching edges
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false, {}},
        {{0, 0, 10, 10}, {2, 2, 2, 8}, false, {}},     // an empty one
        {{0, 0, 10, 10}, {-5, -5, 1, 1}, true, {0, 0, 1, 1}},
    };
    for (const Overlap& o : overlaps) {
        // Filled with nines so that the checks prove the result is overwritten, with zeros where
        // nothing overlaps.
        RECT common{9, 9, 9, 9};
        EXPECT_EQ(IntersectRects(o.a, o.b, &common), o.overlaps);
        EXPECT_EQ(common.left, o.common.left);
        EXPECT_EQ(common.top, o.common.top);
        EXPECT_EQ(common.right, o.common.right);
        EXPECT_EQ(common.bottom, o.common.bottom);
    }

    const RECT rects[] = {{0, 0, 10, 10}, {5, 5, 20, 20}, {30, 30, 40, 40}};
    EXPECT_EQ(FirstRectAt(rects, 3, 7, 7), 0) << "the first in index order";
    // 10,10 is just past the first rectangle's open edges, which leaves it to the second.
    EXPECT_EQ(FirstRectAt(rects, 3, 10, 10), 1);
    EXPECT_EQ(FirstRectAt(rects, 3, 20, 20), -1);

    CGameObject piece;
    piece.m_position = {-10.7f, 20.9f, 0};
    piece.m_imageWidth = 50;
    piece.m_imageHeight = 30;
    // The corner is truncated before the size is added: -10 + 50 = 40, where -10.7 + 50 would have
    // given 39.
    const RECT placed = PieceRect(&piece);
    EXPECT_EQ(placed.left, -10) << "truncated toward zero";
    EXPECT_EQ(placed.top, 20);
    EXPECT_EQ(placed.right, 40);
    EXPECT_EQ(placed.bottom, 50);
}

TEST(BoardGeometry, GridCellsAreFoundByTheirRectanglesAndNeighboursShareASide) {
    // Four columns of five rows, 100-pixel cells 110 apart: 10-pixel gaps between them.
    const BoardGrid grid{300, 50, 4, 5, 100, 100, 110, 110};
    EXPECT_EQ(grid.CellCount(), 20);
    struct Case {
        int32_t x, y;
        int16_t cell;
    };
    // Column 1 starts at 300 + 110 = 410, so x 400 to 409 is gap. The last column covers 630 to
    // 729 and the last row 490 to 589; cell 16 is row 4, column 0.
    const Case cases[] = {
        {300, 50, 0},  {399, 149, 0},  {400, 50, -1}, {405, 50, -1}, {410, 50, 1},
        {299, 50, -1}, {300, 49, -1},  {729, 50, 3},  {730, 50, -1}, {739, 50, -1},
        {300, 589, 16}, {300, 590, -1}, {729, 589, 19}, {300, 600, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(grid.CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
    // Cells are numbered along the rows: 6 = 1 * 4 + 2, so left is 300 + 2 * 110 and top is 50 +
    // 110.
    const RECT cell6 = grid.CellRect(6);
    EXPECT_EQ(cell6.left, 520);
    EXPECT_EQ(cell6.top, 160);
    EXPECT_EQ(cell6.right, 620);
    EXPECT_EQ(grid.Row(6), 1);
    EXPECT_EQ(grid.Column(6), 2);

    struct Pair {
        int16_t a, b;
        bool neighbours;
    };
    // Consecutive numbers are not enough: 3 ends row 0 and 4 begins row 1. A diagonal, a cell with
    // itself and a number off the grid are refused too.
    for (const Pair& p : {Pair{3, 4, false}, Pair{2, 6, true}, Pair{0, 1, true}, Pair{0, 5, false},
                          Pair{15, 19, true}, Pair{5, 5, false}, Pair{19, 20, false},
                          Pair{-1, 0, false}})
        EXPECT_EQ(grid.AreNeighbours(p.a, p.b), p.neighbours) << p.a << "," << p.b;
    EXPECT_EQ(BoardGrid{}.CellAt(0, 0), -1);
}

// Clips its scene to "test_board" before the objects are drawn, and stamps the board's
// picture in the top-left corner as an overlay.
class BoardClipProbe : public CPuzzle {
public:
    void PreDraw() override {
        // The sprite is found by its file name without folder and extension.
        ClipToBoard(m_scene ? m_scene->FindObject("test_board", 0, 0) : nullptr);
    }
    void DrawOverlay() override {
        platform::D3DVIEWPORT9 viewport;
        // A clip still in force here would show as the board's width of 200 instead of the
        // screen's.
        if (GetViewport(&viewport)) overlayWidth = viewport.Width;
        StampPiece(m_scene->FindObject("test_stamp", 0, 0), 0, 0, 0, 255);
    }
    // Stays 0 unless the overlay was drawn, so the check on it also proves that DrawOverlay ran.
    uint32_t overlayWidth = 0;
};
const ControllerRegistration kProbe("test_board_clip", MakeController<BoardClipProbe>);

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;

class BoardClip : public testing::TestWithParam<bool> {};

// The board clips the objects below the foreground; the foreground, the overlay and the next
// frame are not clipped, with or without a foreground object to end the clip.
TEST_P(BoardClip, ClipsTheObjectsUnderTheForegroundOnly) {
    const bool foreground = GetParam();
    puzzle_kit::PuzzleGame game;
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_clip", "test_board_clip");
    scene.ShowInterface(false);
    // Truncated, the board covers x 100 to 299 and y 100 to 249; the red picture sticks out on all
    // four sides.
    scene.Sprite("scenes\\test\\test_board.png").At(100.9f, 100, -10).Picture(200, 150, 0xFF202020);
    scene.Sprite("scenes\\test\\red.png").At(50, 50, 10).Picture(500, 400, kRed);
    if (foreground)
        scene.Sprite("scenes\\test\\blue.png").At(250, 200, 6000).Picture(200, 200, kBlue);
    // Hidden, so the object does not draw itself: green at 5,5 can come only from the overlay's
    // stamp.
    scene.Sprite("scenes\\test\\test_stamp.png").At(0, 0, 20).Picture(20, 20, kGreen).Hidden();
    ASSERT_TRUE(game.Start());
    // Keeps the cursor away from the pixels read below.
    game.Move(1000, 700);
    game.Frame(16);
    auto pixel = [](int x, int y) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels));
        // The alpha byte is forced to FF to match the colour constants.
        return pixels.empty() ? 0u : pixels[0] | 0xFF000000u;
    };
    EXPECT_EQ(pixel(150, 150), kRed) << "inside the board";
    EXPECT_EQ(pixel(299, 199), kRed);
    EXPECT_NE(pixel(99, 150), kRed) << "left of the board (its x truncated to 100)";
    EXPECT_NE(pixel(300, 150), kRed) << "right of the board";
    EXPECT_NE(pixel(150, 250), kRed) << "below the board";
    if (foreground) {
        EXPECT_EQ(pixel(260, 210), kBlue);
        EXPECT_EQ(pixel(400, 350), kBlue) << "the foreground is not clipped";
    }
    EXPECT_EQ(pixel(5, 5), kGreen) << "nor the overlay's stamp";
    EXPECT_EQ(game.ControllerAs<BoardClipProbe>()->overlayWidth, 1024u);
    platform::D3DVIEWPORT9 after;
    // The viewport outlives the frame, so a clip left behind would show here.
    ASSERT_TRUE(GetViewport(&after));
    EXPECT_EQ(after.Width, 1024u);
    EXPECT_EQ(after.Height, 768u);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutForeground, BoardClip, testing::Bool());

}  // namespace
