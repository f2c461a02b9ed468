/*
 * Runs one carrying cycle on the queens board: the first click lifts a queen, the second lands it
 * on a square or sends it home. m_held tells OnLButtonDown which half comes next. m_squares holds
 * the board, and each change to it is followed by UpdateAttacks, since IsSolved and the glow in
 * DrawUnderObjects read the attacked flags that call leaves. If Init misses a piece, the puzzle
 * stays inert and takes no clicks.
 */
#include "controllers/puzzles/puzzle_queens.h"

#include "controllers/puzzles/kit/indexed_pieces.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/stamp.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/app_loop.h"

namespace {

const ControllerRegistration kRegistration("puzzle_queens", MakeController<CPuzzleQueens>);

constexpr int32_t kBoardOffsetX = 156;
constexpr int32_t kBoardOffsetY = 56;
constexpr int16_t kColourQueens = CPuzzleQueens::kQueens / 2;

}  // namespace

CPuzzleQueens::CPuzzleQueens() { m_kind = PUZZLE_KIND_PUZZLE; }

void CPuzzleQueens::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    // Indexes 0 to 3 are the white queens and 4 to 7 the black ones. Each result has its own
    // variable, so the black queens are bound even when a white one fails.
    const bool white =
        BindIndexedPieces(scene, key, "parlor_white_queen", kColourQueens, m_queens);
    const bool black = BindIndexedPieces(scene, key, "parlor_black_queen", kColourQueens,
                                         m_queens + kColourQueens);
    CPieceBinder binder(scene, key);
    CGameObject* board = binder.Bind("parlor_back_game");
    m_glow = binder.Bind("parlor_chess_glow");
    m_inert = !white || !black || !binder.AllFound();
    if (m_inert) return;
    for (int i = 0; i < kQueens; ++i) m_homes[i] = m_queens[i]->m_position;
    m_originX = int16_t(TruncateToInt32(board->m_position.x) + kBoardOffsetX);
    m_originY = int16_t(TruncateToInt32(board->m_position.y) + kBoardOffsetY);
}

int16_t CPuzzleQueens::CellAt(int16_t x, int16_t y) const {
    // Integer division rounds toward zero, so a point just left of the board would otherwise count
    // as column 0. A point 130 pixels right of the origin and 70 below it gives column 2, row 1,
    // square 10.
    if (x < m_originX || y < m_originY) return -1;
    const int32_t column = (int32_t(x) - m_originX) / kSquareSize;
    const int32_t row = (int32_t(y) - m_originY) / kSquareSize;
    if (column >= kSide || row >= kSide) return -1;
    return int16_t(row * kSide + column);
}

int16_t CPuzzleQueens::QueenAt(int16_t x, int16_t y) const {
    if (m_inert) return -1;
    for (int16_t i = 0; i < kQueens; ++i)
        if (m_queens[i]->HitTestPixel(x, y, 1, 0)) return i;
    return -1;
}

int16_t CPuzzleQueens::SquareOf(int16_t queen) const {
    if (m_inert || queen < 0 || queen >= kQueens) return -1;
    for (int16_t s = 0; s < kSquares; ++s)
        if (m_squares[s].occupied && m_squares[s].queen == m_queens[queen]) return s;
    return -1;
}

void CPuzzleQueens::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    if (m_held < 0) {
        m_held = QueenAt(x, y);
        if (m_held < 0) return;
        PlayPuzzleSound("sounds\\chess_up.ogg");
        const int16_t from = SquareOf(m_held);
        m_carry.PickUp(m_queens[m_held], float(x), float(y), CCarriedPiece::ANCHOR_CENTRE,
                       kLiftDepth);
        // Lifting a queen empties its square at once, so the glow shows the board without it and
        // the queen may land on that same square again.
        if (from >= 0) {
            m_squares[from].queen = nullptr;
            m_squares[from].occupied = 0;
            UpdateAttacks();
        }
        return;
    }
    const int16_t square = CellAt(x, y);
    CGameObject* queen = m_carry.Drop(kLiftDepth);
    // A refused queen goes to its first place beside the board, not to the square it came from.
    // That square was emptied at pick-up, so the attacks need no update here.
    if (square < 0 || m_squares[square].occupied) {
        SendHome(m_held);
    } else {
        PlayPuzzleSound("sounds\\chess_down.ogg");
        m_squares[square].queen = queen;
        m_squares[square].occupied = 1;
        // The queen's picture is centred on the square: one 40 pixels wide in column 2 starts 122
        // + 30 - 20 = 132 pixels right of the origin. The square number serves as its depth.
        const int32_t left = m_originX + CellColumn(square) * kSquareSize;
        const int32_t top = m_originY + CellRow(square) * kSquareSize;
        queen->m_position = {float(left + 30 - queen->m_imageWidth / 2),
                             float(top + 30 - queen->m_imageHeight / 2), float(square)};
        UpdateAttacks();
        if (IsSolved()) m_solved.Complete("event puzzle_queens");
    }
    m_held = -1;
}

void CPuzzleQueens::SendHome(int16_t queen) { m_queens[queen]->m_position = m_homes[queen]; }

// Rebuilds every flag from nothing. Each queen looks only left, up and along the two upward
// diagonals, because the queen with the higher square number finds the pair. Stopping at the
// nearest queen is enough: the one beyond it is found from that nearer queen.
void CPuzzleQueens::UpdateAttacks() {
    for (QueenCell& cell : m_squares) cell.attacked = 0;
    for (int16_t q = 0; q < kSquares; ++q) {
        if (!m_squares[q].occupied) continue;
        MarkRowAttack(q);
        MarkColumnAttack(q);
        MarkDiagonalAttacks(q);
    }
}

// Walks out first and marks on the way back, so a run that leaves the board marks nothing. From
// square 28 going up-left, past empty 19 to a queen on 10, it marks 10, 19 and 28.
void CPuzzleQueens::MarkRunToNearest(int16_t square, int16_t dRow, int16_t dColumn) {
    const int16_t row = CellRow(square), column = CellColumn(square);
    int16_t r = int16_t(row + dRow), c = int16_t(column + dColumn);
    while (r >= 0 && r < kSide && c >= 0 && c < kSide && !m_squares[r * kSide + c].occupied) {
        r = int16_t(r + dRow);
        c = int16_t(c + dColumn);
    }
    if (r < 0 || r >= kSide || c < 0 || c >= kSide) return;
    for (;; r = int16_t(r - dRow), c = int16_t(c - dColumn)) {
        m_squares[r * kSide + c].attacked = 1;
        if (r == row && c == column) break;
    }
}

void CPuzzleQueens::MarkRowAttack(int16_t square) { MarkRunToNearest(square, 0, -1); }

void CPuzzleQueens::MarkColumnAttack(int16_t square) { MarkRunToNearest(square, -1, 0); }

void CPuzzleQueens::MarkDiagonalAttacks(int16_t square) {
    MarkRunToNearest(square, -1, -1);
    MarkRunToNearest(square, -1, 1);
}

// Trusts the flags of the last UpdateAttacks. The count is needed too, as an empty board has no
// attacked square either.
bool CPuzzleQueens::IsSolved() const {
    if (m_inert) return false;
    int occupied = 0;
    for (const QueenCell& cell : m_squares) {
        if (cell.attacked) return false;
        occupied += cell.occupied;
    }
    return occupied == kQueens;
}

void CPuzzleQueens::Update(float seconds) {
    CPuzzle::Update(seconds);
    m_carry.Follow(g_mouseX, g_mouseY);
}

void CPuzzleQueens::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleQueens::DrawUnderObjects() {
    CPuzzle::DrawUnderObjects();
    if (m_inert) return;
    const int16_t alpha = m_scene ? m_scene->GetAlpha() : 255;
    for (int16_t s = 0; s < kSquares; ++s)
        if (m_squares[s].attacked)
            StampPiece(m_glow, float(m_originX + CellColumn(s) * kSquareSize),
                       float(m_originY + CellRow(s) * kSquareSize), 0.0f, alpha);
}
