/*
 * Plays the pool rack with clicks at the balls' centres and checks where the pictures lie, which
 * numbers the controller holds, what sums it draws and how often it finishes. The helpers compute
 * the triangle of places by arithmetic, and both the scene and the checks use them, so ball n
 * starts on place n - 1. A first click selects a ball, a second on another ball swaps the two, and
 * equal sums on the three sides finish the rack. The pool_done tag counts finishes across visits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_pool.h"
#include "engine/game/text_manager.h"
#include "engine/objects/game_object.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr const char* kClack = "sounds\\pool_ball.ogg";
constexpr int kBalls = CPuzzlePool::kPlaces;
// The board lies off the screen's corner, so the sum boxes show its offset.
constexpr float kBoardX = 60;
constexpr float kBoardY = 40;
constexpr int kBallSize = 40;

// The rack's places, row by row from the top, 50 pixels apart.
int RowOf(int place) {
    // Row r starts at place r(r + 1) / 2, and the loop moves on while the next row's start is not
    // beyond the place. For place 4 the rows start at 0, 1, 3 and 6, which gives row 2.
    int row = 0;
    while ((row + 1) * (row + 2) / 2 <= place) ++row;
    return row;
}
float BallX(int place) {
    // A row starts 25 pixels further left than the one above, half the spacing of the balls, which
    // makes the triangle. Place 4 is the second in row 2, so its x is 400 - 50 + 50 = 400.
    const int row = RowOf(place), along = place - row * (row + 1) / 2;
    return 400.0f - 25.0f * float(row) + 50.0f * float(along);
}
float BallY(int place) { return 200.0f + 50.0f * float(RowOf(place)); }
float CentreX(int place) { return BallX(place) + 20.0f; }
float CentreY(int place) { return BallY(place) + 20.0f; }
std::string BallPath(int number) { return "scenes\\test\\" + std::to_string(number) + ".png"; }

enum Listing { IN_ORDER, REVERSED, WITHOUT_SEVEN };

void BuildRack(PuzzleGame& game, Listing listing = IN_ORDER) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_pool", "puzzle_pool");
    scene.Sprite("scenes\\test\\den_wall.png").At(0, 0, -5000).Picture(1024, 768, 0xFF203020u);
    scene.Sprite("scenes\\test\\den_back_game.png")
        .At(kBoardX, kBoardY, -4000)
        .Picture(800, 600, 0xFF305030u);
    std::vector<int> numbers;
    // Only the order of listing changes. A ball's position comes from its number, so the reversed
    // scene has the same layout.
    for (int n = 1; n <= kBalls; ++n) numbers.push_back(listing == REVERSED ? kBalls + 1 - n : n);
    for (int n : numbers) {
        if (listing == WITHOUT_SEVEN && n == 7) continue;
        scene.Sprite(BallPath(n)).At(BallX(n - 1), BallY(n - 1), 10).Picture(kBallSize, kBallSize);
    }
    game.Chapter()
        .Tag("pool_done")
        .Event("puzzle_pool", "tag pool_done +1")
        .Captions("puzzle_pool", "Make the three sides equal.");
    game.AddSound(kClack);
}

CPuzzlePool* Pool(PuzzleGame& game) {
    auto* pool = game.ControllerAs<CPuzzlePool>();
    // A non-fatal check, since the function returns a value; a missing or inert rack comes back as
    // null and the calling test stops on it.
    EXPECT_NE(pool, nullptr);
    if (pool) {
        EXPECT_FALSE(pool->IsInert());
    }
    return pool && !pool->IsInert() ? pool : nullptr;
}

// The numbers lying on the places, read from where the ball pictures are.
std::vector<int> Seen(PuzzleGame& game) {
    // 0 marks a place without a ball, as the numbers begin at 1.
    std::vector<int> seen(kBalls, 0);
    for (int n = 1; n <= kBalls; ++n) {
        // The leading backslash makes the file name whole; "1.png" alone is also the end of
        // "11.png".
        const CGameObject* ball = game.Object("\\" + std::to_string(n) + ".png");
        for (int place = 0; place < kBalls; ++place)
            if (ball && ball->m_position.x == BallX(place) && ball->m_position.y == BallY(place))
                seen[size_t(place)] = n;
    }
    return seen;
}

// The texts the rack submits in one drawing of its overlay.
std::vector<TextEntry> Drawn(PuzzleGame& game) {
    game.Scene()->m_textList.Clear();
    game.Controller()->DrawOverlay();
    std::vector<TextEntry> texts;
    // Copied out, because the next call clears the scene's list.
    for (const auto& entry : game.Scene()->m_textList.Entries()) texts.push_back(*entry);
    return texts;
}

// Tells whether the ball has the selection tint, which halves green and blue. The expectations on
// the other channels run at each call, so a tint of another hue fails the test whether the ball is
// selected or not.
bool Reddish(const CGameObject* ball) {
    const platform::D3DCOLORVALUE tint = ball->m_material.Diffuse;
    EXPECT_EQ(tint.r, 1.0f);
    EXPECT_EQ(tint.a, 1.0f);
    EXPECT_EQ(tint.g, tint.b);
    return tint.g == 0.5f;
}

// Expects no ball to be selected beforehand, or the first click would already swap or let go. The
// two places must differ, since a second click on the same ball only cancels.
void Swap(PuzzleGame& game, int a, int b) {
    game.Click(CentreX(a), CentreY(a));
    game.Click(CentreX(b), CentreY(b));
}

TEST(PoolPuzzle, TheSidesShowTheirSumsInTheirBoxesBesideTheBoard) {
    PuzzleGame game;
    BuildRack(game);
    ASSERT_TRUE(game.Start());
    CPuzzlePool* pool = Pool(game);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->m_kind, PUZZLE_KIND_PUZZLE);
    std::vector<int> start;
    for (int n = 1; n <= kBalls; ++n) start.push_back(n);
    EXPECT_EQ(Seen(game), start) << "ball n on place n - 1, as the scene lays them out";

    const std::vector<TextEntry> texts = Drawn(game);
    // The caption comes first and the sums follow in the order of the sides, hence the + 1 below.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "Make the three sides equal.");
    struct Box {
        const char* sum;
        int32_t left, top, right, bottom;
    };
    // With ball n on place n - 1 the left side holds 1 + 2 + 4 + 7 + 11 = 25, the right one 1 + 3
    // + 6 + 10 + 15 = 35 and the bottom row 11 + 12 + 13 + 14 + 15 = 65. The rectangles are
    // relative to the board, whose offset of (60, 40) is added in the checks.
    const Box boxes[] = {{"25", 128, 227, 208, 259}, {"35", 593, 227, 673, 259},
                         {"65", 360, 543, 440, 575}};
    for (int side = 0; side < 3; ++side) {
        const TextEntry& text = texts[size_t(side) + 1];
        const Box& box = boxes[side];
        SCOPED_TRACE(side);
        EXPECT_EQ(text.text, box.sum);
        EXPECT_EQ(text.font, 12);
        EXPECT_EQ(text.colour, 0xCEFFFFFFu);
        EXPECT_EQ(text.format, 0x100005u);
        EXPECT_EQ(text.alpha, game.Scene()->GetAlpha());
        EXPECT_EQ(text.rect.left, int32_t(kBoardX) + box.left);
        EXPECT_EQ(text.rect.top, int32_t(kBoardY) + box.top);
        EXPECT_EQ(text.rect.right, int32_t(kBoardX) + box.right);
        EXPECT_EQ(text.rect.bottom, int32_t(kBoardY) + box.bottom);
    }
}

TEST(PoolPuzzle, ASecondBallSwapsWithTheSelectedOneAndAnythingElseLetsItGo) {
    PuzzleGame game;
    BuildRack(game);
    ASSERT_TRUE(game.Start());
    CPuzzlePool* pool = Pool(game);
    ASSERT_NE(pool, nullptr);
    CGameObject* three = game.Object("\\3.png");
    CGameObject* fifteen = game.Object("\\15.png");

    // A click beside every ball selects nothing.
    game.Click(100, 600);
    EXPECT_EQ(pool->FirstSelection(), -1);

    // Ball 3, then ball 15: they change places; side 2 loses 12 and side 1, which holds both
    // places, keeps its sum.
    game.Click(CentreX(2), CentreY(2));
    EXPECT_EQ(pool->FirstSelection(), 2);
    EXPECT_TRUE(Reddish(three));
    // Selecting is silent; the sound belongs to the swap.
    EXPECT_EQ(game.Sounds().Count(kClack), 0);
    game.Click(CentreX(14), CentreY(14));
    EXPECT_EQ(pool->FirstSelection(), -1);
    EXPECT_FALSE(Reddish(three));
    EXPECT_FALSE(Reddish(fifteen));
    EXPECT_EQ(game.Sounds().Count(kClack), 1);
    EXPECT_EQ(three->m_position.x, BallX(14));
    EXPECT_EQ(three->m_position.y, BallY(14));
    EXPECT_EQ(fifteen->m_position.x, BallX(2));
    EXPECT_EQ(fifteen->m_position.z, 10.0f) << "depth as it was";
    EXPECT_EQ(pool->Place(2).number, 15);
    EXPECT_EQ(pool->Place(14).number, 3);
    EXPECT_EQ(pool->GetSideSum(0), 25);
    EXPECT_EQ(pool->GetSideSum(1), 35);
    EXPECT_EQ(pool->GetSideSum(2), 53);
    EXPECT_EQ(Drawn(game)[3].text, "53");

    // The selected ball again, or a click beside the rack: the selection goes, quietly.
    struct Cancel {
        const char* what;
        float x, y;
    };
    // The ball on place 4 ends at x 440 and its neighbour starts at 450, so BallX(4) + 45 = 445
    // falls into the gap. The bottom row ends at y 440, well above 600.
    for (const Cancel& c : {Cancel{"the same ball", CentreX(5), CentreY(5)},
                            Cancel{"between two balls", BallX(4) + 45, CentreY(4)},
                            Cancel{"below the rack", 400, 600}}) {
        SCOPED_TRACE(c.what);
        // Resets the counts, so the 0 expected below leaves out the sound of the swap made
        // earlier.
        game.Sounds().Clear();
        game.Click(CentreX(5), CentreY(5));
        ASSERT_TRUE(Reddish(game.Object("\\6.png")));
        game.Click(c.x, c.y);
        EXPECT_EQ(pool->FirstSelection(), -1);
        EXPECT_FALSE(Reddish(game.Object("\\6.png")));
        EXPECT_EQ(game.Sounds().Count(kClack), 0);
        EXPECT_EQ(game.Object("\\6.png")->m_position.x, BallX(5));
    }
    // A ball's rectangle holds its left and top edges, not its right and bottom ones.
    EXPECT_EQ(pool->BallAt(int32_t(BallX(0)), int32_t(BallY(0))), 0);
    // The top ball covers x 400 to 439 and y 200 to 239, so 440 and 240 are the first coordinates
    // outside.
    EXPECT_EQ(pool->BallAt(int32_t(BallX(0)) + kBallSize, int32_t(BallY(0))), -1);
    EXPECT_EQ(pool->BallAt(int32_t(BallX(0)), int32_t(BallY(0)) + kBallSize), -1);
}

TEST(PoolPuzzle, EqualSidesFinishTheRackOncePerVisit) {
    PuzzleGame game;
    BuildRack(game);
    ASSERT_TRUE(game.Start());
    CPuzzlePool* pool = Pool(game);
    ASSERT_NE(pool, nullptr);
    // The first two swaps put 14 on the top place, 1 on place 2 and 3 on place 13, and the sides
    // come to 38, 46 and 54. Exchanging 4 and 12 between places 3 and 11 then moves 8 from the
    // bottom to the left, and the three sides meet at 46.
    Swap(game, 0, 2);
    Swap(game, 0, 13);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_FALSE(pool->IsSolved());
    EXPECT_EQ(game.Tag("pool_done"), 0);
    Swap(game, 3, 11);
    EXPECT_TRUE(pool->IsSolved());
    for (int16_t side = 0; side < 3; ++side) EXPECT_EQ(pool->GetSideSum(side), 46);
    EXPECT_EQ(Seen(game), (std::vector<int>{14, 2, 1, 12, 5, 6, 7, 8, 9, 10, 11, 4, 13, 3, 15}));
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("pool_done"), 1);

    // The rack stays open: swaps that part the sums and join them again finish nothing more.
    Swap(game, 3, 11);
    EXPECT_FALSE(pool->IsSolved());
    Swap(game, 3, 11);
    EXPECT_TRUE(pool->IsSolved());
    // These are the two middle places of row 3, so no side sum changes.
    Swap(game, 7, 8);  // two places on no side: still solved
    EXPECT_TRUE(pool->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("pool_done"), 1);

    // A new visit starts from the scene's layout and can finish again.
    ASSERT_TRUE(game.Visit("test_pool", kQuickFrameMs));
    pool = Pool(game);
    ASSERT_NE(pool, nullptr);
    // 65 is the sum of the bottom row as the scene lays it out, so the swaps of the first visit
    // are gone and the same three solve the rack again.
    EXPECT_EQ(pool->GetSideSum(2), 65);
    Swap(game, 0, 2);
    Swap(game, 0, 13);
    Swap(game, 3, 11);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("pool_done"), 2);
}

// Balls are bound by their whole file names: "1.png" never takes "11.png", in whatever
// order the scene lists them.
TEST(PoolPuzzle, BallsAreBoundByTheirWholeFileNames) {
    PuzzleGame game;
    BuildRack(game, REVERSED);
    ASSERT_TRUE(game.Start());
    CPuzzlePool* pool = Pool(game);
    ASSERT_NE(pool, nullptr);
    for (int16_t place = 0; place < kBalls; ++place)
        EXPECT_EQ(pool->Place(place).sprite, game.Object("\\" + std::to_string(place + 1) + ".png"))
            << place;
    EXPECT_EQ(pool->GetSideSum(0), 25);
    // Places 0 and 10 hold balls 1 and 11, the pair that a match on the end of the name alone
    // would mix up.
    Swap(game, 0, 10);
    EXPECT_EQ(game.Object("\\1.png")->m_position.x, BallX(10));
    EXPECT_EQ(game.Object("\\11.png")->m_position.x, BallX(0));
}

TEST(PoolPuzzle, ARackWithoutOneOfItsBallsStaysStill) {
    PuzzleGame game;
    BuildRack(game, WITHOUT_SEVEN);
    ASSERT_TRUE(game.Start());
    // Asked for directly, because Pool would report an inert controller as a failure.
    auto* pool = game.ControllerAs<CPuzzlePool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->IsInert());
    Swap(game, 0, 2);
    EXPECT_EQ(game.Object("\\1.png")->m_position.x, BallX(0));
    EXPECT_EQ(game.Sounds().Count(kClack), 0);
    // An inert rack still draws its caption but none of the three sums.
    EXPECT_EQ(Drawn(game).size(), 1u) << "only the caption";
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("pool_done"), 0);
}

}  // namespace
