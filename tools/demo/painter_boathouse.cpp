#include "tools/demo/painter_boathouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/demo/demo_lettering.h"
#include "tools/demo/demo_painter.h"

namespace demo {
namespace {

uint32_t Shaded(uint32_t argb, float light) {
    auto channel = [&](int shift) {
        const float c = float(argb >> shift & 0xFF) * light;
        return uint32_t(std::clamp(c, 0.0f, 255.0f)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// A lit sphere: the colour (white outside the band of a striped ball), a white disc in the
// middle and the number on it in black; clear outside the ball, with a soft rim.
bool Ball(const PaintSpec& spec, content::Picture* p, std::string* error) {
    uint32_t colour = 0;
    if (spec.args.size() < 3 || !ParseColour(spec.args[0], &colour) ||
        (spec.args[1] != "solid" && spec.args[1] != "stripe")) {
        *error = "a ball takes a colour, solid or stripe, and its number";
        return false;
    }
    const bool stripe = spec.args[1] == "stripe";
    const float w = float(p->width), h = float(p->height);
    const float r = std::min(w, h) / 2 - 1;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const float dx = float(x) + 0.5f - w / 2, dy = float(y) + 0.5f - h / 2;
            const float d = std::hypot(dx, dy);
            if (d > r + 1) continue;
            const bool white = stripe && std::fabs(dy) > r * 0.45f;
            const float lit = std::hypot(dx + r * 0.35f, dy + r * 0.35f) / (2 * r);
            const float light = 1.15f - 0.55f * lit;
            uint32_t argb = Shaded(white ? 0xFFF4F0E8u : colour, light);
            if (d < r * 0.48f) argb = 0xFFF8F6F0u;
            const float edge = std::clamp(r + 1 - d, 0.0f, 1.0f);
            p->Set(x, y, uint32_t(edge * 255.0f) << 24 | (argb & 0xFFFFFF));
        }
    const int points = std::max(8, int(r * 0.7f));
    return LetterPicture(p, spec.args[2], points, 0xFF101010u, error);
}

// An ellipse filling the picture: a fill (alpha allowed) inside a band of the edge colour.
bool Oval(const PaintSpec& spec, content::Picture* p, std::string* error) {
    uint32_t fill = 0, edge = 0;
    if (spec.args.size() < 3 || !ParseColour(spec.args[0], &fill) ||
        !ParseColour(spec.args[1], &edge) || std::atoi(spec.args[2].c_str()) <= 0) {
        *error = "an oval takes a fill, an edge colour and the edge's width";
        return false;
    }
    const float band = float(std::atoi(spec.args[2].c_str()));
    const float rx = float(p->width) / 2, ry = float(p->height) / 2;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const float dx = (float(x) + 0.5f - rx) / rx, dy = (float(y) + 0.5f - ry) / ry;
            // Distance from the rim in pixels, roughly: positive inside.
            const float inside = (1.0f - std::hypot(dx, dy)) * std::min(rx, ry);
            if (inside < 0) continue;
            p->Set(x, y, inside < band ? edge : fill);
        }
    return true;
}

}  // namespace

bool IsBoathouseKind(const std::string& kind) { return kind == "ball" || kind == "oval"; }

bool PaintBoathouse(const PaintSpec& spec, content::Picture* picture, std::string* error) {
    if (spec.kind == "ball") return Ball(spec, picture, error);
    if (spec.kind == "oval") return Oval(spec, picture, error);
    *error = "unknown paint kind " + spec.kind;
    return false;
}

}  // namespace demo
