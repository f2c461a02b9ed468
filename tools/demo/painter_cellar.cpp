#include "tools/demo/painter_cellar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/demo/demo_painter.h"

namespace demo {
namespace {

struct Colour {
    float r, g, b, a;
};

Colour FromArgb(uint32_t c) {
    return {float(c >> 16 & 0xFF), float(c >> 8 & 0xFF), float(c & 0xFF), float(c >> 24)};
}

uint32_t ToArgb(Colour c) {
    auto clamp = [](float v) { return uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return clamp(c.a) << 24 | clamp(c.r) << 16 | clamp(c.g) << 8 | clamp(c.b);
}

Colour Scaled(Colour c, float light) { return {c.r * light, c.g * light, c.b * light, c.a}; }

// Over what is there, by coverage 0..1.
void Put(content::Picture* p, int x, int y, Colour c, float coverage) {
    if (x < 0 || y < 0 || x >= p->width || y >= p->height || coverage <= 0) return;
    coverage = std::min(coverage, 1.0f) * c.a / 255.0f;
    Colour under = FromArgb(p->At(x, y));
    Colour out{under.r + (c.r - under.r) * coverage, under.g + (c.g - under.g) * coverage,
               under.b + (c.b - under.b) * coverage, std::max(under.a, 255.0f * coverage)};
    p->Set(x, y, ToArgb(out));
}

float Hash(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}

// The window in units of its own width (0..1) and height (0..1.25): panes of coloured glass
// between lead, a rose in the middle, sky above and a green hill below, so that every piece of
// it looks different from the others.
Colour WindowAt(float u, float v) {
    const Colour lead{30, 26, 24, 255};
    const float cu = 0.5f, cv = 0.55f;
    const float dx = u - cu, dy = v - cv, r = std::hypot(dx, dy);
    // The panes: a jittered grid of cells, each of one colour, with lead where two meet.
    const float cell = 0.125f;
    float best = 9, second = 9;
    int bx = 0, by = 0;
    const int gx = int(std::floor(u / cell)), gy = int(std::floor(v / cell));
    for (int j = gy - 1; j <= gy + 1; ++j)
        for (int i = gx - 1; i <= gx + 1; ++i) {
            const float px = (float(i) + 0.2f + 0.6f * Hash(i, j)) * cell;
            const float py = (float(j) + 0.2f + 0.6f * Hash(j + 31, i + 7)) * cell;
            const float d = std::hypot(u - px, v - py);
            if (d < best) {
                second = best, best = d, bx = i, by = j;
            } else if (d < second) {
                second = d;
            }
        }
    Colour glass;
    const float shade = 0.75f + 0.35f * Hash(bx * 3, by * 5);
    if (r < 0.3f) {
        // The rose: eight petals round a golden heart, a ring of lead about it.
        const float a = std::atan2(dy, dx);
        if (std::fabs(r - 0.3f) < 0.012f || std::fabs(r - 0.09f) < 0.01f) return lead;
        if (r < 0.09f) return Colour{240, 200, 60, 255};
        const float petal = std::cos(a * 4);
        if (std::fabs(std::sin(a * 4)) < 0.06f) return lead;
        glass = petal > 0 ? Colour{200, 40, 60, 255} : Colour{150, 50, 170, 255};
        return Scaled(glass, 0.8f + 0.5f * (0.3f - r));
    }
    if (second - best < 0.008f) return lead;
    if (v < 0.35f)
        glass = Colour{60 + 100 * u, 90 + 60 * v, 200 - 40 * u, 255};  // sky, lighter to the right
    else if (v > 1.0f - 0.15f * std::sin(u * 3.14159f))
        glass = Colour{60 + 60 * u, 150 - 30 * (v - 0.9f), 50, 255};  // the hill
    else
        glass = Colour{200 - 60 * u, 130 + 40 * u, 60 + 90 * (v - 0.35f), 255};  // the wall
    return Scaled(glass, shade);
}

// Region (left, top) of a window 'whole' pixels wide, painted into the picture.
void Window(content::Picture* p, float left, float top, float whole, bool edged) {
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            float sum[3] = {0, 0, 0};
            for (int s = 0; s < 4; ++s) {
                const float u = (left + float(x) + 0.25f + 0.5f * float(s % 2)) / whole;
                const float v = (top + float(y) + 0.25f + 0.5f * float(s / 2)) / whole;
                const Colour c = WindowAt(u, v);
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
            }
            Colour c{sum[0] / 4, sum[1] / 4, sum[2] / 4, 255};
            // A piece shows its own rim, so the player sees where one piece ends.
            if (edged && (x < 2 || y < 2 || x >= p->width - 2 || y >= p->height - 2))
                c = Scaled(c, 0.45f);
            p->Set(x, y, ToArgb(c));
        }
}

// Links along the picture's long side: rings seen flat, and bars of links seen edge on.
void Chain(content::Picture* p, Colour metal) {
    const bool across = p->width >= p->height;
    const float length = float(across ? p->width : p->height);
    const float thick = float(across ? p->height : p->width);
    const float pitch = thick * 0.9f;
    // A shadow below and to the right first, so that a chain shows lying over the one beneath.
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                const float along = float(across ? x : y) + 0.5f;
                const float s = float(across ? y : x) + 0.5f - thick / 2;
                const int link = int(along / pitch);
                const float t = along - (float(link) + 0.5f) * pitch;
                float cover = 0, light = 1;
                if (link % 2 == 0) {
                    // A flat ring: an ellipse's band.
                    const float e = std::hypot(t / (pitch * 0.75f), s / (thick * 0.48f));
                    if (e > 0.55f && e < 0.95f)
                        cover = 1, light = 1.15f - 0.5f * (s / thick + 0.5f);
                } else if (std::fabs(s) < thick * 0.18f && std::fabs(t) < pitch * 0.8f) {
                    cover = 1, light = 0.8f + 0.4f * (0.18f - std::fabs(s) / thick);
                }
                if (cover <= 0 || along > length - 1) continue;
                if (pass == 0)
                    Put(p, x + 3, y + 3, Colour{0, 0, 0, 150}, cover);
                else
                    Put(p, x, y, Scaled(metal, light), cover);
            }
}

// An iron pot seen from the front; with a level above 0 its liquid shows at the rim.
void Pot(content::Picture* p, Colour liquid, float level) {
    const float w = float(p->width), h = float(p->height);
    const Colour iron{48, 44, 44, 255};
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const float u = (float(x) + 0.5f) / w * 2 - 1, v = (float(y) + 0.5f) / h;
            // The belly below the rim at 0.25 of the height, and the rim's ellipse.
            const float belly = std::hypot(u / 0.95f, (v - 0.45f) / 0.55f);
            const float rim = std::hypot(u / 0.9f, (v - 0.25f) / 0.12f);
            if (belly < 1 && v > 0.25f) Put(p, x, y, Scaled(iron, 1.2f - 0.5f * std::fabs(u)), 1);
            if (rim < 1) {
                Colour c = rim > 0.82f ? Scaled(iron, 1.5f) : Colour{20, 18, 18, 255};
                if (rim <= 0.82f && level > 0)
                    c = Scaled(liquid, 0.7f + 0.3f * level + 0.2f * (0.82f - rim));
                Put(p, x, y, c, 1);
            }
            // The filling rises as a glow above the rim.
            if (level > 0 && rim > 0.82f && v < 0.25f) {
                const float glow = std::hypot(u / 0.8f, (v - 0.25f) / (0.22f * level));
                if (glow < 1) Put(p, x, y, Colour{liquid.r, liquid.g, liquid.b, 120}, 1 - glow);
            }
        }
}

// A cellar wall of stone blocks over a flagged floor, darker towards the corners.
void Vault(content::Picture* p, Colour stone, Colour floor) {
    const float w = float(p->width), h = float(p->height);
    const int course = 64, block = 128;
    const int floorTop = int(h * 0.72f);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            Colour c;
            if (y < floorTop) {
                const int row = y / course;
                const int shifted = x + (row % 2) * block / 2;
                const bool mortar = y % course < 3 || shifted % block < 3;
                c = Scaled(stone, 0.75f + 0.35f * Hash(shifted / block, row));
                c = Scaled(c, 0.92f + 0.16f * Hash(x / 3, y / 3));
                if (mortar) c = Scaled(stone, 0.4f);
            } else {
                const int flag = (y - floorTop) / 48;
                const bool joint = (y - floorTop) % 48 < 2 || (x + flag * 70) % 180 < 2;
                c = Scaled(floor, joint ? 0.45f : 0.8f + 0.3f * Hash((x + flag * 70) / 180, flag));
            }
            const float dx = (float(x) - w / 2) / (w / 2), dy = (float(y) - h * 0.45f) / h;
            c = Scaled(c, std::max(0.35f, 1.0f - 0.45f * dx * dx - 0.9f * dy * dy));
            c.a = 255;
            p->Set(x, y, ToArgb(c));
        }
}

bool ColourAt(const PaintSpec& spec, size_t index, Colour* out, std::string* error) {
    uint32_t argb = 0;
    if (index >= spec.args.size() || !ParseColour(spec.args[index], &argb)) {
        *error = spec.kind + " needs a colour";
        return false;
    }
    *out = FromArgb(argb);
    return true;
}

}  // namespace

bool IsCellarKind(const std::string& kind) {
    return kind == "glasspiece" || kind == "glasswindow" || kind == "chain" || kind == "pot" ||
           kind == "vault";
}

bool PaintCellar(const PaintSpec& spec, content::Picture* picture, std::string* error) {
    *picture = content::SolidPicture(spec.width, spec.height, 0);
    Colour c{};
    if (spec.kind == "glasswindow") {
        Window(picture, 0, 0, float(spec.width), false);
    } else if (spec.kind == "glasspiece") {
        // The piece's number 1 to 20, row after row of four, of a window four pieces wide.
        const int n = spec.args.empty() ? 0 : std::atoi(spec.args[0].c_str());
        if (n < 1 || n > 20) {
            *error = "a glass piece is numbered 1 to 20";
            return false;
        }
        Window(picture, float((n - 1) % 4 * spec.width), float((n - 1) / 4 * spec.height),
               float(4 * spec.width), true);
    } else if (spec.kind == "chain") {
        if (!ColourAt(spec, 0, &c, error)) return false;
        Chain(picture, c);
    } else if (spec.kind == "vault") {
        Colour floor{};
        if (!ColourAt(spec, 0, &c, error) || !ColourAt(spec, 1, &floor, error)) return false;
        Vault(picture, c, floor);
    } else if (spec.kind == "pot") {
        // The liquid's colour and its level in percent (0: empty).
        if (!ColourAt(spec, 0, &c, error)) return false;
        const float level = spec.args.size() > 1 ? float(std::atoi(spec.args[1].c_str())) : 0;
        Pot(picture, c, std::clamp(level / 100.0f, 0.0f, 1.0f));
    } else {
        *error = "unknown paint kind " + spec.kind;
        return false;
    }
    return true;
}

}  // namespace demo
