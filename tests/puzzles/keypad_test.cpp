#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_keypad.h"
#include "tests/support/puzzle_kit/inert_check.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr int kStrips = CPuzzleKeypad::kStrips;
constexpr int kWidths[kStrips] = {70, 96, 86, 80};
constexpr int kHeight = 30;
// Strip i + 1 joins strip i this far to its right.
constexpr int kJoins[kStrips - 1] = {62, 88, 78};
// The torn left edge of each strip is bare paper: its first four columns are clear.
constexpr int kTorn = 4;

struct Place {
    float x, y, depth;
};
using Layout = std::array<Place, kStrips>;
// Apart, inside the board (100, 100)-(700, 500).
constexpr Layout kApart = {{{150, 150, 10}, {400, 150, 10}, {150, 300, 10}, {400, 300, 10}}};
// A hot spot lies on the board; the keys lie below it.
constexpr platform::RECT kNote{550, 420, 650, 470};
float KeyX(int digit) { return 80.0f + 90.0f * float(digit); }
constexpr float kKeyY = 570;

void BuildKeypad(PuzzleGame& game, const Layout& layout = kApart) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_keypad", "puzzle_keypad");
    scene.Sprite("scenes\\test\\lab_back_lock.png")
        .At(100, 100, -10)
        .Picture(600, 400, 0xFF202020u);
    for (int i = 0; i < kStrips; ++i) {
        content::Picture paper = content::SolidPicture(kWidths[i], kHeight, 0xFFE0D8C0u);
        content::PunchHole(&paper, 0, 0, kTorn, kHeight);
        scene.Sprite("scenes\\test\\lab_lock_paper" + std::to_string(i + 1) + ".png")
            .At(layout[size_t(i)].x, layout[size_t(i)].y, layout[size_t(i)].depth)
            .Pixels(paper);
    }
    scene.HotSpot("scenes\\test\\note").Hit(kNote.left, kNote.top, kNote.right, kNote.bottom);
    for (int digit = 0; digit < 10; ++digit) {
        const int32_t left = int32_t(KeyX(digit)) - 30;
        scene.HotSpot("scenes\\test\\key" + std::to_string(digit))
            .Hit(left, 540, left + 60, 600)
            .Script("action " + std::to_string(digit));
    }
    game.Chapter()
        .Tag("code_solved")
        .Tag("keypad_done")
        .Event("puzzle_keypad", "tag keypad_done +1")
        .Line("6f10", "I do not know the code.")
        .Line("6f11", "That was not it.");
    game.AddSounds({"sounds\\chart2.ogg", "sounds\\pad_key.ogg"});
    // The wrong code's script waits for its sound to end, in real time.
    game.AddSound("sounds\\pad_wrong.ogg", 0.2);
    game.AddSound("sounds\\pad_right.ogg", 0.2);
}

CGameObject* Strip(PuzzleGame& game, int i) {
    return game.Object("lab_lock_paper" + std::to_string(i + 1));
}
float StripX(PuzzleGame& game, int i) { return Strip(game, i)->m_position.x; }
float StripY(PuzzleGame& game, int i) { return Strip(game, i)->m_position.y; }

// Takes strip i (and its chain) by its middle and puts it down with its corner at (x, y).
void Lay(PuzzleGame& game, int i, float x, float y) {
    game.Click(StripX(game, i) + float(kWidths[i] / 2), StripY(game, i) + 15);
    game.Move(x + float(kWidths[i] / 2), y + 15);
    game.Frame(16);
    game.Click(x + float(kWidths[i] / 2), y + 15);
}

TEST(KeypadPuzzle, AStripJoinsItsNeighbourWhenPutDownWithinTenPixels) {
    struct Case {
        const char* name;
        int strip, to;   // the strip laid, and the neighbour it is laid beside
        float dx, dy;    // off the joined place
        bool joins;
    };
    const Case cases[] = {
        {"right of strip 0, 9 off", 1, 0, 9, 0, true},
        {"right of strip 0, 10 off", 1, 0, 10, 0, false},
        {"6 and 7 off make 9.2", 1, 0, 6, 7, true},
        {"6 and 8 off make 10", 1, 0, -6, 8, false},
        {"left of strip 1", 0, 1, 0, -9, true},
        {"left of strip 3", 2, 3, -9, 0, true},
        {"strip 2 beside strip 0 does not join", 2, 0, 0, 0, false},
    };
    PuzzleGame game;
    BuildKeypad(game);
    ASSERT_TRUE(game.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(game.Visit("test_keypad", kQuickFrameMs));
        auto* keypad = game.ControllerAs<CPuzzleKeypad>();
        ASSERT_NE(keypad, nullptr);
        ASSERT_FALSE(keypad->IsInert());
        game.Sounds().Quiet();
        game.Sounds().Clear();
        // Joined, the right one lies its join right of the left one.
        const float join = c.strip > c.to ? float(kJoins[c.to]) : -float(kJoins[c.strip]);
        const float x = StripX(game, c.to) + join + c.dx, y = StripY(game, c.to) + c.dy;
        const float toX = StripX(game, c.to), toY = StripY(game, c.to);
        Lay(game, c.strip, x, y);
        EXPECT_EQ(keypad->Carried(), -1);
        EXPECT_EQ(game.Sounds().Count("sounds\\chart2.ogg"), c.joins ? 1 : 0);
        EXPECT_EQ(StripX(game, c.to), toX) << "the strip joined stays put";
        EXPECT_EQ(StripY(game, c.to), toY);
        EXPECT_EQ(StripX(game, c.strip), c.joins ? toX + join : x);
        EXPECT_EQ(StripY(game, c.strip), c.joins ? toY : y);
        const bool linked = c.strip > c.to ? keypad->StripState(int16_t(c.strip)).left == c.to
                                           : keypad->StripState(int16_t(c.strip)).right == c.to;
        EXPECT_EQ(linked, c.joins);
        EXPECT_EQ(Strip(game, c.strip)->m_position.z, 1.0f) << "the first drop lies at depth 1";
    }
}

TEST(KeypadPuzzle, ChainsMoveWholeAndJoinIntoTheCode) {
    PuzzleGame game;
    BuildKeypad(game);
    ASSERT_TRUE(game.Start());
    auto* keypad = game.ControllerAs<CPuzzleKeypad>();
    ASSERT_NE(keypad, nullptr);
    Lay(game, 1, StripX(game, 0) + 62, StripY(game, 0));  // 0-1, at depth 1
    Lay(game, 2, 450, 300);                                 // depth 2
    Lay(game, 3, 450 + 78 + 40, 300);                       // apart: no join, depth 3
    EXPECT_EQ(keypad->StripState(3).left, -1);
    Lay(game, 3, 450 + 78, 300);                            // 2-3, at depth 4
    ASSERT_EQ(keypad->StripState(3).left, 2);
    EXPECT_EQ(game.Tag("code_solved"), 0);

    // Carried by strip 1, chain 0-1 follows as one strip.
    game.Click(StripX(game, 1) + 48, StripY(game, 1) + 15);
    ASSERT_EQ(keypad->Carried(), 1);
    EXPECT_EQ(Strip(game, 0)->m_position.z, CPuzzleKeypad::kCarriedDepth);
    EXPECT_EQ(Strip(game, 1)->m_position.z, CPuzzleKeypad::kCarriedDepth);
    EXPECT_EQ(Strip(game, 2)->m_position.z, 4.0f) << "the other chain keeps its depth";
    // Strip 1's right end within 9 pixels of strip 2 (its join is 88 to the right).
    const float x2 = StripX(game, 2), y2 = StripY(game, 2);
    game.Move(x2 - 88 + 5 + 48, y2 + 4 + 15);
    game.Frame(16);
    EXPECT_EQ(StripX(game, 0), x2 - 88 + 5 - 62);
    EXPECT_EQ(StripY(game, 0), y2 + 4);
    game.Sounds().Quiet();
    game.Sounds().Clear();
    game.Click(x2 - 88 + 5 + 48, y2 + 4 + 15);
    EXPECT_EQ(StripX(game, 1), x2 - 88);
    EXPECT_EQ(StripX(game, 0), x2 - 88 - 62);
    EXPECT_EQ(StripY(game, 0), y2);
    EXPECT_EQ(StripX(game, 2), x2);
    EXPECT_EQ(StripX(game, 3), x2 + 78);
    for (int i = 0; i < kStrips; ++i) EXPECT_EQ(Strip(game, i)->m_position.z, 5.0f) << i;
    EXPECT_EQ(game.Sounds().Count("sounds\\chart2.ogg"), 1);
    EXPECT_TRUE(keypad->IsJoined());
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(game.Tag("code_solved"), 1);

    // Carried by strip 2, the whole strip comes along; the gap to the left is measured from
    // strip 0 even so.
    Lay(game, 2, 300, 200);
    EXPECT_EQ(StripX(game, 0), 300 - 88 - 62);
    EXPECT_EQ(StripX(game, 3), 300 + 78);
    EXPECT_EQ(StripY(game, 3), 200);
}

TEST(KeypadPuzzle, ALeftChainIsMeasuredFromItsLeftmostStrip) {
    PuzzleGame game;
    BuildKeypad(game);
    ASSERT_TRUE(game.Start());
    auto* keypad = game.ControllerAs<CPuzzleKeypad>();
    Lay(game, 2, StripX(game, 1) + 88, StripY(game, 1));  // 1-2
    ASSERT_EQ(keypad->StripState(2).left, 1);
    // Carried by strip 2, chain 1-2 goes right of strip 0 with strip 1 six pixels off.
    const float x0 = StripX(game, 0), y0 = StripY(game, 0);
    Lay(game, 2, x0 + 62 + 88 + 6, y0);
    EXPECT_EQ(keypad->StripState(1).left, 0);
    EXPECT_EQ(StripX(game, 1), x0 + 62);
    EXPECT_EQ(StripX(game, 2), x0 + 62 + 88);
}

TEST(KeypadPuzzle, ADropOffTheBoardOrOverAHotSpotPutsTheChainBack) {
    struct Case {
        const char* name;
        float x, y;  // strip 3's corner (80 by 30)
        bool stays;
    };
    const Case cases[] = {
        {"on the board", 300, 200, true},
        {"at the board's corner", 100, 100, true},
        {"at its far corner", 620, 470, true},
        {"one pixel over the left edge", 99, 200, false},
        {"one pixel over the bottom edge", 300, 471, false},
        {"touching the note's left edge", 470, 430, true},
        {"over the note", 471, 430, false},
        {"touching the note's top", 560, 390, true},
        {"over the note's top", 560, 391, false},
    };
    PuzzleGame game;
    BuildKeypad(game);
    ASSERT_TRUE(game.Start());
    auto* keypad = game.ControllerAs<CPuzzleKeypad>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float fromX = StripX(game, 3), fromY = StripY(game, 3);
        const float fromDepth = Strip(game, 3)->m_position.z;
        const uint16_t depth = keypad->NextDropDepth();
        game.Sounds().Clear();
        Lay(game, 3, c.x, c.y);
        EXPECT_EQ(keypad->Carried(), -1);
        EXPECT_EQ(StripX(game, 3), c.stays ? c.x : fromX);
        EXPECT_EQ(StripY(game, 3), c.stays ? c.y : fromY);
        EXPECT_EQ(Strip(game, 3)->m_position.z, c.stays ? float(depth) : fromDepth);
        EXPECT_EQ(keypad->NextDropDepth(), c.stays ? depth + 1 : depth);
        EXPECT_EQ(game.Sounds().Count("sounds\\chart2.ogg"), 0);
    }
}

TEST(KeypadPuzzle, TheTopmostStripUnderThePointIsTakenAtAnyDepth) {
    // Strips 1 and 2 overlap at equal depth, strip 3 lies on strip 0 above it, and strip 0
    // lies below depth 0.
    const Layout layout = {{{150, 150, -3}, {400, 150, 5}, {420, 160, 5}, {160, 155, 7}}};
    struct Case {
        float x, y;
        int16_t strip;
    };
    const Case cases[] = {
        {152, 165, -1},  // strip 0's torn edge: clear paper
        {155, 165, 0},   // below depth 0, still taken
        {200, 165, 3},   // strip 3 lies above strip 0
        {430, 170, 1},   // equal depths: the lower index
        {500, 185, 2},   // only strip 2
        {405, 165, 1},
        {600, 300, -1},
    };
    PuzzleGame game;
    BuildKeypad(game, layout);
    ASSERT_TRUE(game.Start());
    auto* keypad = game.ControllerAs<CPuzzleKeypad>();
    ASSERT_NE(keypad, nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(keypad->StripAt(int16_t(c.x), int16_t(c.y)), c.strip) << c.x << "," << c.y;
    game.Click(155, 165);
    EXPECT_EQ(keypad->Carried(), 0);
}

TEST(KeypadPuzzle, KeysAreTakenOnlyOnceTheCodeIsKnownAndNotAfterTheRightCode) {
    PuzzleGame game;
    BuildKeypad(game);
    ASSERT_TRUE(game.Start());
    auto* keypad = game.ControllerAs<CPuzzleKeypad>();
    ASSERT_NE(keypad, nullptr);
    struct Step {
        const char* key;
        const char* code;     // typed so far, after the key
        const char* script;   // a command the key sends, or none
        bool sound;
    };
    const Step unknown[] = {{"3", "", "conv 6f10", false}, {"12", "", nullptr, false}};
    const Step known[] = {
        {"3", "3", nullptr, true},        {"9", "39", nullptr, true},
        {"1", "391", nullptr, true},      {"7", "", "sound pad_wrong", true},
        {"3", "3", nullptr, true},        {"9", "39", nullptr, true},
        {"1", "391", nullptr, true},      {"A", "", "conv 6f11", true},
        {"12", "", nullptr, false},       {"3", "3", nullptr, true},
        {"9", "39", nullptr, true},       {"1", "391", nullptr, true},
        {"6", "3916", "sounda pad_right", true},
        {"6", "3916", nullptr, false},    {"0", "3916", nullptr, false},
    };
    auto play = [&](const Step& step) {
        SCOPED_TRACE(step.key);
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
        game.Sounds().Quiet();
        game.Sounds().Clear();
        game.Scripts().Clear();
        game.Action(step.key);
        EXPECT_EQ(keypad->Code(), step.code);
        EXPECT_EQ(game.Sounds().Count("sounds\\pad_key.ogg"), step.sound ? 1 : 0);
        if (step.script) {
            EXPECT_TRUE(game.Scripts().Saw(step.script));
        }
    };
    for (const Step& step : unknown) play(step);
    game.Script("tag code_solved");
    for (const Step& step : known) play(step);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("keypad_done"), 1);
    EXPECT_EQ(game.Tag("code_solved"), 1);
}

TEST(KeypadPuzzle, PlaysToCompletionOnceThroughTheMouse) {
    PuzzleGame game;
    BuildKeypad(game);
    ASSERT_TRUE(game.Start());
    auto* keypad = game.ControllerAs<CPuzzleKeypad>();
    ASSERT_NE(keypad, nullptr);
    // A key before the strips are joined.
    game.Click(KeyX(3), kKeyY);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(keypad->Code(), "");
    // The strips, each laid a few pixels off beside the last.
    Lay(game, 1, StripX(game, 0) + 62 + 3, StripY(game, 0) - 2);
    Lay(game, 2, StripX(game, 1) + 88 - 4, StripY(game, 1) + 5);
    EXPECT_EQ(game.Tag("code_solved"), 0);
    Lay(game, 3, StripX(game, 2) + 78, StripY(game, 2) + 7);
    ASSERT_TRUE(game.Settle());
    ASSERT_TRUE(keypad->IsJoined());
    EXPECT_EQ(game.Tag("code_solved"), 1);
    for (int digit : {3, 9, 1, 6}) {
        EXPECT_EQ(game.Tag("keypad_done"), 0);
        game.Click(KeyX(digit), kKeyY);
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
        game.Sounds().Quiet();
    }
    EXPECT_EQ(keypad->Code(), "3916");
    EXPECT_EQ(game.Tag("keypad_done"), 1);
    // The keypad has opened: more keys do nothing.
    for (int digit : {3, 9, 1, 6}) {
        game.Click(KeyX(digit), kKeyY);
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
    }
    EXPECT_EQ(game.Tag("keypad_done"), 1);
    EXPECT_EQ(game.Sounds().Count("sounds\\pad_key.ogg"), 4);
}

// A scene that lacks some of the puzzle's pieces leaves the puzzle inert: the piece it has
// neither moves nor turns, and nothing sounds.
TEST(KeypadPuzzle, WithoutItsPiecesThePuzzleStaysInert) {
    puzzle_kit::ExpectInertWithOnePiece(
        {"puzzle_keypad", "lab_lock_paper2.png",
         [](PuzzleGame& g) {
             auto* puzzle = g.ControllerAs<CPuzzleKeypad>();
             return puzzle && puzzle->IsInert();
         },
         [](PuzzleGame& g) { g.Action("3"); }});
}

}  // namespace
