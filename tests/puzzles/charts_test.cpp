/*
 * Drives a tile-swapping puzzle through a simulated game and checks the deal, the hover and
 * selection scaling, the hit areas and a full play to completion. BuildChart lays out the scene,
 * Start or Visit deals the tiles, and the tests then compare the controller's own arrangement with
 * what stands on screen. Places and tiles are both numbered from 0, and the chart is solved when
 * each tile stands on the place of its own number. Scripted results such as the completion tag are
 * read only after Settle has let the queued event run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_charts.h"
#include "engine/objects/game_object.h"
#include "tests/support/puzzle_kit/board_view.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr int kTiles = CPuzzleCharts::kTiles;

// Homes on six columns of four rows, 130 by 100 apart. Tile 1 is 80 by 60, the others larger.
float HomeX(int place) { return 100.0f + 130.0f * float(place % 6); }
// Integer division picks the row: place 7 is column 1 of row 1, so its home is (230, 160) at depth
// 17.
float HomeY(int place) { return 60.0f + 100.0f * float(place / 6); }
float HomeDepth(int place) { return float(10 + place); }
// Half the size of tile 1, not of the larger tiles, so the point lies inside a place's hit area
// whichever tile stands there.
float CentreX(int place) { return HomeX(place) + 40.0f; }
float CentreY(int place) { return HomeY(place) + 30.0f; }
// Left of the first column at x 100 and below the last row, whose homes are at y 360, so no place
// is hit.
constexpr float kOff[2] = {40.0f, 600.0f};

// File names count from 1 and tiles from 0: tile 0 is "tab1.png".
std::string TileName(int tile) { return "tab" + std::to_string(tile + 1) + ".png"; }

// Tiles 10 to 24 come first in the scene file: "tab1" must still find tile 1.
void BuildChart(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_charts", "puzzle_charts");
    std::vector<int> order;
    for (int tile = 9; tile < kTiles; ++tile) order.push_back(tile);
    for (int tile = 0; tile < 9; ++tile) order.push_back(tile);
    for (int tile : order)
        scene.Sprite("scenes\\test\\" + TileName(tile))
            .At(HomeX(tile), HomeY(tile), HomeDepth(tile))
            .Picture(tile == 0 ? 80 : 100, tile == 0 ? 60 : 90);
    // The event adds to the tag instead of setting it, so a second completion would show as 2.
    game.Chapter().Tag("charts_done").Event("puzzle_charts", "tag charts_done +1");
    game.AddSounds({"sounds\\chart.ogg", "sounds\\chart2.ogg"});
}

// The tile standing on each place, as the player sees it: the tile at the place's home.
std::vector<int16_t> Seen(PuzzleGame& game) {
    // The result is indexed by place and comes from object positions, not from TileOn, so it can
    // contradict the controller.
    std::vector<std::string> names;
    std::vector<platform::D3DXVECTOR3> homes;
    for (int i = 0; i < kTiles; ++i) {
        names.push_back(TileName(i));
        homes.push_back({HomeX(i), HomeY(i), HomeDepth(i)});
    }
    return puzzle_kit::PiecesAtHomes(game, names, homes);
}

// Looks up whichever tile is on the place now, so after a swap it reads the tile that arrived, not
// the one that left.
float ScaleOn(PuzzleGame& game, const CPuzzleCharts& charts, int place) {
    const CGameObject* tile = game.Object(TileName(charts.TileOn(int16_t(place))));
    EXPECT_EQ(tile->m_scale.x, tile->m_scale.y);
    return tile->m_scale.x;
}

TEST(ChartsPuzzle, ADealIsNeverSolvedAndEachTileStandsAtItsPlacesHome) {
    PuzzleGame game;
    BuildChart(game);
    ASSERT_TRUE(game.Start());
    std::vector<std::vector<int16_t>> deals;
    // Seed 5 comes twice, with another deal between, to show that the arrangement depends on the
    // seed alone.
    for (uint32_t seed : {1u, 5u, 9u, 5u}) {
        SCOPED_TRACE(seed);
        // The seed must be set before the visit, since entering the scene deals the tiles.
        game.Seed(seed);
        ASSERT_TRUE(game.Visit("test_charts", kQuickFrameMs));
        auto* charts = game.ControllerAs<CPuzzleCharts>();
        ASSERT_NE(charts, nullptr);
        ASSERT_FALSE(charts->IsInert());
        EXPECT_FALSE(charts->IsSolved());
        std::vector<int16_t> arrangement;
        for (int16_t place = 0; place < kTiles; ++place)
            arrangement.push_back(charts->TileOn(place));
        EXPECT_EQ(Seen(game), arrangement) << "each tile stands at its place's home, depth and all";
        deals.push_back(arrangement);
    }
    EXPECT_EQ(deals[1], deals[3]);
    EXPECT_NE(deals[0], deals[2]);
}

TEST(ChartsPuzzle, TheHoveredAndTheSelectedTileShowEnlarged) {
    enum Op { MOVE, CLICK };
    struct Step {
        const char* what;
        Op op;
        int place;  // -1: off the chart
        std::vector<std::pair<int, float>> scales;  // place, scale of the tile on it
        int16_t selected;
    };
    // The steps form one continuous session, each starting from the state the last one left, so
    // their order matters. Deselecting or swapping shrinks a tile even with the cursor still on
    // it, and it grows again only after the cursor has left and come back.
    const Step steps[] = {
        {"the first hover", MOVE, 0, {{0, 1.1f}}, -1},
        {"the next tile", MOVE, 1, {{0, 1.0f}, {1, 1.1f}}, -1},
        {"off the chart", MOVE, -1, {{1, 1.0f}}, -1},
        {"a click beside the tiles", CLICK, -1, {{1, 1.0f}}, -1},
        {"a selection", CLICK, 2, {{2, 1.1f}}, 2},
        {"the cursor leaves it", MOVE, 3, {{2, 1.1f}, {3, 1.1f}}, 2},
        {"and comes back", MOVE, 2, {{2, 1.1f}, {3, 1.0f}}, 2},
        {"the selection again", CLICK, 2, {{2, 1.0f}}, -1},
        {"the cursor leaves", MOVE, 3, {{2, 1.0f}, {3, 1.1f}}, -1},
        {"and comes back", MOVE, 2, {{2, 1.1f}, {3, 1.0f}}, -1},
        {"a selection under the cursor", CLICK, 2, {{2, 1.1f}}, 2},
        {"a swap", CLICK, 5, {{2, 1.0f}, {5, 1.0f}}, -1},
        {"the cursor leaves", MOVE, 4, {{5, 1.0f}, {4, 1.1f}}, -1},
        {"and comes back", MOVE, 5, {{5, 1.1f}, {4, 1.0f}}, -1},
    };
    PuzzleGame game;
    BuildChart(game);
    ASSERT_TRUE(game.Start(3));
    auto* charts = game.ControllerAs<CPuzzleCharts>();
    ASSERT_NE(charts, nullptr);
    // Read before any swap, to prove at the end that the two tiles changed places.
    const int16_t onTwo = charts->TileOn(2), onFive = charts->TileOn(5);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const float x = step.place < 0 ? kOff[0] : CentreX(step.place);
        const float y = step.place < 0 ? kOff[1] : CentreY(step.place);
        // The cursor reaches a place, as the player's does, in the frames before the click.
        game.Move(x, y);
        game.Frame(kQuickFrameMs);
        if (step.op == CLICK) {
            game.Click(x, y);
            game.Frame(kQuickFrameMs);
        }
        for (const auto& [place, scale] : step.scales)
            EXPECT_FLOAT_EQ(ScaleOn(game, *charts, place), scale) << "place " << place;
        EXPECT_EQ(charts->Selected(), step.selected);
    }
    EXPECT_EQ(charts->TileOn(2), onFive);
    EXPECT_EQ(charts->TileOn(5), onTwo);
    // Two clicks select with nothing yet selected; the click that deselects and the one that
    // completes the swap don't play this sound.
    EXPECT_EQ(game.Sounds().Count("sounds\\chart2.ogg"), 2) << "one per selection";
    EXPECT_EQ(game.Sounds().Count("sounds\\chart.ogg"), 1) << "one per swap";
}

TEST(ChartsPuzzle, EveryPlaceIsHitByTheSizeOfTheFirstTile) {
    PuzzleGame game;
    BuildChart(game);
    ASSERT_TRUE(game.Start(3));
    auto* charts = game.ControllerAs<CPuzzleCharts>();
    ASSERT_NE(charts, nullptr);
    // Tile 1 is 80 by 60 and a place is 3 pixels larger on every side.
    struct Case {
        float dx, dy;
        int16_t place;
    };
    // Place 7 is at (230, 160), so its area runs from 227 to 312 across and from 157 to 222 down:
    // offset 82 still hits and 83 misses.
    const float x = HomeX(7), y = HomeY(7);
    for (const Case& c : {Case{-3, -3, 7}, Case{-4, 0, -1}, Case{0, -4, -1}, Case{82, 62, 7},
                          Case{83, 0, -1}, Case{0, 63, -1}, Case{95, 80, -1}})
        EXPECT_EQ(charts->PlaceAt(int32_t(x + c.dx), int32_t(y + c.dy)), c.place)
            << c.dx << "," << c.dy;
    // This point is within a 100 by 90 picture but outside the 80 by 60 area with its margin.
    game.Click(x + 95, y + 80);
    EXPECT_EQ(charts->Selected(), -1) << "the larger picture of the tile there is not hit";
}

TEST(ChartsPuzzle, PlaysToCompletionOnceThroughTheTiles) {
    PuzzleGame game;
    BuildChart(game);
    ASSERT_TRUE(game.Start(12));
    auto* charts = game.ControllerAs<CPuzzleCharts>();
    ASSERT_NE(charts, nullptr);
    // Each place in turn gets its own tile from wherever the player sees it.
    for (int place = 0; place < kTiles; ++place) {
        const std::vector<int16_t> seen = Seen(game);
        // A tile already at home must be skipped: clicking its place twice would only select and
        // deselect it.
        if (seen[size_t(place)] == place) continue;
        // Some tile is still out of place here, so completion can't have been reported yet.
        EXPECT_EQ(game.Tag("charts_done"), 0);
        // Earlier places are already settled, so the search ends at a later one and the swap never
        // disturbs finished work.
        int from = 0;
        while (seen[size_t(from)] != place) ++from;
        // The first click selects the place, the second swaps the two tiles.
        game.Click(CentreX(place), CentreY(place));
        game.Click(CentreX(from), CentreY(from));
        game.Frame(kQuickFrameMs);
        game.Sounds().Quiet();
    }
    EXPECT_TRUE(charts->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("charts_done"), 1);

    // Out and back again: solved once more, but the visit completes once.
    for (int i = 0; i < 2; ++i) {
        // The first pass swaps the tiles of places 0 and 23 apart, the second swaps them back,
        // which solves the chart again.
        game.Click(CentreX(0), CentreY(0));
        game.Click(CentreX(23), CentreY(23));
    }
    EXPECT_TRUE(charts->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("charts_done"), 1);
}

}  // namespace
