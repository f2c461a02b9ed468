#include "tests/demo/solvers/chapter1.h"

namespace demo_test {
namespace {

using Workroom = PuzzleRoomGame;

// From the study into the workroom: the bulb on its shelf lights the clock, whose hands the
// player drags to the time on the note; the torn strips on the cabinet's tray, laid side by
// side, show the code its keypad takes. Each puzzle sets its tag, shows the win banner and
// returns to the workroom, whose lamp for it then lights.
TEST_F(Workroom, ThePlayerSetsTheClockAndOpensTheCabinetByLooking) {
    ASSERT_TRUE(EnterChapter());
    Click(925, 330);
    ASSERT_TRUE(QuicklyIn("node1_study"));
    Click(960, 350);
    ASSERT_TRUE(QuicklyIn("node1_workroom"));
    EXPECT_FALSE(Lamp("workroom_lamp_clock"));

    ASSERT_TRUE(SetTheClock(*this));
    EXPECT_TRUE(Lamp("workroom_lamp_clock"));
    EXPECT_FALSE(Lamp("workroom_lamp_cabinet"));

    ASSERT_TRUE(OpenTheCabinet(*this));
    EXPECT_TRUE(Lamp("workroom_lamp_cabinet"));
    EXPECT_TRUE(Lamp("workroom_lamp_clock"));

    Click(512, 600);
    ASSERT_TRUE(QuicklyIn("node1_study"));
}

}  // namespace
}  // namespace demo_test
