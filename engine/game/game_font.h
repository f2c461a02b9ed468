#pragma once
// One of the game's numbered fonts: a face at a pixel height made at 96 dots per inch, with the
// effect flags of its font-table row. Made only by Create; a failed creation leaves it empty,
// and an empty font measures 0 by 0 and draws nothing.

#include <cstdint>
#include <memory>

namespace platform {
class Font;
}

// Flags of a font-table row. Bold and italic choose the face; shadow and stroke are effects of
// CInterfaceFonts::DrawTextLine (shadow wins when both are set).
enum FontStyle : uint32_t {
    FONT_STYLE_BOLD = 1,
    FONT_STYLE_ITALIC = 2,
    FONT_STYLE_SHADOW = 8,
    FONT_STYLE_STROKE = 16,
};

// Layout flags of a text block. Right wins over centre and bottom over middle; other bits
// (0x100000 among them) are ignored.
enum TextFormat : uint32_t {
    TEXT_FORMAT_CENTER = 1,
    TEXT_FORMAT_RIGHT = 2,
    TEXT_FORMAT_VCENTER = 4,
    TEXT_FORMAT_BOTTOM = 8,
    TEXT_FORMAT_TIGHT = 0x100,  // a line step of three quarters of the line height
};

struct TextSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Windows' MulDiv: a * b / c rounded half away from zero; -1 when c is 0 or the result does not
// fit in 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);
// The font height asked of the platform for a point size: the character height in pixels at a
// fixed 96 dots per inch, negative as the platform takes it (12 points give -16); sizes beyond
// 32 bits saturate.
int32_t FontHeightForPoints(int32_t points);

class GameFont {
public:
    GameFont();
    ~GameFont();
    GameFont(const GameFont&) = delete;
    GameFont& operator=(const GameFont&) = delete;

    // Keeps the style and makes the face on the shell's device: weight 700 with bold, else 400.
    void Create(const char* face, int32_t points, uint32_t style);
    void Release();
    void OnDeviceLost();
    void OnDeviceReset();
    void Begin();
    void End();

    // The text as one line; 0 by 0 without a font.
    TextSize Measure(const char* text) const;
    // One line with the top-left of its cell at (x, y), each cut toward zero; colour is ARGB.
    void DrawLine(float x, float y, uint32_t colour, const char* text);

    bool HasFont() const { return m_font != nullptr; }
    uint32_t Style() const { return m_style; }
    platform::Font* PlatformFont() const { return m_font.get(); }

private:
    std::unique_ptr<platform::Font> m_font;
    uint32_t m_style = 0;
};
