#pragma once
// Rectangles and grids of boards with the Win32 edge rules the puzzles were laid out with: a
// rectangle holds its left and top edges but not its right and bottom ones, an empty rectangle
// holds nothing, and rectangles that only touch do not overlap. Piece rectangles start at the
// truncated position and have the image's size.

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

class CGameObject;

// PtInRect: left <= x < right and top <= y < bottom.
bool PointInRect(const platform::RECT& rect, int32_t x, int32_t y);
// IsRectEmpty: right <= left or bottom <= top.
bool RectIsEmpty(const platform::RECT& rect);
// InflateRect: grown by dx on the left and the right and dy at the top and the bottom
// (negative values shrink it).
platform::RECT InflatedRect(platform::RECT rect, int32_t dx, int32_t dy);
// IntersectRect: true only for an overlap that is not empty, which goes into out (may be
// null); otherwise out is emptied.
bool IntersectRects(const platform::RECT& a, const platform::RECT& b, platform::RECT* out);
// The piece's truncated position and its image size.
platform::RECT PieceRect(const CGameObject* piece);
// The first rectangle that holds the point, in index order; -1 when none does.
int16_t FirstRectAt(const platform::RECT* rects, size_t count, int32_t x, int32_t y);

// Cells of equal size, row after row from the top-left; pitch is the distance from one cell's
// corner to the next (at least the cell's size for cells that do not overlap).
struct BoardGrid {
    int32_t left = 0;
    int32_t top = 0;
    int16_t columns = 0;
    int16_t rows = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t pitchX = 0;
    int32_t pitchY = 0;

    int16_t CellCount() const { return int16_t(columns * rows); }
    int16_t Row(int16_t cell) const { return columns > 0 ? int16_t(cell / columns) : 0; }
    int16_t Column(int16_t cell) const { return columns > 0 ? int16_t(cell % columns) : 0; }
    platform::RECT CellRect(int16_t cell) const;
    // The cell whose rectangle holds the point, -1 for none (gaps between cells hold none).
    int16_t CellAt(int32_t x, int32_t y) const;
    // The first cell, in index order, whose rectangle grown by grow on every side holds the
    // point (grown cells reach into the gaps, and where they overlap the first one wins).
    int16_t CellAtGrown(int32_t x, int32_t y, int32_t grow) const;
    // Side by side in a row or one above the other in a column.
    bool AreNeighbours(int16_t a, int16_t b) const;
};
