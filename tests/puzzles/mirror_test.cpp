#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_mirror.h"
#include "engine/objects/game_object.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr const char* kGlass = "sounds\\glass1.ogg";
constexpr const char* kPick = "sounds\\click6.ogg";
// The frame's board, not a background: the scene stays full screen.
constexpr float kBoardX = 100;
constexpr float kBoardY = 50;
constexpr int kBoardWidth = 700;
constexpr int kBoardHeight = 550;
constexpr float kPlaces[CPuzzleMirror::kShards][2] = {
    {217, 61}, {477, 169}, {217, 334}, {478, 61}, {269, 129}, {352, 61}, {217, 197}, {300, 334}};
constexpr int kShardSize = 40;
// The shards lie in a tray at the board's right, one under the other.
float TrayX() { return 660; }
float TrayY(int shard) { return float(70 + 60 * shard); }
float TargetX(int shard) { return kBoardX + kPlaces[shard][0]; }
float TargetY(int shard) { return kBoardY + kPlaces[shard][1]; }

// Shards of 40 by 40 whose top-left quarter is clear glass: the pixel test misses it.
void BuildFrame(PuzzleGame& game, bool sounds = true) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_mirror", "puzzle_mirror");
    scene.Sprite("scenes\\test\\bed_wall.png").At(0, 0, -5000).Picture(1024, 768, 0xFF303030u);
    scene.Sprite("scenes\\test\\bed_back_game.png")
        .At(kBoardX, kBoardY, -4000)
        .Picture(kBoardWidth, kBoardHeight, 0xFF202020u);
    for (int i = 0; i < CPuzzleMirror::kShards; ++i) {
        content::Picture shard = content::SolidPicture(kShardSize, kShardSize, 0xFFB0C0D0u);
        content::PunchHole(&shard, 0, 0, kShardSize / 2, kShardSize / 2);
        scene.Sprite("scenes\\test\\mirror_" + std::to_string(i + 1) + ".png")
            .At(TrayX(), TrayY(i), float(10 + i))
            .Pixels(shard);
    }
    game.Chapter().Tag("mirror_whole").Event("puzzle_mirror", "tag mirror_whole +1");
    if (sounds) game.AddSounds({kGlass, kPick});
}

CPuzzleMirror* Mirror(PuzzleGame& game) {
    auto* mirror = game.ControllerAs<CPuzzleMirror>();
    EXPECT_NE(mirror, nullptr);
    if (mirror) {
        EXPECT_FALSE(mirror->IsInert());
    }
    return mirror && !mirror->IsInert() ? mirror : nullptr;
}

// Takes the shard by its bottom-right quarter, at (30, 30), and puts it down with its corner
// at (x, y).
void Carry(PuzzleGame& game, const CGameObject* shard, float x, float y) {
    game.Click(shard->m_position.x + 30, shard->m_position.y + 30);
    game.Move(x + 30, y + 30);
    game.Frame(16);
    game.Click(x + 30, y + 30);
}

TEST(MirrorPuzzle, AShardDroppedWithin14PixelsOfItsPlaceSnapsIntoIt) {
    struct Case {
        float dx, dy;
        bool snaps;
    };
    const Case cases[] = {{0, 0, true},   {14, 14, true},  {-14, -14, true}, {14, -14, true},
                          {15, 0, false}, {0, -15, false}, {-15, 14, false}, {40, 40, false}};
    PuzzleGame game;
    BuildFrame(game);
    ASSERT_TRUE(game.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        ASSERT_TRUE(game.Visit("test_mirror", kQuickFrameMs));
        CPuzzleMirror* mirror = Mirror(game);
        ASSERT_NE(mirror, nullptr);
        EXPECT_EQ(mirror->ShardAtIndex(4).targetX, TargetX(4));
        CGameObject* shard = game.Object("mirror_5");
        game.Sounds().Quiet();
        game.Sounds().Clear();
        Carry(game, shard, TargetX(4) + c.dx, TargetY(4) + c.dy);
        EXPECT_EQ(mirror->Carried(), -1);
        EXPECT_EQ(mirror->ShardAtIndex(4).placed, c.snaps);
        EXPECT_EQ(game.Sounds().Count(kPick), 1);
        EXPECT_EQ(game.Sounds().Count(kGlass), c.snaps ? 1 : 0);
        EXPECT_EQ(shard->m_position.x, TargetX(4) + (c.snaps ? 0 : c.dx));
        EXPECT_EQ(shard->m_position.y, TargetY(4) + (c.snaps ? 0 : c.dy));
        EXPECT_EQ(shard->m_position.z, c.snaps ? -100.0f : 1.0f);
        EXPECT_EQ(shard->m_material.Diffuse.r, c.snaps ? 0.75f : 1.0f);
        EXPECT_EQ(shard->m_material.Diffuse.a, 1.0f);
        // A placed shard is never taken again.
        game.Click(shard->m_position.x + 30, shard->m_position.y + 30);
        EXPECT_EQ(mirror->Carried(), c.snaps ? -1 : 4);
    }
}

TEST(MirrorPuzzle, ShardsAreTakenByTheirOwnPixelsAndFollowTheCursorWhereTheyWereGrabbed) {
    PuzzleGame game;
    BuildFrame(game);
    ASSERT_TRUE(game.Start());
    CPuzzleMirror* mirror = Mirror(game);
    ASSERT_NE(mirror, nullptr);
    CGameObject* first = game.Object("mirror_1");
    // The clear quarter takes nothing.
    game.Click(TrayX() + 5, TrayY(0) + 5);
    EXPECT_EQ(mirror->Carried(), -1);
    EXPECT_EQ(game.Sounds().Count(kPick), 0);
    // Grabbed near its bottom-right corner, the shard keeps that corner under the cursor.
    game.Click(TrayX() + 38, TrayY(0) + 38);
    ASSERT_EQ(mirror->Carried(), 0);
    EXPECT_EQ(first->m_position.z, 4999.0f);
    game.Move(400, 300);
    game.Frame(16);
    EXPECT_EQ(first->m_position.x, 362.0f);
    EXPECT_EQ(first->m_position.y, 262.0f);
    game.Click(400, 300);
    EXPECT_EQ(first->m_position.z, 1.0f);

    // Put shard 1 in its place, then lay shard 2 loose over it: a click on both takes the
    // loose one, though the placed one comes first in number order.
    Carry(game, first, TargetX(0), TargetY(0));
    ASSERT_TRUE(mirror->ShardAtIndex(0).placed);
    CGameObject* second = game.Object("mirror_2");
    Carry(game, second, TargetX(0) + 10, TargetY(0) + 5);
    ASSERT_FALSE(mirror->ShardAtIndex(1).placed);
    game.Click(TargetX(0) + 35, TargetY(0) + 35);
    EXPECT_EQ(mirror->Carried(), 1);
    game.Click(500, 500);

    // The shard put down last lies above the others.
    CGameObject* third = game.Object("mirror_3");
    Carry(game, third, 500, 500);
    EXPECT_GT(third->m_position.z, second->m_position.z);
    Carry(game, second, 510, 510);
    EXPECT_GT(second->m_position.z, third->m_position.z);
}

// A shard is put down whole on the board, where its clip shows it.
TEST(MirrorPuzzle, AShardIsNeverPutDownWhereTheBoardWouldHideIt) {
    struct Case {
        float x, y;          // where the cursor would leave the shard's corner
        float keptX, keptY;  // where it lies
    };
    const float right = kBoardX + kBoardWidth - kShardSize;
    const float bottom = kBoardY + kBoardHeight - kShardSize;
    const Case cases[] = {
        {20, 300, kBoardX, 300},
        {900, 300, right, 300},
        {400, 10, 400, kBoardY},
        {400, 600, 400, bottom},
        {right, bottom, right, bottom},
    };
    PuzzleGame game;
    BuildFrame(game);
    ASSERT_TRUE(game.Start());
    CPuzzleMirror* mirror = Mirror(game);
    ASSERT_NE(mirror, nullptr);
    CGameObject* shard = game.Object("mirror_8");
    for (const Case& c : cases) {
        Carry(game, shard, c.x, c.y);
        EXPECT_EQ(mirror->Carried(), -1);
        EXPECT_EQ(shard->m_position.x, c.keptX) << c.x << "," << c.y;
        EXPECT_EQ(shard->m_position.y, c.keptY) << c.x << "," << c.y;
    }
}

// Each drop lies above the one before; after thousands of them the loose shards are numbered
// again in the order they lie, and stay under the carried shard's depth.
TEST(MirrorPuzzle, DropDepthsStayUnderTheCarriedShard) {
    PuzzleGame game;
    BuildFrame(game, false);
    ASSERT_TRUE(game.Start());
    CPuzzleMirror* mirror = Mirror(game);
    ASSERT_NE(mirror, nullptr);
    CGameObject* shards[2] = {game.Object("mirror_7"), game.Object("mirror_8")};
    for (int drop = 0; drop < 6000; ++drop) {
        CGameObject* shard = shards[drop % 2];
        const float x = shard->m_position.x + 30, y = shard->m_position.y + 30;
        game.Click(x, y);
        game.Click(x, y);
        ASSERT_LT(shard->m_position.z, CPuzzleMirror::kLiftDepth) << drop;
        if (drop > 0) {
            ASSERT_GT(shard->m_position.z, shards[1 - drop % 2]->m_position.z) << drop;
        }
    }
    EXPECT_LT(mirror->NextDropDepth(), 2000);
    for (int i = 0; i < 6; ++i)
        EXPECT_LT(game.Object("mirror_" + std::to_string(i + 1))->m_position.z,
                  shards[0]->m_position.z);
}

TEST(MirrorPuzzle, PlaysToCompletionOnceThroughTheClicks) {
    PuzzleGame game;
    BuildFrame(game);
    ASSERT_TRUE(game.Start());
    CPuzzleMirror* mirror = Mirror(game);
    ASSERT_NE(mirror, nullptr);
    // A near miss first: it stays loose where it was put.
    Carry(game, game.Object("mirror_3"), TargetX(2) + 20, TargetY(2));
    EXPECT_FALSE(mirror->ShardAtIndex(2).placed);
    for (int i : {2, 0, 7, 1, 6, 3, 5, 4}) {
        ASSERT_EQ(game.Tag("mirror_whole"), 0);
        Carry(game, game.Object("mirror_" + std::to_string(i + 1)), TargetX(i) + 3, TargetY(i) - 2);
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
        game.Sounds().Quiet();
        EXPECT_TRUE(mirror->ShardAtIndex(i).placed) << i;
    }
    EXPECT_TRUE(mirror->IsSolved());
    EXPECT_EQ(game.Tag("mirror_whole"), 1);
    for (int i = 0; i < CPuzzleMirror::kShards; ++i) game.Click(TargetX(i) + 30, TargetY(i) + 30);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(mirror->Carried(), -1);
    EXPECT_EQ(game.Tag("mirror_whole"), 1);
}

}  // namespace
