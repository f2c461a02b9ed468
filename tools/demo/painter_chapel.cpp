/*
 * Paints the pictures of this group in software, pixel by pixel, from the kind and words of a
 * PaintSpec. PaintChapel lays down a clear picture, turns the words into colours and whole
 * numbers, and hands them to the painter for that kind. Painters work back to front: each shape is
 * blended over what is already there, so the order of the calls decides what shows. Shapes go
 * through Put, which clips at the picture's edge, while Ground overwrites every pixel and so has
 * to come first.
 */
#include "tools/demo/painter_chapel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tools/demo/demo_lettering.h"
#include "tools/demo/demo_painter.h"

namespace demo {
namespace {

constexpr float kPi = 3.14159265f;

// Card n (1 to 12) in this colour; its home mark on the table has the same one.
constexpr uint32_t kCardColours[12] = {0xFFC03030, 0xFFE07820, 0xFFE0C020, 0xFF80C030,
                                       0xFF20A050, 0xFF20B0B0, 0xFF3070D0, 0xFF5040C0,
                                       0xFF9040C0, 0xFFD040A0, 0xFF905030, 0xFFE8E8E8};
// The table's geometry, as the tarot lays its places: ring radius, the cards' shift left.
constexpr float kRingRadius = 255.0f;
constexpr float kCardShift = 11.0f;
// In pixels, like the ring radius, so the marks don't scale with the picture; they sit 80 pixels
// inside the ring.
constexpr float kMarkRadius = 175.0f;

// Channels run 0 to 255 but may leave that range during shading; Pack brings them back.
struct Colour {
    float r, g, b, a;
};

Colour Of(uint32_t argb) {
    return {float(argb >> 16 & 0xFF), float(argb >> 8 & 0xFF), float(argb & 0xFF),
            float(argb >> 24)};
}

// The clamp comes before the rounding: 255 + 0.5 still truncates to 255, so no channel spills into
// its neighbour.
uint32_t Pack(Colour c) {
    auto v = [](float f) { return uint32_t(std::clamp(f, 0.0f, 255.0f) + 0.5f); };
    return v(c.a) << 24 | v(c.r) << 16 | v(c.g) << 8 | v(c.b);
}

Colour Shade(Colour c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

// Fixed grain: the same words give the same picture on every build.
float Speckle(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Sixteen bits scaled to 0..1 and centred, so the result lies between -0.5 and 0.5.
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f - 0.5f;
}

// Callers pass signed distances as coverage; zero or less paints nothing. Alpha and coverage
// multiply: alpha 40 at full coverage weighs 0.157, so a channel of 100 under 255 becomes 124. The
// pixel's own alpha never drops.
void Put(content::Picture* p, int x, int y, Colour c, float coverage = 1.0f) {
    if (x < 0 || y < 0 || x >= p->width || y >= p->height || coverage <= 0) return;
    coverage = std::min(coverage, 1.0f);
    const Colour under = Of(p->At(x, y));
    const float a = c.a / 255.0f * coverage;
    Colour out{under.r + (c.r - under.r) * a, under.g + (c.g - under.g) * a,
               under.b + (c.b - under.b) * a, std::max(under.a, c.a * coverage)};
    p->Set(x, y, Pack(out));
}

// Right and bottom are exclusive, and the rectangle may reach outside the picture.
void Fill(content::Picture* p, int left, int top, int right, int bottom, Colour c) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) Put(p, x, y, c);
}

// Coverage falls from 1 to 0 across one pixel at the rim: with radius 5, a pixel centre 4.5 away
// is full, 5 is half and 5.5 is clear.
void Disc(content::Picture* p, float cx, float cy, float radius, Colour c) {
    for (int y = int(cy - radius - 2); y <= int(cy + radius + 2); ++y)
        for (int x = int(cx - radius - 2); x <= int(cx + radius + 2); ++x)
            Put(p, x, y, c, radius - std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) + 0.5f);
}

// The band is centred on the radius, half its thickness to each side. The box's margin of 3 suits
// the thin lines drawn here; a much thicker band would be cut off by it.
void Circle(content::Picture* p, float cx, float cy, float radius, float thickness, Colour c) {
    for (int y = int(cy - radius - 3); y <= int(cy + radius + 3); ++y)
        for (int x = int(cx - radius - 3); x <= int(cx + radius + 3); ++x) {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            Put(p, x, y, c, thickness / 2 - std::fabs(d - radius) + 0.5f);
        }
}

// A gradient from top to bottom with a little grain.
void Ground(content::Picture* p, Colour top, Colour bottom) {
    for (int y = 0; y < p->height; ++y) {
        // The max keeps a picture one row high from dividing by zero.
        const float t = float(y) / float(std::max(1, p->height - 1));
        for (int x = 0; x < p->width; ++x) {
            // One offset of up to 7 for all three channels, so the grain changes brightness and
            // not hue.
            const float g = Speckle(x, y) * 14;
            p->Set(x, y,
                   Pack({top.r + (bottom.r - top.r) * t + g, top.g + (bottom.g - top.g) * t + g,
                         top.b + (bottom.b - top.b) * t + g, 255}));
        }
    }
}

// Words beyond count are left alone, which lets numbers follow the colours.
bool Colours(const PaintSpec& spec, size_t count, std::vector<Colour>* out, std::string* error) {
    out->clear();
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = 0;
        if (i >= spec.args.size() || !ParseColour(spec.args[i], &c)) {
            *error = spec.kind + " expects " + std::to_string(count) + " colours";
            return false;
        }
        out->push_back(Of(c));
    }
    return true;
}

// The words after the colours as whole numbers, exactly count of them or a multiple of it.
bool Numbers(const PaintSpec& spec, size_t from, size_t group, std::vector<int>* out,
             std::string* error) {
    out->clear();
    for (size_t i = from; i < spec.args.size(); ++i)
        out->push_back(std::atoi(spec.args[i].c_str()));
    // With groups of 3, six numbers pass as two groups; five, or none at all, fail.
    if (out->empty() || out->size() % group != 0) {
        *error = spec.kind + " expects numbers in groups of " + std::to_string(group);
        return false;
    }
    return true;
}

bool TarotCard(const PaintSpec& spec, content::Picture* p, std::string* error) {
    const int n = spec.args.empty() ? 0 : std::atoi(spec.args[0].c_str());
    // A missing word counts as 0 and fails here too, which keeps the index n - 1 inside the table
    // of colours.
    if (n < 1 || n > 12) {
        *error = "a tarot card is numbered 1 to 12";
        return false;
    }
    const Colour colour = Of(kCardColours[n - 1]);
    Fill(p, 0, 0, p->width, p->height, {40, 30, 24, 255});
    Fill(p, 3, 3, p->width - 3, p->height - 3, {236, 226, 200, 255});
    Fill(p, 7, 7, p->width - 7, p->height - 7, colour);
    Disc(p, float(p->width) / 2, float(p->height) / 2, float(std::min(p->width, p->height)) * 0.3f,
         {245, 238, 220, 255});
    return LetterPicture(p, std::to_string(n), std::max(8, p->width / 3), 0xFF201810, error);
}

// A round table top filling the picture, with each card's home marked in its colour between
// the ring and the middle, and grey marks for the four places that stay empty.
void TarotTable(content::Picture* p, Colour face, Colour edge) {
    const float cx = float(p->width / 2), cy = float(p->height / 2);
    const float radius = std::min(cx, cy) - 1;
    Disc(p, cx, cy, radius, edge);
    // The smaller disc leaves a rim 10 pixels wide in the edge colour.
    Disc(p, cx, cy, radius - 10, face);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            if (std::hypot(float(x) - cx, float(y) - cy) < radius - 10)
                Put(p, x, y, {0, 0, 0, 255}, std::fabs(Speckle(x, y)) * 0.25f);
    Circle(p, cx, cy, kRingRadius, 2, Shade(edge, 1.3f));
    int card = 0;
    for (int place = 0; place < 16; ++place) {
        // Places run clockwise from the top in steps of 22.5 degrees: place 4 is at 90 degrees, on
        // the right.
        const float a = float(place) * 22.5f * kPi / 180.0f;
        const float mx = cx + std::sin(a) * kMarkRadius - kCardShift;
        const float my = cy - std::cos(a) * kMarkRadius;
        // Skips places 0, 4, 8 and 12, leaving twelve for the twelve colours; card 4 thus lands on
        // place 5.
        if (place % 4 == 0) {
            Disc(p, mx, my, 7, {110, 100, 90, 255});
            continue;
        }
        Disc(p, mx, my, 16, {30, 22, 16, 255});
        Disc(p, mx, my, 13, Of(kCardColours[card++]));
    }
}

void GearWheel(content::Picture* p, Colour c) {
    const float cx = float(p->width) / 2, cy = float(p->height) / 2;
    const float outer = std::min(cx, cy) - 1, root = outer * 0.82f;
    const int teeth = std::max(8, int(outer / 6));
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::hypot(dx, dy);
            // Positive over half of each period, so teeth and gaps are equally wide. The tooth
            // count must be whole for the pattern to close where the angle wraps.
            const float wave = std::cos(std::atan2(dy, dx) * float(teeth));
            const float reach = wave > 0 ? outer : root;
            if (d > reach + 0.5f || d < outer * 0.18f) continue;
            const Colour body =
                d < outer * 0.3f ? Shade(c, 0.6f) : Shade(c, 0.85f + 0.3f * d / outer);
            // The nearer of the two edges, outer rim or axle hole, sets the softness.
            Put(p, x, y, body, std::min(reach - d + 0.5f, d - outer * 0.18f + 0.5f));
        }
    for (int spoke = 0; spoke < 4; ++spoke) {
        const float a = float(spoke) * kPi / 2;
        // Discs one pixel apart merge into a bar, a darker stripe on the solid body.
        for (float r = outer * 0.3f; r < root * 0.92f; r += 1.0f)
            Disc(p, cx + std::cos(a) * r, cy + std::sin(a) * r, outer * 0.05f, Shade(c, 0.55f));
    }
}

// The gears' wall: pegs as x y r, r 0 for a bare peg, else the outline of the gear it takes.
void GearBoard(content::Picture* p, Colour top, Colour bottom, const std::vector<int>& pegs) {
    Ground(p, top, bottom);
    for (size_t i = 0; i + 2 < pegs.size(); i += 3) {
        const float x = float(pegs[i]), y = float(pegs[i + 1]), r = float(pegs[i + 2]);
        if (r > 0) {
            Disc(p, x, y, r, {255, 240, 200, 40});
            Circle(p, x, y, r, 3, {240, 220, 160, 200});
        }
        // The peg goes over its own gear's outline, but a later gear in the list can still tint
        // it.
        Disc(p, x, y, 9, {30, 26, 22, 255});
        Disc(p, x, y, 5, {150, 140, 120, 255});
    }
}

void StoneBar(content::Picture* p, Colour c) {
    Fill(p, 0, 0, p->width, p->height, Shade(c, 0.5f));
    // Blocks repeat every 64 pixels, inset by 3 on each side, so 6 pixels of the dark base show as
    // a joint.
    for (int block = 0; block * 64 < p->width; ++block) {
        const float tone = 0.85f + 0.15f * Speckle(block, 7);
        for (int y = 3; y < p->height - 3; ++y)
            for (int x = block * 64 + 3; x < std::min(p->width - 3, block * 64 + 61); ++x)
                Put(p, x, y, Shade(c, tone + Speckle(x, y) * 0.12f));
    }
}

// A lever: a slot in a plate and a handle with a knob.
void Lever(content::Picture* p, Colour c) {
    const int w = p->width, h = p->height;
    Fill(p, 0, h * 2 / 3, w, h, {60, 56, 52, 255});
    Fill(p, w / 2 - 4, h / 3, w / 2 + 4, h * 5 / 6, Shade(c, 0.7f));
    // The knob comes last to cover the handle's top end.
    Disc(p, float(w) / 2, float(h) / 3, float(w) / 4, c);
}

}  // namespace

// Keep this list in step with the branches of PaintChapel.
bool IsChapelKind(const std::string& kind) {
    return kind == "tarotcard" || kind == "tarottable" || kind == "gearwheel" ||
           kind == "gearboard" || kind == "stonebar" || kind == "lever" || kind == "surround";
}

bool PaintChapel(const PaintSpec& spec, content::Picture* picture, std::string* error) {
    *picture = content::SolidPicture(spec.width, spec.height, 0);
    std::vector<Colour> c;
    std::vector<int> n;
    if (spec.kind == "tarotcard") return TarotCard(spec, picture, error);
    if (spec.kind == "tarottable") {
        if (!Colours(spec, 2, &c, error)) return false;
        TarotTable(picture, c[0], c[1]);
    } else if (spec.kind == "gearwheel") {
        if (!Colours(spec, 1, &c, error)) return false;
        GearWheel(picture, c[0]);
    } else if (spec.kind == "gearboard") {
        if (!Colours(spec, 2, &c, error) || !Numbers(spec, 2, 3, &n, error)) return false;
        GearBoard(picture, c[0], c[1], n);
    } else if (spec.kind == "stonebar") {
        if (!Colours(spec, 1, &c, error)) return false;
        StoneBar(picture, c[0]);
    } else if (spec.kind == "lever") {
        if (!Colours(spec, 1, &c, error)) return false;
        Lever(picture, c[0]);
    } else if (spec.kind == "surround") {
        // Two colours, then the window left top width height, cut clear.
        if (!Colours(spec, 2, &c, error) || !Numbers(spec, 2, 4, &n, error) || n.size() != 4) {
            // Eight numbers pass Numbers as two groups and leave no message, so this supplies one;
            // a reason already given is kept.
            if (error->empty()) *error = "a surround takes one window";
            return false;
        }
        Ground(picture, c[0], c[1]);
        // Painted 8 pixels larger than the window, so a dark frame remains once the hole is cut.
        Fill(picture, n[0] - 8, n[1] - 8, n[0] + n[2] + 8, n[1] + n[3] + 8, Shade(c[0], 0.5f));
        content::PunchHole(picture, n[0], n[1], n[0] + n[2], n[1] + n[3]);
    } else {
        *error = "unknown chapel kind " + spec.kind;
        return false;
    }
    return true;
}

}  // namespace demo
