#pragma once
// The roof puzzle: eight shingle pieces, each a polyomino of 4 to 8 cells that is never turned,
// lie around an empty board of 8 by 6 cells of 50 pixels, exactly as many cells as the pieces
// hold. A click takes a piece, which follows the cursor by its centre; the next drops it: onto
// the nearest cell where it fits, back to its home beside the board when dropped in the
// board's margin, or back to where it was taken. A covered board solves it.

#include <cstdint>

#include "controllers/puzzles/kit/board_geometry.h"
#include "controllers/puzzles/kit/carried_piece.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"

class CGameObject;

class CPuzzleRoof : public CPuzzle {
public:
    static constexpr int kPieces = 8;
    static constexpr int16_t kColumns = 8;
    static constexpr int16_t kRows = 6;
    static constexpr int kCells = kColumns * kRows;
    static constexpr int32_t kCellSize = 50;
    static constexpr int kPatternSide = 5;
    static constexpr float kLiftDepth = 5000.0f;

    struct RoofPiece {
        CGameObject* object = nullptr;
        char pattern[26] = {};  // 5 by 5, row by row; '1' marks a cell of the piece
        int16_t columns = 0;
        int16_t rows = 0;
        float homeX = 0.0f;
        float homeY = 0.0f;
        float homeDepth = 0.0f;
        int16_t placedCell = -1;  // the box's top-left cell while on the board
    };

    CPuzzleRoof();

    // The held piece follows the cursor by its centre.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // Takes a piece, or drops the held one.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Binds the board and the pieces; the pieces' places now are their homes.
    void Init(const char* key, CScene* scene) override;

    // The first piece, in index order, with a cell of its pattern under the point, whatever
    // the depths; -1 when none.
    int16_t PieceAt(int16_t x, int16_t y) const;
    void MarkPiece(int16_t cell, int16_t piece, uint8_t value);
    // The piece's box stays on the board from the cell and covers no covered cell.
    bool CanPlace(int16_t cell, int16_t piece) const;
    static int16_t CellRow(int16_t cell) { return int16_t(cell / kColumns); }
    void DropPiece();
    bool IsBoardFull() const;

    bool IsInert() const { return m_inert; }
    int16_t Held() const { return m_held; }
    const RoofPiece& Piece(int16_t piece) const { return m_pieces[piece]; }
    uint8_t Board(int16_t cell) const { return m_board[cell]; }
    int32_t OriginX() const { return m_originX; }
    int32_t OriginY() const { return m_originY; }

private:
    bool PatternHas(const RoofPiece& piece, int row, int column) const {
        return piece.pattern[row * kPatternSide + column] == '1';
    }
    // Back where it was taken, its cells covered again when it was on the board.
    void PutBack(int16_t piece);

    RoofPiece m_pieces[kPieces];
    uint8_t m_board[kCells] = {};
    int16_t m_held = -1;
    int16_t m_originX = 0;
    int16_t m_originY = 0;
    BoardGrid m_grid;
    CCarriedPiece m_carry;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
