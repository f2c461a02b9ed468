/*
 * Lets the player cover the roof board with shingle pieces, one carried at a time. OnLButtonDown
 * lifts a piece and frees its cells in m_board, and the next click goes to DropPiece, which picks
 * the outcome from the cursor's distance to the board. A piece's placedCell outlives the lift, so
 * PutBack can cover the same cells again. MarkPiece writes the cells, CanPlace tests them, and
 * IsBoardFull is asked after each drop.
 */
#include "controllers/puzzles/puzzle_roof.h"

#include <cmath>
#include <cstring>

#include "controllers/puzzles/kit/piece_binder.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "shell/app_loop.h"

namespace {

const ControllerRegistration kRegistration("puzzle_roof", MakeController<CPuzzleRoof>);

// One piece's shape. The columns and rows give the box its cells fill from the pattern's top-left
// corner, and they must agree with the pattern: MarkPiece and CanPlace look only inside that box,
// while PieceAt scans all 5 by 5.
struct PieceRow {
    const char* name;
    const char* pattern;
    int16_t columns;
    int16_t rows;
};

constexpr PieceRow kTable[CPuzzleRoof::kPieces] = {
    {"roof_blue", "0001011110000000000000000", 4, 2},
    {"roof_cyan", "1100011000100001000000000", 2, 4},
    {"roof_green", "1111010010000000000000000", 4, 2},
    {"roof_orange", "0100001000110001100000000", 2, 4},
    {"roof_pink", "1111011100000000000000000", 4, 2},
    {"roof_purple", "1100011000000000000000000", 2, 2},
    {"roof_red", "1000011000110001100010000", 2, 5},
    {"roof_yellow", "1100010000100001100000000", 2, 4},
};

constexpr int32_t kBoardOffsetX = 200;
constexpr int32_t kBoardOffsetY = 159;
// Drops with the cursor beyond these margins around the board go back where they were taken;
// within them, but beyond the near margin, they go home.
constexpr int32_t kFarMarginX = 175;
constexpr int32_t kFarMarginY = 140;
constexpr int32_t kNearMargin = 25;
// Only cells nearer than this to the piece's corner take it.
constexpr int32_t kSnapReach = 50;

}  // namespace

CPuzzleRoof::CPuzzleRoof() { m_kind = PUZZLE_KIND_PUZZLE; }

void CPuzzleRoof::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    CGameObject* board = binder.Bind("front_back_game");
    for (int i = 0; i < kPieces; ++i) {
        RoofPiece& piece = m_pieces[i];
        piece.object = binder.Bind(kTable[i].name);
        // Copies 26 characters: the 25 of the pattern and its closing zero.
        std::memcpy(piece.pattern, kTable[i].pattern, sizeof piece.pattern);
        piece.columns = kTable[i].columns;
        piece.rows = kTable[i].rows;
        if (!piece.object) continue;
        piece.homeX = piece.object->m_position.x;
        piece.homeY = piece.object->m_position.y;
        piece.homeDepth = piece.object->m_position.z;
    }
    m_inert = !binder.AllFound();
    if (m_inert) return;
    m_originX = int16_t(TruncateToInt32(board->m_position.x) + kBoardOffsetX);
    m_originY = int16_t(TruncateToInt32(board->m_position.y) + kBoardOffsetY);
    m_grid = {m_originX, m_originY, kColumns, kRows, kCellSize, kCellSize, kCellSize, kCellSize};
}

// Tests the pattern's cells and not the whole box, so a click in a piece's notch can still reach
// another piece lying there.
int16_t CPuzzleRoof::PieceAt(int16_t x, int16_t y) const {
    if (m_inert) return -1;
    for (int16_t i = 0; i < kPieces; ++i) {
        const RoofPiece& piece = m_pieces[i];
        const int32_t left = TruncateToInt32(piece.object->m_position.x);
        const int32_t top = TruncateToInt32(piece.object->m_position.y);
        for (int row = 0; row < kPatternSide; ++row)
            for (int column = 0; column < kPatternSide; ++column) {
                if (!PatternHas(piece, row, column)) continue;
                const int32_t cellLeft = left + column * kCellSize;
                const int32_t cellTop = top + row * kCellSize;
                if (PointInRect({cellLeft, cellTop, cellLeft + kCellSize, cellTop + kCellSize},
                                x, y))
                    return i;
            }
    }
    return -1;
}

void CPuzzleRoof::MarkPiece(int16_t cell, int16_t piece, uint8_t value) {
    const RoofPiece& p = m_pieces[piece];
    for (int row = 0; row < p.rows; ++row)
        for (int column = 0; column < p.columns; ++column) {
            const int target = cell + row * kColumns + column;
            if (PatternHas(p, row, column) && target >= 0 && target < kCells)
                m_board[target] = value;
        }
}

bool CPuzzleRoof::CanPlace(int16_t cell, int16_t piece) const {
    const RoofPiece& p = m_pieces[piece];
    if (cell < 0 || cell >= kCells) return false;
    // The box's right end must share the row of its left end, or the piece would wrap to the next
    // row. Four columns from cell 6 end at cell 9, in row 1 and not 0, so they are refused.
    if (CellRow(cell) != CellRow(int16_t(cell + p.columns - 1))) return false;
    // This is the row of the box's bottom-left cell. Two rows from cell 40 give (40 + 16 - 8) / 8
    // = 6, one past the last row.
    if ((cell + p.rows * kColumns - kColumns) / kColumns >= kRows) return false;
    // Only cells of the pattern count, so the boxes of two interlocking pieces may overlap. The
    // two tests above keep the index on the board.
    for (int row = 0; row < p.rows; ++row)
        for (int column = 0; column < p.columns; ++column)
            if (PatternHas(p, row, column) && m_board[cell + row * kColumns + column]) return false;
    return true;
}

void CPuzzleRoof::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    if (m_held >= 0) {
        DropPiece();
        if (IsBoardFull()) m_solved.Complete("event puzzle_roof");
        return;
    }
    m_held = PieceAt(x, y);
    if (m_held < 0) return;
    RoofPiece& piece = m_pieces[m_held];
    // Freed before the drop so that the piece does not block itself when it is moved by a cell or
    // so and overlaps its old place.
    if (piece.placedCell >= 0) MarkPiece(piece.placedCell, m_held, 0);
    m_carry.PickUp(piece.object, float(x), float(y), CCarriedPiece::ANCHOR_CENTRE, kLiftDepth);
}

void CPuzzleRoof::PutBack(int16_t piece) {
    m_carry.PutBack();
    if (m_pieces[piece].placedCell >= 0) MarkPiece(m_pieces[piece].placedCell, piece, 1);
}

void CPuzzleRoof::DropPiece() {
    if (m_inert || m_held < 0) return;
    const int16_t held = m_held;
    // Cleared before the outcomes part, so that each return below leaves nothing held.
    m_held = -1;
    RoofPiece& piece = m_pieces[held];
    const int32_t px = TruncateToInt32(piece.object->m_position.x);
    const int32_t py = TruncateToInt32(piece.object->m_position.y);
    const int32_t mx = TruncateToInt32(g_mouseX);
    const int32_t my = TruncateToInt32(g_mouseY);
    const platform::RECT board{m_originX, m_originY, m_originX + kColumns * kCellSize,
                               m_originY + kRows * kCellSize};
    // The cursor decides between taking back, going home and placing; the piece's own corner, read
    // above, decides the cell. The wider margin must be tested first, as a point outside it is
    // outside the near one too.
    if (!PointInRect(InflatedRect(board, kFarMarginX, kFarMarginY), mx, my)) {
        PutBack(held);
        return;
    }
    if (!PointInRect(InflatedRect(board, kNearMargin, kNearMargin), mx, my)) {
        if (piece.placedCell >= 0) MarkPiece(piece.placedCell, held, 0);
        piece.placedCell = -1;
        m_carry.Drop(piece.homeDepth);
        piece.object->m_position = {piece.homeX, piece.homeY, piece.homeDepth};
        return;
    }
    int16_t found = -1;
    int32_t best = kSnapReach;
    // Takes the nearest cell that fits, the lower number on a tie. With the piece's corner 12
    // pixels right of a cell's corner and 9 below, that cell is at 15 and its right neighbour at
    // 39, so the neighbour wins only if the first is refused.
    for (int16_t cell = 0; cell < kCells; ++cell) {
        const platform::RECT r = m_grid.CellRect(cell);
        const double dx = double(r.left) - px, dy = double(r.top) - py;
        const int32_t distance = int32_t(std::sqrt(dx * dx + dy * dy));
        if (distance < best && CanPlace(cell, held)) {
            best = distance;
            found = cell;
        }
    }
    if (found < 0) {
        PutBack(held);
        return;
    }
    PlayPuzzleSound("sounds\\shingle.ogg");
    MarkPiece(found, held, 1);
    piece.placedCell = found;
    m_carry.Drop(0.0f);
    const platform::RECT r = m_grid.CellRect(found);
    piece.object->m_position = {float(r.left), float(r.top), 0.0f};
}

// CanPlace lets no two pieces share a cell and the pieces hold 48 cells in all, so a full board
// means that all eight are down.
bool CPuzzleRoof::IsBoardFull() const {
    if (m_inert) return false;
    for (uint8_t cell : m_board)
        if (!cell) return false;
    return true;
}

void CPuzzleRoof::Update(float seconds) {
    CPuzzle::Update(seconds);
    m_carry.Follow(g_mouseX, g_mouseY);
}

void CPuzzleRoof::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}
