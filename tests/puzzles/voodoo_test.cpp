/*
 * Plays the voodoo doll puzzle with clicks in a small test scene and checks what the controller,
 * the sprites and the script tags show afterwards. BuildDoll lays out the doll, the pins and a
 * bell, and OwnTheBook then meets the condition for taking pins. Stick carries a pin from the tray
 * to a part and lets the scripts settle, so the checks after it see the finished state. The colour
 * and part enums index the layout tables and are also the numbers the controller is asked with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_voodoo.h"
#include "engine/objects/game_object.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

// StuckIn and HeldIndex answer with these values too; StuckIn gives -1 for a part with no pin.
enum { RED, BLUE, GREEN };
// The order must follow the rows of kParts, because PartX and PartY use a value here as the row
// number.
enum { HEAD, RIGHT_ARM, TORSO, LEFT_ARM, RIGHT_LEG, LEFT_LEG };
struct Part {
    const char* label;
    int left, top, right, bottom;
};
// Neighbours share edges but do not overlap, so the centre of a part, where the tests click,
// belongs to that part alone. The head's is (450, 150).
constexpr Part kParts[CPuzzleVoodoo::kBodyParts] = {
    {"hs_head", 400, 100, 500, 200},     {"hs_rightarm", 300, 200, 400, 300},
    {"hs_torso", 400, 200, 500, 350},    {"hs_leftarm", 500, 200, 600, 300},
    {"hs_rightleg", 400, 350, 450, 500}, {"hs_leftleg", 450, 350, 500, 500},
};
constexpr const char* kColours[] = {"red", "blue", "green"};
constexpr int kOwnPart[] = {HEAD, TORSO, LEFT_LEG};
constexpr int kPinWidth = 10, kPinHeight = 60, kStuckHeight = 40;
float TrayX(int colour) { return float(700 + 40 * colour); }
constexpr float kTrayY = 100;
float PartX(int part) { return float(kParts[part].left + kParts[part].right) / 2; }
float PartY(int part) { return float(kParts[part].top + kParts[part].bottom) / 2; }
// A bell with a script of its own, beside the doll.
constexpr float kBellX = 800, kBellY = 400;

void BuildDoll(PuzzleGame& game, bool withGreenStuck = true) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_voodoo", "puzzle_voodoo");
    scene.Sprite("scenes\\test\\doll_wall.png").At(0, 0, -5000).Picture(1024, 768, 0xFF101010u);
    scene.Sprite("scenes\\test\\doll.png").At(300, 100, 0).Picture(300, 400, 0xFF806040u);
    // Adding 3 to the label skips its "hs_", so "hs_head" gives the spot "spot_head".
    for (const Part& part : kParts)
        scene.HotSpot(std::string("scenes\\test\\spot_") + (part.label + 3))
            .Hit(part.left, part.top, part.right, part.bottom)
            .Label(part.label);
    for (int c = 0; c < 3; ++c) {
        const std::string colour = kColours[c];
        // The z differs by colour (red 10, blue 11, green 12), so a test can tell that a pin has
        // its own tray depth back.
        scene.Sprite("scenes\\test\\" + colour + "_pin.png")
            .At(TrayX(c), kTrayY, float(10 + c))
            .Picture(kPinWidth, kPinHeight, 0xFFC0C0C0u);
        // Leaving out this one sprite is how the last test gets a doll that is short of a pin.
        if (c != GREEN || withGreenStuck)
            scene.Sprite("scenes\\test\\" + colour + "_stuck.png")
                .At(0, 0, 20)
                .Picture(kPinWidth, kStuckHeight, 0xFFE0E0E0u)
                .Hidden();
        scene.Sprite("scenes\\test\\" + colour + "_bright.png")
            .At(TrayX(c), 300, 5)
            .Picture(20, 20, 0xFFFFFF00u)
            .Hidden();
    }
    scene.HotSpot("scenes\\test\\bell_spot")
        .Hit(int32_t(kBellX), int32_t(kBellY), int32_t(kBellX) + 40, int32_t(kBellY) + 40)
        .Script("tag rang +1");
    // The event's script raises voodoo_done, so that tag counts how often the puzzle reported
    // itself solved.
    game.Chapter()
        .Item("book_voodoo", "Voodoo book")
        .Tag("voodoo_red")
        .Tag("voodoo_blue")
        .Tag("voodoo_green")
        .Tag("voodoo_done")
        .Tag("rang")
        .Event("puzzle_voodoo", "tag voodoo_done +1")
        .Line("2c04", "The doll wants its book.");
}

// A failed ASSERT here leaves this helper but not the calling test, which goes on with the failure
// recorded.
void OwnTheBook(PuzzleGame& game) {
    game.Script("use book_voodoo");
    game.Seconds(0.5f, kQuickFrameMs);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
}

// Null stands for a missing controller as well as an inert one, so callers stop on a single check.
// The test that wants an inert puzzle asks the game directly.
CPuzzleVoodoo* Voodoo(PuzzleGame& game) {
    auto* voodoo = game.ControllerAs<CPuzzleVoodoo>();
    EXPECT_NE(voodoo, nullptr);
    if (voodoo) {
        EXPECT_FALSE(voodoo->IsInert());
    }
    return voodoo && !voodoo->IsInert() ? voodoo : nullptr;
}

void TakeFromTray(PuzzleGame& game, int colour) {
    game.Click(TrayX(colour) + 5, kTrayY + 30);
}

// Takes the pin from the tray and sticks it into the part, then lets the scripts run.
void Stick(PuzzleGame& game, int colour, int part) {
    TakeFromTray(game, colour);
    game.Move(PartX(part), PartY(part));
    game.Frame(16);
    game.Click(PartX(part), PartY(part));
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
}

TEST(VoodooPuzzle, WithoutTheBookTheDollOnlyTalksAndSkippingStaysBlocked) {
    PuzzleGame game;
    BuildDoll(game);
    ASSERT_TRUE(game.Start());
    CPuzzleVoodoo* voodoo = Voodoo(game);
    ASSERT_NE(voodoo, nullptr);
    EXPECT_EQ(voodoo->m_keepObjectsOnResume, 1);
    EXPECT_TRUE(voodoo->IsSkipBlocked());
    TakeFromTray(game, RED);
    EXPECT_EQ(voodoo->HeldPin(), nullptr);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    game.Click(PartX(HEAD), PartY(HEAD));
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    // One talk for the tray click and one for the head click. The same count after the book is
    // used shows that taking a pin then starts no talk.
    EXPECT_EQ(game.Scripts().Count("conv 2c04"), 2);
    EXPECT_EQ(voodoo->StuckIn(HEAD), -1);

    OwnTheBook(game);
    EXPECT_FALSE(voodoo->IsSkipBlocked());
    TakeFromTray(game, RED);
    EXPECT_EQ(voodoo->HeldPin(), voodoo->TrayPin(RED));
    EXPECT_EQ(game.Scripts().Count("conv 2c04"), 2);
}

TEST(VoodooPuzzle, APinHangsByItsPointAndCapturesEveryClick) {
    PuzzleGame game;
    BuildDoll(game);
    ASSERT_TRUE(game.Start());
    OwnTheBook(game);
    CPuzzleVoodoo* voodoo = Voodoo(game);
    ASSERT_NE(voodoo, nullptr);
    CGameObject* blue = voodoo->TrayPin(BLUE);
    // Beside the pin's rectangle nothing is taken.
    game.Click(TrayX(BLUE) + kPinWidth, kTrayY + 30);
    // The blue pin covers x 740 up to 750, with 750 itself outside.
    EXPECT_EQ(voodoo->HeldPin(), nullptr);
    EXPECT_FALSE(voodoo->IsCapturingInput());
    TakeFromTray(game, BLUE);
    ASSERT_EQ(voodoo->HeldPin(), blue);
    EXPECT_EQ(voodoo->HeldIndex(), BLUE);
    EXPECT_TRUE(voodoo->IsCapturingInput());
    EXPECT_EQ(blue->m_position.z, 5005.0f);
    game.Move(650, 420);
    game.Frame(16);
    // The cursor holds the pin's lower left corner: x is the cursor's 650, and y is 420 less the
    // pin's height of 60, so 360.
    EXPECT_EQ(blue->m_position.x, 650.0f);
    EXPECT_EQ(blue->m_position.y, 360.0f);
    // A click on the bell drops the pin back into the tray and rings nothing.
    game.Click(kBellX + 20, kBellY + 20);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("rang"), 0);
    EXPECT_EQ(voodoo->HeldPin(), nullptr);
    EXPECT_TRUE(blue->IsVisible());
    EXPECT_EQ(blue->m_position.x, TrayX(BLUE));
    EXPECT_EQ(blue->m_position.y, kTrayY);
    EXPECT_EQ(blue->m_position.z, 11.0f);
    EXPECT_EQ(game.Scripts().Count("sounda push_pin"), 0);
    // With no pin held the bell rings.
    game.Click(kBellX + 20, kBellY + 20);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("rang"), 1);
}

TEST(VoodooPuzzle, AWrongPartHoldsThePinLooselyAndItsOwnPartForGood) {
    PuzzleGame game;
    BuildDoll(game);
    ASSERT_TRUE(game.Start());
    OwnTheBook(game);
    CPuzzleVoodoo* voodoo = Voodoo(game);
    ASSERT_NE(voodoo, nullptr);
    CGameObject* blue = voodoo->TrayPin(BLUE);
    CGameObject* blueStuck = voodoo->StuckPin(BLUE);
    Stick(game, BLUE, HEAD);
    EXPECT_EQ(voodoo->StuckIn(HEAD), BLUE);
    EXPECT_EQ(game.Scripts().Count("sounda push_pin"), 1);
    EXPECT_TRUE(blueStuck->IsVisible());
    // The stuck picture stands right of the centre by a distance that depends on the part: 30 for
    // the head, 10 for the right arm, 20 for the torso. Vertically it is centred, here with its
    // top at 150 - 20 = 130.
    EXPECT_EQ(blueStuck->m_position.x, PartX(HEAD) + 30);
    EXPECT_EQ(blueStuck->m_position.y, PartY(HEAD) - kStuckHeight / 2);
    EXPECT_FALSE(blue->IsVisible());
    EXPECT_EQ(blue->m_position.x, TrayX(BLUE));
    EXPECT_EQ(blue->m_position.z, 11.0f);
    EXPECT_EQ(game.Tag("voodoo_blue"), 0);
    EXPECT_TRUE(voodoo->BodyPart(HEAD)->IsVisible());

    // Pulled out of the head, the blue pin is held again.
    game.Click(PartX(HEAD), PartY(HEAD));
    // The tray pin itself comes back to the hand, so the move to the arm below needs no trip to
    // the tray and does without Stick.
    ASSERT_EQ(voodoo->HeldPin(), blue);
    EXPECT_TRUE(blue->IsVisible());
    EXPECT_FALSE(blueStuck->IsVisible());
    EXPECT_EQ(voodoo->StuckIn(HEAD), -1);
    EXPECT_EQ(blue->m_position.z, 5005.0f);
    game.Move(PartX(RIGHT_ARM), PartY(RIGHT_ARM));
    game.Frame(16);
    game.Click(PartX(RIGHT_ARM), PartY(RIGHT_ARM));
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(voodoo->StuckIn(RIGHT_ARM), BLUE);
    EXPECT_EQ(blueStuck->m_position.x, PartX(RIGHT_ARM) + 10);

    // The red pin into the right arm sends the blue one back to the tray.
    Stick(game, RED, RIGHT_ARM);
    EXPECT_EQ(voodoo->StuckIn(RIGHT_ARM), RED);
    EXPECT_TRUE(blue->IsVisible());
    EXPECT_FALSE(blueStuck->IsVisible());
    EXPECT_EQ(blue->m_position.x, TrayX(BLUE));

    // The blue pin into the torso, its own part: the part hides, the colour lights.
    Stick(game, BLUE, TORSO);
    EXPECT_EQ(voodoo->StuckIn(TORSO), BLUE);
    EXPECT_FALSE(voodoo->BodyPart(TORSO)->IsVisible());
    EXPECT_EQ(game.Tag("voodoo_blue"), 1);
    EXPECT_TRUE(game.Object("blue_bright")->IsVisible());
    EXPECT_EQ(blueStuck->m_position.x, PartX(TORSO) + 20);
    // It can no longer be taken out, and nothing else goes in.
    game.Click(PartX(TORSO), PartY(TORSO));
    EXPECT_EQ(voodoo->HeldPin(), nullptr);
    // Blue gave way to red in the right arm, which is neither colour's own part; in its own part
    // it must not give way to green.
    Stick(game, GREEN, TORSO);
    EXPECT_EQ(voodoo->StuckIn(TORSO), BLUE);
    EXPECT_TRUE(voodoo->TrayPin(GREEN)->IsVisible());
    EXPECT_EQ(game.Tag("voodoo_done"), 0);
}

TEST(VoodooPuzzle, TheThirdColourInPlaceSolvesTheDollInAnyOrder) {
    // Three of the six orders are enough for each colour to come first, second and last once.
    const std::vector<std::vector<int>> orders = {{RED, BLUE, GREEN}, {GREEN, RED, BLUE},
                                                  {BLUE, GREEN, RED}};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        PuzzleGame game;
        BuildDoll(game);
        ASSERT_TRUE(game.Start());
        OwnTheBook(game);
        CPuzzleVoodoo* voodoo = Voodoo(game);
        ASSERT_NE(voodoo, nullptr);
        for (size_t i = 0; i < order.size(); ++i) {
            // Checked before each pin goes in, so the puzzle must still be unsolved with none, one
            // and two colours in place.
            EXPECT_EQ(game.Tag("voodoo_done"), 0);
            Stick(game, order[i], kOwnPart[order[i]]);
            EXPECT_EQ(game.Tag(std::string("voodoo_") + kColours[order[i]]), 1);
        }
        EXPECT_EQ(game.Tag("voodoo_done"), 1);
    }
}

TEST(VoodooPuzzle, ADollShortOfAPinLeavesThePuzzleInert) {
    PuzzleGame game;
    BuildDoll(game, false);
    ASSERT_TRUE(game.Start());
    // With the book in use, the refusal below cannot be put down to its absence.
    OwnTheBook(game);
    auto* voodoo = game.ControllerAs<CPuzzleVoodoo>();
    ASSERT_NE(voodoo, nullptr);
    EXPECT_TRUE(voodoo->IsInert());
    TakeFromTray(game, RED);
    EXPECT_EQ(voodoo->HeldPin(), nullptr);
    EXPECT_FALSE(voodoo->IsCapturingInput());
}

}  // namespace
