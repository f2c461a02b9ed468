/*
 * Rectangle tests and grid arithmetic in whole pixels. The searches test points with PointInRect
 * and return an index, or -1 for no hit. BoardGrid finds a cell by dividing by the pitch and then
 * checks that cell's rectangle, while the grown search walks the cells because grown rectangles
 * can overlap.
 */
#include "controllers/puzzles/kit/board_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/objects/game_object.h"

bool PointInRect(const platform::RECT& rect, int32_t x, int32_t y) {
    return platform::PtInRect(rect, x, y);
}

bool RectIsEmpty(const platform::RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

platform::RECT InflatedRect(platform::RECT rect, int32_t dx, int32_t dy) {
    rect.left -= dx;
    rect.right += dx;
    rect.top -= dy;
    rect.bottom += dy;
    return rect;
}

bool IntersectRects(const platform::RECT& a, const platform::RECT& b, platform::RECT* out) {
    platform::RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
    // A right edge at 10 against a left edge at 10 gives r no width, so the two do not overlap.
    const bool overlap = !RectIsEmpty(a) && !RectIsEmpty(b) && !RectIsEmpty(r);
    // Written after a and b have been read, so out may point at either of them.
    if (out) *out = overlap ? r : platform::RECT{0, 0, 0, 0};
    return overlap;
}

platform::RECT PieceRect(const CGameObject* piece) {
    if (!piece) return {0, 0, 0, 0};
    const int32_t left = TruncateToInt32(piece->m_position.x);
    const int32_t top = TruncateToInt32(piece->m_position.y);
    // Positions come from scene files: the far edge saturates rather than overflowing.
    auto edge = [](int32_t from, int16_t size) {
        return int32_t(std::min<int64_t>(int64_t(from) + size, INT32_MAX));
    };
    return {left, top, edge(left, piece->m_imageWidth), edge(top, piece->m_imageHeight)};
}

int16_t FirstRectAt(const platform::RECT* rects, size_t count, int32_t x, int32_t y) {
    for (size_t i = 0; i < count; ++i)
        if (PointInRect(rects[i], x, y)) return int16_t(i);
    return -1;
}

platform::RECT BoardGrid::CellRect(int16_t cell) const {
    const int32_t x = left + Column(cell) * pitchX;
    const int32_t y = top + Row(cell) * pitchY;
    return {x, y, x + cellWidth, y + cellHeight};
}

int16_t BoardGrid::CellAt(int32_t x, int32_t y) const {
    if (columns <= 0 || rows <= 0 || pitchX <= 0 || pitchY <= 0) return -1;
    // Division rounds toward zero: with left 100 and pitchX 50, x = 60 would otherwise come out as
    // column 0 and be turned away only by the last test.
    if (x < left || y < top) return -1;
    const int32_t column = (x - left) / pitchX;
    const int32_t row = (y - top) / pitchY;
    if (column >= columns || row >= rows) return -1;
    const int16_t cell = int16_t(row * columns + column);
    // The division counts the gap as part of the cell: with cellWidth 40 and pitchX 50, an offset
    // of 45 gives column 0 but lies past its right edge, so the result is -1.
    return PointInRect(CellRect(cell), x, y) ? cell : int16_t(-1);
}

int16_t BoardGrid::CellAtGrown(int32_t x, int32_t y, int32_t grow) const {
    for (int16_t cell = 0; cell < CellCount(); ++cell)
        if (PointInRect(InflatedRect(CellRect(cell), grow, grow), x, y)) return cell;
    return -1;
}

bool BoardGrid::AreNeighbours(int16_t a, int16_t b) const {
    if (a < 0 || b < 0 || a >= CellCount() || b >= CellCount()) return false;
    const int rowGap = std::abs(Row(a) - Row(b));
    const int columnGap = std::abs(Column(a) - Column(b));
    // Consecutive numbers are not enough: with 4 columns, cells 3 and 4 lie at opposite ends of
    // two rows and give 1 + 3 = 4.
    return rowGap + columnGap == 1;
}
