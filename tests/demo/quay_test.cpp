#include "tests/demo/solvers/chapter1.h"

namespace demo_test {
namespace {

using Quay = PuzzleRoomGame;

// From the tower down to the quay, over the marsh bridge's three dark floors by the arrow
// keys and a click, then the broken mirror put together by its places' colours: each sets its
// tag, shows the win banner and closes back into the quay, whose lamp for it then lights. The
// boat that ends the chapter waits for the rest of the chapter's puzzles.
TEST_F(Quay, ThePlayerCrossesTheBridgeInTheDarkAndMendsTheMirror) {
    ASSERT_TRUE(EnterChapter());
    // The tower lies past the garden's locked gate; the chapter's play-through goes that way.
    g_pEventLoop->RunScript("scene change node1_tower", nullptr);
    ASSERT_TRUE(QuicklyIn("node1_tower"));
    Click(365, 510);
    ASSERT_TRUE(QuicklyIn("node1_quay"));
    EXPECT_FALSE(Lamp("quay_lamp_maze"));
    EXPECT_FALSE(Lamp("quay_lamp_mirror"));

    ASSERT_TRUE(CrossTheMarshBridge(*this));
    EXPECT_TRUE(Lamp("quay_lamp_maze"));
    ASSERT_TRUE(MendTheMirror(*this));
    EXPECT_TRUE(Lamp("quay_lamp_mirror"));
    EXPECT_TRUE(Lamp("quay_lamp_maze"));
    EXPECT_FALSE(Lamp("quay_boat")) << "the house's puzzles are not solved";
    EXPECT_TRUE(Lamp("quay_mooring_spot"));

    Click(512, 600);
    ASSERT_TRUE(QuicklyIn("node1_tower"));
}

}  // namespace
}  // namespace demo_test
