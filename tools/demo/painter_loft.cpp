/*
 * Turns a picture request made of a kind and a list of words into pixels, by stacking flat
 * rectangles and discs. PaintLoft starts from a blank picture, picks the branch for the kind,
 * checks the words and only then draws, so a refused request leaves the picture blank and a reason
 * in error. Later shapes cover earlier ones, which makes the order of drawing part of each design.
 * The helpers share no state beyond the picture passed to them.
 */
#include "tools/demo/painter_loft.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/demo/demo_painter.h"

namespace demo {
namespace {

// Both the size of a shingle's cell and the roof plan's default cell, so changing it alters the
// two together.
constexpr int kCell = 50;
constexpr int kSquare = 61;

// Alpha is kept and the other channels are scaled and cut to whole numbers: 0xFF at 0.55 gives
// 140. The clamp stops a light above 1 from spilling into the next channel.
uint32_t Scale(uint32_t argb, float light) {
    auto channel = [&](int shift) {
        const float v = float(argb >> shift & 0xFF) * light;
        return uint32_t(std::clamp(v, 0.0f, 255.0f)) << shift;
    };
    return (argb & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

// Right and bottom are exclusive. The rectangle is clipped to the picture, so callers may pass
// edges outside it, and an empty or inverted one draws nothing.
void Fill(content::Picture* p, int left, int top, int right, int bottom, uint32_t argb) {
    for (int y = std::max(top, 0); y < std::min(bottom, p->height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, p->width); ++x) p->Set(x, y, argb);
}

// Tests each pixel's centre, hence the added 0.5, and walks the whole picture, so a disc may
// overhang the edges.
void Disc(content::Picture* p, float cx, float cy, float radius, uint32_t argb) {
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            if (std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) <= radius)
                p->Set(x, y, argb);
}

// Reads exactly count colours starting at word from. The reason counts words from 1, and on
// failure out may hold the colours read so far.
bool Colours(const std::vector<std::string>& words, size_t from, size_t count,
             std::vector<uint32_t>* out, std::string* error) {
    out->clear();
    for (size_t i = from; i < from + count; ++i) {
        uint32_t argb = 0;
        if (i >= words.size() || !ParseColour(words[i], &argb)) {
            *error = "expected a colour as word " + std::to_string(i + 1);
            return false;
        }
        out->push_back(argb);
    }
    return true;
}

// One shingle of 50 by 50: a darker rim and a seam across its middle.
void Shingle(content::Picture* p, int left, int top, uint32_t fill) {
    Fill(p, left, top, left + kCell, top + kCell, Scale(fill, 0.55f));
    Fill(p, left + 3, top + 3, left + kCell - 3, top + kCell - 3, fill);
    Fill(p, left + 3, top + kCell / 2, left + kCell - 3, top + kCell / 2 + 2, Scale(fill, 0.75f));
}

bool PatternOk(const std::string& pattern) {
    return pattern.size() == 25 && pattern.find_first_not_of("01") == std::string::npos;
}

// A queen: a round base, a waisted body and a crowned head, on a clear ground.
void Queen(content::Picture* p, uint32_t colour) {
    const int w = p->width, h = p->height;
    const uint32_t rim = Scale(colour, 0.6f);
    Fill(p, 2, h - 8, w - 2, h, rim);
    Fill(p, 4, h - 7, w - 4, h - 1, colour);
    // The half width grows with the square of t, so the body stays slim and flares near the base.
    // At 40 by 80 it goes from 5 pixels in row 26 to 14 in row 71.
    for (int y = h / 3; y < h - 8; ++y) {
        const float t = float(y - h / 3) / float(h - 8 - h / 3);
        const int half = int(float(w) * (0.14f + 0.24f * t * t));
        Fill(p, w / 2 - half, y, w / 2 + half, y + 1, colour);
    }
    Disc(p, float(w) / 2, float(h) / 4, float(w) * 0.2f, colour);
    for (int i = 0; i < 3; ++i)
        Disc(p, float(w) * (0.3f + 0.2f * float(i)), float(h) / 10, float(w) * 0.07f, rim);
}

// A pin: a thin needle from its point at the bottom-left corner up to a round head.
void Pin(content::Picture* p, uint32_t head) {
    const int w = p->width, h = p->height;
    const float radius = float(std::min(w, h)) * 0.35f;
    // The head sits one pixel in from the top and right edges: at 20 by 40 its radius is 7 and its
    // centre about (12, 8).
    const float hx = float(w) - radius - 1, hy = radius + 1;
    const uint32_t steel = 0xFFB8B8C0u;
    for (int y = 0; y < h; ++y) {
        // t is 0 in the bottom row and 1 in the top one, which puts the point at x 0. Dividing by
        // h - 1 needs a height above 1, which PaintLoft's size check ensures.
        const float t = float(h - 1 - y) / float(h - 1);
        const int x = int(t * hx);
        Fill(p, x, y, x + 2, y + 1, steel);
    }
    // Drawn after the needle to cover its upper end; the smaller disc leaves a darker rim.
    Disc(p, hx, hy, radius, Scale(head, 0.6f));
    Disc(p, hx, hy, radius - 1.5f, head);
}

}  // namespace

// Keep this list in step with the branches of PaintLoft.
bool IsLoftKind(const std::string& kind) {
    return kind == "shingle" || kind == "roofplan" || kind == "chessboard" || kind == "queen" ||
           kind == "pin";
}

bool PaintLoft(const PaintSpec& spec, content::Picture* picture, std::string* error) {
    *picture = content::SolidPicture(spec.width, spec.height, 0);
    const std::vector<std::string>& a = spec.args;
    std::vector<uint32_t> c;
    if (spec.kind == "shingle") {
        // The fill, then the 5 by 5 pattern of its cells, row by row.
        if (!Colours(a, 0, 1, &c, error)) return false;
        if (a.size() < 2 || !PatternOk(a[1])) {
            *error = "a shingle takes 25 characters of 0 and 1";
            return false;
        }
        // Cell 7 is column 2 of row 1, so its corner is at (100, 50).
        for (int i = 0; i < 25; ++i)
            if (a[1][size_t(i)] == '1') Shingle(picture, i % 5 * kCell, i / 5 * kCell, c[0]);
    } else if (spec.kind == "roofplan") {
        // The board's corner, its 48 cells as digits naming one of the colours that follow
        // (faint on the plan), the colours, and the cell's size (50 unless given).
        if (a.size() < 3 || a[2].size() != 48 || a[2].find_first_not_of("01234567") != a[2].npos) {
            *error = "a roof plan takes its corner and 48 digits of 0 to 7";
            return false;
        }
        // All eight colours are required, even those no digit names, so any digit from 0 to 7 is a
        // valid index into c.
        if (!Colours(a, 3, 8, &c, error)) return false;
        const int left = std::atoi(a[0].c_str()), top = std::atoi(a[1].c_str());
        // A word that isn't a number reads as 0 and becomes 4, the least size at which the inset
        // below doesn't invert.
        const int cell = a.size() > 11 ? std::max(4, std::atoi(a[11].c_str())) : kCell;
        Fill(picture, left - 6, top - 6, left + 8 * cell + 6, top + 6 * cell + 6, 0xFF2A1E14u);
        for (int i = 0; i < 48; ++i) {
            const int x = left + i % 8 * cell, y = top + i / 8 * cell;
            const uint32_t faint = Scale(c[size_t(a[2][size_t(i)] - '0')], 0.45f);
            Fill(picture, x, y, x + cell, y + cell, 0xFF181410u);
            Fill(picture, x + 2, y + 2, x + cell - 2, y + cell - 2, faint);
        }
    } else if (spec.kind == "chessboard") {
        // The board's corner inside the picture, the light and the dark squares, and the
        // square's size (61 unless given).
        if (a.size() < 2 || !Colours(a, 2, 2, &c, error)) {
            // Colours is skipped when the corner is missing, so the reason is set here; text
            // already in error is kept.
            if (error->empty()) *error = "a chess board takes its corner and two colours";
            return false;
        }
        const int left = std::atoi(a[0].c_str()), top = std::atoi(a[1].c_str());
        const int side = a.size() > 4 ? std::max(2, std::atoi(a[4].c_str())) : kSquare;
        Fill(picture, left - 10, top - 10, left + 8 * side + 10, top + 8 * side + 10,
             0xFF3A2414u);
        for (int i = 0; i < 64; ++i) {
            const int x = left + i % 8 * side, y = top + i / 8 * side;
            // Row plus column is even on the light squares, so the top-left one is light.
            Fill(picture, x, y, x + side, y + side, (i / 8 + i % 8) % 2 ? c[1] : c[0]);
        }
    } else if (spec.kind == "queen" || spec.kind == "pin") {
        if (!Colours(a, 0, 1, &c, error)) return false;
        // Smaller pictures leave no room for the shapes' parts.
        if (spec.width < 8 || spec.height < 16) {
            *error = "a " + spec.kind + " is at least 8 by 16";
            return false;
        }
        (spec.kind == "queen" ? Queen : Pin)(picture, c[0]);
    } else {
        *error = "unknown paint kind " + spec.kind;
        return false;
    }
    return true;
}

}  // namespace demo
