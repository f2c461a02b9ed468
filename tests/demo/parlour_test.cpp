#include "controllers/puzzles/puzzle_books.h"
#include "controllers/puzzles/puzzle_fusebox.h"
#include "tests/demo/puzzle_room_fixture.h"
#include "tests/support/puzzle_kit/book_solver.h"
#include "tests/support/puzzle_kit/fuse_solver.h"

namespace demo_test {
namespace {

constexpr Rgb kLampGlow{0xff, 0xf0, 0xa0};

class Parlour : public PuzzleRoomGame {
protected:
    // A click that reaches the puzzle, and a frame for its hover and drawing.
    void Press(float x, float y) {
        Click(int(x), int(y));
        game.Frame(16);
    }
};

// From the study through the low door into the parlour, where the bookcase and the fuse box
// are solved by what they show; each sets its tag, shows the win banner and returns to the
// parlour, whose lamp for it is then lit.
TEST_F(Parlour, ThePlayerSortsTheBooksAndFillsTheFuseBoxByLooking) {
    ASSERT_TRUE(EnterChapter());
    Click(925, 330);
    ASSERT_TRUE(QuicklyIn("node1_study"));
    Click(60, 350);
    ASSERT_TRUE(QuicklyIn("node1_parlour"));
    EXPECT_FALSE(Lamp("parlour_lamp_books"));
    EXPECT_FALSE(Lamp("parlour_lamp_fuses"));

    // The bookcase: every book goes to its colour's shelf among books as wide as it, then
    // along its shelf by its neighbours, until each half shelf holds one colour.
    Click(320, 350);
    ASSERT_TRUE(QuicklyIn("node1_parlour_books"));
    auto* books = ControllerAs<CPuzzleBooks>();
    ASSERT_NE(books, nullptr);
    ASSERT_FALSE(books->IsInert());
    for (int swaps = 0; !books->IsSolved(); ++swaps) {
        ASSERT_LT(swaps, 400) << "the shelves never come sorted";
        const auto next = puzzle_kit::NextBookSwap(puzzle_kit::SeeBooks(g_pCurrentScene),
                                                   puzzle_kit::NarrowFirst());
        ASSERT_TRUE(next.has_value());
        for (const puzzle_kit::SeenBook& book : *next) Press(book.CentreX(), book.CentreY());
    }
    ASSERT_TRUE(SolvedWithBanner("parlour_books"));
    ASSERT_TRUE(QuicklyIn("node1_parlour"));
    EXPECT_TRUE(Lamp("parlour_lamp_books"));
    EXPECT_LT(Distance(Pixel(320, 140), kLampGlow), 120) << "the bookcase's lamp shines";

    // The fuse box: the player reads each fuse's number in the tray and puts it into the
    // column and the place of its colour that make every column 100.
    Click(700, 350);
    ASSERT_TRUE(QuicklyIn("node1_parlour_fuses"));
    auto* fuses = ControllerAs<CPuzzleFusebox>();
    ASSERT_NE(fuses, nullptr);
    ASSERT_FALSE(fuses->IsInert());
    for (int16_t place = 0; place < CPuzzleFusebox::kTrayPlaces; ++place) {
        const int value = fuses->FuseOf(fuses->TrayFuse(place)).value;
        const platform::RECT from = fuses->Tray().CellRect(place);
        const platform::RECT to = fuses->Box().CellRect(int16_t(puzzle_kit::FuseBoxPlace(value)));
        Press(float(from.left + 30), float(from.top + 10));
        Press(float(to.left + 70), float(to.top + 20));
        if (place + 1 < CPuzzleFusebox::kTrayPlaces) {
            EXPECT_EQ(GetNodeTag("parlour_fuses"), 0);
        }
    }
    ASSERT_TRUE(SolvedWithBanner("parlour_fuses"));
    ASSERT_TRUE(QuicklyIn("node1_parlour"));
    EXPECT_TRUE(Lamp("parlour_lamp_fuses"));
    EXPECT_TRUE(Lamp("parlour_lamp_books"));

    Click(512, 600);
    ASSERT_TRUE(QuicklyIn("node1_study"));
}

}  // namespace
}  // namespace demo_test
