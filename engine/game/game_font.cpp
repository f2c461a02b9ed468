/*
 * Makes a platform font from a face, a point size and style flags, and passes measuring, drawing
 * and device events on to it. Create must run first: until then, and after Release, m_font is
 * empty and these calls do nothing or return a zero size. Begin and End are forwarded as they
 * come, with no pairing kept here.
 */
#include "engine/game/game_font.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/font.h"
#include "shell/d3d.h"

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    int64_t product = int64_t(a) * b;
    int64_t half = std::llabs(c) / 2;
    bool negative = (product < 0) != (c < 0);
    // Adding half the divisor to the magnitude before dividing rounds halves away from zero: -3 *
    // 1 / 2 gives (3 + 1) / 2 = 2, and the sign makes it -2.
    int64_t q = (std::llabs(product) + half) / std::llabs(c);
    int64_t result = negative ? -q : q;
    if (result < INT32_MIN || result > INT32_MAX) return -1;
    return int32_t(result);
}

int32_t FontHeightForPoints(int32_t points) {
    // Negated in 64 bits: a table size whose height is INT32_MIN has no 32-bit negation.
    const int64_t height = -int64_t(MulDiv(points, 96, 72));
    return int32_t(std::clamp<int64_t>(height, -INT32_MAX, INT32_MAX));
}

GameFont::GameFont() = default;
GameFont::~GameFont() = default;

void GameFont::Create(const char* face, int32_t points, uint32_t style) {
    m_style = style;
    m_font = platform::Font::Create(g_pd3dDevice, FontHeightForPoints(points),
                                    (style & FONT_STYLE_BOLD) ? 700 : 400,
                                    (style & FONT_STYLE_ITALIC) != 0, face ? face : "");
}

void GameFont::Release() { m_font.reset(); }

void GameFont::OnDeviceLost() {
    if (m_font) m_font->OnLostDevice();
}

void GameFont::OnDeviceReset() {
    if (m_font) m_font->OnResetDevice();
}

void GameFont::Begin() {
    if (m_font) m_font->Begin();
}

void GameFont::End() {
    if (m_font) m_font->End();
}

TextSize GameFont::Measure(const char* text) const {
    if (!m_font || !text) return {};
    platform::TextExtent e = m_font->Measure(text);
    return {e.width, e.height};
}

void GameFont::DrawLine(float x, float y, uint32_t colour, const char* text) {
    // Far off-screen (or not a number) draws nothing rather than overflowing the cut.
    constexpr float kFar = 1.0e6f;
    // The range test is negated as a whole because every ordered comparison with NaN is false,
    // which sends NaN to the return.
    if (!m_font || !text || !(x > -kFar && x < kFar && y > -kFar && y < kFar)) return;
    m_font->DrawLine(static_cast<int>(x), static_cast<int>(y), colour, text);
}
