#pragma once
// The queens puzzle: eight queens (four white, four black, alike for the rule) wait beside an
// 8 by 8 board. A click takes a queen, which follows the cursor by its centre; the next puts
// it on a free square, centred, or sends it home beside the board. The squares between two
// queens that attack each other glow, both queens' squares included. Eight queens on the
// board and no square attacked solve it.

#include <cstdint>

#include "controllers/puzzles/kit/carried_piece.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"
#include "platform/d3dx_math.h"

class CGameObject;

class CPuzzleQueens : public CPuzzle {
public:
    static constexpr int kQueens = 8;
    static constexpr int kSide = 8;
    static constexpr int kSquares = kSide * kSide;
    static constexpr int32_t kSquareSize = 61;
    static constexpr float kLiftDepth = 5005.0f;

    struct QueenCell {
        CGameObject* queen = nullptr;
        int16_t occupied = 0;
        int16_t attacked = 0;
    };

    CPuzzleQueens();

    // The held queen follows the cursor by its centre.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // The glow on every attacked square, above the background and under the queens.
    void DrawUnderObjects() override;
    // Takes a queen, or puts the held one down.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Binds the queens, the board and the glow; the queens' places now are their homes.
    void Init(const char* key, CScene* scene) override;

    static int16_t CellRow(int16_t square) { return int16_t(square / kSide); }
    static int16_t CellColumn(int16_t square) { return int16_t(square % kSide); }
    // The square holding the point (left and top edges inside), -1 off the board.
    int16_t CellAt(int16_t x, int16_t y) const;
    // The first queen, in index order, whose own pixels hold the point, shown or not.
    int16_t QueenAt(int16_t x, int16_t y) const;
    void UpdateAttacks();
    void MarkRowAttack(int16_t square);
    void MarkColumnAttack(int16_t square);
    void MarkDiagonalAttacks(int16_t square);
    bool IsSolved() const;

    bool IsInert() const { return m_inert; }
    int16_t Held() const { return m_held; }
    const QueenCell& Cell(int16_t square) const { return m_squares[square]; }
    // The square the queen stands on, -1 when none.
    int16_t SquareOf(int16_t queen) const;
    int32_t OriginX() const { return m_originX; }
    int32_t OriginY() const { return m_originY; }
    CGameObject* Queen(int16_t queen) const { return m_queens[queen]; }

private:
    // Marks the run of squares from (row, column) stepping by (dRow, dColumn) back to the
    // square, when an occupied square is met first on the way.
    void MarkRunToNearest(int16_t square, int16_t dRow, int16_t dColumn);
    void SendHome(int16_t queen);

    int16_t m_originX = 0;
    int16_t m_originY = 0;
    QueenCell m_squares[kSquares];
    CGameObject* m_queens[kQueens] = {};
    int16_t m_held = -1;
    CGameObject* m_glow = nullptr;
    platform::D3DXVECTOR3 m_homes[kQueens];
    CCarriedPiece m_carry;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
