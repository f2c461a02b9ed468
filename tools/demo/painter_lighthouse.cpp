#include "tools/demo/painter_lighthouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/demo/demo_painter.h"

namespace demo {
namespace {

struct Colour {
    float r = 0, g = 0, b = 0, a = 255;
};

Colour Of(uint32_t argb) {
    return {float(argb >> 16 & 0xFF), float(argb >> 8 & 0xFF), float(argb & 0xFF),
            float(argb >> 24)};
}

Colour Shade(Colour c, float light) { return {c.r * light, c.g * light, c.b * light, c.a}; }

uint32_t Pack(Colour c) {
    auto clamp = [](float v) { return uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return clamp(c.a) << 24 | clamp(c.r) << 16 | clamp(c.g) << 8 | clamp(c.b);
}

// Paints over what is there with this coverage (0 to 1).
void Put(content::Picture* p, int x, int y, Colour c, float coverage) {
    if (x < 0 || y < 0 || x >= p->width || y >= p->height) return;
    coverage = std::clamp(coverage, 0.0f, 1.0f) * c.a / 255.0f;
    if (coverage <= 0) return;
    const uint32_t under = p->At(x, y);
    Colour u = Of(under);
    Colour out{u.r + (c.r - u.r) * coverage, u.g + (c.g - u.g) * coverage,
               u.b + (c.b - u.b) * coverage, std::max(u.a, 255.0f * coverage)};
    p->Set(x, y, Pack(out));
}

// A fixed hash for grain and coastlines: the same picture on every build.
float Noise(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}

float Smooth(float x, float y, int seed) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = Noise(xi, yi, seed), b = Noise(xi + 1, yi, seed);
    const float c = Noise(xi, yi + 1, seed), d = Noise(xi + 1, yi + 1, seed);
    const float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

bool ReadColours(const std::vector<std::string>& args, size_t count, std::vector<Colour>* out,
                 std::string* error) {
    out->clear();
    for (size_t i = 0; i < count; ++i) {
        uint32_t argb = 0;
        if (i >= args.size() || !ParseColour(args[i], &argb)) {
            *error = "expected " + std::to_string(count) + " colours";
            return false;
        }
        out->push_back(Of(argb));
    }
    return true;
}

// Inside the regular hexagon (pointed left and right) of radius 1 about the origin.
bool InHexagon(float u, float v) {
    const float x = std::fabs(u), y = std::fabs(v);
    return y < 0.866f && 0.866f * x + 0.5f * y < 0.866f;
}

// An arrow along the vertical axis in units of the hexagon: its head up, or heads both ways.
bool InArrow(float u, float v, bool both) {
    if (std::fabs(u) < 0.1f && v > -0.45f && v < (both ? 0.45f : 0.6f)) return true;
    auto head = [&](float tipV, float dir) {
        const float t = (v - tipV) * dir;  // 0 at the tip, growing toward the base
        return t > 0 && t < 0.35f && std::fabs(u) < t * 0.9f;
    };
    return head(-0.75f, 1.0f) || (both && head(0.75f, -1.0f));
}

// A stone hexagon with a bright arrow: "hexblock W H fill ink up|both".
bool HexBlock(const PaintSpec& spec, content::Picture* p, std::string* error) {
    std::vector<Colour> c;
    if (!ReadColours(spec.args, 2, &c, error)) return false;
    const std::string mark = spec.args.size() > 2 ? spec.args[2] : "";
    if (mark != "up" && mark != "both") {
        *error = "a hex block's arrow is up or both";
        return false;
    }
    const float w = float(p->width), h = float(p->height);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            int inside = 0, arrow = 0;
            for (int s = 0; s < 4; ++s) {
                const float u = ((float(x) + 0.25f + 0.5f * float(s % 2)) / w) * 2 - 1;
                const float v = ((float(y) + 0.25f + 0.5f * float(s / 2)) / h) * 2 - 1;
                inside += InHexagon(u * 1.04f, v * 1.04f);
                arrow += InHexagon(u, v) && InArrow(u, v, mark == "both");
            }
            if (!inside) continue;
            const float u = float(x) / w * 2 - 1, v = float(y) / h * 2 - 1;
            const bool rim = !InHexagon(u * 1.15f, v * 1.15f);
            const float light = 1.1f - 0.25f * (u + v + 2) / 2 + 0.1f * (Noise(x, y, 7) - 0.5f);
            Put(p, x, y, Shade(rim ? Shade(c[0], 0.6f) : c[0], light), float(inside) / 4);
            Put(p, x, y, c[1], float(arrow) / 4);
        }
    return true;
}

// The sea chart over the unit square: grained sea, an island's coast from noise, a grid of
// degrees and a red course, so that every piece of it differs from the others.
Colour ChartAt(float u, float v) {
    const float land = Smooth(u * 5, v * 3, 3) * 0.6f + Smooth(u * 11, v * 7, 5) * 0.4f -
                       0.25f * std::hypot(u - 0.45f, (v - 0.5f) * 1.3f);
    Colour c = land > 0.42f ? Colour{214, 190, 140} : Colour{120, 160, 178};
    if (land > 0.52f) c = {176, 150, 104};
    if (std::fabs(land - 0.42f) < 0.012f) c = {70, 54, 40};
    if (land <= 0.42f && std::fabs(land - 0.36f) < 0.006f) c = {90, 128, 150};
    const float gu = u * 6, gv = v * 4;
    if (std::fabs(gu - std::round(gu)) < 0.012f * 6 || std::fabs(gv - std::round(gv)) < 0.012f * 4)
        c = Shade(c, 0.7f);
    // The course: a curve across the whole chart.
    const float course = 0.2f + 0.6f * u + 0.12f * std::sin(u * 9.0f);
    if (std::fabs(v - course) < 0.012f) c = {176, 40, 32};
    // A compass rose in one corner.
    const float dx = (u - 0.85f) * 2, dy = v - 0.8f;
    const float rose = std::hypot(dx, dy);
    if (rose < 0.09f && (std::fabs(dx) < 0.012f || std::fabs(dy) < 0.012f || rose > 0.08f))
        c = {60, 40, 30};
    return c;
}

// "chart W H col row cols rows": the piece (col, row) of the chart cut in cols x rows.
bool ChartPiece(const PaintSpec& spec, content::Picture* p, std::string* error) {
    int n[4] = {0, 0, 1, 1};
    if (spec.args.size() != 4) {
        *error = "a chart piece takes its column, row, columns and rows";
        return false;
    }
    for (int i = 0; i < 4; ++i) n[i] = std::atoi(spec.args[size_t(i)].c_str());
    if (n[2] < 1 || n[3] < 1 || n[0] < 0 || n[1] < 0 || n[0] >= n[2] || n[1] >= n[3]) {
        *error = "a chart piece lies inside the chart";
        return false;
    }
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const float u = (float(n[0]) + (float(x) + 0.5f) / float(p->width)) / float(n[2]);
            const float v = (float(n[1]) + (float(y) + 0.5f) / float(p->height)) / float(n[3]);
            Colour c = ChartAt(u, v);
            c = Shade(c, 0.92f + 0.12f * Noise(x / 2, y / 2, 11));
            const bool edge = x < 2 || y < 2 || x >= p->width - 2 || y >= p->height - 2;
            Put(p, x, y, edge ? Shade(c, 0.55f) : c, 1.0f);
        }
    return true;
}

enum Thing { EMPTY, ROSE, BOUQUET, WATER, ROCK, THING_COUNT };

int ThingOf(const std::string& word) {
    static const char* const kWords[THING_COUNT] = {"empty", "rose", "bouquet", "water", "rock"};
    for (int i = 0; i < THING_COUNT; ++i)
        if (word == kWords[i]) return i;
    return -1;
}

void Disc(content::Picture* p, float cx, float cy, float r, Colour c) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x)
            Put(p, x, y, c, r - std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) + 0.5f);
}

void Stem(content::Picture* p, float x0, float y0, float x1, float y1, float half, Colour c) {
    const int steps = int(std::hypot(x1 - x0, y1 - y0)) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        Disc(p, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, half, c);
    }
}

// One thing drawn in the box (left, top, size): a red rose, a bouquet of colours, a blue
// drop of water, a grey rock.
void DrawThing(content::Picture* p, int thing, float left, float top, float size) {
    const float cx = left + size / 2, s = size;
    const Colour green{60, 120, 50}, leaf{80, 150, 60};
    if (thing == ROSE) {
        Stem(p, cx, top + s * 0.35f, cx, top + s, s * 0.04f, green);
        Disc(p, cx + s * 0.12f, top + s * 0.62f, s * 0.08f, leaf);
        Disc(p, cx, top + s * 0.25f, s * 0.2f, {190, 30, 50});
        Disc(p, cx - s * 0.04f, top + s * 0.22f, s * 0.1f, {230, 70, 90});
    } else if (thing == BOUQUET) {
        for (float dx : {-0.25f, 0.0f, 0.25f})
            Stem(p, cx, top + s, cx + s * dx, top + s * 0.35f, s * 0.03f, green);
        const Colour petals[5] = {{240, 200, 40}, {220, 80, 160}, {250, 250, 240}, {140, 90, 220},
                                  {240, 120, 40}};
        const float at[5][2] = {{-0.28f, 0.3f}, {0, 0.18f}, {0.28f, 0.3f}, {-0.14f, 0.42f},
                                {0.14f, 0.42f}};
        for (int i = 0; i < 5; ++i)
            Disc(p, cx + s * at[i][0], top + s * at[i][1], s * 0.13f, petals[i]);
    } else if (thing == WATER) {
        const Colour blue{60, 130, 220};
        for (int y = int(top); y < int(top + s); ++y)
            for (int x = int(left); x < int(left + s); ++x) {
                const float u = (float(x) - cx) / s, v = (float(y) - top) / s;
                const bool drop = (v > 0.1f && v < 0.55f && std::fabs(u) < (v - 0.1f) * 0.62f) ||
                                  std::hypot(u, v - 0.68f) < 0.28f;
                if (drop) Put(p, x, y, Shade(blue, 1.15f - 0.5f * v), 1.0f);
            }
        Disc(p, cx - s * 0.1f, top + s * 0.66f, s * 0.06f, {200, 230, 255});
    } else if (thing == ROCK) {
        for (int y = int(top); y < int(top + s); ++y)
            for (int x = int(left); x < int(left + s); ++x) {
                const float u = (float(x) - cx) / s, v = (float(y) - top) / s - 0.6f;
                const float edge = 0.36f + 0.05f * std::sin(std::atan2(v, u) * 5);
                if (std::hypot(u, v * 1.4f) < edge)
                    Put(p, x, y, Shade({130, 126, 118}, 1.2f - 0.6f * (u + v + 1) / 2 +
                                                           0.15f * Noise(x / 3, y / 3, 9)), 1.0f);
            }
    }
}

// "thing W H word": the thing alone on a clear ground.
bool ThingIcon(const PaintSpec& spec, content::Picture* p, std::string* error) {
    const int thing = spec.args.empty() ? -1 : ThingOf(spec.args[0]);
    if (thing <= EMPTY) {
        *error = "a thing is a rose, a bouquet, water or a rock";
        return false;
    }
    const float size = float(std::min(p->width, p->height));
    DrawThing(p, thing, (float(p->width) - size) / 2, (float(p->height) - size) / 2, size);
    return true;
}

// "vase W H glaze word": a round glazed vase, what it holds showing above its neck (water
// fills it to the brim).
bool Vase(const PaintSpec& spec, content::Picture* p, std::string* error) {
    std::vector<Colour> c;
    if (!ReadColours(spec.args, 1, &c, error)) return false;
    const int thing = spec.args.size() > 1 ? ThingOf(spec.args[1]) : -1;
    if (thing < 0) {
        *error = "a vase holds nothing, a rose, a bouquet, water or a rock";
        return false;
    }
    const float w = float(p->width), h = float(p->height);
    const float neck = h * 0.4f;  // the top of the vase; above it what it holds shows
    if (thing != EMPTY && thing != WATER)
        DrawThing(p, thing, w * 0.1f, neck - w * 0.8f + h * 0.05f, w * 0.8f);
    for (int y = int(neck); y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const float u = (float(x) + 0.5f) / w * 2 - 1, v = (float(y) - neck) / (h - neck);
            // A straight neck, then a round belly narrowing to its foot.
            const float foot = v < 0.9f ? 1 : (1 - v) * 10;
            const float belly = std::sin((v - 0.15f) / 0.85f * 3.1416f) * foot;
            const float half = v < 0.15f ? 0.45f : 0.45f + 0.5f * belly;
            const float cover = (half - std::fabs(u)) * w / 2;
            if (cover <= 0) continue;
            Colour glaze = Shade(c[0], 1.2f - 0.5f * (u + 1) / 2 - 0.2f * v);
            if (v < 0.06f) glaze = Shade(c[0], 0.6f);
            if (thing == WATER && v < 0.1f && std::fabs(u) < 0.4f) glaze = {80, 150, 230};
            Put(p, x, y, glaze, cover);
        }
    return true;
}

// Seven knots told apart by their cords' colour and their loops: "knot W H colour style".
bool Knot(const PaintSpec& spec, content::Picture* p, std::string* error) {
    std::vector<Colour> c;
    if (!ReadColours(spec.args, 1, &c, error)) return false;
    const int style = spec.args.size() > 1 ? std::atoi(spec.args[1].c_str()) : -1;
    if (style < 0 || style > 6) {
        *error = "a knot's style is 0 to 6";
        return false;
    }
    const float w = float(p->width), h = float(p->height);
    // A card to show the knot on.
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const bool edge = x < 4 || y < 4 || x >= p->width - 4 || y >= p->height - 4;
            Put(p, x, y, edge ? Colour{90, 70, 50} : Colour{232, 220, 190}, 1.0f);
        }
    const float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.3f;
    const int loops = 2 + style % 4;
    const float cord = std::max(2.0f, r * (style < 4 ? 0.09f : 0.14f));
    const int steps = 720;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps) * 6.2832f;
        // A rose curve of so many loops, a figure for the higher styles.
        float rad = r * (0.55f + 0.45f * std::cos(float(loops) * t));
        if (style >= 4) rad = r * (0.3f + 0.7f * std::fabs(std::sin(float(style - 2) * t * 0.5f)));
        Disc(p, cx + rad * std::cos(t), cy + rad * std::sin(t), cord, Shade(c[0], 0.55f));
        Disc(p, cx + rad * std::cos(t), cy + rad * std::sin(t), cord * 0.6f, c[0]);
    }
    // The cord's two ends hanging down.
    Stem(p, cx - r * 0.2f, cy + r * 0.8f, cx - r * 0.35f, h * 0.92f, cord * 0.6f, c[0]);
    Stem(p, cx + r * 0.2f, cy + r * 0.8f, cx + r * 0.35f, h * 0.92f, cord * 0.6f, c[0]);
    return true;
}

// "windows W H face x y w h ...": a machine's face with clear windows cut in it.
bool Windows(const PaintSpec& spec, content::Picture* p, std::string* error) {
    std::vector<Colour> c;
    if (!ReadColours(spec.args, 1, &c, error)) return false;
    if ((spec.args.size() - 1) % 4 != 0) {
        *error = "windows take four numbers each";
        return false;
    }
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            Put(p, x, y, Shade(c[0], 0.85f + 0.25f * Smooth(float(x) / 40, float(y) / 30, 13)),
                1.0f);
    for (size_t i = 1; i + 3 < spec.args.size(); i += 4) {
        const int left = std::atoi(spec.args[i].c_str()), top = std::atoi(spec.args[i + 1].c_str());
        const int right = left + std::atoi(spec.args[i + 2].c_str());
        const int bottom = top + std::atoi(spec.args[i + 3].c_str());
        for (int y = top - 8; y < bottom + 8; ++y)
            for (int x = left - 8; x < right + 8; ++x) {
                if (x < 0 || y < 0 || x >= p->width || y >= p->height) continue;
                const bool hole = x >= left && x < right && y >= top && y < bottom;
                p->Set(x, y, hole ? 0u : Pack({200, 170, 90}));
            }
    }
    return true;
}

// "bands W H rest h2 h3 h4 h5": the gauge's tube, its bands from the rest line up: weak
// (green) to strongest (red), with a band for each strength of push.
bool Bands(const PaintSpec& spec, content::Picture* p, std::string* error) {
    if (spec.args.size() != 5) {
        *error = "a gauge takes its rest line and four band heights";
        return false;
    }
    int n[5];
    for (int i = 0; i < 5; ++i) n[i] = std::atoi(spec.args[size_t(i)].c_str());
    const Colour bands[5] = {{70, 160, 70}, {150, 190, 60}, {220, 200, 50}, {230, 130, 40},
                             {210, 50, 40}};
    for (int y = 0; y < p->height; ++y) {
        const int height = n[0] - y;  // above the rest line
        int band = 0;
        for (int i = 1; i < 5; ++i)
            if (height >= n[i]) band = i;
        for (int x = 0; x < p->width; ++x) {
            const bool edge = x < 3 || x >= p->width - 3 || y < 3 || y >= p->height - 3;
            const bool line = height >= 0 && std::find(n + 1, n + 5, height) != n + 5;
            Put(p, x, y, edge || line ? Colour{40, 30, 20} : Shade(bands[band], 0.9f), 1.0f);
        }
    }
    return true;
}

}  // namespace

bool IsLighthouseKind(const std::string& kind) {
    return kind == "hexblock" || kind == "chart" || kind == "thing" || kind == "vase" ||
           kind == "knot" || kind == "windows" || kind == "bands";
}

bool PaintLighthouse(const PaintSpec& spec, content::Picture* picture, std::string* error) {
    *picture = content::SolidPicture(spec.width, spec.height, 0);
    const std::string& kind = spec.kind;
    if (kind == "hexblock") return HexBlock(spec, picture, error);
    if (kind == "chart") return ChartPiece(spec, picture, error);
    if (kind == "thing") return ThingIcon(spec, picture, error);
    if (kind == "vase") return Vase(spec, picture, error);
    if (kind == "knot") return Knot(spec, picture, error);
    if (kind == "windows") return Windows(spec, picture, error);
    if (kind == "bands") return Bands(spec, picture, error);
    *error = "unknown paint kind " + kind;
    return false;
}

}  // namespace demo
