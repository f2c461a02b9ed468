/*
 * Plays the seasons puzzle through simulated clicks, cursor moves and frames, and checks both what
 * the player sees and what the controller reports. A test builds the scene and its chapter first,
 * starts the game, then fetches the controller, which by then has dealt the paintings or is inert.
 * Picture positions are compared with the corners of the places. The paint_done tag, raised by the
 * puzzle's event script, counts completions, and the tests read tags after Settle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_paintings.h"
#include "engine/game/in_game_bar.h"
#include "engine/objects/game_object.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;
using Order = std::vector<int16_t>;

constexpr int kPaintings = CPuzzlePaintings::kPaintings;
constexpr const char* kNames[kPaintings] = {"spring_painting", "summer_painting",
                                            "fall_painting", "winter_painting"};
// A season's value is its index in kNames and also the place where it belongs, so the solved wall
// reads 0, 1, 2, 3.
enum Season : int16_t { SPRING, SUMMER, FALL, WINTER };
// The scene hangs them in order along the wall; the winter one is the smallest, but every
// place is as large as the spring one.
constexpr int kWidth = 120, kHeight = 160;
// Places are 200 apart while a painting is 120 wide, so a gap of 80 pixels separates neighbours;
// place 1 has its corner at (320, 110).
float PlaceX(int place) { return float(120 + 200 * place); }
float PlaceY(int place) { return float(100 + 10 * place); }
float CentreX(int place) { return PlaceX(place) + 60; }
float CentreY(int place) { return PlaceY(place) + 80; }
float Depth(int painting) { return float(10 + painting); }

void BuildWall(PuzzleGame& game, bool withWinter = true) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_paint", "puzzle_paint");
    scene.Sprite("scenes\\test\\gallery_back.png").At(0, 0, -5000).Picture(1024, 768, 0xFF303028u);
    for (int i = 0; i < kPaintings; ++i) {
        // Leaving winter out gives the scene in which the controller finds too few paintings and
        // goes inert.
        if (!withWinter && i == WINTER) continue;
        const int width = i == WINTER ? 100 : kWidth, height = i == WINTER ? 130 : kHeight;
        scene.Sprite("scenes\\test\\" + std::string(kNames[i]) + ".png")
            .At(PlaceX(i), PlaceY(i), Depth(i))
            .Picture(width, height);
    }
    // Lies right of and below the last place, which ends at (840, 290), so a click at (950, 550)
    // hits the spot and no place.
    scene.HotSpot("scenes\\test\\gallery_bell_spot").Hit(900, 500, 1000, 600).Script("tag bell +1");
    // The event adds one at each finish instead of setting the tag to 1, so an unwanted second
    // completion would show as a higher count.
    game.Chapter()
        .Tag("paint_done")
        .Tag("bell")
        .Event("puzzle_paint", "tag paint_done +1")
        .Captions("puzzle_paint", "Hang the seasons in order.");
}

CPuzzlePaintings* Wall(PuzzleGame& game) {
    auto* wall = game.ControllerAs<CPuzzlePaintings>();
    // EXPECT rather than ASSERT, as the fatal macros need a function that returns void; the caller
    // asserts on the null returned for a missing or inert wall.
    EXPECT_NE(wall, nullptr);
    if (wall) {
        EXPECT_FALSE(wall->IsInert());
    }
    return wall && !wall->IsInert() ? wall : nullptr;
}

CGameObject* Painting(PuzzleGame& game, int16_t season) { return game.Object(kNames[season]); }

// The season the player sees hanging on each place: the painting whose corner is there.
Order Seen(PuzzleGame& game) {
    // -1 stays on a place where no painting's corner lies. Positions are compared exactly, so a
    // picture even one pixel off counts as not hung.
    Order seen(kPaintings, -1);
    for (int16_t season = 0; season < kPaintings; ++season) {
        const CGameObject* painting = Painting(game, season);
        for (int place = 0; place < kPaintings; ++place)
            if (painting->m_position.x == PlaceX(place) && painting->m_position.y == PlaceY(place))
                seen[size_t(place)] = season;
    }
    return seen;
}

// Takes the painting at one place and hangs it at another with a second click. That click lands
// (7, -9) off the centre, so a match in Seen's exact comparison shows that the painting snaps to
// the place's corner and does not stay where it was dropped.
void Rehang(PuzzleGame& game, int from, int to) {
    game.Click(CentreX(from), CentreY(from));
    game.Move(CentreX(to) + 7, CentreY(to) - 9);
    game.Frame(16);
    game.Click(CentreX(to) + 7, CentreY(to) - 9);
}

size_t Captions(PuzzleGame& game) {
    // Emptied first, so that the entries counted come from this one drawing.
    game.Scene()->m_textList.Clear();
    game.Controller()->DrawOverlay();
    return game.Scene()->m_textList.Entries().size();
}

TEST(PaintingsPuzzle, EveryVisitStartsWithWinterFirstAndThreeSwapsSolveIt) {
    PuzzleGame game;
    BuildWall(game);
    ASSERT_TRUE(game.Start());
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        // Visit 0 is the scene Start opened; visit 1 enters it again and must deal the same order,
        // although the first left the wall solved.
        if (visit > 0) {
            ASSERT_TRUE(game.Visit("test_paint", kQuickFrameMs));
        }
        CPuzzlePaintings* wall = Wall(game);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->m_kind, PUZZLE_KIND_PUZZLE);
        EXPECT_EQ(Seen(game), (Order{WINTER, SPRING, SUMMER, FALL}));
        for (int16_t place = 0; place < kPaintings; ++place)
            EXPECT_EQ(wall->PaintingOn(place), Seen(game)[size_t(place)]);
        // The deal leaves depth alone: winter keeps the 13 the scene gave it. Hanging by hand then
        // sets both swapped paintings to 0, as checked below.
        EXPECT_EQ(Painting(game, WINTER)->m_position.z, Depth(WINTER)) << "dealt in place";

        Rehang(game, 0, 3);
        EXPECT_EQ(Seen(game), (Order{FALL, SPRING, SUMMER, WINTER}));
        EXPECT_EQ(Painting(game, WINTER)->m_position.z, 0.0f);
        EXPECT_EQ(Painting(game, FALL)->m_position.z, 0.0f);
        // Turns fall, spring, summer, winter into spring, fall, summer, winter. One swap is still
        // missing, so the tag stays at the count of the earlier visits.
        Rehang(game, 0, 1);
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
        EXPECT_EQ(game.Tag("paint_done"), visit);
        Rehang(game, 1, 2);
        EXPECT_EQ(Seen(game), (Order{SPRING, SUMMER, FALL, WINTER}));
        EXPECT_TRUE(wall->IsSolved());
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
        EXPECT_EQ(game.Tag("paint_done"), visit + 1);

        // Still loose afterwards, but hung in order again it finishes nothing more.
        Rehang(game, 2, 3);
        EXPECT_FALSE(wall->IsSolved());
        Rehang(game, 3, 2);
        Rehang(game, 1, 1);  // back on its own place: a swap with itself
        EXPECT_TRUE(wall->IsSolved());
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
        EXPECT_EQ(game.Tag("paint_done"), visit + 1);
    }
}

TEST(PaintingsPuzzle, ACarriedPaintingFollowsTheCursorAndTakesEveryClick) {
    PuzzleGame game;
    BuildWall(game);
    ASSERT_TRUE(game.Start());
    CPuzzlePaintings* wall = Wall(game);
    ASSERT_NE(wall, nullptr);
    CGameObject* spring = Painting(game, SPRING);

    // Beside the places nothing is taken, and the spot's script runs.
    game.Click(950, 550);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("bell"), 1);
    EXPECT_EQ(wall->Carried(), nullptr);
    EXPECT_FALSE(wall->IsCapturingInput());

    // Spring hangs on place 1: taken, it is centred on the cursor at once, above the scene.
    game.Click(PlaceX(1) + 5, PlaceY(1) + 5);
    ASSERT_EQ(wall->Carried(), spring);
    EXPECT_EQ(wall->CarriedFrom(), 1);
    EXPECT_TRUE(wall->IsCapturingInput());
    // The cursor is at (325, 115) and the painting is 120 by 160, so its corner goes to (265, 35).
    EXPECT_EQ(spring->m_position.x, PlaceX(1) + 5 - 60);
    EXPECT_EQ(spring->m_position.y, PlaceY(1) + 5 - 80);
    EXPECT_EQ(spring->m_position.z, 5005.0f);
    game.Move(500, 500);
    game.Frame(16);
    EXPECT_EQ(spring->m_position.x, 440.0f);
    EXPECT_EQ(spring->m_position.y, 420.0f);

    // The spot under the cursor gets nothing: the click hangs the painting, here beside every
    // place, so back where it was taken.
    game.Click(950, 550);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("bell"), 1);
    EXPECT_EQ(wall->Carried(), nullptr);
    EXPECT_EQ(spring->m_position.x, PlaceX(1));
    EXPECT_EQ(spring->m_position.y, PlaceY(1));
    EXPECT_EQ(spring->m_position.z, 0.0f);
    EXPECT_EQ(Seen(game), (Order{WINTER, SPRING, SUMMER, FALL}));

    // Every place is the size of the spring painting, even where the smaller winter one
    // hangs; edges: left and top inside, right and bottom outside.
    struct Case {
        int32_t x, y;
        int16_t place;
    };
    // Place 0 covers x 120 to 239 and y 100 to 259. Winter hangs there and, at 100 by 130, ends at
    // (220, 230), so the hit at (230, 250) can come only from the place's own size.
    for (const Case& c : {Case{120, 100, 0}, Case{119, 100, -1}, Case{239, 259, 0},
                          Case{240, 200, -1}, Case{120, 260, -1}, Case{230, 250, 0},
                          Case{320, 110, 1}, Case{720, 130, 3}, Case{839, 289, 3}})
        EXPECT_EQ(wall->PlaceAt(c.x, c.y), c.place) << c.x << "," << c.y;
}

TEST(PaintingsPuzzle, CaptionsShowOnTheInventoryTabOnly) {
    PuzzleGame game;
    BuildWall(game);
    ASSERT_TRUE(game.Start());
    ASSERT_NE(Wall(game), nullptr);
    ASSERT_NE(g_pInGameBar, nullptr);
    EXPECT_EQ(Captions(game), 1u);
    g_pInGameBar->ShowTab(BAR_TAB_BOOKS);
    EXPECT_EQ(Captions(game), 0u);
    g_pInGameBar->ShowTab(BAR_TAB_ITEMS);
    EXPECT_EQ(Captions(game), 1u);
    // With the kind cleared no caption is drawn, even on the items tab that showed one a moment
    // before.
    Wall(game)->m_kind = PUZZLE_KIND_NONE;
    EXPECT_EQ(Captions(game), 0u);
}

TEST(PaintingsPuzzle, AWallWithoutOneOfItsPaintingsStaysStill) {
    PuzzleGame game;
    BuildWall(game, false);
    ASSERT_TRUE(game.Start());
    // Fetched directly, because Wall expects a live controller and would fail the test here.
    auto* wall = game.ControllerAs<CPuzzlePaintings>();
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->IsInert());
    // The usual deal would have moved spring to place 1.
    EXPECT_EQ(Painting(game, SPRING)->m_position.x, PlaceX(0)) << "not dealt";
    game.Click(CentreX(0), CentreY(0));
    EXPECT_EQ(wall->Carried(), nullptr);
    EXPECT_FALSE(wall->IsCapturingInput());
}

}  // namespace
