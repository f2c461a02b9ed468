#include "tests/demo/puzzle_room_fixture.h"

namespace demo_test {
namespace {

constexpr Rgb kGold{0xe0, 0xc0, 0x40};
constexpr Rgb kRed{0xc0, 0x30, 0x30};

using PuzzleRoom = PuzzleRoomGame;

// From the hall into the study, where the three puzzles are solved by what they show: each one
// sets its tag, shows the win banner and returns to the study, whose lamp for it is then lit.
TEST_F(PuzzleRoom, ThePlayerSolvesTheStudysThreePuzzlesByLooking) {
    ASSERT_TRUE(EnterChapter());
    Click(925, 330);
    ASSERT_TRUE(QuicklyIn("node1_study"));
    EXPECT_FALSE(Lamp("study_lamp_dials"));

    // The dials: each pointer turns a quarter clockwise per click until it meets its mark.
    Click(230, 350);
    ASSERT_TRUE(QuicklyIn("node1_dials"));
    EXPECT_LT(Distance(Pixel(380, 232), kGold), 60) << "the first pointer starts upright";
    for (int i = 0; i < 3; ++i) Turn(380, 300, 0.4f);
    EXPECT_LT(Distance(Pixel(308, 300), kGold), 60) << "now it points left at its mark";
    EXPECT_GT(Distance(Pixel(380, 232), kGold), 60);
    for (int i = 0; i < 2; ++i) Turn(644, 300, 0.4f);
    ASSERT_TRUE(SolvedWithBanner("dials_solved"));
    ASSERT_TRUE(QuicklyIn("node1_study"));
    EXPECT_TRUE(Lamp("study_lamp_dials"));

    // The rings: levers 2, 3 and 3 stand every mark upright under the star.
    Click(512, 350);
    ASSERT_TRUE(QuicklyIn("node1_rings"));
    EXPECT_GT(Distance(Pixel(512, 110), kGold), 60) << "the outer ring's mark is not yet up";
    for (int lever : {2, 3, 3}) Turn(262 + 250 * (lever - 1), 545, 1.0f);
    ASSERT_TRUE(SolvedWithBanner("rings_solved"));
    ASSERT_TRUE(QuicklyIn("node1_study"));
    EXPECT_TRUE(Lamp("study_lamp_rings"));

    // The shields: the plaque shows the colours; each click turns a shield to its next one.
    Click(794, 350);
    ASSERT_TRUE(QuicklyIn("node1_crest"));
    EXPECT_LT(Distance(Pixel(337, 125), kRed), 60) << "the plaque's first colour";
    for (int shield : {1, 1, 2, 3, 3, 3, 4}) {
        Turn(172 + 170 * shield, 335, 0.6f);
        EXPECT_EQ(GetNodeTag("crests_solved"), 0);
    }
    Turn(172 + 170 * 4, 335, 0.1f);
    ASSERT_TRUE(SolvedWithBanner("crests_solved"));
    ASSERT_TRUE(QuicklyIn("node1_study"));
    EXPECT_TRUE(Lamp("study_lamp_crests"));
    EXPECT_TRUE(Lamp("study_lamp_dials"));

    Click(512, 600);
    ASSERT_TRUE(QuicklyIn("node1_hall"));
}

}  // namespace
}  // namespace demo_test
