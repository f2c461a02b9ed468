/*
 * Plays the fuse box by clicking the centres of its cells and checks where the fifteen fuses lie,
 * which numbers and colours are drawn, which sounds play and when the completion tag counts up.
 * Small helpers turn box and tray places into screen points, and others read the state back: the
 * layout from the controller, the texts from one overlay drawing, the colours from the back
 * buffer. Fuses are dealt anew on a visit, so tests look them up by tray place or by number
 * instead of assuming a deal. Completion arrives through a script event, which must settle before
 * its tag is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_fusebox.h"
#include "engine/objects/game_object.h"
#include "engine/scene/scene.h"
#include "shell/d3d.h"
#include "tests/support/puzzle_kit/fuse_solver.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::BoxPlaceFor;
using puzzle_kit::FuseBoxPlace;
using puzzle_kit::kFuseValues;
using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr int kFuses = CPuzzleFusebox::kFuses;
// These names and the colours below share one index, the colour number the controller reports for
// a fuse; reordering one list alone would break the pixel checks.
constexpr const char* kColourNames[5] = {"blue", "green", "purple", "red", "yellow"};
constexpr uint32_t kFuseArgb[5] = {0xFF2040E0u, 0xFF20C040u, 0xFFA040C0u, 0xFFE02020u,
                                   0xFFE0E020u};
// Left of and above both grids, whose first cells start at (95, 149) and (167, 474), so a click
// here hits no cell.
constexpr float kOff[2] = {40.0f, 40.0f};

// The board at (0, 0): the box's cells at (95 + 223 c, 149 + 54 r), the tray's at
// (167 + 84 (j % 5), 474 + 34 (j / 5)). The fuse pictures are hidden: only their stamps show.
void BuildBox(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_fuses", "puzzle_fusebox");
    scene.Sprite("scenes\\test\\living_back_game.png").At(0, 0, 0);
    for (int colour = 0; colour < 5; ++colour) {
        const std::string name = kColourNames[colour];
        // The large picture fills a box cell and the small one below fills a tray cell. The centre
        // offsets in BoxX to TrayY are half of these sizes, rounded down.
        scene.Sprite("scenes\\test\\fuse_" + name + ".png")
            .At(0, 0, 5)
            .Picture(142, 39, kFuseArgb[colour])
            .Hidden();
        scene.Sprite("scenes\\test\\fuse_small_" + name + ".png")
            .At(0, 0, 5)
            .Picture(71, 20, kFuseArgb[colour])
            .Hidden();
    }
    game.Chapter().Tag("fuses_done").Event("puzzle_fusebox", "tag fuses_done +1");
    game.AddSounds({"sounds\\fuse_right.ogg", "sounds\\fuse_wrong.ogg"});
}

// Places count along the rows, three to a row in the box and five in the tray. Box place 4 is
// column 1, row 1, with its centre at (389, 222); tray place 7 is column 2, row 1, at (370, 518).
float BoxX(int place) { return float(95 + 223 * (place % 3) + 71); }
float BoxY(int place) { return float(149 + 54 * (place / 3) + 19); }
float TrayX(int place) { return float(167 + 84 * (place % 5) + 35); }
float TrayY(int place) { return float(474 + 34 * (place / 5) + 10); }

// Where every fuse is: box places 0 to 14, tray places 15 to 29, 30 in hand.
std::vector<int> Layout(const CPuzzleFusebox& box) {
    // -1 marks a fuse not met yet. It lets put notice a fuse that lies twice and the last loop
    // notice one that lies nowhere, so a call checks the whole layout even when its result is
    // dropped.
    std::vector<int> where(kFuses, -1);
    auto put = [&](int16_t fuse, int at) {
        // A negative number stands for an empty place or an empty hand.
        if (fuse < 0) return;
        EXPECT_EQ(where[size_t(fuse)], -1) << "fuse " << fuse << " lies twice";
        where[size_t(fuse)] = at;
    };
    for (int16_t p = 0; p < 15; ++p) put(box.BoxFuse(p), p);
    for (int16_t p = 0; p < 15; ++p) put(box.TrayFuse(p), 15 + p);
    put(box.Carried(), 30);
    for (int fuse = 0; fuse < kFuses; ++fuse) EXPECT_NE(where[size_t(fuse)], -1) << fuse;
    return where;
}

// The texts the box shows, as it submits them in one drawing of its overlay.
std::vector<TextEntry> Drawn(PuzzleGame& game) {
    CPuzzle* box = game.Controller();
    // Texts left from an earlier frame would otherwise mix with this drawing and spoil the count
    // of texts.
    game.Scene()->m_textList.Clear();
    box->DrawOverlay();
    std::vector<TextEntry> texts;
    // Copied by value, so the result outlives the next clearing of the scene's list.
    for (const auto& entry : game.Scene()->m_textList.Entries()) texts.push_back(*entry);
    return texts;
}

// All four edges must match. The pointer leads into the caller's vector, so it is good only while
// that vector lives unchanged; null means that no text was drawn in the cell.
const TextEntry* TextIn(const std::vector<TextEntry>& texts, const platform::RECT& cell) {
    for (const TextEntry& text : texts)
        if (text.rect.left == cell.left && text.rect.top == cell.top &&
            text.rect.right == cell.right && text.rect.bottom == cell.bottom)
            return &text;
    return nullptr;
}

uint32_t Shown(int x, int y) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels));
    // Alpha is forced to full so that the pixel compares equal to the opaque constants above. A
    // failed read gives 0, which equals none of them.
    return pixels.empty() ? 0u : pixels[0] | 0xFF000000u;
}

// Halves red, green and blue in one shift. The mask drops the bit that each channel would pass to
// the one below: 0xFF2040E0 becomes 0xFF102070, where without the mask the low bit of alpha would
// turn red into 0x90.
uint32_t Halved(uint32_t argb) { return 0xFF000000u | (argb >> 1 & 0x7F7F7Fu); }

// Allows a difference of 2 in each colour channel, since a tint applied in drawing may round
// differently from the shift in Halved. Alpha is not compared.
bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 2) return false;
    return true;
}

// The tray place of the fuse with that number, -1 when it is not in the tray.
int TrayPlaceOf(const CPuzzleFusebox& box, int value) {
    for (int16_t p = 0; p < 15; ++p)
        if (box.TrayFuse(p) >= 0 && box.FuseOf(box.TrayFuse(p)).value == value) return p;
    return -1;
}

void Click(PuzzleGame& game, char kind, int index) {
    if (kind == 'b') game.Click(BoxX(index), BoxY(index));
    if (kind == 't') game.Click(TrayX(index), TrayY(index));
    if (kind == 'o') game.Click(kOff[0], kOff[1]);
}

TEST(FuseboxPuzzle, TheTrayIsDealtFromTheSeedAndTheBoxStartsEmpty) {
    PuzzleGame game;
    BuildBox(game);
    ASSERT_TRUE(game.Start());
    std::vector<std::vector<int>> deals;
    // Seed 4 comes twice with 5 between: equal seeds must deal alike even after another deal, and
    // different ones differently.
    for (uint32_t seed : {4u, 5u, 4u}) {
        // The seed has to be set before the visit, because entering the scene deals the tray.
        game.Seed(seed);
        ASSERT_TRUE(game.Visit("test_fuses", kQuickFrameMs));
        auto* box = game.ControllerAs<CPuzzleFusebox>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Carried(), -1);
        const std::vector<int> layout = Layout(*box);
        for (int at : layout) EXPECT_GE(at, 15) << "every fuse starts in the tray";
        deals.push_back(layout);
    }
    EXPECT_EQ(deals[0], deals[2]);
    EXPECT_NE(deals[0], deals[1]);
}

TEST(FuseboxPuzzle, FusesArePickedUpPutDownSwappedOrSentBack) {
    PuzzleGame game;
    BuildBox(game);
    ASSERT_TRUE(game.Start(6));
    auto* box = game.ControllerAs<CPuzzleFusebox>();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->IsInert());
    // F(k): the fuse dealt to tray place k.
    std::array<int16_t, 15> dealt;
    // Recorded before the first click, while each tray place still holds its fuse; the steps name
    // fuses by these places from here on.
    for (int16_t p = 0; p < 15; ++p) dealt[size_t(p)] = box->TrayFuse(p);
    auto colourOf = [&](int k) { return box->FuseOf(dealt[size_t(k)]).colour; };
    // Its colour's place in column 0, and a place of column 2 asking for another colour.
    auto right = [&](int k) { return BoxPlaceFor(colourOf(k), 0); };
    // The next colour, with 4 wrapping round to 0. Column 2 keeps this place clear of the ones
    // that right picks in column 0.
    auto wrong = [&](int k) { return BoxPlaceFor((colourOf(k) + 1) % 5, 2); };

    struct Step {
        const char* what;
        char kind;  // 'b' box, 't' tray, 'o' outside every cell
        int index;
        int carried;  // the tray place F came from, -1 for none
        char sound;   // 'r' right, 'w' wrong, '-' none
    };
    // The third fuse lands on the place that asks for the first one's colour, so its sound depends
    // on whether the deal gave both the same colour.
    const char swapSound = colourOf(2) == colourOf(0) ? 'r' : 'w';
    // A fuse swapped out of the box takes over the tray place that the incoming fuse came from. So
    // when fuse 2 displaces fuse 0, a click outside sends fuse 0 to tray place 2, and when fuse 0
    // displaces fuse 2 again, fuse 2 returns to that same place.
    const Step steps[] = {
        {"outside every cell, hand empty", 'o', 0, -1, '-'},
        {"an empty box place, hand empty", 'b', right(0), -1, '-'},
        {"a tray fuse is taken", 't', 0, 0, '-'},
        {"an occupied tray place sends it back", 't', 1, -1, '-'},
        {"taken again", 't', 0, 0, '-'},
        {"outside every cell sends it back", 'o', 0, -1, '-'},
        {"taken again", 't', 0, 0, '-'},
        {"into a place of its colour", 'b', right(0), -1, 'r'},
        {"another fuse", 't', 1, 1, '-'},
        {"into a place of another colour", 'b', wrong(1), -1, 'w'},
        {"a third fuse", 't', 2, 2, '-'},
        {"onto the first: they change places", 'b', right(0), 0, swapSound},
        {"outside: the first goes to the third's place", 'o', 0, -1, '-'},
        {"the fuse of another colour is taken from the box", 'b', wrong(1), 1, '-'},
        {"into the emptied tray place", 't', 1, -1, '-'},
        {"the first again", 't', 2, 0, '-'},
        {"onto the third, in the first's place", 'b', right(0), 2, 'r'},
        {"outside: the third goes where the first came from", 'o', 0, -1, '-'},
    };
    int rights = 0, wrongs = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Click(game, step.kind, step.index);
        // The sounds are not cleared between steps, so running totals are compared; a sound played
        // at a step marked '-' would show as well.
        rights += step.sound == 'r';
        wrongs += step.sound == 'w';
        EXPECT_EQ(box->Carried(), step.carried < 0 ? -1 : dealt[size_t(step.carried)]);
        EXPECT_EQ(game.Sounds().Count("sounds\\fuse_right.ogg"), rights);
        EXPECT_EQ(game.Sounds().Count("sounds\\fuse_wrong.ogg"), wrongs);
        Layout(*box);
    }
    // Where the steps leave them: F0 in its place, F1 back in the tray, F2 on the first tray
    // place, the rest where they were dealt.
    EXPECT_EQ(box->BoxFuse(int16_t(right(0))), dealt[0]);
    // Fuse 0 left this place for good: its last return went to tray place 2, and it now lies in
    // the box.
    EXPECT_EQ(box->TrayFuse(0), -1);
    EXPECT_EQ(box->TrayFuse(1), dealt[1]);
    EXPECT_EQ(box->TrayFuse(2), dealt[2]);
    EXPECT_EQ(box->BoxFuse(int16_t(wrong(1))), -1);
    for (int k = 3; k < 15; ++k) EXPECT_EQ(box->TrayFuse(int16_t(k)), dealt[size_t(k)]);

    // A hundred random clicks lose no fuse and never lay one twice.
    for (int i = 0; i < 100; ++i) {
        // 37 and 31 share no factor, so every 31 clicks reach each of the 31 targets once, and the
        // sequence is the same on each run. For i = 0, r is 11, box place 11; for i = 1 it is 17,
        // tray place 2.
        const int r = (i * 37 + 11) % 31;
        Click(game, r < 15 ? 'b' : r < 30 ? 't' : 'o', r % 15);
        Layout(*box);
        game.Sounds().Quiet();
    }
}

TEST(FuseboxPuzzle, AFuseOfAnotherColourShowsNoughtInGreyAndCountsNothing) {
    PuzzleGame game;
    BuildBox(game);
    ASSERT_TRUE(game.Start(9));
    auto* box = game.ControllerAs<CPuzzleFusebox>();
    ASSERT_NE(box, nullptr);
    const int16_t first = box->TrayFuse(0), second = box->TrayFuse(1);
    const auto& a = box->FuseOf(first);
    const auto& b = box->FuseOf(second);
    const int rightPlace = BoxPlaceFor(a.colour, 0);
    // In column 1, apart from the right fuse, so that each total has one cause: column 0 a
    // matching fuse, column 1 a fuse that must not count, column 2 nothing at all.
    const int wrongPlace = BoxPlaceFor((b.colour + 1) % 5, 1);
    Click(game, 't', 0);
    Click(game, 'b', rightPlace);
    Click(game, 't', 1);
    Click(game, 'b', wrongPlace);
    EXPECT_EQ(box->ColumnSum(0), a.value);
    EXPECT_EQ(box->ColumnSum(1), 0);
    EXPECT_EQ(box->ColumnSum(2), 0);

    // A fuse in hand follows the cursor, its number with it.
    Click(game, 't', 2);
    game.Move(500, 300);
    const std::vector<TextEntry> texts = Drawn(game);
    struct Expect {
        platform::RECT cell;
        std::string text;
        int16_t font;
    };
    const platform::RECT rightCell = box->Box().CellRect(int16_t(rightPlace));
    const platform::RECT wrongCell = box->Box().CellRect(int16_t(wrongPlace));
    // Totals sit above the columns at x = 95 + 223 c. The fuse in hand is drawn with its centre 15
    // left of the cursor and 5 above it, so for a cursor at (500, 300) its cell starts at (414,
    // 276).
    std::vector<Expect> expects = {
        {rightCell, std::to_string(a.value), 12},
        {wrongCell, "0", 12},
        {{95, 95, 237, 134}, std::to_string(a.value), 12},  // the column totals
        {{318, 95, 460, 134}, "0", 12},
        {{541, 95, 683, 134}, "0", 12},
        {{500 - 71 - 15, 300 - 19 - 5, 500 - 71 - 15 + 142, 300 - 19 - 5 + 39},
         std::to_string(box->FuseOf(box->Carried()).value), 12},
    };
    // Tray places 0 and 1 were emptied into the box and the fuse of place 2 is in hand, so twelve
    // numbers remain, drawn in the smaller cells with font 10.
    for (int16_t p = 3; p < 15; ++p)
        expects.push_back(
            {box->Tray().CellRect(p), std::to_string(box->FuseOf(box->TrayFuse(p)).value), 10});
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.text);
        const TextEntry* text = TextIn(texts, e.cell);
        ASSERT_NE(text, nullptr) << e.cell.left << "," << e.cell.top;
        EXPECT_EQ(text->text, e.text);
        EXPECT_EQ(text->font, e.font);
        EXPECT_EQ(text->colour, 0xCE000000u);
        EXPECT_EQ(text->format, 5u);
    }
    // Eighteen in all: two in the box, three totals, one in hand and twelve in the tray. Equal
    // counts rule out a text in any other cell.
    EXPECT_EQ(texts.size(), expects.size()) << "the empty tray places show nothing";

    // Drawn, the fuse of the right colour shows as painted, the other one grey.
    game.Frame(kQuickFrameMs);
    EXPECT_EQ(Shown(rightCell.left + 2, rightCell.top + 2), kFuseArgb[a.colour]);
    EXPECT_TRUE(Near(Shown(wrongCell.left + 2, wrongCell.top + 2), Halved(kFuseArgb[b.colour])))
        << std::hex << Shown(wrongCell.left + 2, wrongCell.top + 2);
    // One picture object serves all large fuses of a colour, so a grey left on its material would
    // also tint the next one stamped from it.
    EXPECT_EQ(game.Object("fuse_" + std::string(kColourNames[b.colour]))->m_material.Diffuse.g,
              1.0f)
        << "white again after the draw";
    const platform::RECT tray = box->Tray().CellRect(3);
    EXPECT_EQ(Shown(tray.left + 2, tray.top + 2),
              kFuseArgb[box->FuseOf(box->TrayFuse(3)).colour]);
    EXPECT_EQ(Shown(500 - 71 - 15 + 2, 300 - 19 - 5 + 2),
              kFuseArgb[box->FuseOf(box->Carried()).colour]);
}

// Each colour's three fuses spread over the three columns: the distributions that make every
// column 100, and the near misses that do not.
TEST(FuseboxPuzzle, EveryWinningDistributionCompletesWhenItsLastFuseLands) {
    std::vector<std::array<std::array<int, 3>, 5>> winners;  // [colour][column] = value
    // The six ways to spread three fuses over three columns; entry [column] says which of the
    // colour's values goes there.
    const std::array<std::array<int, 3>, 6> orders = {
        {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
    // The code is read as five base-6 digits, one for each colour, which covers all 7776
    // combinations. Code 8 gives digits 2, 1, 0, 0, 0: blue takes orders[2], green orders[1] and
    // the others orders[0].
    for (int code = 0; code < 6 * 6 * 6 * 6 * 6; ++code) {
        std::array<std::array<int, 3>, 5> d;
        int sums[3] = {};
        for (int colour = 0, c = code; colour < 5; ++colour, c /= 6)
            for (int column = 0; column < 3; ++column) {
                const int value = kFuseValues[colour][orders[size_t(c % 6)][size_t(column)]];
                d[size_t(colour)][size_t(column)] = value;
                sums[column] += value;
            }
        if (sums[0] == 100 && sums[1] == 100 && sums[2] == 100) winners.push_back(d);
    }
    ASSERT_EQ(winners.size(), 18u);

    PuzzleGame game;
    BuildBox(game);
    ASSERT_TRUE(game.Start(3));
    for (const auto& d : winners) {
        // Each winner needs a visit of its own, because the box completes once a visit and the
        // tray must be full again. The tag keeps counting across visits, so it is compared with
        // its value before.
        ASSERT_TRUE(game.Visit("test_fuses", kQuickFrameMs));
        auto* box = game.ControllerAs<CPuzzleFusebox>();
        const int16_t before = game.Tag("fuses_done");
        for (int colour = 0; colour < 5; ++colour)
            for (int column = 0; column < 3; ++column) {
                // Settling first lets a completion sent too early reach the tag, so the next line
                // would catch it after any of the first fourteen fuses.
                ASSERT_TRUE(game.Settle(kQuickFrameMs));
                EXPECT_EQ(game.Tag("fuses_done"), before);
                Click(game, 't', TrayPlaceOf(*box, d[size_t(colour)][size_t(column)]));
                Click(game, 'b', BoxPlaceFor(colour, column));
            }
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
        EXPECT_EQ(game.Tag("fuses_done"), before + 1);
        game.Sounds().Quiet();
    }

    // The first winner with blue's first two fuses crossed over: 108 and 92. Swapping them
    // back leaves one in hand, and only putting it down completes the box.
    ASSERT_TRUE(game.Visit("test_fuses", kQuickFrameMs));
    auto* box = game.ControllerAs<CPuzzleFusebox>();
    auto d = winners[0];
    // Both fuses stay in blue's places and still count, so only the totals of columns 0 and 1 go
    // wrong. d is a copy, and the winners stay as they were.
    std::swap(d[0][0], d[0][1]);
    for (int colour = 0; colour < 5; ++colour)
        for (int column = 0; column < 3; ++column) {
            Click(game, 't', TrayPlaceOf(*box, d[size_t(colour)][size_t(column)]));
            Click(game, 'b', BoxPlaceFor(colour, column));
        }
    const int16_t before = game.Tag("fuses_done");
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("fuses_done"), before);
    EXPECT_NE(box->ColumnSum(0), 100);
    Click(game, 'b', BoxPlaceFor(0, 0));
    // The fuse taken from column 0 drops into column 1, and the one it displaces comes into the
    // hand. Column 1 is right again, but column 0 lacks the fuse in hand.
    Click(game, 'b', BoxPlaceFor(0, 1));
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("fuses_done"), before) << "a swap tests nothing";
    Click(game, 'b', BoxPlaceFor(0, 0));
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("fuses_done"), before + 1);
    EXPECT_EQ(box->ColumnSum(0), 100);
}

TEST(FuseboxPuzzle, PlaysToCompletionOnceThroughTheFuses) {
    PuzzleGame game;
    BuildBox(game);
    ASSERT_TRUE(game.Start(2));
    auto* box = game.ControllerAs<CPuzzleFusebox>();
    ASSERT_NE(box, nullptr);
    // The player reads the numbers on the tray and puts each fuse where it belongs.
    for (int fuse = 0; fuse < kFuses; ++fuse) {
        const std::vector<TextEntry> texts = Drawn(game);
        int from = -1, value = 0;
        // Stops at the first tray cell that shows a number. The texts are drawn afresh each round,
        // since emptied places no longer show one.
        for (int16_t p = 0; p < 15 && from < 0; ++p)
            if (const TextEntry* text = TextIn(texts, box->Tray().CellRect(p))) {
                from = p;
                value = std::stoi(text->text);
            }
        ASSERT_GE(from, 0);
        EXPECT_EQ(game.Tag("fuses_done"), 0);
        Click(game, 't', from);
        Click(game, 'b', FuseBoxPlace(value));
        game.Frame(kQuickFrameMs);
        game.Sounds().Quiet();
    }
    for (int16_t column = 0; column < 3; ++column) EXPECT_EQ(box->ColumnSum(column), 100);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("fuses_done"), 1);
    // Right totals alone would not prove this: it shows that no fuse was ever laid on a place of
    // another colour.
    EXPECT_EQ(game.Sounds().Count("sounds\\fuse_wrong.ogg"), 0);

    // Out and back in: the box completes once a visit.
    Click(game, 'b', 0);
    // The first click takes the fuse out and this one puts it back, so the box is fully right a
    // second time while the tag must stay at 1.
    Click(game, 'b', 0);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("fuses_done"), 1);
}

}  // namespace
