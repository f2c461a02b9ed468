/*
 * Turns a paint specification into pixels: Paint clears the picture, finds the branch for the kind
 * word, reads colours and numbers from the arguments and calls one painter. Painters compute in
 * float channels and put most pixels down through Blend, often passing the distance to a shape's
 * edge as coverage, which gives soft edges without a separate smoothing step. Texture and
 * placement come from Hash, a pure function of coordinates and seed, so the same specification and
 * frame give the same picture. Kinds that belong to the chapel, cellar, lighthouse, loft and
 * boathouse are handed on to their own painters.
 */
#include "tools/demo/demo_painter.h"

#include "tools/demo/demo_lettering.h"
#include "tools/demo/painter_cellar.h"
#include "tools/demo/painter_lighthouse.h"
#include "tools/demo/painter_chapel.h"
#include "tools/demo/painter_loft.h"
#include "tools/demo/painter_boathouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace demo {
namespace {

// Channels run 0 to 255, not 0 to 1, and colour is not multiplied by alpha. Values may leave the
// range while grain or light is applied; ToArgb brings them back.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba FromArgb(uint32_t c) {
    return {float(c >> 16 & 0xFF), float(c >> 8 & 0xFF), float(c & 0xFF), float(c >> 24)};
}

// Clamps first and then rounds, so -5 becomes 0, 127.6 becomes 128 and 300 becomes 255. Without
// the clamp a bright channel would spill into its neighbour's bits.
uint32_t ToArgb(Rgba c) {
    auto clamp = [](float v) { return uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return clamp(c.a) << 24 | clamp(c.r) << 16 | clamp(c.g) << 8 | clamp(c.b);
}

// Moves from a at t = 0 to b at t = 1, alpha included: 100 and 200 at t = 0.25 give 125. t is not
// clamped here, so callers keep it in range.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// A fixed hash: the grain must not change from build to build.
float Hash(int x, int y, int seed) {
    // The arithmetic is unsigned, so overflow wraps in a defined way and negative coordinates are
    // allowed. The result lies between 0 and 1, and the top end can round to exactly 1.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}

// Blends the hashes of the four whole-number corners around the point. Floor, rather than a plain
// cast, keeps the cells even across zero. The fade curve is flat at both ends of a cell, so no
// creases show at cell borders: a fraction of 0.25 becomes about 0.156, and 0.5 stays 0.5.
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
    // Each octave halves both the cell size and the weight: cells of 48 by 32 pixels down to 6 by
    // 4, weights 0.5 down to 0.0625, which sum to 0.9375. Callers subtract 0.47, half of that, to
    // get grain that lightens and darkens about equally.
    float sum = 0, scale = 1, weight = 0.5f;
    for (int octave = 0; octave < 4; ++octave) {
        sum += weight * SmoothNoise(float(x) / (48 * scale), float(y) / (32 * scale), seed + octave);
        scale *= 0.5f;
        weight *= 0.5f;
    }
    return sum;  // about 0..0.94
}

// The one place where clipping happens, so painters may run past the picture's edges. Coverage at
// or below 0 draws nothing and above 1 counts as 1, which is why callers can pass a plain distance
// in pixels. The result's alpha is the larger of the old one and the new, so blending can add
// opacity but cannot cut a hole; that takes Set.
void Blend(content::Picture* p, int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= p->width || y >= p->height || coverage <= 0) return;
    coverage = std::min(coverage, 1.0f);
    Rgba under = FromArgb(p->At(x, y));
    float a = c.a / 255.0f * coverage;
    Rgba out = Mix(under, c, a);
    out.a = std::max(under.a, c.a * coverage);
    p->Set(x, y, ToArgb(out));
}

// Distances are taken from pixel centres. With radius 10, a pixel 9.5 away is fully covered, one
// 10 away half, and one 10.5 away not at all. The two extra pixels around the box leave room for
// that soft edge.
void SoftDisc(content::Picture* p, float cx, float cy, float radius, Rgba c) {
    for (int y = int(cy - radius - 2); y <= int(cy + radius + 2); ++y)
        for (int x = int(cx - radius - 2); x <= int(cx + radius + 2); ++x) {
            float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            Blend(p, x, y, c, radius - d + 0.5f);
        }
}

// Right and bottom are exclusive. A rectangle with no width or height, or with its sides swapped,
// draws nothing, and a translucent colour is blended once per pixel.
void Rect(content::Picture* p, int left, int top, int right, int bottom, Rgba c) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) Blend(p, x, y, c, 1.0f);
}

// Reads exactly count colours from the front and ignores what follows, so the caller takes its
// further arguments from index count onward. On failure the output may hold the colours read
// before the bad one.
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

// A missing seed is 1; a word that is not a number counts as 0, as atoi gives.
int SeedOf(const std::vector<std::string>& args, size_t index) {
    return index < args.size() ? std::atoi(args[index].c_str()) : 1;
}

// Writes every pixel opaque with Set, so whatever was in the picture before is lost; anything to
// lie on top must be painted afterwards.
void Backdrop(content::Picture* p, Rgba top, Rgba bottom, int seed) {
    const int w = p->width, h = p->height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The first row is exactly the top colour and the last exactly the bottom one. The max
            // keeps a picture one row high from dividing by zero.
            Rgba c = Mix(top, bottom, float(y) / float(std::max(1, h - 1)));
            float g = Grain(x, y, seed) - 0.47f;
            c.r += g * 40, c.g += g * 36, c.b += g * 30;
            c.a = 255;
            p->Set(x, y, ToArgb(c));
        }
    // Rolling ground in two darker layers, then a pale moon.
    for (int layer = 0; layer < 2; ++layer) {
        // The nearer layer is darker and starts lower. In a picture 600 high the first layer's
        // base is row 372, and noise lifts its crest by up to 48 rows, to 324 at the highest.
        Rgba ground = Mix(bottom, Rgba{10, 12, 10, 255}, 0.35f + 0.25f * float(layer));
        float base = float(h) * (0.62f + 0.14f * float(layer));
        for (int x = 0; x < w; ++x) {
            float crest = base - float(h) * 0.08f *
                                     SmoothNoise(float(x) / 160.0f, float(layer), seed + 9);
            // Starting at the crest's whole row makes the first pixel partly covered: a crest at
            // 324.3 gives row 324 a coverage of 0.7, and the rows below are full.
            for (int y = std::max(0, int(crest)); y < h; ++y) {
                float g = Grain(x, y, seed + 20 + layer) - 0.47f;
                Rgba c = ground;
                c.r += g * 30, c.g += g * 30, c.b += g * 24;
                Blend(p, x, y, c, float(y) - crest + 1.0f);
            }
        }
    }
    // The seed also places the moon, between 20 and 80 percent of the width, so pictures with
    // different seeds differ in more than grain.
    SoftDisc(p, float(w) * (0.2f + 0.6f * Hash(seed, 1, 7)), float(h) * 0.18f,
             float(std::min(w, h)) * 0.05f, Rgba{240, 232, 200, 200});
}

// The marsh at daybreak, frame by frame: the sky pales from night to dawn while the sun climbs
// out behind two ridges of hills; the last of the frames is full morning.
void Sunrise(content::Picture* p, Rgba night, Rgba dawn, int frame, int frames) {
    const int w = p->width, h = p->height;
    // Progress from 0 to 1 over the frames: frame 2 of 5 gives 0.5. Frames past the last hold the
    // full morning, and a count of 1 or less avoids a zero divisor, leaving frame 0 at night.
    const float t = std::clamp(float(frame) / float(std::max(1, frames - 1)), 0.0f, 1.0f);
    // The sky is a gradient whose two ends change separately: the top goes from night to a bluish
    // dawn, the horizon from a lifted night colour to the pure dawn colour.
    const Rgba high = Mix(night, Mix(dawn, Rgba{90, 130, 190, 255}, 0.6f), t);
    const Rgba low = Mix(Mix(night, Rgba{40, 40, 70, 255}, 0.5f), dawn, t);
    for (int y = 0; y < h; ++y) {
        Rgba c = Mix(high, low, float(y) / float(std::max(1, h - 1)));
        c.a = 255;
        for (int x = 0; x < w; ++x) p->Set(x, y, ToArgb(c));
    }
    // The sun's centre rises from 78 to 28 percent down the picture, from row 468 to row 168 at a
    // height of 600. It starts below the crest of the first ridge.
    const float sunX = float(w) * 0.62f, sunY = float(h) * (0.78f - 0.5f * t);
    const float radius = float(h) * 0.07f;
    SoftDisc(p, sunX, sunY, radius * 2.2f, Rgba{255, 210, 140, 40 + 50 * t});
    SoftDisc(p, sunX, sunY, radius, Mix(Rgba{255, 150, 80, 255}, Rgba{255, 240, 200, 255}, t));
    // The ridges are painted after the sun so that they hide it until it has climbed clear of
    // them. They lighten with the morning, the second one more.
    for (int layer = 0; layer < 2; ++layer) {
        const Rgba ground = Mix(Rgba{12, 14, 18, 255}, Rgba{40, 60, 40, 255}, t * (0.4f + 0.3f * float(layer)));
        const float base = float(h) * (0.66f + 0.14f * float(layer));
        for (int x = 0; x < w; ++x) {
            const float crest = base - float(h) * 0.1f * SmoothNoise(float(x) / 170.0f, float(layer), 41);
            for (int y = std::max(0, int(crest)); y < h; ++y) Blend(p, x, y, ground, float(y) - crest + 1.0f);
        }
    }
}

// The backdrop has to come first, since it overwrites the whole picture; the border of 6 pixels
// then goes over its edges.
void Panel(content::Picture* p, Rgba top, Rgba bottom, int seed) {
    Backdrop(p, top, bottom, seed);
    Rgba edge = Mix(top, Rgba{255, 240, 200, 255}, 0.5f);
    const int t = 6;
    Rect(p, 0, 0, p->width, t, edge);
    Rect(p, 0, p->height - t, p->width, p->height, edge);
    Rect(p, 0, 0, t, p->height, edge);
    Rect(p, p->width - t, 0, p->width, p->height, edge);
}

// A raised face: an edge, a grained inside.
void Face(content::Picture* p, int left, int top, int right, int bottom, Rgba inside, Rgba edge) {
    // Fills the whole box with the edge colour and covers all but a margin of 3 pixels, so a box
    // needs more than 6 pixels each way to show any inside. In the grain pass Blend drops negative
    // coverage, so the grain only darkens, by at most about 23 percent.
    Rect(p, left, top, right, bottom, edge);
    Rect(p, left + 3, top + 3, right - 3, bottom - 3, inside);
    for (int y = top + 3; y < bottom - 3; ++y)
        for (int x = left + 3; x < right - 3; ++x)
            Blend(p, x, y, Rgba{0, 0, 0, 255}, (Grain(x, y, 5) - 0.47f) * 0.5f);
}

// The point size at args[index], then the words after it joined by spaces.
bool Letter(const std::vector<std::string>& args, size_t index, uint32_t ink,
            content::Picture* p, std::string* error) {
    // atoi turns a word that is not a number into 0, so one test refuses a missing, a wrong and a
    // negative size. At least one word must follow. The specification was split into words, so
    // they are joined again here with single spaces.
    const int points = index < args.size() ? std::atoi(args[index].c_str()) : 0;
    if (points <= 0 || index + 1 >= args.size()) {
        *error = "lettering needs a point size and words";
        return false;
    }
    std::string words;
    for (size_t i = index + 1; i < args.size(); ++i) words += (words.empty() ? "" : " ") + args[i];
    return LetterPicture(p, words, points, ink, error);
}

// Sway and height follow sines of different speeds, so the frames do not look like one simple
// back-and-forth. The height stays between 58 and 82 percent of the picture, which keeps the tip
// inside it.
void Flame(content::Picture* p, Rgba c, int frame) {
    const float w = float(p->width), h = float(p->height);
    float sway = std::sin(float(frame) * 1.7f) * w * 0.08f;
    float height = h * (0.7f + 0.12f * std::sin(float(frame) * 2.3f));
    for (int y = 0; y < p->height; ++y) {
        float t = (h - float(y)) / height;  // 0 at the base, 1 at the tip
        if (t > 1) continue;
        // The half width is zero at the base and at the tip and greatest a third of the way up, at
        // about 0.28 of the picture's width. The max guards the square root against a negative t.
        float half = w * 0.4f * std::sqrt(std::max(0.0f, t)) * (1 - t) * 1.8f;
        float cx = w / 2 + sway * t;
        Rgba colour = Mix(Rgba{255, 250, 210, 255}, c, t);
        // The distance left to the flame's side serves as coverage, so the outermost pixel fades.
        // The centre line leans more toward the tip, because the sway is scaled by t.
        for (int x = 0; x < p->width; ++x) Blend(p, x, y, colour, half - std::fabs(float(x) - cx));
    }
}

// Rings spreading from the centre of an oval of still water, fainter as they grow; frame 0 is
// the still water. Outside the oval the picture is clear.
void Ripple(content::Picture* p, Rgba water, Rgba ring, int frame) {
    const float w = float(p->width), h = float(p->height);
    // Rings grow by a fortieth of the width per frame and fade evenly, reaching nothing at frame
    // 24; later frames show still water again. In a picture 80 wide, frame 6 has its first ring at
    // radius 12 with strength 0.75.
    const float spread = float(frame) * w / 40.0f;
    const float strength = frame == 0 ? 0.0f : std::max(0.0f, 1.0f - float(frame) / 24.0f);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            // The oval seen from above at a slant: distances in the picture's width.
            const float d = std::hypot(float(x) + 0.5f - w / 2, (float(y) + 0.5f - h / 2) * w / h);
            // Fades the oval's rim over 3 pixels. Pixels outside it are skipped and so stay clear.
            const float inside = std::clamp((w / 2 - d) / 3.0f, 0.0f, 1.0f);
            if (inside <= 0) continue;
            Rgba c = water;
            for (int r = 0; r < 3; ++r) {
                // Each ring trails the one before by 14 pixels and appears once its radius is
                // above 0: with a spread of 20 the radii are 20, 6 and -8, so two rings show.
                const float radius = spread - float(r) * 14.0f;
                if (radius > 0) c = Mix(c, ring, std::max(0.0f, 1.0f - std::fabs(d - radius) / 2.5f) * strength);
            }
            c.a = 255;
            Blend(p, x, y, c, inside);
        }
}

// The bow is sized by the height and the two teeth are placed by the width, so the picture should
// be wider than high. At height 40 the bow has radius 18 and the shaft starts at x = 32. The hole
// is cut last and with Set, because Blend cannot lower alpha.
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

// Layers from back to front: dark cover, lighter face, page edges at the right, title band. The
// order matters, as each covers part of the one before. The band keeps at least 2 rows so that it
// survives in small pictures.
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
    // Two slanted lines bound the arrow, one on its right and one below. The inner test uses the
    // same lines moved inward, and pixels that pass only the outer one form the dark outline.
    // Sizes follow the width alone.
    const float s = float(p->width);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            bool outer = fx <= fy * 0.62f + 1.5f && fy <= s * 0.85f - fx * 0.3f;
            bool inner = fx <= fy * 0.62f - 0.5f && fy <= s * 0.85f - fx * 0.3f - 2.0f && fx > 1;
            if (outer) Blend(p, x, y, inner ? c : Rgba{20, 16, 12, 255}, 1);
        }
}

// A head and shoulders against nothing: a portrait, or a figure standing in a scene.
void Bust(content::Picture* p, Rgba skin, Rgba clothes) {
    const float w = float(p->width), h = float(p->height);
    // The head is limited by both sides so that it fits narrow and low pictures alike. At 200 by
    // 300 its radius is 44, its centre is at row 68 and the shoulders begin near row 116.
    const float headRadius = std::min(w * 0.22f, h * 0.16f);
    const float headY = h * 0.08f + headRadius;
    const float shoulderTop = headY + headRadius * 1.1f;
    for (int y = int(shoulderTop); y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            // Shoulders: an ellipse cut by the picture's bottom edge.
            float dx = (float(x) + 0.5f - w / 2) / (w * 0.48f);
            // Measured so that dy is -1 at the top of the shoulders and 0 at the picture's bottom
            // edge, which puts the ellipse's centre on that edge and shows only its upper half.
            float dy = (float(y) + 0.5f - h) / (h - shoulderTop);
            // The ellipse's distance has no unit, so it is scaled by the width to approximate
            // pixels; otherwise the whole body would fade instead of just its edge.
            float edge = (1 - std::hypot(dx, dy)) * w * 0.3f;
            Blend(p, x, y, Mix(clothes, Rgba{0, 0, 0, 255}, 0.25f * float(y) / h), edge);
        }
    // The neck goes over the shoulders and under the head, which hides both of its ends. The eyes
    // must come after the head.
    Rect(p, int(w / 2 - headRadius * 0.35f), int(headY), int(w / 2 + headRadius * 0.35f),
         int(shoulderTop + headRadius * 0.3f), skin);
    SoftDisc(p, w / 2, headY, headRadius, skin);
    Rgba dark = Mix(skin, Rgba{20, 14, 10, 255}, 0.7f);
    SoftDisc(p, w / 2 - headRadius * 0.35f, headY - headRadius * 0.1f, headRadius * 0.09f, dark);
    SoftDisc(p, w / 2 + headRadius * 0.35f, headY - headRadius * 0.1f, headRadius * 0.09f, dark);
}

// A solid triangle pointing away from the picture's centre: 0 up, then clockwise in eighths of
// a turn to 7 up-left.
void Pointer(content::Picture* p, Rgba c, int direction) {
    const float w = float(p->width), h = float(p->height);
    const float angle = float(direction) * 0.785398163f;
    // Rows count downward, hence the minus on the cosine. Direction 2 is a quarter turn and gives
    // (1, 0), pointing right.
    const float ux = std::sin(angle), uy = -std::cos(angle);  // the way it points
    const float half = std::min(w, h) * 0.48f;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            float fx = float(x) + 0.5f - w / 2, fy = float(y) + 0.5f - h / 2;
            // Turns the pixel into the pointer's own axes, lengthwise and sideways, so one test
            // serves all eight directions.
            float along = (fx * ux + fy * uy) / half;  // -1 at the base, 1 at the tip
            float across = std::fabs(fx * -uy + fy * ux) / half;
            // The triangle's half width falls from 1 at the base to 0 at the tip, and along + 1
            // cuts it off at the base. The nearer limit, scaled back to about pixels, becomes the
            // coverage.
            float inside = std::min((1 - along) * 0.5f - across, along + 1) * half;
            // The dark shape reaches 1.5 pixels further out and the coloured one 0.5 pixels less,
            // which leaves an outline of about 2 pixels.
            Blend(p, x, y, Rgba{20, 16, 12, 255}, inside + 1.5f);
            Blend(p, x, y, c, inside - 0.5f);
        }
}


// Counts the edges crossed by a ray going right from the point; an odd count means inside. The
// comparison of the two ends treats a corner on the ray as part of one side only, and it also
// skips level edges, whose zero height would otherwise be a divisor. Starting j at the last point
// closes the outline.
bool InPolygon(const std::vector<std::pair<float, float>>& points, float u, float v) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        auto [ui, vi] = points[i];
        auto [uj, vj] = points[j];
        if ((vi > v) != (vj > v) && u < (uj - ui) * (v - vi) / (vj - vi) + ui) inside = !inside;
    }
    return inside;
}

bool InDisc(float u, float v, float cu, float cv, float r) {
    return (u - cu) * (u - cu) + (v - cv) * (v - cv) < r * r;
}

bool InBox(float u, float v, float left, float top, float right, float bottom) {
    return u >= left && u <= right && v >= top && v <= bottom;
}

// Whether (u, v), both -1..1 with v downward, lies inside the named form. -1 for no such form.
int InForm(const std::string& form, float u, float v) {
    // Known forms return 0 or 1 from their comparisons, and -1 is reached only past the last name.
    // So testing any one point is enough to learn whether a form exists.
    const float r = std::hypot(u, v);
    if (form == "disc" || form == "coin") return r < 1;
    if (form == "ring") return r < 1 && r > 0.55f;
    if (form == "diamond") return std::fabs(u) * 0.8f + std::fabs(v) < 1;
    if (form == "star") {
        // Ten corners 36 degrees apart, starting straight up, with radii alternating between 1 and
        // 0.42. The shift of 0.08 downward centres the star in its box, as its lower points reach
        // less far than its top one.
        std::vector<std::pair<float, float>> points;
        for (int k = 0; k < 10; ++k) {
            float a = -1.5707963f + float(k) * 0.6283185f, radius = k % 2 ? 0.42f : 1.0f;
            points.push_back({radius * std::cos(a), radius * std::sin(a) + 0.08f});
        }
        return InPolygon(points, u, v);
    }
    if (form == "heart") {
        // The heart is the curve (x² + y² - 1)³ = x²y³, negative inside. It is written for y
        // upward, so v is negated, and the scale of 1.25 shrinks it into the box.
        float x = u * 1.25f, y = -v * 1.25f + 0.25f;
        float a = x * x + y * y - 1;
        return a * a * a - x * x * y * y * y < 0;
    }
    if (form == "moon") return r < 1 && !InDisc(u, v, 0.45f, -0.2f, 0.8f);
    if (form == "cross")
        return InBox(u, v, -0.25f, -1, 0.25f, 1) || InBox(u, v, -0.7f, -0.55f, 0.7f, -0.1f);
    if (form == "triangle") return v < 0.85f && std::fabs(u) < (v + 1) * 0.5f;
    if (form == "bottle")
        return InBox(u, v, -0.45f, 0.0f, 0.45f, 1) || InDisc(u, v, 0, 0.05f, 0.45f) ||
               InBox(u, v, -0.16f, -0.95f, 0.16f, 0);
    if (form == "cup")
        return InBox(u, v, -0.75f, -0.6f, 0.35f, 0.5f) || InBox(u, v, -0.9f, 0.5f, 0.5f, 0.75f) ||
               (InDisc(u, v, 0.4f, -0.05f, 0.45f) && !InDisc(u, v, 0.4f, -0.05f, 0.25f));
    if (form == "leaf") {
        // Turns the axes by 45 degrees, then takes the overlap of two discs, a pointed oval lying
        // along the diagonal. Its lower tip falls near (0.55, 0.55), where the stem's box begins.
        float a = (u + v) * 0.7071f, b = (v - u) * 0.7071f;
        return (InDisc(a, b, 0, 0.62f, 1.0f) && InDisc(a, b, 0, -0.62f, 1.0f)) ||
               InBox(u, v, 0.55f, 0.55f, 0.95f, 0.7f);
    }
    // An ellipse for the body, plus a tail that widens to the left, from 0.05 at its root to about
    // 0.59 on each side at the picture's edge.
    if (form == "fish")
        return (u + 0.15f) * (u + 0.15f) / 0.42f + v * v / 0.2f < 1 ||
               (u > -1 && u < -0.55f && std::fabs(v) < (-0.55f - u) * 1.2f + 0.05f);
    if (form == "bell")
        return InDisc(u, v, 0, -0.35f, 0.5f) ||
               (v > -0.35f && v < 0.6f && std::fabs(u) < 0.5f + 0.4f * (v + 0.35f)) ||
               InDisc(u, v, 0, 0.75f, 0.2f) || InBox(u, v, -0.08f, -1, 0.08f, -0.7f);
    if (form == "feather") {
        // The axes are turned by 30 degrees: a narrow ellipse is the vane, and a thin line along
        // its length is the quill.
        float a = u * 0.866f - v * 0.5f, b = u * 0.5f + v * 0.866f;
        return a * a / 0.09f + b * b < 0.9f || (std::fabs(a) < 0.04f && b > 0 && b < 1.0f);
    }
    if (form == "candle")
        return InBox(u, v, -0.3f, -0.3f, 0.3f, 1) || InDisc(u, v, 0, -0.62f, 0.17f) ||
               (v < -0.62f && v > -1 && std::fabs(u) < (v + 1) * 0.45f);
    if (form == "shell") {
        // A scallop: a fan of ribs from its hinge at the bottom, and two ears.
        float a = std::atan2(u, 0.75f - v), d = std::hypot(u, 0.75f - v);
        return (std::fabs(a) < 0.95f && d < 1.55f - 0.08f * std::fabs(std::sin(a * 9))) ||
               InBox(u, v, -0.4f, 0.6f, 0.4f, 0.95f);
    }
    if (form == "mushroom")
        return (v < -0.05f && u * u / 1.0f + (v + 0.05f) * (v + 0.05f) / 0.8f < 1) ||
               InBox(u, v, -0.28f, -0.1f, 0.28f, 0.95f);
    if (form == "apple")
        return (InDisc(u, v, -0.3f, 0.15f, 0.62f) || InDisc(u, v, 0.3f, 0.15f, 0.62f)) ||
               InBox(u, v, -0.05f, -0.85f, 0.08f, -0.35f);
    if (form == "pear") return InDisc(u, v, 0, 0.35f, 0.62f) || InDisc(u, v, 0, -0.4f, 0.38f);
    if (form == "hourglass")
        return InBox(u, v, -0.75f, -1, 0.75f, -0.82f) || InBox(u, v, -0.75f, 0.82f, 0.75f, 1) ||
               (std::fabs(v) < 0.82f && std::fabs(u) < 0.08f + 0.6f * std::fabs(v));
    if (form == "sun") {
        // The cosine of eight times the angle peaks eight times per turn, which makes the eight
        // rays around the solid middle.
        float a = std::atan2(v, u);
        return r < 0.55f || (r < 1 && std::cos(a * 8) > 0.55f);
    }
    if (form == "lantern")
        return InBox(u, v, -0.5f, -0.45f, 0.5f, 0.85f) || InBox(u, v, -0.65f, 0.85f, 0.65f, 1) ||
               (v < -0.45f && v > -0.7f && std::fabs(u) < 0.65f - (-0.45f - v) * 1.5f) ||
               (InDisc(u, v, 0, -0.8f, 0.22f) && !InDisc(u, v, 0, -0.8f, 0.12f));
    if (form == "spoon")
        return u * u / 0.12f + (v + 0.5f) * (v + 0.5f) / 0.2f < 1 ||
               InBox(u, v, -0.07f, -0.1f, 0.07f, 1);
    return -1;
}

// A bright item with a dark outline and light from the top left. The form must fit its box.
bool Shape(content::Picture* p, const std::string& form, Rgba colour, std::string* error) {
    // Probes the centre only to check the name. A ring answers 0 there and is still valid; just -1
    // means unknown.
    if (InForm(form, 0, 0) < 0) {
        *error = "unknown shape " + form;
        return false;
    }
    const float w = float(p->width), h = float(p->height);
    // The box spans 2 form units, so 2.5 pixels are 2.5 / size * 2: in a picture 50 pixels wide,
    // 0.1.
    const float pad = 2.5f / std::min(w, h) * 2;  // the outline, in form units
    const Rgba outline = Mix(colour, Rgba{10, 8, 6, 255}, 0.8f);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            int outer = 0, inner = 0;
            float su = 0, sv = 0;
            // Sixteen samples per pixel give smooth edges for forms that offer only inside or
            // outside, not a distance.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    float u = (float(x) + (float(sx) + 0.5f) / 4) / w * 2 - 1;
                    float v = (float(y) + (float(sy) + 0.5f) / 4) / h * 2 - 1;
                    outer += InForm(form, u, v) > 0;
                    // Testing a point pushed outward is the same as testing a smaller form. With a
                    // pad of 0.1, a disc's sample at radius 0.95 is tested at 1.045, fails and
                    // stays outline.
                    if (InForm(form, u * (1 + pad), v * (1 + pad)) > 0) {
                        ++inner;
                        su = u, sv = v;
                    }
                }
            Blend(p, x, y, outline, float(outer) / 16);
            // Brightness falls along the diagonal: 1.25 at the top left, 0.95 in the middle, 0.65
            // at the bottom right. It uses the pixel's last inner sample; pixels with none have a
            // fill coverage of 0, so their value does not matter.
            float light = 1.25f - 0.3f * (su + sv + 2) / 2;
            // A darker band between these radii gives the coin its raised rim, and tells it from
            // the plain disc of the same outline.
            if (form == "coin" && std::hypot(su, sv) > 0.62f && std::hypot(su, sv) < 0.74f)
                light *= 0.7f;
            Rgba fill{colour.r * light, colour.g * light, colour.b * light, 255};
            Blend(p, x, y, fill, float(inner) / 16);
        }
    return true;
}

// A storeroom wall of planks and shelves, crowded with dull odds and ends, so that the bright
// hidden-object items must be looked for.
void Clutter(content::Picture* p, Rgba wood, Rgba accent, int seed) {
    const int w = p->width, h = p->height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division gives all 96 columns of a plank the same shade, and the two-pixel
            // dark seam below falls on the same spacing.
            float plank = 0.85f + 0.15f * Hash(x / 96, 3, seed);
            // Sampling x three times as fast and y half as fast stretches the grain vertically,
            // along the planks.
            float g = Grain(x * 3, y / 2, seed) - 0.47f;
            Rgba c = wood;
            c.r = c.r * plank + g * 50, c.g = c.g * plank + g * 44, c.b = c.b * plank + g * 36;
            if (x % 96 < 2) c = Mix(c, Rgba{0, 0, 0, 255}, 0.5f);
            c.a = 255;
            p->Set(x, y, ToArgb(c));
        }
    const Rgba shelf = Mix(wood, Rgba{20, 12, 6, 255}, 0.45f);
    // Four shelves at the fifths of the height, each 14 rows thick with 4 rows of shadow beneath.
    // At height 500 the first starts at row 90.
    for (int row = 1; row < 5; ++row) {
        const int top = h * row / 5 - 10;
        Rect(p, 0, top, w, top + 14, shelf);
        Rect(p, 0, top + 14, w, top + 18, Mix(shelf, Rgba{0, 0, 0, 255}, 0.5f));
    }
    // Odds and ends: jars, boxes, sticks and rags in dull shades of the wall and the accent.
    for (int i = 0; i < 420; ++i) {
        // Every property of an item hashes its own second number, so position, size and shade do
        // not follow one another. Reusing a number would tie two of them together.
        float px = Hash(i, 1, seed) * float(w), py = Hash(i, 2, seed) * float(h);
        float size = 6 + 26 * Hash(i, 3, seed);
        Rgba c = Mix(Mix(wood, accent, Hash(i, 4, seed)), Rgba{60, 60, 60, 255},
                     0.2f + 0.5f * Hash(i, 5, seed));
        // Alpha runs from 150 to 240, so the planks and earlier items show faintly through each
        // piece.
        c.a = 150 + 90 * Hash(i, 6, seed);
        switch (i % 3) {
            case 0: SoftDisc(p, px, py, size / 2, c); break;
            case 1: Rect(p, int(px), int(py), int(px + size), int(py + size * 0.7f), c); break;
            default: Rect(p, int(px), int(py), int(px + size * 2), int(py + 3), c); break;
        }
    }
    // Dull look-alikes of the things a player hunts for, so a glance is not enough.
    static const char* const kForms[] = {"star", "ring", "coin", "diamond", "heart", "moon",
                                         "cross", "triangle", "bottle", "cup", "leaf", "fish",
                                         "bell", "candle", "mushroom", "apple", "pear",
                                         "hourglass", "sun", "spoon", "shell", "feather"};
    // Items go round the 22 names in turn, so each appears at least four times. All the names are
    // known to InForm, so Shape cannot fail here and its message is ignored.
    for (int i = 0; i < 90; ++i) {
        const int size = 22 + int(30 * Hash(i, 11, seed));
        // Drawn on a clear picture of its own first, because Shape fills the whole picture it is
        // given.
        content::Picture decoy = content::SolidPicture(size, size, 0);
        Rgba tint{255 * Hash(i, 12, seed), 255 * Hash(i, 13, seed), 255 * Hash(i, 14, seed), 255};
        std::string unused;
        Shape(&decoy, kForms[i % (sizeof kForms / sizeof kForms[0])],
              Mix(Mix(wood, tint, 0.45f), Rgba{40, 40, 40, 255}, 0.3f), &unused);
        // Subtracting the size keeps the look-alike inside the wall, as long as the wall is larger
        // than the biggest one, 52 pixels.
        const int left = int(Hash(i, 15, seed) * float(w - size));
        const int top = int(Hash(i, 16, seed) * float(h - size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Rgba c = FromArgb(decoy.At(x, y));
                // The look-alike's alpha is used as coverage with an opaque colour, which keeps
                // its soft edges.
                Blend(p, left + x, top + y, Rgba{c.r, c.g, c.b, 255}, c.a / 255.0f);
            }
    }
}



// A ring, or a disc when the inner radius is 0, with a bright mark across it at twelve
// o'clock, so that a turn of the picture shows at a glance.
void MarkedRing(content::Picture* p, Rgba fill, Rgba mark, float innerFraction) {
    const float cx = float(p->width) / 2, cy = float(p->height) / 2;
    const float outer = std::min(cx, cy) - 1;
    // The cap of 0.95 leaves a band to draw even when the caller asks for a hole as large as the
    // ring.
    const float inner = outer * std::clamp(innerFraction, 0.0f, 0.95f);
    const float halfMark = std::max(3.0f, outer * 0.08f);
    Rgba rim = Mix(fill, Rgba{0, 0, 0, 255}, 0.45f);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::hypot(dx, dy);
            // The nearer of the two edges decides, so the ring is soft both outside and around the
            // hole.
            const float coverage = std::min(outer - d, d - inner) + 0.5f;
            if (coverage <= 0) continue;
            const bool onMark = dy < 0 && std::fabs(dx) < halfMark;
            // Rims are 4 pixels wide. The inner one is drawn only if there is a hole; a disc would
            // otherwise get a dark spot in its middle.
            const bool onRim = outer - d < 4 || (inner > 0 && d - inner < 4);
            Rgba c = onMark ? mark : onRim ? rim : fill;
            // The mark is left without grain and wins over the rim, so it stays a clean bright bar
            // from edge to edge.
            if (!onMark) {
                float g = Grain(x, y, 11) - 0.47f;
                c.r += g * 40, c.g += g * 40, c.b += g * 36;
            }
            Blend(p, x, y, c, coverage);
        }
}


// The workroom's pictures: clock hands and faces, torn paper strips and keypad keys, whose
// digits are drawn as seven segments.

// A digit of seven bars in the box; anything but 0 to 9 draws nothing.
void SegmentDigit(content::Picture* p, int left, int top, int width, int height, int digit,
                  Rgba ink) {
    // Bars a (top), b (top right), c (bottom right), d (bottom), e (bottom left), f (top left),
    // g (middle), one bit each from a.
    static const int kMasks[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (digit < 0 || digit > 9) return;
    const int mask = kMasks[digit];
    // Bars are a fifth of the width thick, 4 pixels for a width of 20, and never under 2, so small
    // digits stay readable.
    const int t = std::max(2, width / 5);
    const int mid = top + height / 2;
    const int right = left + width, bottom = top + height;
    if (mask & 0x01) Rect(p, left, top, right, top + t, ink);
    if (mask & 0x02) Rect(p, right - t, top, right, mid, ink);
    if (mask & 0x04) Rect(p, right - t, mid, right, bottom, ink);
    if (mask & 0x08) Rect(p, left, bottom - t, right, bottom, ink);
    if (mask & 0x10) Rect(p, left, mid, left + t, bottom, ink);
    if (mask & 0x20) Rect(p, left, top, left + t, mid, ink);
    if (mask & 0x40) Rect(p, left, mid - t / 2, right, mid - t / 2 + t, ink);
}

// A tapered hand from a hub at the picture's centre up toward the top edge, pointing at
// twelve; the lower half stays clear, so the picture turns about the hub.
void ClockHand(content::Picture* p, Rgba c) {
    const float cx = float(p->width) / 2, cy = float(p->height) / 2;
    // The tip stops 4 pixels short of the top edge. In a picture 20 wide, the half width shrinks
    // from 8.8 at the hub to 0.8 at the tip.
    const float length = cy - 4, base = float(p->width) * 0.4f;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const float up = cy - (float(y) + 0.5f);  // distance toward the tip
            if (up < 0 || up > length) continue;
            const float half = base * (1 - up / length) + 0.8f;
            Blend(p, x, y, c, half - std::fabs(float(x) + 0.5f - cx) + 0.5f);
        }
    SoftDisc(p, cx, cy, std::min(cx, float(p->width) * 0.45f), c);
}

// A straight line of the thickness from (x0, y0) to (x1, y1).
void Line(content::Picture* p, float x0, float y0, float x1, float y1, float thickness, Rgba c) {
    // Finds the nearest point on the segment for each pixel. Clamping t to the ends gives round
    // caps, and a line of zero length becomes a dot instead of dividing by zero. The whole picture
    // is walked each time, so the cost depends on its size and not on the line's length.
    const float dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const float px = float(x) + 0.5f - x0, py = float(y) + 0.5f - y0;
            const float t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0;
            const float d = std::hypot(px - t * dx, py - t * dy);
            Blend(p, x, y, c, thickness / 2 - d + 0.5f);
        }
}

// A round face with twelve hour marks, and hands at the given degrees (clockwise from twelve)
// when asked for: the small one short, the big one long.
void ClockFace(content::Picture* p, Rgba face, Rgba ink, const float* hands) {
    const float cx = float(p->width) / 2, cy = float(p->height) / 2;
    const float r = std::min(cx, cy) - 1;
    // The ink disc is painted first and the smaller face over it, so the strip left between them
    // is the rim.
    SoftDisc(p, cx, cy, r, ink);
    SoftDisc(p, cx, cy, r - std::max(3.0f, r * 0.05f), face);
    for (int hour = 0; hour < 12; ++hour) {
        // Thirty degrees per hour. Sine for x and minus cosine for y run clockwise from the top:
        // hour 3 lies to the right. Every third mark starts further in and is twice as thick.
        const float a = float(hour) * 0.5235988f;
        const float inner = hour % 3 == 0 ? r * 0.72f : r * 0.8f;
        Line(p, cx + std::sin(a) * inner, cy - std::cos(a) * inner, cx + std::sin(a) * r * 0.9f,
             cy - std::cos(a) * r * 0.9f, std::max(2.0f, r * (hour % 3 == 0 ? 0.06f : 0.03f)), ink);
    }
    // Without hands the face ends here, with no centre cap either, so separate hand pictures can
    // be laid over it. Otherwise the pointer must lead to two angles, the short hand's first.
    if (!hands) return;
    const float lengths[2] = {r * 0.5f, r * 0.8f};
    for (int i = 0; i < 2; ++i) {
        const float a = hands[i] * 0.017453292f;
        Line(p, cx, cy, cx + std::sin(a) * lengths[i], cy - std::cos(a) * lengths[i],
             std::max(2.0f, r * (i == 0 ? 0.08f : 0.05f)), ink);
    }
    SoftDisc(p, cx, cy, std::max(2.0f, r * 0.07f), ink);
}

// A strip of paper torn at both ends, with its digit in the middle.
void TornPaper(content::Picture* p, Rgba paper, Rgba ink, int digit) {
    const int w = p->width, h = p->height;
    for (int y = 0; y < h; ++y) {
        // Dividing the row by 3 makes the tear change every third row, which looks ragged rather
        // than noisy. The seeds are fixed, so strips of one size share the same tears. Pixels
        // outside them stay clear.
        const int leftTear = 1 + int(3 * Hash(0, y / 3, 41));
        const int rightTear = 1 + int(3 * Hash(1, y / 3, 43));
        for (int x = leftTear; x < w - rightTear; ++x) {
            Rgba c = paper;
            const float g = Grain(x, y, 17) - 0.47f;
            c.r += g * 30, c.g += g * 30, c.b += g * 24;
            Blend(p, x, y, c, 1.0f);
        }
    }
    // The digit takes three fifths of the height and is half as wide as it is high: 30 by 15 in a
    // strip 50 high.
    const int dh = h * 3 / 5, dw = dh / 2;
    SegmentDigit(p, (w - dw) / 2, (h - dh) / 2, dw, dh, digit, ink);
}

// A square pipe tile: a faint tile with a pipe from the middle to each side named in the
// openings ("n", "e", "s", "w"), so a tile's turn shows which way the water can run.
void PipeTile(content::Picture* p, Rgba tile, Rgba pipe, const std::string& openings) {
    const int w = p->width, h = p->height;
    Face(p, 0, 0, w, h, tile, Mix(tile, Rgba{0, 0, 0, 255}, 0.4f));
    // A quarter of the smaller side is the pipe's width, never under 6: in a tile of 64 the pipe
    // is 16 wide, with 3 more pixels of rim on each side.
    const int half = std::max(3, std::min(w, h) / 8);
    const int cx = w / 2, cy = h / 2;
    Rgba rim = Mix(pipe, Rgba{0, 0, 0, 255}, 0.45f);
    // All the rims are painted before any pipe. Finishing one arm at a time would lay a later
    // arm's rim across the pipes already joined in the middle.
    for (int pass = 0; pass < 2; ++pass) {
        const int grow = pass == 0 ? 3 : 0;  // the rim first, then the pipe inside it
        const Rgba colour = pass == 0 ? rim : pipe;
        Rect(p, cx - half - grow, cy - half - grow, cx + half + grow, cy + half + grow, colour);
        for (char side : openings) {
            if (side == 'n') Rect(p, cx - half - grow, 0, cx + half + grow, cy, colour);
            if (side == 's') Rect(p, cx - half - grow, cy, cx + half + grow, h, colour);
            if (side == 'w') Rect(p, 0, cy - half - grow, cx, cy + half + grow, colour);
            if (side == 'e') Rect(p, cx, cy - half - grow, w, cy + half + grow, colour);
        }
    }
}

// Walkways of planks across a grained dark ground, each a band about its line.
void Lanes(content::Picture* p, Rgba ground, Rgba planks, int half,
           const std::vector<std::string>& lines) {
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            Rgba c = ground;
            float g = Grain(x, y, 41) - 0.47f;
            c.r += g * 30, c.g += g * 34, c.b += g * 40;
            c.a = 255;
            p->Set(x, y, ToArgb(c));
        }
    Rgba edge = Mix(planks, Rgba{0, 0, 0, 255}, 0.45f);
    // Takes the numbers in fours; the test on i + 3 leaves out an incomplete last group.
    for (size_t i = 0; i + 3 < lines.size(); i += 4) {
        const int x1 = std::atoi(lines[i].c_str()), y1 = std::atoi(lines[i + 1].c_str());
        const int x2 = std::atoi(lines[i + 2].c_str()), y2 = std::atoi(lines[i + 3].c_str());
        // Min and max let the ends come in either order. The half width is added at the ends too,
        // so walkways that meet at a corner overlap: 100 50 to 300 50 with half 20 covers 80 to
        // 320 by 30 to 70. A slanting pair fills its whole bounding box.
        const int left = std::min(x1, x2) - half, right = std::max(x1, x2) + half;
        const int top = std::min(y1, y2) - half, bottom = std::max(y1, y2) + half;
        Rect(p, left, top, right, bottom, edge);
        for (int y = top + 2; y < bottom - 2; ++y)
            for (int x = left + 2; x < right - 2; ++x) {
                // Planks run across the walkway, with a dark seam every 14 pixels.
                const bool across = right - left > bottom - top;
                // Seams are counted from the picture's origin, not the walkway's, so parallel
                // walkways have their seams in line.
                const bool seam = (across ? x : y) % 14 == 0;
                Rgba c = seam ? edge : planks;
                float g = Grain(x, y, 43) - 0.47f;
                c.r += g * 36, c.g += g * 30, c.b += g * 24;
                Blend(p, x, y, c, 1.0f);
            }
    }
}

}  // namespace

// Accepts #RRGGBB, which becomes opaque, and #AARRGGBB, whose first pair is the alpha: #80FF0000
// is red at about half strength. The output is written only on success, so a caller's default
// survives a bad word.
bool ParseColour(const std::string& word, uint32_t* argb) {
    if (word.size() != 7 && word.size() != 9) return false;
    if (word[0] != '#') return false;
    char* end = nullptr;
    unsigned long value = std::strtoul(word.c_str() + 1, &end, 16);
    // strtoul stops at the first character that is not a hex digit; anything left over means the
    // word was not a colour.
    if (*end) return false;
    *argb = word.size() == 7 ? uint32_t(0xFF000000u | value) : uint32_t(value);
    return true;
}

// The picture is replaced at once, so on failure it may be blank or half painted and should not be
// used. The frame changes only sunrise, flame, ripple and spark, alone or inside a centred
// picture.
bool Paint(const PaintSpec& spec, int frame, content::Picture* picture, std::string* error) {
    *picture = content::SolidPicture(spec.width, spec.height, 0);
    std::vector<uint32_t> c;
    const std::string& kind = spec.kind;
    const float w = float(spec.width), h = float(spec.height);
    if (kind == "centred") {
        // Another painting in the middle of a clear picture: "centred W H <kind> w h words".
        std::string words;
        for (const std::string& a : spec.args) words += (words.empty() ? "" : " ") + a;
        PaintSpec inner;
        content::Picture painted;
        if (!ParsePaintSpec(words, &inner, error)) return false;
        // Refusing a nested centred keeps the recursion one level deep, and the size test keeps
        // the copy below inside the picture, as Set does no clipping.
        if (inner.kind == "centred" || inner.width > spec.width || inner.height > spec.height) {
            *error = "a centred picture holds a smaller painting of another kind";
            return false;
        }
        if (!Paint(inner, frame, &painted, error)) return false;
        // A painting of 60 by 40 in a picture of 100 by 100 starts at (20, 30). Copying with Set,
        // rather than blending, keeps its colours and alpha exactly.
        const int left = (spec.width - inner.width) / 2, top = (spec.height - inner.height) / 2;
        for (int y = 0; y < inner.height; ++y)
            for (int x = 0; x < inner.width; ++x) picture->Set(left + x, top + y, painted.At(x, y));
        return true;
    }
    if (kind == "backdrop" || kind == "panel") {
        if (!Colours(spec.args, 2, &c, error)) return false;
        (kind == "panel" ? Panel : Backdrop)(picture, FromArgb(c[0]), FromArgb(c[1]),
                                             SeedOf(spec.args, 2));
        // A panel may carry a sunken field: left top width height after the seed.
        if (kind == "panel" && spec.args.size() >= 7) {
            int f[4];
            // The field sits after two colours and the seed, at arguments 3 to 6; with fewer than
            // seven in all it is left out. 20 30 100 40 covers x 20 to 120 and y 30 to 70,
            // including an edge of 2 pixels.
            for (int i = 0; i < 4; ++i) f[i] = std::atoi(spec.args[3 + i].c_str());
            Rgba edge = Mix(FromArgb(c[0]), Rgba{255, 240, 200, 255}, 0.5f);
            Rect(picture, f[0], f[1], f[0] + f[2], f[1] + f[3], edge);
            Rect(picture, f[0] + 2, f[1] + 2, f[0] + f[2] - 2, f[1] + f[3] - 2, FromArgb(c[1]));
        }
    } else if (kind == "solid") {
        if (!Colours(spec.args, 1, &c, error)) return false;
        *picture = content::SolidPicture(spec.width, spec.height, c[0]);
    } else if (kind == "disc" || kind == "glow") {
        if (!Colours(spec.args, 1, &c, error)) return false;
        Rgba colour = FromArgb(c[0]);
        if (kind == "disc") {
            // One pixel less than the half size leaves room for the disc's soft edge, which the
            // picture's side would otherwise cut.
            SoftDisc(picture, w / 2, h / 2, std::min(w, h) / 2 - 1, colour);
        } else {
            for (int y = 0; y < spec.height; ++y)
                for (int x = 0; x < spec.width; ++x) {
                    // Distance is scaled by each half side separately, so the glow fills an oblong
                    // picture as an oval, fading evenly from full at the centre to nothing at the
                    // sides.
                    float d = std::hypot((float(x) - w / 2) / (w / 2), (float(y) - h / 2) / (h / 2));
                    Blend(picture, x, y, colour, 1 - d);
                }
        }
    } else if (kind == "box") {
        if (!Colours(spec.args, 2, &c, error)) return false;
        Face(picture, 0, 0, spec.width, spec.height, FromArgb(c[0]), FromArgb(c[1]));
    } else if (kind == "bar") {
        // The in-game bar's panel with the faces of the two buttons that have no picture of
        // their own: the menu (8, 28)-(86, 144) and the books tab (514, 27)-(621, 49).
        if (!Colours(spec.args, 4, &c, error)) return false;
        // The panel covers everything, so the faces must follow it. The seed comes after the four
        // colours.
        Panel(picture, FromArgb(c[0]), FromArgb(c[1]), SeedOf(spec.args, 4));
        Face(picture, 8, 28, 86, 144, FromArgb(c[2]), FromArgb(c[3]));
        Face(picture, 514, 27, 621, 49, FromArgb(c[2]), FromArgb(c[3]));
    } else if (kind == "title" || kind == "button") {
        // Two colours of the ground, the ink, the point size, then the words.
        if (!Colours(spec.args, 3, &c, error)) return false;
        // The seed is fixed because the argument after the three colours is the point size.
        if (kind == "title") Backdrop(picture, FromArgb(c[0]), FromArgb(c[1]), 3);
        else Face(picture, 0, 0, spec.width, spec.height, FromArgb(c[0]), FromArgb(c[1]));
        return Letter(spec.args, 3, c[2], picture, error);
    } else if (kind == "text") {
        // The ink, the point size and the words on a clear ground.
        if (!Colours(spec.args, 1, &c, error)) return false;
        return Letter(spec.args, 1, c[0], picture, error);
    } else if (kind == "frame") {
        if (!Colours(spec.args, 1, &c, error)) return false;
        // A missing thickness is 8; zero, a negative number or a word that is not a number becomes
        // 1.
        int t = spec.args.size() > 1 ? std::max(1, std::atoi(spec.args[1].c_str())) : 8;
        Rgba colour = FromArgb(c[0]);
        Rect(picture, 0, 0, spec.width, t, colour);
        Rect(picture, 0, spec.height - t, spec.width, spec.height, colour);
        // The side bars run only between the top and bottom ones, so a translucent frame is not
        // blended twice in its corners.
        Rect(picture, 0, t, t, spec.height - t, colour);
        Rect(picture, spec.width - t, t, spec.width, spec.height - t, colour);
    } else if (kind == "sunrise") {
        // Night and dawn colours and the number of frames the day takes to break.
        if (!Colours(spec.args, 2, &c, error)) return false;
        // Without a count there is one frame, so frame 0 shows the night.
        const int frames = spec.args.size() > 2 ? std::atoi(spec.args[2].c_str()) : 1;
        Sunrise(picture, FromArgb(c[0]), FromArgb(c[1]), frame, frames);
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
    } else if (kind == "bust") {
        if (!Colours(spec.args, 2, &c, error)) return false;
        Bust(picture, FromArgb(c[0]), FromArgb(c[1]));
    } else if (kind == "pointer") {
        if (!Colours(spec.args, 1, &c, error)) return false;
        int direction = spec.args.size() > 1 ? std::atoi(spec.args[1].c_str()) : 0;
        if (direction < 0 || direction > 7) {
            *error = "a pointer's direction is 0 to 7";
            return false;
        }
        Pointer(picture, FromArgb(c[0]), direction);
    } else if (kind == "clutter") {
        if (!Colours(spec.args, 2, &c, error)) return false;
        Clutter(picture, FromArgb(c[0]), FromArgb(c[1]), SeedOf(spec.args, 2));
    } else if (kind == "shape") {
        // The form's name comes first, so the colour is read from a copy of the arguments without
        // it. Testing for an empty list first is needed before stepping past its beginning.
        if (spec.args.empty() || !Colours({spec.args.begin() + 1, spec.args.end()}, 1, &c, error))
            return false;
        return Shape(picture, spec.args[0], FromArgb(c[0]), error);
    } else if (kind == "ring") {
        // Fill, mark and the inner radius in percent of the outer one (0: a disc).
        if (!Colours(spec.args, 2, &c, error)) return false;
        // 40 means a hole of 0.4 of the outer radius; MarkedRing limits values out of range.
        const float inner =
            spec.args.size() > 2 ? float(std::atoi(spec.args[2].c_str())) / 100.0f : 0.0f;
        MarkedRing(picture, FromArgb(c[0]), FromArgb(c[1]), inner);
    } else if (kind == "spark") {
        // Frames of a twinkle: a disc that grows and shrinks.
        if (!Colours(spec.args, 1, &c, error)) return false;
        // The phase swings between 0 and 1 and is 0.5 at frame 0, which gives radius 10 in a
        // picture 42 wide. The minimum of 1 keeps the spark from vanishing at its smallest.
        float phase = 0.5f + 0.5f * std::sin(float(frame) * 0.9f);
        SoftDisc(picture, w / 2, h / 2, std::max(1.0f, (std::min(w, h) / 2 - 1) * phase),
                 FromArgb(c[0]));
    } else if (kind == "hand") {
        if (!Colours(spec.args, 1, &c, error)) return false;
        ClockHand(picture, FromArgb(c[0]));
    } else if (kind == "clockface") {
        // Face and ink, then the small and the big hand's degrees, both or neither.
        if (!Colours(spec.args, 2, &c, error)) return false;
        float hands[2] = {0, 0};
        // A single angle is ignored, so the face is drawn with both hands or with none.
        const bool withHands = spec.args.size() >= 4;
        if (withHands)
            for (size_t i = 0; i < 2; ++i) hands[i] = float(std::atof(spec.args[2 + i].c_str()));
        ClockFace(picture, FromArgb(c[0]), FromArgb(c[1]), withHands ? hands : nullptr);
    } else if (kind == "paper" || kind == "keycap") {
        // Paper (or face) and ink, then the digit; a keycap has an edge colour before its digit.
        const size_t colours = kind == "paper" ? 2 : 3;
        if (!Colours(spec.args, colours, &c, error)) return false;
        if (spec.args.size() <= colours) {
            *error = kind + " needs a digit";
            return false;
        }
        // A word that is not a number draws a 0, while a number outside 0 to 9 leaves the paper or
        // key blank.
        const int digit = std::atoi(spec.args[colours].c_str());
        if (kind == "paper") {
            TornPaper(picture, FromArgb(c[0]), FromArgb(c[1]), digit);
        } else {
            // A keycap's three colours are taken in the order face, edge, ink. The digit is half
            // the key's height and half as wide as that.
            Face(picture, 0, 0, spec.width, spec.height, FromArgb(c[0]), FromArgb(c[1]));
            const int dh = spec.height / 2, dw = dh / 2;
            SegmentDigit(picture, (spec.width - dw) / 2, (spec.height - dh) / 2, dw, dh, digit,
                         FromArgb(c[2]));
        }
    } else if (kind == "pipe") {
        // Tile and pipe colours, then the openings at angle 0.
        if (!Colours(spec.args, 2, &c, error)) return false;
        const std::string openings = spec.args.size() > 2 ? spec.args[2] : "";
        // PipeTile skips letters it does not know, so a mistyped side is caught here instead of
        // giving a tile with a missing arm.
        if (openings.empty() || openings.find_first_not_of("nesw") != std::string::npos) {
            *error = "a pipe opens to some of n, e, s and w";
            return false;
        }
        PipeTile(picture, FromArgb(c[0]), FromArgb(c[1]), openings);
    } else if (IsChapelKind(kind)) { return PaintChapel(spec, picture, error);
    } else if (kind == "lanes") {
        // Boarded walkways over dark water: wall and floor colours, the walkways' half width,
        // then each walkway as x1 y1 x2 y2 in the picture's pixels.
        if (!Colours(spec.args, 2, &c, error)) return false;
        // The size is tested before the subtraction, which is unsigned and would wrap for a short
        // list. Three arguments mean no walkways, seven mean one, and nine are refused.
        if (spec.args.size() < 3 || (spec.args.size() - 3) % 4 != 0) {
            *error = "lanes take a half width and walkways of four numbers";
            return false;
        }
        Lanes(picture, FromArgb(c[0]), FromArgb(c[1]), std::atoi(spec.args[2].c_str()),
              {spec.args.begin() + 3, spec.args.end()});
    } else if (IsCellarKind(kind)) {
        return PaintCellar(spec, picture, error);
    } else if (IsLighthouseKind(kind)) {
        return PaintLighthouse(spec, picture, error);
    } else if (IsLoftKind(kind)) {
        return PaintLoft(spec, picture, error);
    } else if (IsBoathouseKind(kind)) {
        return PaintBoathouse(spec, picture, error);
    } else {
        *error = "unknown paint kind " + kind;
        return false;
    }
    return true;
}

}  // namespace demo
