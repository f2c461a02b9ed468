#include "tests/demo/solvers/chapter1.h"

namespace demo_test {
namespace {

using Annex = PuzzleRoomGame;

// Up the tower and through its door into the annex, where the note tells the password, the
// pipes show how they must join and the sheet on the organ shows the tune: each puzzle is
// played by what it shows, sets its tag, shows the win banner and returns to the annex, whose
// lamp for it is then lit.
TEST_F(Annex, ThePlayerSolvesTheAnnexsPuzzlesByLooking) {
    ASSERT_TRUE(EnterChapter());
    // The tower lies beyond the garden gate; the way there is another test's.
    g_pEventLoop->RunScript("scene change node1_tower", nullptr);
    ASSERT_TRUE(QuicklyIn("node1_tower"));
    Click(860, 430);
    ASSERT_TRUE(QuicklyIn("node1_annex"));
    EXPECT_FALSE(Lamp("annex_lamp_password"));

    ASSERT_TRUE(TypeThePassword(*this));
    EXPECT_TRUE(Lamp("annex_lamp_password"));
    ASSERT_TRUE(JoinThePipes(*this));
    EXPECT_TRUE(Lamp("annex_lamp_pipes"));
    ASSERT_TRUE(PlayTheOrgan(*this));
    EXPECT_TRUE(Lamp("annex_lamp_organ"));
    EXPECT_TRUE(Lamp("annex_lamp_password"));

    // Solved, the computer takes nothing more.
    Click(230, 350);
    ASSERT_TRUE(QuicklyIn("node1_annex_password"));
    EXPECT_EQ(Controller()->m_kind, PUZZLE_KIND_NONE);
    Click(512, 600);
    ASSERT_TRUE(QuicklyIn("node1_annex"));
    Click(512, 600);
    ASSERT_TRUE(QuicklyIn("node1_tower"));
}

}  // namespace
}  // namespace demo_test
