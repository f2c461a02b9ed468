#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_maze.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "shell/sound_manager.h"
#include "tests/support/pixel_checks.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using platform::VK_DOWN;
using platform::VK_LEFT;
using platform::VK_RIGHT;
using platform::VK_UP;
using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;
using puzzle_kit::PuzzleScene;

constexpr const char* kMaze = "test_marsh_bridge_game";
constexpr const char* kFootsteps = "sounds\\footsteps_ground_fast.ogg";
// The 800 by 600 floors make the scene a pop-up: centred, and lifted above the bar.
constexpr int kLeft = 112;
constexpr int kTop = 22;
float X(int x) { return float(kLeft + x); }
float Y(int y) { return float(kTop + y); }

constexpr uint32_t kFloorColours[3] = {0xFF4080C0u, 0xFF40C080u, 0xFFC08040u};
constexpr uint32_t kFrameColour = 0xFFE0D0A0u;
constexpr int kGlowWidth = 200;
constexpr int kGlowHeight = 180;

struct MazeContent {
    std::string name = kMaze;
    bool firstFloorEntry = true;
    bool secondFloorEntries = true;
    bool walker = true;
};

// Three floors, each walked from its entry at the bottom to its exit at the top; the first
// floor's exit is drawn 3 pixels off vertical, the third floor's leads away to the left.
// Scene coordinates before the pop-up is centred:
//   floor 1: entry (400,580)-(400,400); a path (200,400)-(400,400)-(600,400); exit (600,400)-(603,10)
//   floor 2: entries (603,590)-(603,300) and (100,590)-(100,520); (603,300)-(300,300);
//            exit (300,300)-(300,10)
//   floor 3: entry (300,590)-(300,200); exit (300,200)-(60,200)
PuzzleScene& AddMaze(PuzzleGame& game, const MazeContent& content = {}) {
    PuzzleScene& scene = game.AddScene(content.name, "puzzle_maze");
    for (int floor = 1; floor <= 3; ++floor)
        scene.Sprite("scenes\\test\\bridge_maze" + std::to_string(floor) + "_back.png")
            .At(0, 0, -5000)
            .Picture(800, 600, kFloorColours[floor - 1])
            .Visible("action layer " + std::to_string(floor));
    scene.Sprite("scenes\\test\\layer2_marker.png").At(700, 500, 10).Picture(20, 20).Visible(
        "action layer 2");
    scene.Sprite("scenes\\test\\maze_glow.png").At(0, 0, 50).Picture(kGlowWidth, kGlowHeight, 0);
    if (content.walker)
        scene.Sprite("scenes\\test\\claire_maze.png").At(0, 0, 60).Picture(32, 32, 0xFFF0D0A0u);
    content::Picture frame = content::SolidPicture(816, 616, kFrameColour);
    content::PunchHole(&frame, 8, 8, 808, 608);
    scene.Sprite("ui\\art\\border800.png").At(-8, -8, 6000).Pixels(frame).Script("scene close");

    auto path = [&](int depth, int16_t type, std::vector<content::RecordPoint> points) {
        scene.Path("scenes\\test\\maze_path").At(0, 0, float(depth)).PathType(type).Polygon(
            std::move(points));
    };
    if (content.firstFloorEntry) path(100, 1, {{400, 580}, {400, 400}});
    path(100, 0, {{200, 400}, {400, 400}, {600, 400}});
    path(100, 2, {{600, 400}, {603, 10}});
    if (content.secondFloorEntries) {
        path(200, 1, {{100, 590}, {100, 520}});
        path(200, 1, {{603, 590}, {603, 300}});
    }
    path(200, 0, {{603, 300}, {300, 300}});
    path(200, 2, {{300, 300}, {300, 10}});
    path(300, 1, {{300, 590}, {300, 200}});
    path(300, 2, {{300, 200}, {60, 200}});
    // A path at no floor's depth belongs to no floor.
    path(150, 0, {{400, 400}, {400, 100}});
    return scene;
}

void AddMazeGame(PuzzleGame& game, const MazeContent& content = {}) {
    AddMaze(game, content);
    game.Chapter().Tag("maze_done").Event("puzzle_maze", "tag maze_done +1");
    game.AddSound(kFootsteps);
}

// A controller of another kind in a scene named as the maze's: it hears typed letters only.
class MazeImpostor : public CPuzzle {
public:
    void OnChar(char character) override { chars.push_back(character); }
    std::vector<char> chars;
};
const ControllerRegistration kImpostor("test_maze_impostor", MakeController<MazeImpostor>);

bool FootstepsPlaying() { return g_pSoundManager && g_pSoundManager->IsSoundPlaying(kFootsteps); }

// Steps until the walker stands at a node (or the time is up); a scroll it began goes on.
void WalkOn(PuzzleGame& game, CPuzzleMazeWalk* maze, float seconds = 3.0f) {
    for (float waited = 0; waited < seconds; waited += 0.016f) {
        game.Frame(16);
        if (!maze->IsTurning() && !maze->IsWalking()) return;
    }
}

CPuzzleMazeWalk* StartMaze(PuzzleGame& game) {
    auto* maze = game.ControllerAs<CPuzzleMazeWalk>();
    EXPECT_NE(maze, nullptr);
    if (maze) {
        EXPECT_FALSE(maze->IsInert());
    }
    return maze && !maze->IsInert() ? maze : nullptr;
}

// A fresh visit, walked up the first floor's entry to the junction at (400, 400), facing up.
CPuzzleMazeWalk* AtTheJunction(PuzzleGame& game) {
    if (!game.Visit(kMaze)) return nullptr;
    CPuzzleMazeWalk* maze = StartMaze(game);
    if (!maze) return nullptr;
    game.Char('w');
    EXPECT_FALSE(maze->IsTurning()) << "already facing up";
    WalkOn(game, maze);
    EXPECT_EQ(maze->WalkerY(), Y(400));
    return maze;
}

TEST(MazePuzzle, SegmentsRunAlongTheirLongerSideAndTheWalkerStartsOnTheFirstEntry) {
    struct Case {
        MazeSegment segment;
        int16_t direction;
    };
    const Case cases[] = {
        {{0, 0, 10, 0}, 90},     {{10, 0, 0, 0}, 270},   {{0, 0, 3, 100}, 180},
        {{3, 100, 0, 0}, 0},     {{0, 0, -4, -50}, 0},   {{0, 0, 5, -50}, 90},
        {{0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPuzzleMazeWalk::GetSegmentDirection(c.segment), c.direction)
            << c.segment.startX << "," << c.segment.startY << " to " << c.segment.endX << ","
            << c.segment.endY;
    EXPECT_EQ(CPuzzleMazeWalk::GetDistance(0, 0, 6, 8), 10);
    EXPECT_EQ(CPuzzleMazeWalk::GetDistance(0, 0, 7, 7), 9);

    PuzzleGame game;
    AddMazeGame(game);
    ASSERT_TRUE(game.Start());
    CPuzzleMazeWalk* maze = StartMaze(game);
    ASSERT_NE(maze, nullptr);
    // Ten paths give eleven segments: the three-point path gives two.
    ASSERT_EQ(maze->Segments().size(), 11u);
    const MazeSegment& exit = maze->Segments()[3];
    EXPECT_EQ(exit.direction, 0) << "3 pixels off vertical is vertical";
    EXPECT_EQ(exit.kind, 2);
    EXPECT_EQ(exit.startX, kLeft + 600) << "the pop-up's centring moved the paths";
    EXPECT_EQ(maze->Segments()[10].floor, 0) << "depth 150 is no floor";
    EXPECT_EQ(maze->Floor(), 1);
    EXPECT_EQ(maze->WalkerX(), X(400));
    EXPECT_EQ(maze->WalkerY(), Y(580));
    EXPECT_EQ(maze->Heading(), 0.0f);
    EXPECT_EQ(maze->ViewX(), kLeft);
    EXPECT_EQ(maze->ViewY(), kTop);
    EXPECT_TRUE(game.Object("bridge_maze1_back")->IsVisible());
    EXPECT_FALSE(game.Object("bridge_maze2_back")->IsVisible());
    EXPECT_FALSE(game.Object("layer2_marker")->IsVisible());
    // The walker's middle is its place; the light is centred on it.
    EXPECT_EQ(game.Object("claire_maze")->m_position.x, X(400) - 16);
    EXPECT_EQ(game.Object("maze_glow")->m_position.y, Y(580) - kGlowHeight / 2);
}

// From the junction at (400, 400), facing up: each key or click turns on the spot (no
// footsteps), then walks with looping footsteps that stop on arrival.
TEST(MazePuzzle, KeysAndClicksTurnThenWalkTheWayTheyAsk) {
    struct Case {
        const char* name;
        char key;        // 0: the click instead
        int clickX, clickY;  // from the walker
        float turnSeconds;   // 0: no turn
        float heading;
        int endX, endY;      // scene coordinates; the junction when nothing moves
    };
    const Case cases[] = {
        {"d: a quarter turn right", 'd', 0, 0, 0.18f, 90, 600, 400},
        {"a: a quarter turn left", 'a', 0, 0, 0.18f, 270, 200, 400},
        {"x: a half turn, back down the entry", 'x', 0, 0, 0.24f, 180, 400, 580},
        {"w: no path leads up (the path at depth 150 is on no floor)", 'w', 0, 0, 0, 0, 400, 400},
        {"a click right and above: right first", 0, 300, -100, 0.18f, 90, 600, 400},
        {"a click far above: up is closed, so right", 0, 50, -300, 0.18f, 90, 600, 400},
        {"a click below and left: down first", 0, -50, 150, 0.24f, 180, 400, 580},
        {"a click as far left as down: down first", 0, -100, 100, 0.24f, 180, 400, 580},
        {"a click straight above: up is closed and there is no other way", 0, 0, -200, 0, 0, 400,
         400},
        {"a click on the walker", 0, 0, 0, 0, 0, 400, 400},
    };
    PuzzleGame game;
    AddMazeGame(game);
    ASSERT_TRUE(game.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPuzzleMazeWalk* maze = AtTheJunction(game);
        ASSERT_NE(maze, nullptr);
        game.Frame(16);
        game.Sounds().Clear();
        ASSERT_FALSE(FootstepsPlaying());

        if (c.key)
            game.Char(c.key);
        else
            game.Click(X(400) + float(c.clickX), Y(400) + float(c.clickY));
        if (c.turnSeconds > 0) {
            EXPECT_TRUE(maze->IsTurning());
            game.Seconds(c.turnSeconds - 0.02f);
            EXPECT_TRUE(maze->IsTurning()) << "turning still";
            EXPECT_EQ(game.Sounds().Count(kFootsteps), 0) << "no footsteps while turning";
            game.Seconds(0.04f);
            EXPECT_FALSE(maze->IsTurning());
            EXPECT_EQ(maze->Heading(), c.heading);
            EXPECT_NEAR(game.Object("claire_maze")->m_rotation.z, c.heading * 0.017453292f, 1e-5);
            EXPECT_TRUE(maze->IsWalking());
            game.Frame(16);
            EXPECT_TRUE(FootstepsPlaying());
        } else {
            EXPECT_FALSE(maze->IsTurning());
            EXPECT_EQ(maze->Heading(), c.heading);
        }
        WalkOn(game, maze);
        EXPECT_EQ(maze->WalkerX(), X(c.endX));
        EXPECT_EQ(maze->WalkerY(), Y(c.endY));
        EXPECT_TRUE(maze->AtNode());
        game.Frame(16);
        EXPECT_FALSE(FootstepsPlaying()) << "the footsteps stop on arrival";
        EXPECT_EQ(game.Sounds().Count(kFootsteps), c.turnSeconds > 0 ? 1 : 0);
    }
}

TEST(MazePuzzle, AWalkOrTurnReTargetedMidWayTurnsTheShortWayFromWhereTheWalkerFaces) {
    struct Case {
        const char* name;
        float firstSeconds;  // after 'd'
        char second;
        bool clockwise;      // the way the second turn goes
        float turnSeconds;   // how long the second turn takes at most
        float heading;
        int endX;            // where the walker stands at last
    };
    const Case cases[] = {
        // Walking right, back: a half turn, clockwise from the right, then back along the
        // segment it was on, to the junction.
        {"reversed mid-walk", 0.6f, 'a', true, 0.26f, 270, 400},
        // Turning from up to the right, a third of the way round: back the short way to the
        // left, and since the walk has not begun, it stands at the junction facing left.
        {"reversed mid-turn", 0.06f, 'a', false, 0.28f, 270, 400},
        {"the same way again mid-turn", 0.06f, 'd', true, 0.14f, 90, 600},
    };
    PuzzleGame game;
    AddMazeGame(game);
    ASSERT_TRUE(game.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPuzzleMazeWalk* maze = AtTheJunction(game);
        ASSERT_NE(maze, nullptr);
        game.Char('d');
        game.Seconds(c.firstSeconds);
        const float before = maze->Heading();
        game.Char(c.second);
        game.Frame(16);
        if (c.clockwise)
            EXPECT_GT(maze->Heading(), before);
        else
            EXPECT_LT(maze->Heading(), before);
        game.Seconds(c.turnSeconds);
        EXPECT_FALSE(maze->IsTurning());
        EXPECT_EQ(maze->Heading(), c.heading);
        WalkOn(game, maze);
        EXPECT_EQ(maze->WalkerX(), X(c.endX));
        EXPECT_EQ(maze->WalkerY(), Y(400));
    }
}

// Walks up floor 1's exit, scrolls to floor 2, walks floor 2's entry back down and scrolls to
// floor 1 again.
TEST(MazePuzzle, FloorsScrollUpAtAnExitAndDownAtAnEntrysStart) {
    PuzzleGame game;
    AddMazeGame(game);
    ASSERT_TRUE(game.Start());
    CPuzzleMazeWalk* maze = StartMaze(game);
    ASSERT_NE(maze, nullptr);
    CGameObject* first = game.Object("bridge_maze1_back");
    CGameObject* second = game.Object("bridge_maze2_back");
    for (char key : {'w', 'd', 'w'}) {
        game.Char(key);
        WalkOn(game, maze);
    }
    ASSERT_TRUE(maze->IsScrolling());
    EXPECT_EQ(maze->WalkerY(), Y(10));
    EXPECT_TRUE(second->IsVisible());
    EXPECT_EQ(second->m_position.y, Y(-600));
    game.Char('x');
    game.Click(X(300), Y(300));
    game.Seconds(0.6f);
    EXPECT_TRUE(maze->IsScrolling()) << "1.2 s for 600 pixels";
    EXPECT_NEAR(first->m_position.y, Y(300), 9.0f);
    EXPECT_NEAR(maze->WalkerY(), Y(310), 9.0f);
    EXPECT_FALSE(game.Object("layer2_marker")->IsVisible());
    game.Seconds(0.61f);
    ASSERT_FALSE(maze->IsScrolling());
    EXPECT_EQ(maze->Floor(), 2);
    EXPECT_EQ(first->m_position.y, Y(600));
    EXPECT_EQ(second->m_position.y, Y(0));
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(game.Object("layer2_marker")->IsVisible()) << "action layer 2 holds";
    // On the entry nearest its x, facing up; the key and click sent while scrolling did nothing.
    EXPECT_EQ(maze->WalkerX(), X(603));
    EXPECT_EQ(maze->WalkerY(), Y(590));
    EXPECT_EQ(maze->Heading(), 0.0f);
    EXPECT_FALSE(maze->IsTurning());

    // The walker stands on the entry's start: down it leads nowhere, until it walks back.
    game.Char('x');
    EXPECT_FALSE(maze->IsTurning());
    game.Char('w');
    game.Seconds(0.4f);
    game.Char('x');
    WalkOn(game, maze);
    ASSERT_TRUE(maze->IsScrolling());
    EXPECT_EQ(first->m_position.y, Y(600));
    game.Seconds(1.3f, kQuickFrameMs);
    ASSERT_FALSE(maze->IsScrolling());
    EXPECT_EQ(maze->Floor(), 1);
    EXPECT_EQ(first->m_position.y, Y(0));
    EXPECT_EQ(second->m_position.y, Y(-600));
    // On the end of floor 1's exit, facing down.
    EXPECT_EQ(maze->WalkerX(), X(603));
    EXPECT_EQ(maze->WalkerY(), Y(10));
    EXPECT_EQ(maze->Heading(), 180.0f);
    EXPECT_FALSE(game.Object("layer2_marker")->IsVisible());
    EXPECT_EQ(game.Tag("maze_done"), 0);
}

// Arrow keys, as the player presses them: a held key does not repeat; outside the maze's
// scene the same controller hears no arrow keys, only typed letters.
TEST(MazePuzzle, ArrowKeysSteerOnlyInTheMazesSceneAndOncePerPress) {
    PuzzleGame game;
    AddMazeGame(game);
    MazeContent elsewhere;
    elsewhere.name = "test_elsewhere";
    AddMaze(game, elsewhere);
    game.AddScene("test2_marsh_bridge_game", "test_maze_impostor");
    ASSERT_TRUE(game.Start());
    CPuzzleMazeWalk* maze = StartMaze(game);
    ASSERT_NE(maze, nullptr);
    game.Key(VK_UP);
    EXPECT_TRUE(maze->IsWalking());
    WalkOn(game, maze);
    game.Key(VK_RIGHT, true);
    game.Key(platform::WPARAM('D'));
    EXPECT_FALSE(maze->IsTurning()) << "a repeat and a letter key do nothing";
    game.Key(VK_LEFT);
    EXPECT_TRUE(maze->IsTurning());
    WalkOn(game, maze);
    EXPECT_EQ(maze->WalkerX(), X(200));
    game.Key(VK_RIGHT);
    WalkOn(game, maze);
    game.Key(VK_DOWN);
    WalkOn(game, maze);
    EXPECT_EQ(maze->WalkerY(), Y(580));

    ASSERT_TRUE(game.Visit("test_elsewhere"));
    maze = StartMaze(game);
    ASSERT_NE(maze, nullptr);
    game.Key(VK_UP);
    EXPECT_FALSE(maze->IsWalking());
    game.Char('w');
    EXPECT_TRUE(maze->IsWalking());

    ASSERT_TRUE(game.Visit("test2_marsh_bridge_game"));
    auto* impostor = game.ControllerAs<MazeImpostor>();
    ASSERT_NE(impostor, nullptr);
    game.Key(VK_UP);
    game.Key(VK_LEFT);
    game.Char('w');
    EXPECT_EQ(impostor->chars, std::vector<char>{'w'});
}

// Only the light's own square shows in the view; the frame in the foreground is not clipped
// nor darkened.
TEST(MazePuzzle, DarknessCoversTheViewButTheGlowsOwnSquare) {
    PuzzleGame game;
    AddMazeGame(game);
    ASSERT_TRUE(game.Start());
    CPuzzleMazeWalk* maze = StartMaze(game);
    ASSERT_NE(maze, nullptr);
    game.Char('w');
    WalkOn(game, maze);
    game.Move(1000, 700);
    game.Frame(16);
    const int left = kLeft + 400 - kGlowWidth / 2;
    const int top = kTop + 400 - kGlowHeight / 2;
    using testing_support::NearColour;
    using testing_support::ReadPixel;
    struct Probe {
        int x, y;
        bool lit;
    };
    const Probe probes[] = {
        {left, top + 20, true},
        {left - 1, top + 20, false},
        {left + kGlowWidth - 1, top + 20, true},
        {left + kGlowWidth, top + 20, false},
        {left + 20, top, true},
        {left + 20, top - 1, false},
        {left + 20, top + kGlowHeight - 1, true},
        {left + 20, top + kGlowHeight, false},
        {kLeft + 5, kTop + 5, false},
        {kLeft + 795, kTop + 595, false},
    };
    for (const Probe& p : probes) {
        const uint32_t seen = ReadPixel(p.x, p.y);
        EXPECT_TRUE(NearColour(seen, p.lit ? kFloorColours[0] : 0xFF000000u, 8))
            << p.x << "," << p.y << " shows " << std::hex << seen;
    }
    EXPECT_TRUE(NearColour(ReadPixel(kLeft - 4, kTop + 300), kFrameColour, 8));
}

// The pop-up closes on a click outside the floor in view, and while the floors scroll, only
// on a click outside the maze's frame.
TEST(MazePuzzle, ThePopUpClosesOutsideTheFloorInViewOrOutsideTheFrameWhileScrolling) {
    PuzzleGame game;
    puzzle_kit::PuzzleScene& landing = game.AddScene("test_landing", "");
    landing.Sprite("scenes\\test\\landing_back.png").At(0, 0, -5000).Picture(1024, 768);
    AddMazeGame(game);
    ASSERT_TRUE(game.Start());
    game.Script(std::string("scene open ") + kMaze);
    ASSERT_TRUE(game.Settle());
    CPuzzleMazeWalk* maze = StartMaze(game);
    ASSERT_NE(maze, nullptr);
    auto closes = [&](float x, float y) {
        game.Scripts().Clear();
        game.Click(x, y);
        return game.Scripts().Saw("scene close");
    };
    for (char key : {'w', 'd', 'w'}) {
        game.Char(key);
        WalkOn(game, maze);
    }
    ASSERT_TRUE(maze->IsScrolling());
    game.Seconds(0.6f);
    // The first floor has moved half-way down: its top half is outside it, not the frame.
    EXPECT_FALSE(closes(X(400), Y(100)));
    EXPECT_FALSE(closes(X(400), Y(580)));
    game.Seconds(0.7f, kQuickFrameMs);
    ASSERT_FALSE(maze->IsScrolling());
    ASSERT_EQ(maze->Floor(), 2);
    // The first floor, first of the scene's backgrounds, now lies below the view.
    EXPECT_FALSE(closes(X(400), Y(300)));
    EXPECT_TRUE(closes(X(400), Y(620))) << "below the frame";
}

TEST(MazePuzzle, AFloorWithoutASegmentToLandOnLeavesTheWalkerStanding) {
    MazeContent noSecondEntries;
    noSecondEntries.secondFloorEntries = false;
    MazeContent noFirstEntry;
    noFirstEntry.firstFloorEntry = false;
    {
        SCOPED_TRACE("no entry on the second floor");
        PuzzleGame game;
        AddMazeGame(game, noSecondEntries);
        ASSERT_TRUE(game.Start());
        CPuzzleMazeWalk* maze = StartMaze(game);
        ASSERT_NE(maze, nullptr);
        for (char key : {'w', 'd', 'w'}) {
            game.Char(key);
            WalkOn(game, maze);
        }
        EXPECT_FALSE(maze->IsScrolling());
        EXPECT_EQ(maze->Floor(), 1);
        EXPECT_EQ(maze->WalkerY(), Y(10));
        EXPECT_FALSE(game.Object("bridge_maze2_back")->IsVisible());
        game.Char('x');
        WalkOn(game, maze);
        EXPECT_EQ(maze->WalkerY(), Y(400)) << "and walks back down";
    }
    {
        SCOPED_TRACE("no entry on the first floor");
        PuzzleGame game;
        AddMazeGame(game, noFirstEntry);
        ASSERT_TRUE(game.Start());
        CPuzzleMazeWalk* maze = StartMaze(game);
        ASSERT_NE(maze, nullptr);
        EXPECT_EQ(maze->CurrentSegment(), CPuzzleMazeWalk::kNoSegment);
        EXPECT_EQ(maze->WalkerX(), 512.0f);
        for (char key : {'w', 'a', 'd', 'x'}) game.Char(key);
        game.Click(900, 100);
        game.Frames(3);
        EXPECT_FALSE(maze->IsWalking());
        EXPECT_FALSE(maze->IsTurning());
    }
    {
        SCOPED_TRACE("no walker");
        MazeContent noWalker;
        noWalker.walker = false;
        PuzzleGame game;
        AddMazeGame(game, noWalker);
        ASSERT_TRUE(game.Start());
        auto* maze = game.ControllerAs<CPuzzleMazeWalk>();
        ASSERT_NE(maze, nullptr);
        EXPECT_TRUE(maze->IsInert());
        game.Char('w');
        game.Frames(3);
        EXPECT_FALSE(maze->IsWalking());
    }
}

// The whole maze by the arrow keys and a click, as a player steers: the third floor's exit
// solves it once, however often the walker comes back to it.
TEST(MazePuzzle, PlaysToCompletionOnceThroughTheKeys) {
    PuzzleGame game;
    AddMazeGame(game);
    ASSERT_TRUE(game.Start());
    CPuzzleMazeWalk* maze = StartMaze(game);
    ASSERT_NE(maze, nullptr);
    auto walk = [&](platform::WPARAM key) {
        game.Key(key);
        WalkOn(game, maze, 4.0f);
        game.Seconds(1.3f, kQuickFrameMs);  // a scroll, when the walk began one
    };
    for (platform::WPARAM key : {VK_UP, VK_RIGHT, VK_UP}) walk(key);
    ASSERT_EQ(maze->Floor(), 2);
    walk(VK_UP);
    game.Click(X(100), Y(330));  // left, by a click
    WalkOn(game, maze);
    EXPECT_EQ(maze->WalkerX(), X(300));
    walk(VK_UP);
    ASSERT_EQ(maze->Floor(), 3);
    EXPECT_EQ(maze->WalkerX(), X(300));
    walk(VK_UP);
    EXPECT_EQ(game.Tag("maze_done"), 0);
    walk(VK_LEFT);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("maze_done"), 1);
    walk(VK_RIGHT);
    walk(VK_LEFT);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(maze->WalkerX(), X(60));
    EXPECT_EQ(game.Tag("maze_done"), 1);
}

}  // namespace
