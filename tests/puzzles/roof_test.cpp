#include <gtest/gtest.h>

#include <string>

#include "controllers/puzzles/puzzle_roof.h"
#include "engine/objects/game_object.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr const char* kShingle = "sounds\\shingle.ogg";
constexpr float kBoardX = 100, kBoardY = 41;
constexpr int kOriginX = 300, kOriginY = 200;

struct PieceLook {
    const char* name;
    int columns, rows;
    float homeX, homeY;
};
// Homes beside the board and its 25-pixel margin, all within the far margin.
constexpr PieceLook kPieces[CPuzzleRoof::kPieces] = {
    {"roof_blue", 4, 2, 10, 20},     {"roof_cyan", 2, 4, 120, 380},
    {"roof_green", 4, 2, 10, 140},   {"roof_orange", 2, 4, 740, 20},
    {"roof_pink", 4, 2, 10, 260},    {"roof_purple", 2, 2, 10, 380},
    {"roof_red", 2, 5, 860, 20},     {"roof_yellow", 2, 4, 740, 300},
};
enum { BLUE, CYAN, GREEN, ORANGE, PINK, PURPLE, RED, YELLOW };
// The board's one tiling: the top-left cell of each piece's box.
constexpr int kTiling[CPuzzleRoof::kPieces] = {36, 16, 4, 17, 0, 22, 11, 13};

int CellLeft(int cell) { return kOriginX + (cell % 8) * 50; }
int CellTop(int cell) { return kOriginY + (cell / 8) * 50; }

// With overlap, the purple piece's home lies on the blue piece's.
void BuildRoof(PuzzleGame& game, bool overlap = false, bool withBoard = true) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_roof", "puzzle_roof");
    scene.Sprite("scenes\\test\\front_wall.png").At(0, 0, -5000).Picture(1024, 768, 0xFF101010u);
    if (withBoard)
        scene.Sprite("scenes\\test\\front_back_game.png")
            .At(kBoardX, kBoardY, -100)
            .Picture(700, 560, 0xFF303030u);
    for (int i = 0; i < CPuzzleRoof::kPieces; ++i) {
        const PieceLook& look = kPieces[i];
        const bool onBlue = overlap && i == PURPLE;
        scene.Sprite(std::string("scenes\\test\\") + look.name + ".png")
            .At(onBlue ? 110 : look.homeX, onBlue ? 20 : look.homeY, float(20 - i))
            .Picture(look.columns * 50, look.rows * 50, 0xFF000000u | uint32_t(0x202020 * (i + 1)));
    }
    game.Chapter().Tag("roof_done").Event("puzzle_roof", "tag roof_done +1");
    game.AddSounds({kShingle});
}

CPuzzleRoof* Roof(PuzzleGame& game) {
    auto* roof = game.ControllerAs<CPuzzleRoof>();
    EXPECT_NE(roof, nullptr);
    if (roof) {
        EXPECT_FALSE(roof->IsInert());
    }
    return roof && !roof->IsInert() ? roof : nullptr;
}

// Clicks the piece's first cell of its pattern.
void Take(PuzzleGame& game, CPuzzleRoof* roof, int piece) {
    const CPuzzleRoof::RoofPiece& p = roof->Piece(int16_t(piece));
    const int first = int(std::string(p.pattern).find('1'));
    game.Click(p.object->m_position.x + float(first % 5 * 50 + 25),
               p.object->m_position.y + float(first / 5 * 50 + 25));
}

// Carries the held piece so that its top-left lies at (x, y), and clicks there.
void DropAt(PuzzleGame& game, CPuzzleRoof* roof, int piece, float x, float y) {
    const CGameObject* object = roof->Piece(int16_t(piece)).object;
    const float cx = x + float(object->m_imageWidth / 2);
    const float cy = y + float(object->m_imageHeight / 2);
    game.Move(cx, cy);
    game.Frame(16);
    game.Click(cx, cy);
    game.Sounds().Quiet();
}

void Place(PuzzleGame& game, CPuzzleRoof* roof, int piece, int cell) {
    Take(game, roof, piece);
    DropAt(game, roof, piece, float(CellLeft(cell)), float(CellTop(cell)));
}

TEST(RoofPuzzle, ADropSnapsToTheNearestFittingCellWithin49Pixels) {
    struct Case {
        float dx, dy;  // the purple piece's corner from the board's corner
        int cell;      // where it lies then, -1 back where it was taken
    };
    const Case cases[] = {{0, 0, 0},     {-49, 0, 0},   {-50, 0, -1}, {0, -49, 0},
                          {0, -50, -1},  {-35, -35, 0}, {-36, -35, -1}, {24, 26, 8},
                          {25, 0, 0},    {25, 25, 0},   {26, 25, 1}};
    PuzzleGame game;
    BuildRoof(game);
    ASSERT_TRUE(game.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        ASSERT_TRUE(game.Visit("test_roof", kQuickFrameMs));
        CPuzzleRoof* roof = Roof(game);
        ASSERT_NE(roof, nullptr);
        EXPECT_EQ(roof->OriginX(), kOriginX);
        EXPECT_EQ(roof->OriginY(), kOriginY);
        game.Sounds().Clear();
        Take(game, roof, PURPLE);
        ASSERT_EQ(roof->Held(), PURPLE);
        const CGameObject* purple = roof->Piece(PURPLE).object;
        EXPECT_EQ(purple->m_position.z, 5000.0f);
        DropAt(game, roof, PURPLE, float(kOriginX) + c.dx, float(kOriginY) + c.dy);
        EXPECT_EQ(roof->Held(), -1);
        EXPECT_EQ(roof->Piece(PURPLE).placedCell, c.cell);
        EXPECT_EQ(game.Sounds().Count(kShingle), c.cell >= 0 ? 1 : 0);
        EXPECT_EQ(purple->m_position.x, c.cell >= 0 ? float(CellLeft(c.cell)) : 10.0f);
        EXPECT_EQ(purple->m_position.y, c.cell >= 0 ? float(CellTop(c.cell)) : 380.0f);
        EXPECT_EQ(purple->m_position.z, c.cell >= 0 ? 0.0f : 15.0f);
        int covered = 0;
        for (int16_t cell = 0; cell < CPuzzleRoof::kCells; ++cell) covered += roof->Board(cell);
        EXPECT_EQ(covered, c.cell >= 0 ? 4 : 0);
        if (c.cell >= 0) {
            for (int cell : {c.cell, c.cell + 1, c.cell + 8, c.cell + 9})
                EXPECT_EQ(roof->Board(int16_t(cell)), 1) << cell;
        }
    }
}

TEST(RoofPuzzle, APieceNeverCrossesTheBoardsRightOrBottomEdge) {
    PuzzleGame game;
    BuildRoof(game);
    ASSERT_TRUE(game.Start());
    CPuzzleRoof* roof = Roof(game);
    ASSERT_NE(roof, nullptr);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column) {
            const int16_t cell = int16_t(row * 8 + column);
            EXPECT_EQ(roof->CanPlace(cell, BLUE), column <= 4 && row <= 4) << cell;
            EXPECT_EQ(roof->CanPlace(cell, RED), column <= 6 && row <= 1) << cell;
        }
    // Dropped exactly on cell 5, the blue piece fits nowhere within reach and goes back.
    Take(game, roof, BLUE);
    DropAt(game, roof, BLUE, float(CellLeft(5)), float(CellTop(5)));
    EXPECT_EQ(roof->Piece(BLUE).placedCell, -1);
    EXPECT_EQ(roof->Piece(BLUE).object->m_position.x, 10.0f);
    // Dropped a little left of it, the piece takes cell 4.
    Take(game, roof, BLUE);
    DropAt(game, roof, BLUE, float(CellLeft(5) - 26), float(CellTop(5)));
    EXPECT_EQ(roof->Piece(BLUE).placedCell, 4);
}

TEST(RoofPuzzle, FarDropsGoBackWhereThePieceWasTakenAndMarginDropsGoHome) {
    PuzzleGame game;
    BuildRoof(game);
    ASSERT_TRUE(game.Start());
    CPuzzleRoof* roof = Roof(game);
    ASSERT_NE(roof, nullptr);
    const CGameObject* green = roof->Piece(GREEN).object;
    Place(game, roof, GREEN, 4);
    ASSERT_EQ(roof->Piece(GREEN).placedCell, 4);
    // Lifted, its cells are free at once.
    Take(game, roof, GREEN);
    for (int cell : {4, 5, 6, 7, 12, 15}) EXPECT_EQ(roof->Board(int16_t(cell)), 0) << cell;
    // Beyond 175 pixels right of the board: back on the board, still placed.
    game.Move(float(kOriginX + 400 + 175), 300);
    game.Frame(16);
    game.Click(float(kOriginX + 400 + 175), 300);
    EXPECT_EQ(roof->Piece(GREEN).placedCell, 4);
    EXPECT_EQ(green->m_position.x, float(CellLeft(4)));
    EXPECT_EQ(green->m_position.y, float(CellTop(4)));
    EXPECT_EQ(green->m_position.z, 0.0f);
    for (int cell : {4, 5, 6, 7, 12, 15}) EXPECT_EQ(roof->Board(int16_t(cell)), 1) << cell;
    EXPECT_EQ(roof->Board(13), 0);
    // Within the far margin but 25 pixels or more from the board: home, off the board.
    Take(game, roof, GREEN);
    game.Move(float(kOriginX + 400 + 25), 300);
    game.Frame(16);
    game.Click(float(kOriginX + 400 + 25), 300);
    EXPECT_EQ(roof->Piece(GREEN).placedCell, -1);
    EXPECT_EQ(green->m_position.x, 10.0f);
    EXPECT_EQ(green->m_position.y, 140.0f);
    EXPECT_EQ(green->m_position.z, 18.0f);
    for (int cell : {4, 5, 6, 7, 12, 15}) EXPECT_EQ(roof->Board(int16_t(cell)), 0) << cell;
    // Lifted from its place, a piece can be dropped onto a place overlapping it.
    Place(game, roof, PURPLE, 0);
    Place(game, roof, PURPLE, 1);
    EXPECT_EQ(roof->Piece(PURPLE).placedCell, 1);
    EXPECT_EQ(roof->Board(0), 0);
    EXPECT_EQ(roof->Board(2), 1);
}

TEST(RoofPuzzle, OverlappingPiecesGiveTheLowerIndexWhateverTheirDepths) {
    PuzzleGame game;
    BuildRoof(game, true);
    ASSERT_TRUE(game.Start());
    CPuzzleRoof* roof = Roof(game);
    ASSERT_NE(roof, nullptr);
    // The purple piece lies above the blue one, on the blue one's bottom row.
    EXPECT_EQ(roof->PieceAt(135, 95), BLUE);
    // The blue piece's empty cells leave the purple piece's top-left to it.
    EXPECT_EQ(roof->PieceAt(135, 45), PURPLE);
    EXPECT_EQ(roof->PieceAt(35, 45), -1);
    game.Click(135, 95);
    EXPECT_EQ(roof->Held(), BLUE);
}

TEST(RoofPuzzle, TheOneTilingCompletesOncePerVisit) {
    PuzzleGame game;
    BuildRoof(game);
    ASSERT_TRUE(game.Start());
    CPuzzleRoof* roof = Roof(game);
    ASSERT_NE(roof, nullptr);
    for (int piece : {PINK, GREEN, RED, YELLOW, CYAN, ORANGE, PURPLE, BLUE}) {
        ASSERT_FALSE(roof->IsBoardFull());
        Place(game, roof, piece, kTiling[piece]);
        ASSERT_EQ(roof->Piece(int16_t(piece)).placedCell, kTiling[piece]) << piece;
    }
    EXPECT_TRUE(roof->IsBoardFull());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("roof_done"), 1);
    // Lifted and dropped back, or dropped far away, the board is full again but done once.
    Place(game, roof, RED, kTiling[RED]);
    Take(game, roof, BLUE);
    game.Move(50, 300);
    game.Frame(16);
    game.Click(50, 300);
    EXPECT_TRUE(roof->IsBoardFull());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("roof_done"), 1);
}

TEST(RoofPuzzle, ARoofWithoutItsBoardLeavesThePuzzleInert) {
    PuzzleGame game;
    BuildRoof(game, false, false);
    ASSERT_TRUE(game.Start());
    auto* roof = game.ControllerAs<CPuzzleRoof>();
    ASSERT_NE(roof, nullptr);
    EXPECT_TRUE(roof->IsInert());
    game.Click(35, 45);
    game.Frame(16);
    EXPECT_EQ(roof->Held(), -1);
}

}  // namespace
