#include "tests/demo/solvers/chapter1.h"

#include <cmath>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_books.h"
#include "controllers/puzzles/puzzle_fusebox.h"
#include "controllers/puzzles/puzzle_hog.h"
#include "controllers/puzzles/puzzle_maze.h"
#include "controllers/puzzles/puzzle_mirror.h"
#include "engine/game/tutorial.h"
#include "engine/objects/obj_item.h"
#include "engine/scene/dialogue.h"
#include "tests/demo/solvers/boathouse_solvers.h"
#include "tests/demo/solvers/loft_solvers.h"
#include "tests/support/puzzle_kit/book_solver.h"
#include "tests/support/puzzle_kit/fuse_solver.h"

namespace demo_test {
namespace {

// A step that must hold for the play to go on: reported, and the solver gives up.
#define REQUIRE(condition)                                      \
    do {                                                        \
        if (!(condition)) {                                     \
            ADD_FAILURE() << "the play stops: " << #condition;  \
            return false;                                       \
        }                                                       \
    } while (0)

constexpr Rgb kGold{0xe0, 0xc0, 0x40};
constexpr Rgb kRed{0xc0, 0x30, 0x30};
constexpr Rgb kFace{0xe8, 0xe0, 0xc8};
constexpr Rgb kBigHand{0x20, 0x14, 0x10};
constexpr Rgb kPaper{0xe8, 0xdc, 0xc0};
constexpr Rgb kPipe{0xb0, 0xc0, 0xc8};
constexpr Rgb kStar{0xc0, 0xf0, 0xff};
constexpr Rgb kSheet{0xe8, 0xe0, 0xc8};
constexpr Rgb kBlack{0, 0, 0};

CGameObject* Object(const char* name) {
    return g_pCurrentScene ? g_pCurrentScene->FindObject(name, 0, 0) : nullptr;
}

// A click that reaches the puzzle, and a frame for its hover and drawing.
void Press(PuzzleRoomGame& g, float x, float y) {
    g.Click(int(x), int(y));
    g.game.Frame(16);
}

void Type(PuzzleRoomGame& g, const std::string& text) {
    for (char c : text)
        g.game.Send(platform::WM_CHAR, platform::WPARAM(static_cast<unsigned char>(c)));
}

// A key as the keyboard sends it: the message loop turns its key-down into a character.
void PressKey(PuzzleRoomGame& g, platform::WPARAM key) {
    g.game.Post(platform::WM_KEYDOWN, key);
    g.game.Frame(16);
}

// The workroom's clock: a point at the angle (degrees clockwise from twelve) and radius.
struct Point {
    int x, y;
};
Point OnDial(float degrees, float radius) {
    const float a = degrees * 0.017453292f;
    return {int(std::lround(501 + radius * std::sin(a))),
            int(std::lround(394 - radius * std::cos(a)))};
}

// The keypad's keys: 1 to 9 in rows of three, 0 below the 8.
Point Key(int digit) {
    const int column = digit == 0 ? 1 : (digit - 1) % 3, row = digit == 0 ? 3 : (digit - 1) / 3;
    return {690 + 90 * column + 40, 130 + 95 * row + 40};
}

// A drag with the button held, along the dial from one angle to another.
void DragHand(PuzzleRoomGame& g, float from, float to, float radius) {
    const Point start = OnDial(from, radius);
    g.game.MoveMouse(float(start.x), float(start.y));
    g.game.Send(platform::WM_LBUTTONDOWN);
    for (int step = 1; step <= 8; ++step) {
        const Point p = OnDial(from + (to - from) * float(step) / 8, radius);
        g.game.MoveMouse(float(p.x), float(p.y));
        g.game.Frame(16);
    }
    g.game.Send(platform::WM_LBUTTONUP);
}

// Takes a piece at its middle and lays it with its corner at (x, y).
bool Lay(PuzzleRoomGame& g, const char* name, int x, int y) {
    CGameObject* piece = Object(name);
    REQUIRE(piece != nullptr);
    const int halfWidth = piece->m_imageWidth / 2, halfHeight = piece->m_imageHeight / 2;
    g.Click(int(piece->m_position.x) + halfWidth, int(piece->m_position.y) + halfHeight);
    g.game.MoveMouse(float(x + halfWidth), float(y + halfHeight));
    g.game.Frame(16);
    g.Click(x + halfWidth, y + halfHeight);
    g.game.Frame(16);
    return true;
}

// The sides of the annex's pipe tile whose pipe reaches the tile's edge.
std::string Openings(PuzzleRoomGame& g, int cell) {
    const int x = 100 + 100 * (cell % 6) + 50, y = 50 + 100 * (cell / 6) + 50;
    std::string sides;
    if (Distance(g.Pixel(x, y - 44), kPipe) < 40) sides += 'n';
    if (Distance(g.ShownPixel(x + 44, y), kPipe) < 40) sides += 'e';
    if (Distance(g.ShownPixel(x, y + 44), kPipe) < 40) sides += 's';
    if (Distance(g.ShownPixel(x - 44, y), kPipe) < 40) sides += 'w';
    return sides;
}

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

// The quay's pop-ups' corners once centred over the quay, above the bar.
constexpr int kMazeLeft = 112, kMazeTop = 22;
constexpr int kMirrorLeft = 132, kMirrorTop = 52;

void WaitForTheWalker(PuzzleRoomGame& g) {
    for (int i = 0; i < 40; ++i) {
        g.game.Frame(100);
        auto* maze = g.ControllerAs<CPuzzleMazeWalk>();
        if (!maze || (!maze->IsWalking() && !maze->IsTurning() && !maze->IsScrolling())) return;
    }
}
// An arrow key pressed and let go, then frames until Claire stands again (a scroll to the
// next floor runs on).
void Step(PuzzleRoomGame& g, platform::WPARAM key) {
    g.game.Send(platform::WM_KEYDOWN, key);
    g.game.Send(platform::WM_KEYUP, key);
    WaitForTheWalker(g);
}

// Takes a shard by its middle and puts it down a few pixels off its place, as a hand does.
bool PutShard(PuzzleRoomGame& g, int shard, int placeX, int placeY) {
    CGameObject* piece = Object(("mirror_" + std::to_string(shard + 1) + ".").c_str());
    REQUIRE(piece != nullptr);
    const int halfW = piece->m_imageWidth / 2, halfH = piece->m_imageHeight / 2;
    g.Click(int(piece->m_position.x) + halfW, int(piece->m_position.y) + halfH);
    const int x = kMirrorLeft + placeX + halfW + 4, y = kMirrorTop + placeY + halfH - 3;
    g.game.MoveMouse(float(x), float(y));
    g.game.Frame(16);
    g.Click(x, y);
    g.game.Frame(16);
    return true;
}

CPuzzleHog* Hog() { return PuzzleRoomGame::ControllerAs<CPuzzleHog>(); }

// A click on a way out of the room, then the next room settled.
bool Walk(PuzzleRoomGame& g, int x, int y, const char* room) {
    g.Click(x, y);
    REQUIRE(WaitForThePlayer(g));
    REQUIRE(g.QuicklyIn(room));
    return true;
}

}  // namespace

bool WaitForThePlayer(PuzzleRoomGame& g, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (g.Settled() && !(g_pTutorial && g_pTutorial->IsShown())) return true;
        if (g_pTutorial && g_pTutorial->IsShown() && g_pTutorial->PageIndex() >= 0) {
            const platform::RECT box = g_pTutorial->BoxRect();
            g.Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        } else if (g_pDialogue && g_pDialogue->ShowsLine() &&
                   g_pDialogue->CurrentFade() == DIALOGUE_SHOWN) {
            const platform::RECT text = g_pDialogue->TextRect();
            g.Click((text.left + text.right) / 2, (text.top + text.bottom) / 2);
        }
        if (!g.game.Frame(100)) break;
    }
    ADD_FAILURE() << "the game never waited for the player in " << g.SceneName();
    return false;
}

bool ClickTheWayToChapter(PuzzleRoomGame& g, int chapter) {
    REQUIRE(g_pCurrentScene != nullptr);
    const std::string script = "node " + std::to_string(chapter);
    auto leads = [&](const char* text) { return text && StrStrNoCase(text, script.c_str()); };
    for (const auto& object : g_pCurrentScene->m_objects->Objects()) {
        if (!object->IsVisible() || !object->HasHitRect()) continue;
        bool found = leads(object->m_event.get());
        for (const ConditionalEntry& entry : object->m_events)
            found = found || leads(entry.value.get());
        if (!found) continue;
        const platform::RECT& hit = object->m_hitRect;
        g.Click(int(hit.left + hit.right) / 2, int(hit.top + hit.bottom) / 2);
        return true;
    }
    ADD_FAILURE() << "nothing in " << g.SceneName() << " leads to chapter " << chapter;
    return false;
}

bool TakeTheKeyFromTheChest(PuzzleRoomGame& g) {
    g.Click(700, 480);
    REQUIRE(g.QuicklyIn("node1_chest"));
    g.Click(272 + 190 + 80, 162 + 140 + 20);
    REQUIRE(g.QuicklyIn("node1_chest"));
    REQUIRE(g_pGameState->GetItemState(FindInventoryItem("key")->row) == ITEM_CARRIED);
    g.Click(100, 100);
    REQUIRE(g.QuicklyIn("node1_hall"));
    return true;
}

// The dials: each pointer turns a quarter clockwise per click until it meets its mark.
bool SolveTheDials(PuzzleRoomGame& g) {
    g.Click(230, 350);
    REQUIRE(g.QuicklyIn("node1_dials"));
    EXPECT_LT(Distance(g.Pixel(380, 232), kGold), 60) << "the first pointer starts upright";
    for (int i = 0; i < 3; ++i) g.Turn(380, 300, 0.4f);
    EXPECT_LT(Distance(g.Pixel(308, 300), kGold), 60) << "now it points left at its mark";
    EXPECT_GT(Distance(g.Pixel(380, 232), kGold), 60);
    for (int i = 0; i < 2; ++i) g.Turn(644, 300, 0.4f);
    REQUIRE(g.SolvedWithBanner("dials_solved"));
    REQUIRE(g.QuicklyIn("node1_study"));
    return true;
}

// The rings: levers 2, 3 and 3 stand every mark upright under the star.
bool SolveTheRings(PuzzleRoomGame& g) {
    g.Click(512, 350);
    REQUIRE(g.QuicklyIn("node1_rings"));
    EXPECT_GT(Distance(g.Pixel(512, 110), kGold), 60) << "the outer ring's mark is not yet up";
    for (int lever : {2, 3, 3}) g.Turn(262 + 250 * (lever - 1), 545, 1.0f);
    REQUIRE(g.SolvedWithBanner("rings_solved"));
    REQUIRE(g.QuicklyIn("node1_study"));
    return true;
}

// The shields: the plaque shows the colours; each click turns a shield to its next one.
bool SolveTheShields(PuzzleRoomGame& g) {
    g.Click(794, 350);
    REQUIRE(g.QuicklyIn("node1_crest"));
    EXPECT_LT(Distance(g.Pixel(337, 125), kRed), 60) << "the plaque's first colour";
    for (int shield : {1, 1, 2, 3, 3, 3, 4}) {
        g.Turn(172 + 170 * shield, 335, 0.6f);
        EXPECT_EQ(GetNodeTag("crests_solved"), 0);
    }
    g.Turn(172 + 170 * 4, 335, 0.1f);
    REQUIRE(g.SolvedWithBanner("crests_solved"));
    REQUIRE(g.QuicklyIn("node1_study"));
    return true;
}

// The bookcase: every book goes to its colour's shelf among books as wide as it, then along
// its shelf by its neighbours, until each half shelf holds one colour.
bool SortTheBooks(PuzzleRoomGame& g) {
    g.Click(320, 350);
    REQUIRE(g.QuicklyIn("node1_parlour_books"));
    auto* books = g.ControllerAs<CPuzzleBooks>();
    REQUIRE(books != nullptr);
    REQUIRE(!books->IsInert());
    for (int swaps = 0; !books->IsSolved(); ++swaps) {
        REQUIRE(swaps < 400);  // the shelves come sorted
        const auto next = puzzle_kit::NextBookSwap(puzzle_kit::SeeBooks(g_pCurrentScene),
                                                   puzzle_kit::NarrowFirst());
        REQUIRE(next.has_value());
        for (const puzzle_kit::SeenBook& book : *next) Press(g, book.CentreX(), book.CentreY());
    }
    REQUIRE(g.SolvedWithBanner("parlour_books"));
    REQUIRE(g.QuicklyIn("node1_parlour"));
    return true;
}

// The fuse box: the player reads each fuse's number in the tray and puts it into the column
// and the place of its colour that make every column 100.
bool FillTheFuseBox(PuzzleRoomGame& g) {
    g.Click(700, 350);
    REQUIRE(g.QuicklyIn("node1_parlour_fuses"));
    auto* fuses = g.ControllerAs<CPuzzleFusebox>();
    REQUIRE(fuses != nullptr);
    REQUIRE(!fuses->IsInert());
    for (int16_t place = 0; place < CPuzzleFusebox::kTrayPlaces; ++place) {
        const int value = fuses->FuseOf(fuses->TrayFuse(place)).value;
        const platform::RECT from = fuses->Tray().CellRect(place);
        const platform::RECT to = fuses->Box().CellRect(int16_t(puzzle_kit::FuseBoxPlace(value)));
        Press(g, float(from.left + 30), float(from.top + 10));
        Press(g, float(to.left + 70), float(to.top + 20));
        if (place + 1 < CPuzzleFusebox::kTrayPlaces) {
            EXPECT_EQ(GetNodeTag("parlour_fuses"), 0);
        }
    }
    REQUIRE(g.SolvedWithBanner("parlour_fuses"));
    REQUIRE(g.QuicklyIn("node1_parlour"));
    return true;
}

// The bulb on the shelf goes into the inventory; the dark clock shows its prompt; the bulb
// lights the lamp above it; then the hands are dragged to the time on the note.
bool SetTheClock(PuzzleRoomGame& g) {
    REQUIRE(g.Lamp("workroom_lightbulb"));
    g.Click(510, 440);
    REQUIRE(g.QuicklyIn("node1_workroom"));
    REQUIRE(g_pGameState->GetItemState(FindInventoryItem("lightbulb")->row) == ITEM_CARRIED);
    EXPECT_FALSE(g.Lamp("workroom_lightbulb"));

    // The clock is dark: a click on it shows the tutorial prompt, and the skip waits.
    g.Click(280, 300);
    REQUIRE(g.QuicklyIn("node1_workroom_clock"));
    REQUIRE(g.Controller() != nullptr);
    EXPECT_TRUE(g.Controller()->IsSkipBlocked());
    EXPECT_GT(Distance(g.Pixel(501, 300), kFace), 120) << "the dial lies in the dark";
    g.Click(501, 300);
    for (int i = 0; i < 10; ++i) g.game.Frame(100);
    REQUIRE(g_pTutorial && g_pTutorial->IsShown());
    EXPECT_EQ(GetNodeTag("tut_clock"), 1);
    const platform::RECT box = g_pTutorial->BoxRect();
    g.Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    REQUIRE(g.QuicklyIn("node1_workroom_clock"));
    EXPECT_FALSE(g_pTutorial->IsShown());

    // The bulb goes into the lamp above: now the dial shows, and the hands may be moved.
    g.Click(500, 130);
    REQUIRE(g.QuicklyIn("node1_workroom_clock"));
    EXPECT_EQ(GetNodeTag("clock_lit"), 1);
    for (int i = 0; i < 15; ++i) g.game.Frame(100);
    EXPECT_FALSE(g.Controller()->IsSkipBlocked());
    EXPECT_LT(Distance(g.Pixel(501, 300), kFace), 60) << "the dial in the light";
    EXPECT_LT(Distance(g.Pixel(OnDial(-150, 100).x, OnDial(-150, 100).y), kBigHand), 80)
        << "the big hand starts at five to";
    DragHand(g, -150, 120, 110);
    g.game.Frame(16);
    EXPECT_LT(Distance(g.Pixel(OnDial(120, 100).x, OnDial(120, 100).y), kBigHand), 80)
        << "now at twenty past";
    EXPECT_LT(Distance(g.Pixel(OnDial(-150, 100).x, OnDial(-150, 100).y), kFace), 60);
    EXPECT_EQ(GetNodeTag("clock_solved"), 0);
    DragHand(g, 150, 30, 70);
    REQUIRE(g.SolvedWithBanner("clock_solved"));
    REQUIRE(g.QuicklyIn("node1_workroom"));
    return true;
}

// The cabinet: its keys say nothing useful until the strips show the code.
bool OpenTheCabinet(PuzzleRoomGame& g) {
    g.Click(730, 320);
    REQUIRE(g.QuicklyIn("node1_workroom_keypad"));
    g.Click(Key(3).x, Key(3).y);
    REQUIRE(g.QuicklyIn("node1_workroom_keypad"));
    EXPECT_EQ(GetNodeTag("code_solved"), 0);
    REQUIRE(Lay(g, "lab_lock_paper1", 150, 420));
    REQUIRE(Lay(g, "lab_lock_paper2", 212 + 4, 420 - 3));  // near enough: it joins
    REQUIRE(Lay(g, "lab_lock_paper3", 300 - 5, 420 + 2));
    EXPECT_EQ(GetNodeTag("code_solved"), 0);
    REQUIRE(Lay(g, "lab_lock_paper4", 378 + 3, 420 + 3));
    REQUIRE(g.QuicklyIn("node1_workroom_keypad"));
    EXPECT_EQ(GetNodeTag("code_solved"), 1);
    for (const char* strip :
         {"lab_lock_paper1", "lab_lock_paper2", "lab_lock_paper3", "lab_lock_paper4"})
        EXPECT_EQ(Object(strip)->m_position.y, 420.0f) << strip;
    EXPECT_EQ(Object("lab_lock_paper4")->m_position.x, 378.0f);
    EXPECT_LT(Distance(g.Pixel(260, 424), kPaper), 60) << "one strip, torn edges joined";
    for (int digit : {3, 9, 1, 6}) {
        EXPECT_EQ(GetNodeTag("cabinet_open"), 0);
        g.Click(Key(digit).x, Key(digit).y);
        g.game.Frame(16);
    }
    REQUIRE(g.SolvedWithBanner("cabinet_open"));
    REQUIRE(g.QuicklyIn("node1_workroom"));
    return true;
}

// The note on the wall tells the password; a wrong word is cleared; the note's word, typed
// with a slip taken back, opens the computer.
bool TypeThePassword(PuzzleRoomGame& g) {
    g.Click(965, 100);  // the note on the wall
    REQUIRE(g.QuicklyIn("node1_annex"));
    g.Click(230, 350);
    REQUIRE(g.QuicklyIn("node1_annex_password"));
    Type(g, "reef");
    EXPECT_LT(Distance(g.Pixel(501 + 7, 299 + 7), kStar), 80) << "a star per letter";
    EXPECT_LT(Distance(g.ShownPixel(501 + 45 + 7, 299 + 7), kStar), 80);
    PressKey(g, platform::VK_RETURN);
    REQUIRE(g.QuicklyIn("node1_annex_password"));
    EXPECT_GT(Distance(g.Pixel(501 + 7, 299 + 7), kStar), 80) << "the wrong word is gone";
    EXPECT_EQ(GetNodeTag("password"), 0);
    Type(g, "Corax");
    PressKey(g, platform::VK_BACK);
    PressKey(g, platform::VK_ESCAPE);  // types nothing
    Type(g, "l");
    PressKey(g, platform::VK_RETURN);
    REQUIRE(g.SolvedWithBanner("password"));
    REQUIRE(g.QuicklyIn("node1_annex"));
    return true;
}

// The pipes: each tile is turned until its pipe joins the network.
bool JoinThePipes(PuzzleRoomGame& g) {
    g.Click(512, 350);
    REQUIRE(g.QuicklyIn("node1_annex_pipes"));
    for (int cell = 0; cell < 30; ++cell) {
        SCOPED_TRACE(cell);
        const std::string wanted = kNetwork[cell / 6][cell % 6];
        for (int turns = 0; Openings(g, cell) != wanted; ++turns) {
            REQUIRE(turns < 4);  // the tile shows the wanted openings within a turn round
            if (GetNodeTag("annex_pipes")) break;
            g.Click(100 + 100 * (cell % 6) + 50, 50 + 100 * (cell / 6) + 50);
            for (int i = 0; i < 4; ++i) g.game.Frame(100);  // a quarter turn takes 0.36 s
        }
    }
    REQUIRE(g.SolvedWithBanner("annex_pipes"));
    REQUIRE(g.QuicklyIn("node1_annex"));
    return true;
}

// The organ: the sheet's notes, read by their colours, played on the keys of those colours.
bool PlayTheOrgan(PuzzleRoomGame& g) {
    g.Click(794, 350);
    REQUIRE(g.QuicklyIn("node1_annex_organ"));
    std::vector<Rgb> keys;
    for (int key = 0; key < 5; ++key) keys.push_back(g.Pixel(222 + 120 * key + 55, 500));
    std::vector<int> tune;
    for (int note = 0; note < 15; ++note) {
        const int x = 212 + 40 * note + 14;
        int found = -1;
        for (int y = 70; y < 200 && found < 0; y += 2) {
            const Rgb pixel = g.ShownPixel(x, y);
            if (Distance(pixel, kSheet) < 60) continue;
            for (int key = 0; key < 5; ++key)
                if (Distance(pixel, keys[size_t(key)]) < 30) found = key;
        }
        REQUIRE(found >= 0);  // every note of the sheet has a key's colour
        tune.push_back(found);
    }
    // A wrong key first: the tune starts again.
    g.Click(222 + 120 * ((tune[0] + 1) % 5) + 55, 400);
    REQUIRE(g.QuicklyIn("node1_annex_organ"));
    for (int key : tune) {
        EXPECT_EQ(GetNodeTag("annex_organ"), 0);
        g.Click(222 + 120 * key + 55, 400);
        g.Frames(2);
    }
    REQUIRE(g.SolvedWithBanner("annex_organ"));
    REQUIRE(g.QuicklyIn("node1_annex"));
    return true;
}

// The marsh bridge: three dark floors by the arrow keys and a click.
bool CrossTheMarshBridge(PuzzleRoomGame& g) {
    g.Click(280, 350);
    REQUIRE(g.QuicklyIn("node1_quay_marsh_bridge_game"));
    REQUIRE(g.ControllerAs<CPuzzleMazeWalk>() != nullptr);
    // Claire stands at the foot of the first floor's walkway; the lantern lights the planks
    // about her, the rest of the floor lies dark.
    EXPECT_GT(Distance(g.Pixel(kMazeLeft + 400, kMazeTop + 540), kBlack), 120) << "lit planks";
    EXPECT_LT(Distance(g.Pixel(kMazeLeft + 150, kMazeTop + 300), kBlack), 12) << "the dark";
    using platform::VK_DOWN;
    using platform::VK_LEFT;
    using platform::VK_RIGHT;
    using platform::VK_UP;
    // Floor 1: up, left, up the west side, right past a dead end, and up off the top.
    for (platform::WPARAM key : {VK_UP, VK_LEFT, VK_UP, VK_RIGHT}) Step(g, key);
    Step(g, VK_UP);  // a dead end up from the middle
    Step(g, VK_DOWN);
    Step(g, VK_RIGHT);
    EXPECT_LT(Distance(g.Pixel(kMazeLeft + 400, kMazeTop + 540), kBlack), 12)
        << "dark behind her";
    Step(g, VK_UP);
    REQUIRE(g.ControllerAs<CPuzzleMazeWalk>()->Floor() == 2);
    // Floor 2 by a click to the left, then keys.
    Step(g, VK_UP);
    g.Click(kMazeLeft + 100, kMazeTop + 430);
    WaitForTheWalker(g);
    for (platform::WPARAM key : {VK_UP, VK_RIGHT, VK_UP}) Step(g, key);
    REQUIRE(g.ControllerAs<CPuzzleMazeWalk>()->Floor() == 3);
    EXPECT_EQ(GetNodeTag("maze_solved"), 0);
    Step(g, VK_UP);
    Step(g, VK_LEFT);
    REQUIRE(g.SolvedWithBanner("maze_solved"));
    REQUIRE(g.QuicklyIn("node1_quay"));
    return true;
}

// The broken mirror put together by its places' colours.
bool MendTheMirror(PuzzleRoomGame& g) {
    g.Click(740, 350);
    REQUIRE(g.QuicklyIn("node1_quay_mirror"));
    REQUIRE(g.ControllerAs<CPuzzleMirror>() != nullptr);
    // The mirror shows each place in its shard's colour: the first shard's pale blue.
    const Rgb place = g.Pixel(kMirrorLeft + 280, kMirrorTop + 90);
    const Rgb shard = g.Pixel(kMirrorLeft + 80, kMirrorTop + 50);
    EXPECT_LT(Distance(place, Rgb{0x6e, 0x7c, 0x8b}), 60);
    EXPECT_LT(Distance(shard, Rgb{0xb8, 0xd0, 0xe8}), 60);
    const int places[8][2] = {{217, 61},  {477, 169}, {217, 334}, {478, 61},
                              {269, 129}, {352, 61},  {217, 197}, {300, 334}};
    for (int i : {6, 7, 0, 1, 2, 3, 4}) {
        REQUIRE(PutShard(g, i, places[i][0], places[i][1]));
        EXPECT_TRUE(g.ControllerAs<CPuzzleMirror>()->ShardAtIndex(i).placed) << i;
    }
    EXPECT_EQ(GetNodeTag("mirror_solved"), 0);
    // In its place the first shard shows its colour a shade darker.
    const Rgb placed = g.Pixel(kMirrorLeft + 280, kMirrorTop + 90);
    EXPECT_LT(Distance(placed, Rgb{0x8a, 0x9c, 0xae}), 60);
    EXPECT_GT(Distance(placed, place), 40) << "the shard covers its place";
    REQUIRE(PutShard(g, 5, places[5][0], places[5][1]));
    REQUIRE(g.SolvedWithBanner("mirror_solved"));
    REQUIRE(g.QuicklyIn("node1_quay"));
    return true;
}

bool PointOnItem(const CGameObject* item, int* x, int* y) {
    const int left = int(item->m_position.x), top = int(item->m_position.y);
    auto hit = [&](int px, int py) {
        return g_pCurrentScene->GetItemAt(int16_t(px), int16_t(py)) == item;
    };
    int best = -1;
    for (int py = top; py < top + item->m_imageHeight; py += 2)
        for (int px = left; px < left + item->m_imageWidth; px += 2) {
            if (!hit(px, py)) continue;
            int depth = 0;
            while (depth < 12 && hit(px - depth - 1, py) && hit(px + depth + 1, py) &&
                   hit(px, py - depth - 1) && hit(px, py + depth + 1))
                ++depth;
            if (depth > best) {
                best = depth;
                *x = px;
                *y = py;
            }
        }
    return best >= 0;
}

bool FindInTheStore(PuzzleRoomGame& g, size_t count) {
    for (size_t found = 0; found < count;) {
        REQUIRE(Hog() != nullptr);
        const HogEntry* next = nullptr;
        for (const auto& entry : Hog()->Entries())
            if (!entry->found) {
                next = entry.get();
                break;
            }
        REQUIRE(next != nullptr);
        // A player's pace: the sounds of one find end before the next.
        for (int i = 0; i < 4; ++i) g.game.Frame(100);
        for (int i = 0; i < 200 && !g.Settled(); ++i) g.Frames(1);
        int x = 0, y = 0;
        REQUIRE(PointOnItem(next->item, &x, &y));
        g.Click(x, y);
        EXPECT_EQ(next->found, 1) << next->item->m_description.get();
        REQUIRE(next->found == 1);
        ++found;
    }
    return true;
}

bool ClearTheStore(PuzzleRoomGame& g) {
    g.Click(165, 430);  // the store room's door
    REQUIRE(g.QuicklyIn("node1_store"));
    REQUIRE(Hog() != nullptr);
    size_t left = 0;
    for (const auto& entry : Hog()->Entries()) left += entry->found ? 0 : 1;
    REQUIRE(FindInTheStore(g, left));
    REQUIRE(Hog()->IsComplete());
    REQUIRE(g.QuicklyIn("node1_roof"));
    REQUIRE(GetNodeTag("store_done") == 1);
    return true;
}

bool PlayChapter1(PuzzleRoomGame& g) {
    REQUIRE(g.QuicklyIn("node1_hall"));
    // The journal on the floor into the books tab, the key out of the chest.
    g.Click(330, 520);
    REQUIRE(WaitForThePlayer(g));
    REQUIRE(g_pGameState->GetBookState(FindInventoryItem("book_journal")->row) == ITEM_CARRIED);
    REQUIRE(TakeTheKeyFromTheChest(g));

    // The warden's room: the prompt of the first visit, then his talk.
    REQUIRE(Walk(g, 95, 340, "node1_warden"));
    g.Click(860, 400);
    REQUIRE(WaitForThePlayer(g));
    REQUIRE(Walk(g, 512, 600, "node1_hall"));

    // The study, the parlour beside it and the workroom.
    REQUIRE(Walk(g, 925, 330, "node1_study"));
    REQUIRE(SolveTheDials(g));
    REQUIRE(SolveTheRings(g));
    REQUIRE(SolveTheShields(g));
    REQUIRE(Walk(g, 60, 350, "node1_parlour"));
    REQUIRE(SortTheBooks(g));
    REQUIRE(FillTheFuseBox(g));
    REQUIRE(Walk(g, 512, 600, "node1_study"));
    REQUIRE(Walk(g, 960, 350, "node1_workroom"));
    REQUIRE(SetTheClock(g));
    REQUIRE(OpenTheCabinet(g));
    REQUIRE(Walk(g, 512, 600, "node1_study"));
    REQUIRE(Walk(g, 512, 600, "node1_hall"));

    // The garden's gate opens with the key; the tower lies behind it.
    REQUIRE(Walk(g, 500, 300, "node1_garden"));
    g.Click(512, 330);
    REQUIRE(WaitForThePlayer(g));
    REQUIRE(GetNodeTag("gate_open") == 1);

    // The pond beside the garden: its lantern and fireflies, and the rings a click sends
    // across the water; then the boathouse on the far bank, with its rack, tiles and paintings.
    REQUIRE(Walk(g, 180, 380, "node1_pond"));
    g.Click(512, 460);
    REQUIRE(WaitForThePlayer(g));
    REQUIRE(GetNodeTag("pond_rippled") == 1);
    REQUIRE(Walk(g, 160, 340, "node1_boathouse"));
    REQUIRE(Walk(g, 512, 450, "node1_boathouse_pool"));
    REQUIRE(SolvePool(g));
    REQUIRE(g.QuicklyIn("node1_boathouse"));
    REQUIRE(Walk(g, 180, 250, "node1_boathouse_venn"));
    REQUIRE(SolveVenn(g));
    REQUIRE(g.QuicklyIn("node1_boathouse"));
    REQUIRE(Walk(g, 830, 240, "node1_boathouse_paint"));
    REQUIRE(SolvePaintings(g));
    REQUIRE(g.QuicklyIn("node1_boathouse"));
    REQUIRE(g.Lamp("boathouse_lamp_paint"));
    REQUIRE(Walk(g, 512, 600, "node1_pond"));
    REQUIRE(Walk(g, 512, 600, "node1_garden"));
    REQUIRE(Walk(g, 512, 330, "node1_tower"));

    // The store room, which leads up to the roof once it is cleared, and the loft above: the
    // book of dolls taken first, then the queens, the roof's hole and the doll.
    REQUIRE(ClearTheStore(g));
    REQUIRE(Walk(g, 780, 360, "node1_loft"));
    g.Click(785, 500);
    REQUIRE(WaitForThePlayer(g));
    REQUIRE(g_pInGameBar && g_pInGameBar->HasItem("book_voodoo"));
    REQUIRE(Walk(g, 610, 440, "node1_loft_queens"));
    REQUIRE(SolveQueens(g));
    REQUIRE(g.QuicklyIn("node1_loft"));
    REQUIRE(Walk(g, 230, 175, "node1_loft_roof"));
    REQUIRE(SolveRoof(g));
    REQUIRE(g.QuicklyIn("node1_loft"));
    REQUIRE(Walk(g, 850, 350, "node1_loft_voodoo"));
    REQUIRE(SolveVoodoo(g));
    REQUIRE(g.QuicklyIn("node1_loft"));
    REQUIRE(g.Lamp("loft_lamp_voodoo"));
    REQUIRE(Walk(g, 512, 620, "node1_roof"));
    REQUIRE(Walk(g, 512, 600, "node1_tower"));

    // The annex, then the quay, where the boat waits once every lamp is lit.
    REQUIRE(Walk(g, 860, 430, "node1_annex"));
    REQUIRE(TypeThePassword(g));
    REQUIRE(JoinThePipes(g));
    REQUIRE(PlayTheOrgan(g));
    REQUIRE(Walk(g, 512, 600, "node1_tower"));
    REQUIRE(Walk(g, 365, 510, "node1_quay"));
    REQUIRE(!g.Lamp("quay_boat"));
    REQUIRE(CrossTheMarshBridge(g));
    REQUIRE(MendTheMirror(g));
    REQUIRE(g.Lamp("quay_boat"));
    return true;
}

}  // namespace demo_test
