#include <string>
#include <vector>

#include "tests/demo/puzzle_room_fixture.h"

namespace demo_test {
namespace {

constexpr Rgb kPipe{0xb0, 0xc0, 0xc8};
constexpr Rgb kStar{0xc0, 0xf0, 0xff};
constexpr Rgb kSheet{0xe8, 0xe0, 0xc8};

// The pipes the annex's panel shows joined, row by row: which sides of each tile open
// (north, east, south, west), from the inlet left of the first tile to the outlet right of
// the last.
constexpr const char* kNetwork[5][6] = {
    {"ew", "sw", "es", "esw", "ew", "sw"},
    {"es", "new", "nw", "ne", "ew", "nsw"},
    {"ns", "es", "sw", "es", "ew", "nw"},
    {"ns", "nes", "nesw", "nw", "es", "sw"},
    {"ne", "nw", "ne", "ew", "nw", "ne"},
};

class Annex : public PuzzleRoomGame {
protected:
    void Type(const std::string& text) {
        for (char c : text) game.Send(platform::WM_CHAR, platform::WPARAM(static_cast<unsigned char>(c)));
    }
    // A key as the keyboard sends it: the message loop turns its key-down into a character.
    void Press(platform::WPARAM key) {
        game.Post(platform::WM_KEYDOWN, key);
        game.Frame(16);
    }
    // The sides of the tile whose pipe reaches the tile's edge.
    std::string Openings(int cell) {
        const int x = 100 + 100 * (cell % 6) + 50, y = 50 + 100 * (cell / 6) + 50;
        std::string sides;
        if (Distance(Pixel(x, y - 44), kPipe) < 40) sides += 'n';
        if (Distance(ShownPixel(x + 44, y), kPipe) < 40) sides += 'e';
        if (Distance(ShownPixel(x, y + 44), kPipe) < 40) sides += 's';
        if (Distance(ShownPixel(x - 44, y), kPipe) < 40) sides += 'w';
        return sides;
    }
};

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
    Click(965, 100);  // the note on the wall
    ASSERT_TRUE(QuicklyIn("node1_annex"));

    // The computer: a wrong word is cleared; the note's word, typed with a slip taken back,
    // opens it.
    Click(230, 350);
    ASSERT_TRUE(QuicklyIn("node1_annex_password"));
    Type("reef");
    EXPECT_LT(Distance(Pixel(501 + 7, 299 + 7), kStar), 80) << "a star per letter";
    EXPECT_LT(Distance(ShownPixel(501 + 45 + 7, 299 + 7), kStar), 80);
    Press(platform::VK_RETURN);
    ASSERT_TRUE(QuicklyIn("node1_annex_password"));
    EXPECT_GT(Distance(Pixel(501 + 7, 299 + 7), kStar), 80) << "the wrong word is gone";
    EXPECT_EQ(GetNodeTag("password"), 0);
    Type("Corax");
    Press(platform::VK_BACK);
    Press(platform::VK_ESCAPE);  // types nothing
    Type("l");
    Press(platform::VK_RETURN);
    ASSERT_TRUE(SolvedWithBanner("password"));
    ASSERT_TRUE(QuicklyIn("node1_annex"));
    EXPECT_TRUE(Lamp("annex_lamp_password"));

    // The pipes: each tile is turned until its pipe joins the network.
    Click(512, 350);
    ASSERT_TRUE(QuicklyIn("node1_annex_pipes"));
    for (int cell = 0; cell < 30; ++cell) {
        SCOPED_TRACE(cell);
        const std::string wanted = kNetwork[cell / 6][cell % 6];
        for (int turns = 0; Openings(cell) != wanted; ++turns) {
            ASSERT_LT(turns, 4) << "the tile shows " << Openings(cell) << ", not " << wanted;
            if (GetNodeTag("annex_pipes")) break;
            Click(100 + 100 * (cell % 6) + 50, 50 + 100 * (cell / 6) + 50);
            for (int i = 0; i < 5; ++i) game.Frame(100);
        }
    }
    ASSERT_TRUE(SolvedWithBanner("annex_pipes"));
    ASSERT_TRUE(QuicklyIn("node1_annex"));
    EXPECT_TRUE(Lamp("annex_lamp_pipes"));

    // The organ: the sheet's notes, read by their colours, played on the keys of those colours.
    Click(794, 350);
    ASSERT_TRUE(QuicklyIn("node1_annex_organ"));
    std::vector<Rgb> keys;
    for (int key = 0; key < 5; ++key) keys.push_back(Pixel(222 + 120 * key + 55, 500));
    std::vector<int> tune;
    for (int note = 0; note < 15; ++note) {
        const int x = 212 + 40 * note + 14;
        int found = -1;
        for (int y = 70; y < 200 && found < 0; y += 2) {
            const Rgb pixel = ShownPixel(x, y);
            if (Distance(pixel, kSheet) < 60) continue;
            for (int key = 0; key < 5; ++key)
                if (Distance(pixel, keys[size_t(key)]) < 30) found = key;
        }
        ASSERT_GE(found, 0) << "note " << note;
        tune.push_back(found);
    }
    // A wrong key first: the tune starts again.
    Click(222 + 120 * ((tune[0] + 1) % 5) + 55, 400);
    ASSERT_TRUE(QuicklyIn("node1_annex_organ"));
    for (int key : tune) {
        EXPECT_EQ(GetNodeTag("annex_organ"), 0);
        Click(222 + 120 * key + 55, 400);
        Frames(2);
    }
    ASSERT_TRUE(SolvedWithBanner("annex_organ"));
    ASSERT_TRUE(QuicklyIn("node1_annex"));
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
