#include "tools/demo/demo_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace demo {
namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba FromArgb(uint32_t c) {
    return {float(c >> 16 & 0xFF), float(c >> 8 & 0xFF), float(c & 0xFF), float(c >> 24)};
}

uint32_t ToArgb(Rgba c) {
    auto clamp = [](float v) { return uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return clamp(c.a) << 24 | clamp(c.r) << 16 | clamp(c.g) << 8 | clamp(c.b);
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// A fixed hash: the grain must not change from build to build.
float Hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}

float SmoothNoise(float x, float y, int seed) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
    float c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Brush-like texture: a few octaves of value noise.
float Grain(int x, int y, int seed) {
    float sum = 0, scale = 1, weight = 0.5f;
    for (int octave = 0; octave < 4; ++octave) {
        sum += weight * SmoothNoise(float(x) / (48 * scale), float(y) / (32 * scale), seed + octave);
        scale *= 0.5f;
        weight *= 0.5f;
    }
    return sum;  // about 0..0.94
}

void Blend(content::Picture* p, int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= p->width || y >= p->height || coverage <= 0) return;
    coverage = std::min(coverage, 1.0f);
    Rgba under = FromArgb(p->At(x, y));
    float a = c.a / 255.0f * coverage;
    Rgba out = Mix(under, c, a);
    out.a = std::max(under.a, c.a * coverage);
    p->Set(x, y, ToArgb(out));
}

void SoftDisc(content::Picture* p, float cx, float cy, float radius, Rgba c) {
    for (int y = int(cy - radius - 2); y <= int(cy + radius + 2); ++y)
        for (int x = int(cx - radius - 2); x <= int(cx + radius + 2); ++x) {
            float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            Blend(p, x, y, c, radius - d + 0.5f);
        }
}

void Rect(content::Picture* p, int left, int top, int right, int bottom, Rgba c) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) Blend(p, x, y, c, 1.0f);
}

bool Colours(const std::vector<std::string>& args, size_t count, std::vector<uint32_t>* out,
             std::string* error) {
    out->clear();
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = 0;
        if (i >= args.size() || !ParseColour(args[i], &c)) {
            *error = "expected " + std::to_string(count) + " colours";
            return false;
        }
        out->push_back(c);
    }
    return true;
}

int SeedOf(const std::vector<std::string>& args, size_t index) {
    return index < args.size() ? std::atoi(args[index].c_str()) : 1;
}

void Backdrop(content::Picture* p, Rgba top, Rgba bottom, int seed) {
    const int w = p->width, h = p->height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = Mix(top, bottom, float(y) / float(std::max(1, h - 1)));
            float g = Grain(x, y, seed) - 0.47f;
            c.r += g * 40, c.g += g * 36, c.b += g * 30;
            c.a = 255;
            p->Set(x, y, ToArgb(c));
        }
    // Rolling ground in two darker layers, then a pale moon.
    for (int layer = 0; layer < 2; ++layer) {
        Rgba ground = Mix(bottom, Rgba{10, 12, 10, 255}, 0.35f + 0.25f * float(layer));
        float base = float(h) * (0.62f + 0.14f * float(layer));
        for (int x = 0; x < w; ++x) {
            float crest = base - float(h) * 0.08f *
                                     SmoothNoise(float(x) / 160.0f, float(layer), seed + 9);
            for (int y = std::max(0, int(crest)); y < h; ++y) {
                float g = Grain(x, y, seed + 20 + layer) - 0.47f;
                Rgba c = ground;
                c.r += g * 30, c.g += g * 30, c.b += g * 24;
                Blend(p, x, y, c, float(y) - crest + 1.0f);
            }
        }
    }
    SoftDisc(p, float(w) * (0.2f + 0.6f * Hash(seed, 1, 7)), float(h) * 0.18f,
             float(std::min(w, h)) * 0.05f, Rgba{240, 232, 200, 200});
}

void Panel(content::Picture* p, Rgba top, Rgba bottom, int seed) {
    Backdrop(p, top, bottom, seed);
    Rgba edge = Mix(top, Rgba{255, 240, 200, 255}, 0.5f);
    const int t = 6;
    Rect(p, 0, 0, p->width, t, edge);
    Rect(p, 0, p->height - t, p->width, p->height, edge);
    Rect(p, 0, 0, t, p->height, edge);
    Rect(p, p->width - t, 0, p->width, p->height, edge);
}

void Flame(content::Picture* p, Rgba c, int frame) {
    const float w = float(p->width), h = float(p->height);
    float sway = std::sin(float(frame) * 1.7f) * w * 0.08f;
    float height = h * (0.7f + 0.12f * std::sin(float(frame) * 2.3f));
    for (int y = 0; y < p->height; ++y) {
        float t = (h - float(y)) / height;  // 0 at the base, 1 at the tip
        if (t > 1) continue;
        float half = w * 0.4f * std::sqrt(std::max(0.0f, t)) * (1 - t) * 1.8f;
        float cx = w / 2 + sway * t;
        Rgba colour = Mix(Rgba{255, 250, 210, 255}, c, t);
        for (int x = 0; x < p->width; ++x) Blend(p, x, y, colour, half - std::fabs(float(x) - cx));
    }
}

// Rings spreading from the centre of an oval of still water, fainter as they grow; frame 0 is
// the still water. Outside the oval the picture is clear.
void Ripple(content::Picture* p, Rgba water, Rgba ring, int frame) {
    const float w = float(p->width), h = float(p->height);
    const float spread = float(frame) * w / 40.0f;
    const float strength = frame == 0 ? 0.0f : std::max(0.0f, 1.0f - float(frame) / 24.0f);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            // The oval seen from above at a slant: distances in the picture's width.
            const float d = std::hypot(float(x) + 0.5f - w / 2, (float(y) + 0.5f - h / 2) * w / h);
            const float inside = std::clamp((w / 2 - d) / 3.0f, 0.0f, 1.0f);
            if (inside <= 0) continue;
            Rgba c = water;
            for (int r = 0; r < 3; ++r) {
                const float radius = spread - float(r) * 14.0f;
                if (radius > 0) c = Mix(c, ring, std::max(0.0f, 1.0f - std::fabs(d - radius) / 2.5f) * strength);
            }
            c.a = 255;
            Blend(p, x, y, c, inside);
        }
}

void Key(content::Picture* p, Rgba c) {
    const float h = float(p->height), w = float(p->width);
    Rgba dark = Mix(c, Rgba{0, 0, 0, 255}, 0.5f);
    SoftDisc(p, h / 2, h / 2, h * 0.45f, dark);
    SoftDisc(p, h / 2, h / 2, h * 0.38f, c);
    SoftDisc(p, h / 2, h / 2, h * 0.16f, Rgba{0, 0, 0, 0});
    Rect(p, int(h * 0.8f), int(h * 0.4f), p->width, int(h * 0.6f), c);
    Rect(p, int(w * 0.75f), int(h * 0.5f), int(w * 0.82f), int(h * 0.8f), c);
    Rect(p, int(w * 0.88f), int(h * 0.5f), int(w * 0.95f), int(h * 0.75f), c);
    // The hole of the bow is see-through.
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            if (std::hypot(float(x) + 0.5f - h / 2, float(y) + 0.5f - h / 2) < h * 0.15f)
                p->Set(x, y, 0);
}

void Book(content::Picture* p, Rgba c) {
    const int w = p->width, h = p->height;
    Rgba dark = Mix(c, Rgba{0, 0, 0, 255}, 0.45f);
    Rect(p, 0, 0, w, h, dark);
    Rect(p, w / 10, h / 14, w - w / 14, h - h / 14, c);
    Rect(p, w - w / 6, h / 14, w - w / 14, h - h / 14, Rgba{235, 225, 200, 255});
    Rect(p, w / 4, h / 3, w - w / 3, h / 3 + std::max(2, h / 20), Rgba{230, 200, 110, 255});
}

// A cursor arrow: tip at the top-left, outlined.
void Arrow(content::Picture* p, Rgba c) {
    const float s = float(p->width);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            bool outer = fx <= fy * 0.62f + 1.5f && fy <= s * 0.85f - fx * 0.3f;
            bool inner = fx <= fy * 0.62f - 0.5f && fy <= s * 0.85f - fx * 0.3f - 2.0f && fx > 1;
            if (outer) Blend(p, x, y, inner ? c : Rgba{20, 16, 12, 255}, 1);
        }
}

}  // namespace

bool ParseColour(const std::string& word, uint32_t* argb) {
    if (word.size() != 7 && word.size() != 9) return false;
    if (word[0] != '#') return false;
    char* end = nullptr;
    unsigned long value = std::strtoul(word.c_str() + 1, &end, 16);
    if (*end) return false;
    *argb = word.size() == 7 ? uint32_t(0xFF000000u | value) : uint32_t(value);
    return true;
}

bool Paint(const PaintSpec& spec, int frame, content::Picture* picture, std::string* error) {
    *picture = content::SolidPicture(spec.width, spec.height, 0);
    std::vector<uint32_t> c;
    const std::string& kind = spec.kind;
    const float w = float(spec.width), h = float(spec.height);
    if (kind == "backdrop" || kind == "panel") {
        if (!Colours(spec.args, 2, &c, error)) return false;
        (kind == "panel" ? Panel : Backdrop)(picture, FromArgb(c[0]), FromArgb(c[1]),
                                             SeedOf(spec.args, 2));
    } else if (kind == "solid") {
        if (!Colours(spec.args, 1, &c, error)) return false;
        *picture = content::SolidPicture(spec.width, spec.height, c[0]);
    } else if (kind == "disc" || kind == "glow") {
        if (!Colours(spec.args, 1, &c, error)) return false;
        Rgba colour = FromArgb(c[0]);
        if (kind == "disc") {
            SoftDisc(picture, w / 2, h / 2, std::min(w, h) / 2 - 1, colour);
        } else {
            for (int y = 0; y < spec.height; ++y)
                for (int x = 0; x < spec.width; ++x) {
                    float d = std::hypot((float(x) - w / 2) / (w / 2), (float(y) - h / 2) / (h / 2));
                    Blend(picture, x, y, colour, 1 - d);
                }
        }
    } else if (kind == "box") {
        if (!Colours(spec.args, 2, &c, error)) return false;
        Rect(picture, 0, 0, spec.width, spec.height, FromArgb(c[1]));
        Rect(picture, 3, 3, spec.width - 3, spec.height - 3, FromArgb(c[0]));
        for (int y = 3; y < spec.height - 3; ++y)
            for (int x = 3; x < spec.width - 3; ++x)
                Blend(picture, x, y, Rgba{0, 0, 0, 255}, (Grain(x, y, 5) - 0.47f) * 0.5f);
    } else if (kind == "frame") {
        if (!Colours(spec.args, 1, &c, error)) return false;
        int t = spec.args.size() > 1 ? std::max(1, std::atoi(spec.args[1].c_str())) : 8;
        Rgba colour = FromArgb(c[0]);
        Rect(picture, 0, 0, spec.width, t, colour);
        Rect(picture, 0, spec.height - t, spec.width, spec.height, colour);
        Rect(picture, 0, t, t, spec.height - t, colour);
        Rect(picture, spec.width - t, t, spec.width, spec.height - t, colour);
    } else if (kind == "flame") {
        if (!Colours(spec.args, 1, &c, error)) return false;
        Flame(picture, FromArgb(c[0]), frame);
    } else if (kind == "ripple") {
        if (!Colours(spec.args, 2, &c, error)) return false;
        Ripple(picture, FromArgb(c[0]), FromArgb(c[1]), frame);
    } else if (kind == "key") {
        if (!Colours(spec.args, 1, &c, error)) return false;
        Key(picture, FromArgb(c[0]));
    } else if (kind == "book") {
        if (!Colours(spec.args, 1, &c, error)) return false;
        Book(picture, FromArgb(c[0]));
    } else if (kind == "arrow") {
        if (!Colours(spec.args, 1, &c, error)) return false;
        Arrow(picture, FromArgb(c[0]));
    } else if (kind == "spark") {
        // Frames of a twinkle: a disc that grows and shrinks.
        if (!Colours(spec.args, 1, &c, error)) return false;
        float phase = 0.5f + 0.5f * std::sin(float(frame) * 0.9f);
        SoftDisc(picture, w / 2, h / 2, std::max(1.0f, (std::min(w, h) / 2 - 1) * phase),
                 FromArgb(c[0]));
    } else {
        *error = "unknown paint kind " + kind;
        return false;
    }
    return true;
}

}  // namespace demo
