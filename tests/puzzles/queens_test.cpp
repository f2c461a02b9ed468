#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_queens.h"
#include "engine/objects/game_object.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr const char* kUp = "sounds\\chess_up.ogg";
constexpr const char* kDown = "sounds\\chess_down.ogg";
constexpr float kBoardX = 100, kBoardY = 20;
constexpr int kOriginX = 256, kOriginY = 76;
constexpr uint32_t kBoardColour = 0x202020u;
constexpr uint32_t kGlowColour = 0x40C040u;
constexpr int kQueenWidth = 40, kQueenHeight = 50;

float HomeX(int queen) { return queen < 4 ? 30.0f : 900.0f; }
float HomeY(int queen) { return float(80 + 120 * (queen % 4)); }
int SquareLeft(int square) { return kOriginX + (square % 8) * 61; }
int SquareTop(int square) { return kOriginY + (square / 8) * 61; }
int Square(int row, int column) { return row * 8 + column; }

// Queens of 40 by 50 whose top-left corner is clear: the pixel test misses it. White ones
// first in the scene file but mixed with black ones, to show the lookup counts by colour.
void BuildParlour(PuzzleGame& game, int whiteQueens = 4) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_queens", "puzzle_queens");
    scene.Sprite("scenes\\test\\parlor_wall.png").At(0, 0, -5000).Picture(1024, 768, 0xFF101010u);
    scene.Sprite("scenes\\test\\parlor_back_game.png")
        .At(kBoardX, kBoardY, -100)
        .Picture(700, 600, 0xFF000000u | kBoardColour);
    scene.Sprite("scenes\\test\\parlor_chess_glow.png")
        .At(0, 0, -50)
        .Picture(61, 61, 0xFF000000u | kGlowColour)
        .Hidden();
    for (int i = 0; i < 4; ++i) {
        for (int colour = 0; colour < 2; ++colour) {
            if (colour == 0 && i >= whiteQueens) continue;
            const int queen = i + 4 * colour;
            const uint32_t argb = colour ? 0xFF000000u : 0xFFFFFFFFu;
            content::Picture picture = content::SolidPicture(kQueenWidth, kQueenHeight, argb);
            content::PunchHole(&picture, 0, 0, 10, 10);
            scene.Sprite(std::string("scenes\\test\\parlor_") + (colour ? "black" : "white") +
                         "_queen" + std::to_string(i) + ".png")
                .At(HomeX(queen), HomeY(queen), float(10 + queen))
                .Pixels(picture);
        }
    }
    game.Chapter().Tag("queens_done").Event("puzzle_queens", "tag queens_done +1");
    game.AddSounds({kUp, kDown});
}

CPuzzleQueens* Queens(PuzzleGame& game) {
    auto* queens = game.ControllerAs<CPuzzleQueens>();
    EXPECT_NE(queens, nullptr);
    if (queens) {
        EXPECT_FALSE(queens->IsInert());
    }
    return queens && !queens->IsInert() ? queens : nullptr;
}

void Take(PuzzleGame& game, CPuzzleQueens* queens, int queen) {
    const CGameObject* object = queens->Queen(int16_t(queen));
    game.Click(object->m_position.x + 20, object->m_position.y + 25);
}

void Place(PuzzleGame& game, CPuzzleQueens* queens, int queen, int square) {
    Take(game, queens, queen);
    game.Click(float(SquareLeft(square) + 30), float(SquareTop(square) + 30));
    game.Sounds().Quiet();
}

std::set<int> Attacked(const CPuzzleQueens* queens) {
    std::set<int> attacked;
    for (int16_t s = 0; s < CPuzzleQueens::kSquares; ++s)
        if (queens->Cell(s).attacked) attacked.insert(s);
    return attacked;
}

TEST(QueensPuzzle, SquaresBetweenAttackingQueensGlowAndClearWhenOneLeaves) {
    struct Case {
        const char* name;
        std::vector<int> squares;
        std::set<int> attacked;
    };
    const Case cases[] = {
        {"row", {Square(3, 1), Square(3, 5)}, {25, 26, 27, 28, 29}},
        {"diagonal", {Square(2, 2), Square(5, 5)}, {18, 27, 36, 45}},
        {"anti-diagonal", {Square(1, 6), Square(4, 3)}, {14, 21, 28, 35}},
        {"column of three", {Square(0, 4), Square(3, 4), Square(6, 4)},
         {4, 12, 20, 28, 36, 44, 52}},
        {"a queen between", {Square(0, 0), Square(0, 3), Square(0, 7)}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"knight's move", {Square(0, 0), Square(1, 2)}, {}},
    };
    PuzzleGame game;
    BuildParlour(game);
    ASSERT_TRUE(game.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(game.Visit("test_queens", kQuickFrameMs));
        CPuzzleQueens* queens = Queens(game);
        ASSERT_NE(queens, nullptr);
        EXPECT_EQ(queens->OriginX(), kOriginX);
        EXPECT_EQ(queens->OriginY(), kOriginY);
        for (size_t i = 0; i < c.squares.size(); ++i) Place(game, queens, int(i), c.squares[i]);
        EXPECT_EQ(Attacked(queens), c.attacked);
        // The glow lies on the attacked squares only, beside the queen in the middle.
        game.Frame(kQuickFrameMs);
        for (int s : {c.squares[0], Square(7, 7)})
            EXPECT_EQ(game.Pixel(SquareLeft(s) + 4, SquareTop(s) + 4),
                      c.attacked.count(s) ? kGlowColour : kBoardColour)
                << s;
        // Lifting the first queen clears its attacks at once; dropped off the board it goes
        // home, not back to its square.
        Take(game, queens, 0);
        EXPECT_EQ(queens->Cell(int16_t(c.squares[0])).occupied, 0);
        game.Click(600, 620);
        EXPECT_EQ(queens->Queen(0)->m_position.x, HomeX(0));
        EXPECT_EQ(queens->Queen(0)->m_position.y, HomeY(0));
        EXPECT_EQ(queens->Queen(0)->m_position.z, 10.0f);
        if (c.squares.size() == 2) {
            EXPECT_TRUE(Attacked(queens).empty());
        }
    }
}

TEST(QueensPuzzle, AQueenIsTakenByItsPixelsAndPutCentredOnAFreeSquareOrSentHome) {
    PuzzleGame game;
    BuildParlour(game);
    ASSERT_TRUE(game.Start());
    CPuzzleQueens* queens = Queens(game);
    ASSERT_NE(queens, nullptr);
    // The white queens are the first four, the black ones the last four.
    EXPECT_NE(std::string(queens->Queen(3)->m_name.c_str()).find("white_queen3"),
              std::string::npos);
    EXPECT_NE(std::string(queens->Queen(4)->m_name.c_str()).find("black_queen0"),
              std::string::npos);
    CGameObject* queen = queens->Queen(5);
    // The clear corner takes nothing.
    game.Click(HomeX(5) + 3, HomeY(5) + 3);
    EXPECT_EQ(queens->Held(), -1);
    EXPECT_EQ(game.Sounds().Count(kUp), 0);
    game.Click(HomeX(5) + 35, HomeY(5) + 45);
    ASSERT_EQ(queens->Held(), 5);
    EXPECT_EQ(game.Sounds().Count(kUp), 1);
    EXPECT_EQ(queen->m_position.z, 5005.0f);
    game.Move(500, 301);
    game.Frame(16);
    EXPECT_EQ(queen->m_position.x, 480.0f);
    EXPECT_EQ(queen->m_position.y, 276.0f);
    // Anywhere on square (2, 3) puts it there, centred, at the square's depth.
    const int square = Square(2, 3);
    game.Click(float(SquareLeft(square) + 60), float(SquareTop(square)));
    EXPECT_EQ(queens->Held(), -1);
    EXPECT_EQ(game.Sounds().Count(kDown), 1);
    EXPECT_EQ(queen->m_position.x, float(SquareLeft(square) + 10));
    EXPECT_EQ(queen->m_position.y, float(SquareTop(square) + 5));
    EXPECT_EQ(queen->m_position.z, float(square));
    EXPECT_EQ(queens->SquareOf(5), square);

    // Onto an occupied square: home, and the board keeps its queen.
    Take(game, queens, 1);
    game.Click(float(SquareLeft(square) + 5), float(SquareTop(square) + 5));
    EXPECT_EQ(queens->Queen(1)->m_position.x, HomeX(1));
    EXPECT_EQ(queens->Queen(1)->m_position.y, HomeY(1));
    EXPECT_EQ(queens->Queen(1)->m_position.z, 11.0f);
    EXPECT_EQ(queens->SquareOf(1), -1);
    EXPECT_EQ(queens->SquareOf(5), square);
    EXPECT_EQ(game.Sounds().Count(kDown), 1);

    // From the board onto another square: the old one is free again.
    Place(game, queens, 5, Square(7, 0));
    EXPECT_EQ(queens->SquareOf(5), Square(7, 0));
    EXPECT_EQ(queens->Cell(int16_t(square)).occupied, 0);
    EXPECT_EQ(queens->Cell(int16_t(square)).queen, nullptr);
    // The board's right and bottom edges hold no square.
    EXPECT_EQ(queens->CellAt(kOriginX + 487, kOriginY + 487), 63);
    EXPECT_EQ(queens->CellAt(kOriginX + 488, kOriginY), -1);
    EXPECT_EQ(queens->CellAt(kOriginX, kOriginY + 488), -1);
    EXPECT_EQ(queens->CellAt(kOriginX - 1, kOriginY), -1);
}

TEST(QueensPuzzle, EightQueensWithoutAttackSolveItOncePerVisit) {
    const int columns[8] = {0, 4, 7, 5, 2, 6, 1, 3};
    PuzzleGame game;
    BuildParlour(game);
    ASSERT_TRUE(game.Start());
    CPuzzleQueens* queens = Queens(game);
    ASSERT_NE(queens, nullptr);
    for (int row = 0; row < 7; ++row) Place(game, queens, row, Square(row, columns[row]));
    // The eighth in conflict with row 6's queen: no completion.
    Place(game, queens, 7, Square(7, 1));
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_FALSE(queens->IsSolved());
    EXPECT_EQ(game.Tag("queens_done"), 0);
    Place(game, queens, 7, Square(7, 3));
    EXPECT_TRUE(queens->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("queens_done"), 1);
    // Lifting a queen and putting it back solves the board again but does not complete again.
    Place(game, queens, 0, Square(0, 0));
    EXPECT_TRUE(queens->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("queens_done"), 1);
    // A new visit starts with every queen at home and an empty board.
    ASSERT_TRUE(game.Visit("test_queens", kQuickFrameMs));
    queens = Queens(game);
    ASSERT_NE(queens, nullptr);
    EXPECT_EQ(queens->Queen(7)->m_position.x, HomeX(7));
    for (int16_t s = 0; s < CPuzzleQueens::kSquares; ++s) EXPECT_EQ(queens->Cell(s).occupied, 0);
    for (int row = 0; row < 8; ++row) Place(game, queens, row, Square(row, columns[row]));
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("queens_done"), 2);
}

// A parlour short of a white queen leaves the puzzle inert instead of reaching for it.
TEST(QueensPuzzle, AParlourShortOfAQueenLeavesThePuzzleInert) {
    PuzzleGame game;
    BuildParlour(game, 3);
    ASSERT_TRUE(game.Start());
    auto* queens = game.ControllerAs<CPuzzleQueens>();
    ASSERT_NE(queens, nullptr);
    EXPECT_TRUE(queens->IsInert());
    game.Click(HomeX(4) + 20, HomeY(4) + 25);
    game.Click(float(SquareLeft(0) + 30), float(SquareTop(0) + 30));
    game.Frame(16);
    EXPECT_EQ(queens->Held(), -1);
    EXPECT_EQ(game.Sounds().Count(kUp), 0);
}

}  // namespace
