#pragma once
// The text part of the interface: the thirteen numbered fonts made from "text\font.txt" and the
// TrueType files packed under "interface\fonts", and the text primitives every owner of text
// uses: one line with the font's effect, a wrapped and aligned block in a rectangle, and their
// measures. CInterface owns one and passes its calls on; text lists draw through
// g_pInterfaceFonts. Widths, heights, positions and line counts are 16-bit, as the layouts were
// made with them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/game_font.h"
#include "platform/win_types.h"
#include "shell/fixed_text.h"

inline constexpr const char* kFontTableFile = "text\\font.txt";
inline constexpr int16_t FONT_COUNT = 13;
// Texts are cut here before they are wrapped.
inline constexpr size_t MAX_WRAPPED_TEXT = 1023;

// One data row of the font table, cells carried over from the row before where missing.
struct FontTableRow {
    FixedText<32> face;
    FixedText<32> points;
    FixedText<32> styleWords;
    FixedText<32> effectWords;
    uint32_t style = 0;  // FontStyle flags from the style and effect words
};

// The table's data rows in order (all of them, not only the first thirteen); false without the
// file. The heading line is skipped and a line of four characters or fewer ends the table.
bool ReadFontTable(std::vector<FontTableRow>* rows);
// Every packed file of the "interface" archive whose path holds "interface\fonts" and ".ttf",
// registered with the platform. Returns the number of files registered.
int RegisterPackedFonts();

struct TextBox {
    int16_t width = 0;
    int16_t height = 0;
    int16_t lines = 0;
};

class CInterfaceFonts {
public:
    CInterfaceFonts();
    virtual ~CInterfaceFonts();
    CInterfaceFonts(const CInterfaceFonts&) = delete;
    CInterfaceFonts& operator=(const CInterfaceFonts&) = delete;

    // Registers the packed font files, then makes fonts 0 to 12 from the table's rows.
    void LoadFonts();
    void ReleaseFonts();

    // A font number outside 0 to 12 or a slot without a font measures 0 by 0 and draws nothing.
    TextSize MeasureText(int16_t font, const char* text);
    TextBox MeasureTextBox(int16_t font, const platform::RECT& rect, const char* text,
                           uint32_t format);
    // The block as its lines laid out in the rectangle; returns the number of lines.
    int16_t DrawText(int16_t font, const platform::RECT& rect, uint32_t colour, const char* text,
                     int16_t alpha, uint32_t format);
    // One line with its top-left at (x, y) and the font's shadow or stroke. An alpha below 255
    // lowers the text's and the effect's alpha, never raises them. Underscores show as spaces.
    void DrawTextLine(int16_t font, float x, float y, uint32_t colour, const char* text,
                      int16_t alpha);
    // One font's batch, or every font's with -1.
    void BeginText(int16_t font);
    void EndText(int16_t font);
    void OnDeviceLost();
    void OnDeviceReset();

    // The slot's font, null when empty or out of range; the style as the table gave it.
    GameFont* Font(int16_t font) const;
    uint32_t Style(int16_t font) const;

protected:
    // The one-line primitives the layouts are built on; tests put fake metrics here.
    virtual TextSize MeasureLine(int16_t font, const char* text);
    virtual void DrawLine(int16_t font, float x, float y, uint32_t colour, const char* text);
    virtual void BeginFont(int16_t font);
    virtual void EndFont(int16_t font);
    void SetStyle(int16_t font, uint32_t style);

private:
    static bool InRange(int16_t font) { return font >= 0 && font < FONT_COUNT; }
    // The words of the text, cut at spaces, laid out as lines no wider than width (the first
    // line may be empty when the first word alone is too wide).
    std::vector<std::string> WrapLines(int16_t font, const char* text, int16_t width);

    std::unique_ptr<GameFont> m_fonts[FONT_COUNT];
    uint32_t m_styles[FONT_COUNT] = {};
};

// The interface's fonts while the interface exists; text lists draw nothing without them.
extern CInterfaceFonts* g_pInterfaceFonts;
