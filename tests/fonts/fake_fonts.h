#pragma once
// The interface's fonts on fake metrics: every character 10 pixels wide (the underscore too),
// a space 5, a line 20 high, an empty text 0 by 0. Every primitive call is recorded.

#include <cstring>
#include <string>
#include <vector>

#include "engine/game/interface_fonts.h"

namespace fonts_test {

struct LineCall {
    int font;
    float x, y;
    uint32_t colour;
    std::string text;
    bool operator==(const LineCall&) const = default;
};

class FakeFonts : public CInterfaceFonts {
public:
    std::vector<LineCall> lines;
    std::vector<std::string> calls;  // "B2", "E2" and "D2:<text>" in the order they came

    void SetFontStyle(int16_t font, uint32_t style) { SetStyle(font, style); }
    void Clear() {
        lines.clear();
        calls.clear();
    }

protected:
    TextSize MeasureLine(int16_t, const char* text) override {
        int32_t w = 0;
        for (const char* c = text; *c; ++c) w += *c == ' ' ? 5 : 10;
        return {w, *text ? 20 : 0};
    }
    void DrawLine(int16_t font, float x, float y, uint32_t colour, const char* text) override {
        lines.push_back({font, x, y, colour, text});
        calls.push_back("D" + std::to_string(font) + ":" + text);
    }
    void BeginFont(int16_t font) override { calls.push_back("B" + std::to_string(font)); }
    void EndFont(int16_t font) override { calls.push_back("E" + std::to_string(font)); }
};

}  // namespace fonts_test
