#include "tests/demo/solvers/chapter1.h"

namespace demo_test {
namespace {

using PuzzleRoom = PuzzleRoomGame;

// From the hall into the study, where the three puzzles are solved by what they show: each one
// sets its tag, shows the win banner and returns to the study, whose lamp for it is then lit.
TEST_F(PuzzleRoom, ThePlayerSolvesTheStudysThreePuzzlesByLooking) {
    ASSERT_TRUE(EnterChapter());
    Click(925, 330);
    ASSERT_TRUE(QuicklyIn("node1_study"));
    EXPECT_FALSE(Lamp("study_lamp_dials"));

    ASSERT_TRUE(SolveTheDials(*this));
    EXPECT_TRUE(Lamp("study_lamp_dials"));
    ASSERT_TRUE(SolveTheRings(*this));
    EXPECT_TRUE(Lamp("study_lamp_rings"));
    ASSERT_TRUE(SolveTheShields(*this));
    EXPECT_TRUE(Lamp("study_lamp_crests"));
    EXPECT_TRUE(Lamp("study_lamp_dials"));

    Click(512, 600);
    ASSERT_TRUE(QuicklyIn("node1_hall"));
}

}  // namespace
}  // namespace demo_test
