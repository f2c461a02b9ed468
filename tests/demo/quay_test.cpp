#include "controllers/puzzles/puzzle_maze.h"
#include "controllers/puzzles/puzzle_mirror.h"
#include "tests/demo/puzzle_room_fixture.h"

namespace demo_test {
namespace {

// The pop-ups' corners once centred over the quay, above the bar.
constexpr int kMazeLeft = 112, kMazeTop = 22;
constexpr int kMirrorLeft = 132, kMirrorTop = 52;
constexpr Rgb kBlack{0, 0, 0};

class Quay : public PuzzleRoomGame {
protected:
    // An arrow key pressed and let go, then frames until Claire stands again (a scroll to the
    // next floor runs on).
    void Step(platform::WPARAM key) {
        game.Send(platform::WM_KEYDOWN, key);
        game.Send(platform::WM_KEYUP, key);
        WaitForTheWalker();
    }
    void WaitForTheWalker() {
        for (int i = 0; i < 40; ++i) {
            game.Frame(100);
            auto* maze = ControllerAs<CPuzzleMazeWalk>();
            if (!maze || (!maze->IsWalking() && !maze->IsTurning() && !maze->IsScrolling()))
                return;
        }
    }
    // Takes a shard by its middle and puts it down a few pixels off its place, as a hand does.
    void PutShard(int shard, int placeX, int placeY) {
        CGameObject* piece = g_pCurrentScene->FindObject(
            ("mirror_" + std::to_string(shard + 1) + ".").c_str(), 0, 0);
        ASSERT_NE(piece, nullptr);
        const int halfW = piece->m_imageWidth / 2, halfH = piece->m_imageHeight / 2;
        Click(int(piece->m_position.x) + halfW, int(piece->m_position.y) + halfH);
        const int x = kMirrorLeft + placeX + halfW + 4, y = kMirrorTop + placeY + halfH - 3;
        game.MoveMouse(float(x), float(y));
        game.Frame(16);
        Click(x, y);
        game.Frame(16);
    }
};

// From the tower down to the quay, over the marsh bridge's three dark floors by the arrow
// keys and a click, then the broken mirror put together by its places' colours: each sets its
// tag, shows the win banner and closes back into the quay, whose lamp for it then lights.
TEST_F(Quay, ThePlayerCrossesTheBridgeInTheDarkAndMendsTheMirror) {
    ASSERT_TRUE(EnterChapter());
    // The tower lies past the garden's locked gate; the chapter's play-through goes that way.
    g_pEventLoop->RunScript("scene change node1_tower", nullptr);
    ASSERT_TRUE(QuicklyIn("node1_tower"));
    Click(365, 510);
    ASSERT_TRUE(QuicklyIn("node1_quay"));
    EXPECT_FALSE(Lamp("quay_lamp_maze"));
    EXPECT_FALSE(Lamp("quay_lamp_mirror"));

    Click(280, 350);
    ASSERT_TRUE(QuicklyIn("node1_quay_marsh_bridge_game"));
    ASSERT_NE(ControllerAs<CPuzzleMazeWalk>(), nullptr);
    // Claire stands at the foot of the first floor's walkway; the lantern lights the planks
    // about her, the rest of the floor lies dark.
    EXPECT_GT(Distance(Pixel(kMazeLeft + 400, kMazeTop + 540), kBlack), 120) << "the lit planks";
    EXPECT_LT(Distance(Pixel(kMazeLeft + 150, kMazeTop + 300), kBlack), 12) << "the dark";
    using platform::VK_DOWN;
    using platform::VK_LEFT;
    using platform::VK_RIGHT;
    using platform::VK_UP;
    // Floor 1: up, left, up the west side, right past a dead end, and up off the top.
    for (platform::WPARAM key : {VK_UP, VK_LEFT, VK_UP, VK_RIGHT})
        Step(key);
    Step(VK_UP);  // a dead end up from the middle
    Step(VK_DOWN);
    Step(VK_RIGHT);
    EXPECT_LT(Distance(Pixel(kMazeLeft + 400, kMazeTop + 540), kBlack), 12) << "dark behind her";
    Step(VK_UP);
    ASSERT_EQ(ControllerAs<CPuzzleMazeWalk>()->Floor(), 2);
    // Floor 2 by a click to the left, then keys.
    Step(VK_UP);
    Click(kMazeLeft + 100, kMazeTop + 430);
    WaitForTheWalker();
    for (platform::WPARAM key : {VK_UP, VK_RIGHT, VK_UP}) Step(key);
    ASSERT_EQ(ControllerAs<CPuzzleMazeWalk>()->Floor(), 3);
    EXPECT_EQ(GetNodeTag("maze_solved"), 0);
    Step(VK_UP);
    Step(VK_LEFT);
    ASSERT_TRUE(SolvedWithBanner("maze_solved"));
    ASSERT_TRUE(QuicklyIn("node1_quay"));
    EXPECT_TRUE(Lamp("quay_lamp_maze"));

    Click(740, 350);
    ASSERT_TRUE(QuicklyIn("node1_quay_mirror"));
    ASSERT_NE(ControllerAs<CPuzzleMirror>(), nullptr);
    // The mirror shows each place in its shard's colour: the first shard's pale blue.
    const Rgb place = Pixel(kMirrorLeft + 280, kMirrorTop + 90);
    const Rgb shard = Pixel(kMirrorLeft + 80, kMirrorTop + 50);
    EXPECT_LT(Distance(place, Rgb{0x6e, 0x7c, 0x8b}), 60);
    EXPECT_LT(Distance(shard, Rgb{0xb8, 0xd0, 0xe8}), 60);
    const int places[8][2] = {{217, 61},  {477, 169}, {217, 334}, {478, 61},
                              {269, 129}, {352, 61},  {217, 197}, {300, 334}};
    for (int i : {6, 7, 0, 1, 2, 3, 4}) {
        PutShard(i, places[i][0], places[i][1]);
        EXPECT_TRUE(ControllerAs<CPuzzleMirror>()->ShardAtIndex(i).placed) << i;
    }
    EXPECT_EQ(GetNodeTag("mirror_solved"), 0);
    // In its place the first shard shows its colour a shade darker.
    const Rgb placed = Pixel(kMirrorLeft + 280, kMirrorTop + 90);
    EXPECT_LT(Distance(placed, Rgb{0x8a, 0x9c, 0xae}), 60);
    EXPECT_GT(Distance(placed, place), 40) << "the shard covers its place";
    PutShard(5, places[5][0], places[5][1]);
    ASSERT_TRUE(SolvedWithBanner("mirror_solved"));
    ASSERT_TRUE(QuicklyIn("node1_quay"));
    EXPECT_TRUE(Lamp("quay_lamp_mirror"));
    EXPECT_TRUE(Lamp("quay_lamp_maze"));

    Click(512, 600);
    ASSERT_TRUE(QuicklyIn("node1_tower"));
}

}  // namespace
}  // namespace demo_test
