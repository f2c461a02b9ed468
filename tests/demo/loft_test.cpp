#include "controllers/puzzles/puzzle_queens.h"
#include "controllers/puzzles/puzzle_roof.h"
#include "controllers/puzzles/puzzle_voodoo.h"
#include "tests/demo/puzzle_room_fixture.h"
#include "tests/demo/solvers/loft_solvers.h"

namespace demo_test {
namespace {

constexpr Rgb kGlow{0xFF, 0x20, 0x10};

class Loft : public PuzzleRoomGame {
protected:
    void Back() { Click(512, 630); }
    // Up from the tower roof; the roof lies past the store room's hidden objects, and the
    // chapter's play-through goes that way.
    bool ClimbIn() {
        g_pEventLoop->RunScript("scene change node1_roof", nullptr);
        if (!QuicklyIn("node1_roof")) return false;
        Click(780, 360);
        return QuicklyIn("node1_loft");
    }
};

// From the tower roof up into the loft: the chess table's queens set so that none can take
// another (two in a row glow first), the roof's hole tiled by the plan on its rafters, and the
// rag doll, which only talks until its book is taken, pinned where it is marked. Each sets its
// tags, shows the win banner and changes back into the loft, whose lamp for it then lights.
TEST_F(Loft, ThePlayerSetsTheQueensTilesTheRoofAndPinsTheDoll) {
    ASSERT_TRUE(EnterChapter());
    ASSERT_TRUE(ClimbIn());
    EXPECT_FALSE(Lamp("loft_lamp_queens"));
    EXPECT_FALSE(Lamp("loft_lamp_roof"));
    EXPECT_FALSE(Lamp("loft_lamp_voodoo"));

    Click(610, 440);
    ASSERT_TRUE(QuicklyIn("node1_loft_queens"));
    auto* queens = ControllerAs<CPuzzleQueens>();
    ASSERT_NE(queens, nullptr);
    ASSERT_FALSE(queens->IsInert());
    // Two queens in the top row: the squares between them glow.
    const int left = queens->OriginX(), top = queens->OriginY();
    const Rgb light = Pixel(left + 5, top + 5);
    for (int i : {0, 1}) {
        CGameObject* queen = queens->Queen(int16_t(4 + i));
        Click(int(queen->m_position.x) + 24, int(queen->m_position.y) + 30);
        Click(left + i * 3 * 61 + 30, top + 30);
    }
    EXPECT_EQ(queens->SquareOf(4), 0);
    EXPECT_EQ(queens->SquareOf(5), 3);
    EXPECT_LT(Distance(Pixel(left + 61 + 5, top + 5), kGlow), 160) << "between them";
    EXPECT_LT(Distance(Pixel(left + 61 + 5, top + 61 + 5), light), 40) << "the next row is clear";
    ASSERT_TRUE(SolveQueens(*this));
    ASSERT_TRUE(QuicklyIn("node1_loft"));
    EXPECT_TRUE(Lamp("loft_lamp_queens"));

    Click(230, 175);
    ASSERT_TRUE(QuicklyIn("node1_loft_roof"));
    ASSERT_NE(ControllerAs<CPuzzleRoof>(), nullptr);
    ASSERT_FALSE(ControllerAs<CPuzzleRoof>()->IsInert());
    ASSERT_TRUE(SolveRoof(*this));
    ASSERT_TRUE(QuicklyIn("node1_loft"));
    EXPECT_TRUE(Lamp("loft_lamp_roof"));

    // Without the book the doll only talks, and its skip stays blocked.
    Click(850, 350);
    ASSERT_TRUE(QuicklyIn("node1_loft_voodoo"));
    auto* voodoo = ControllerAs<CPuzzleVoodoo>();
    ASSERT_NE(voodoo, nullptr);
    ASSERT_FALSE(voodoo->IsInert());
    EXPECT_TRUE(voodoo->IsSkipBlocked());
    Click(769, 475);
    game.Frame(16);
    EXPECT_EQ(voodoo->HeldPin(), nullptr);
    EXPECT_TRUE(g_pEventLoop->IsCurrent("conv", "2c04")) << "the doll talks";
    ASSERT_TRUE(QuicklyIn("node1_loft_voodoo"));
    Back();
    ASSERT_TRUE(QuicklyIn("node1_loft"));
    Click(785, 500);
    ASSERT_TRUE(QuicklyIn("node1_loft"));
    ASSERT_TRUE(g_pInGameBar && g_pInGameBar->HasItem("book_voodoo"));
    Click(850, 350);
    ASSERT_TRUE(QuicklyIn("node1_loft_voodoo"));
    ASSERT_NE(ControllerAs<CPuzzleVoodoo>(), nullptr);
    EXPECT_FALSE(ControllerAs<CPuzzleVoodoo>()->IsSkipBlocked());
    ASSERT_TRUE(SolveVoodoo(*this));
    ASSERT_TRUE(QuicklyIn("node1_loft"));
    EXPECT_TRUE(Lamp("loft_lamp_voodoo"));
    EXPECT_TRUE(Lamp("loft_lamp_queens"));
    EXPECT_TRUE(Lamp("loft_lamp_roof"));

    Click(512, 620);
    ASSERT_TRUE(QuicklyIn("node1_roof"));
}

// The colours' tags outlast a visit, the pins' places do not: the doll shows a pin put in its
// own part on the next visit from its tag, that part takes no other pin, and the other two
// colours complete it.
TEST_F(Loft, APinInItsOwnPartStaysThereOnTheNextVisit) {
    ASSERT_TRUE(EnterChapter());
    ASSERT_TRUE(ClimbIn());
    Click(785, 500);
    ASSERT_TRUE(QuicklyIn("node1_loft"));
    Click(850, 350);
    ASSERT_TRUE(QuicklyIn("node1_loft_voodoo"));
    // The red pin from the tray into the head, marked red.
    Click(769, 475);
    game.MoveMouse(500, 180);
    game.Frame(16);
    Click(500, 180);
    ASSERT_TRUE(QuicklyIn("node1_loft_voodoo"));
    EXPECT_EQ(GetNodeTag("voodoo_red"), 1);
    Back();
    ASSERT_TRUE(QuicklyIn("node1_loft"));
    EXPECT_FALSE(Lamp("loft_lamp_voodoo"));

    Click(850, 350);
    ASSERT_TRUE(QuicklyIn("node1_loft_voodoo"));
    auto* voodoo = ControllerAs<CPuzzleVoodoo>();
    ASSERT_NE(voodoo, nullptr);
    EXPECT_TRUE(voodoo->StuckPin(0)->IsVisible());
    EXPECT_EQ(voodoo->StuckPin(0)->m_position.x, 530.0f);
    EXPECT_FALSE(voodoo->TrayPin(0)->IsVisible());
    EXPECT_FALSE(voodoo->BodyPart(0)->IsVisible());
    EXPECT_LT(Distance(Pixel(541, 162), Rgb{0xd8, 0x30, 0x30}), 60) << "the red pin's head";
    // The head takes no other pin: the blue one goes back to the tray.
    Click(829, 475);
    game.MoveMouse(500, 180);
    game.Frame(16);
    Click(500, 180);
    game.Frame(16);
    EXPECT_EQ(voodoo->HeldPin(), nullptr);
    EXPECT_TRUE(voodoo->TrayPin(1)->IsVisible());
    EXPECT_EQ(voodoo->StuckIn(0), -1);
    ASSERT_TRUE(SolveVoodoo(*this));
    ASSERT_TRUE(QuicklyIn("node1_loft"));
    EXPECT_TRUE(Lamp("loft_lamp_voodoo"));
}

}  // namespace
}  // namespace demo_test
