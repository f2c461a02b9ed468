#include "tests/demo/solvers/chapter1.h"

namespace demo_test {
namespace {

constexpr Rgb kLampGlow{0xff, 0xf0, 0xa0};

using Parlour = PuzzleRoomGame;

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

    ASSERT_TRUE(SortTheBooks(*this));
    EXPECT_TRUE(Lamp("parlour_lamp_books"));
    EXPECT_LT(Distance(Pixel(320, 140), kLampGlow), 120) << "the bookcase's lamp shines";

    ASSERT_TRUE(FillTheFuseBox(*this));
    EXPECT_TRUE(Lamp("parlour_lamp_fuses"));
    EXPECT_TRUE(Lamp("parlour_lamp_books"));

    Click(512, 600);
    ASSERT_TRUE(QuicklyIn("node1_study"));
}

}  // namespace
}  // namespace demo_test
