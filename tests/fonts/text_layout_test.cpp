#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fonts/fake_fonts.h"

namespace fonts_test {
namespace {

using platform::RECT;

struct Placed {
    std::string text;
    float x, y;
    // Exact float equality is enough here, since the expected coordinates are whole numbers.
    bool operator==(const Placed&) const = default;
};

// GoogleTest finds this by the argument's type and uses it in failure messages; without it a
// Placed would be shown as raw bytes.
void PrintTo(const Placed& p, std::ostream* os) { *os << '"' << p.text << "\" at " << p.x << "," << p.y; }

// One row of the layout table. The line count in box is also what DrawText must return, and it can
// exceed the size of drawn, because an empty first line counts but makes no call.
struct LayoutCase {
    const char* name;
    RECT rect;
    uint32_t format;
    const char* text;
    std::vector<Placed> drawn;
    // The width is that of the widest line and not of the rectangle: "ab" over "cdef" gives 40 in
    // a rectangle of 50.
    TextBox box;
};

const LayoutCase kLayoutCases[] = {
    {"ExactFitStaysOnOneLine", {0, 0, 45, 100}, 0, "ab cd", {{"ab cd", 0, 0}}, {45, 20, 1}},
    {"OnePixelNarrowerWraps", {0, 0, 44, 100}, 0, "ab cd", {{"ab", 0, 0}, {"cd", 0, 20}}, {20, 40, 2}},
    {"CentredLine", {100, 50, 200, 150}, 1, "abc", {{"abc", 135, 50}}, {30, 20, 1}},
    {"RightAlignedLine", {100, 50, 200, 150}, 2, "abc", {{"abc", 170, 50}}, {30, 20, 1}},
    {"RightWinsOverCentre", {100, 50, 200, 150}, 3, "abc", {{"abc", 170, 50}}, {30, 20, 1}},
    {"MiddleLine", {100, 50, 200, 150}, 4, "abc", {{"abc", 100, 90}}, {30, 20, 1}},
    {"BottomLine", {100, 50, 200, 150}, 8, "abc", {{"abc", 100, 130}}, {30, 20, 1}},
    {"BottomWinsOverMiddle", {100, 50, 200, 150}, 12, "abc", {{"abc", 100, 130}}, {30, 20, 1}},
    {"HalvingTruncatesTowardZero", {0, 0, 45, 17}, 5, "abc", {{"abc", 7, -1}}, {30, 20, 1}},
    {"UnknownBitsAreIgnored", {0, 0, 45, 100}, 0x100000, "ab cd", {{"ab cd", 0, 0}}, {45, 20, 1}},
    {"OneLineKeepsItsSpaces", {0, 0, 100, 100}, 0, "  ab  ", {{"  ab  ", 0, 0}}, {40, 20, 1}},
    {"TwoLinesEndAtTheBottom", {100, 100, 144, 300}, 9, "ab cd",
     {{"ab", 112, 260}, {"cd", 112, 280}}, {20, 40, 2}},
    {"TightTwoLinesEndAtTheBottom", {100, 100, 144, 300}, 0x109, "ab cd",
     {{"ab", 112, 265}, {"cd", 112, 280}}, {20, 35, 2}},
    {"TightThreeLines", {0, 0, 25, 100}, 0x108, "ab cd ef",
     {{"ab", 0, 50}, {"cd", 0, 65}, {"ef", 0, 80}}, {20, 50, 3}},
    // A first word wider than the rectangle closes an empty first line: it counts in the
    // block's height but moves the drawing by nothing.
    {"FirstWordTooWideOpensAnEmptyLine", {0, 0, 30, 100}, 0, "abcd ef",
     {{"abcd", 0, 0}, {"ef", 0, 20}}, {40, 60, 3}},
    {"EmptyFirstLineRaisesABottomBlock", {0, 0, 30, 100}, 8, "abcd ef",
     {{"abcd", 0, 40}, {"ef", 0, 60}}, {40, 60, 3}},
    {"RunsOfSpacesCollapseWhenWrapped", {0, 0, 44, 100}, 0, "  ab   cd  ",
     {{"ab", 0, 0}, {"cd", 0, 20}}, {20, 40, 2}},
    {"LastLineOfOneCharacter", {0, 0, 35, 100}, 0, "abc d", {{"abc", 0, 0}, {"d", 0, 20}}, {30, 40, 2}},
    {"WrappedLinesAlignOneByOne", {0, 0, 50, 100}, 2, "ab cdef",
     {{"ab", 30, 0}, {"cdef", 10, 20}}, {40, 40, 2}},
    {"WordsShareALineWhileTheyFit", {0, 0, 30, 100}, 0, "a b c d e",
     {{"a b", 0, 0}, {"c d", 0, 20}, {"e", 0, 40}}, {25, 60, 3}},
    {"UnderscoreIsNoBreakAndShowsAsSpace", {0, 0, 60, 100}, 0, "ab_cd ef",
     {{"ab cd", 0, 0}, {"ef", 0, 20}}, {50, 40, 2}},
    {"EmptyTextDrawsNothing", {0, 0, 30, 100}, 0, "", {}, {0, 0, 1}},
    {"OnlySpacesTooWideDrawNothing", {0, 0, 20, 100}, 0, "      ", {}, {0, 20, 1}},
};

// The name is enough to find the row, and it spares the output a byte dump with pointers that
// differ from run to run.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PlacesEveryLine) {
    const LayoutCase& c = GetParam();
    FakeFonts fonts;
    // Alpha 255 cannot lower the colour's own 0xCE, so each recorded call must carry the colour
    // unchanged.
    int16_t lines = fonts.DrawText(4, c.rect, 0xCEFFFFFF, c.text, 255, c.format);
    std::vector<Placed> drawn;
    for (const LineCall& call : fonts.lines) {
        EXPECT_EQ(call.font, 4);
        EXPECT_EQ(call.colour, 0xCEFFFFFFu);
        drawn.push_back({call.text, call.x, call.y});
    }
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(lines, c.box.lines);

    TextBox box = fonts.MeasureTextBox(4, c.rect, c.text, c.format);
    EXPECT_EQ(box.width, c.box.width);
    EXPECT_EQ(box.height, c.box.height);
    EXPECT_EQ(box.lines, c.box.lines);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Blocks, LayoutTest, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(LayoutLimits, WrappedTextIsCutAfter1023Characters) {
    // Each word takes 5 characters with its space, so 204 words use 1020 of the 1023 and leave 3
    // for the last. Two words would need 85 pixels, which is why a width of 50 gives each its own
    // line.
    std::string text;
    while (text.size() < 1100) text += "aaaa ";
    FakeFonts fonts;
    // One word per line; the 205th word is cut to "aaa" by the limit.
    EXPECT_EQ(fonts.DrawText(0, RECT{0, 0, 50, 768}, 0xFFFFFFFF, text.c_str(), 255, 0), 205);
    ASSERT_EQ(fonts.lines.size(), 205u);
    EXPECT_EQ(fonts.lines.back().text, "aaa");
    // Lines go on below the rectangle: 4080 is far past its bottom at 768.
    EXPECT_EQ(fonts.lines.back().y, 204 * 20);
    EXPECT_EQ(fonts.MeasureTextBox(0, RECT{0, 0, 50, 768}, text.c_str(), 0).lines, 205);
}

TEST(LayoutLimits, FontNumbersOutsideTheTableMeasureAndDrawNothing) {
    FakeFonts fonts;
    for (int16_t font : {int16_t(-1), int16_t(13), int16_t(400)}) {
        EXPECT_EQ(fonts.DrawText(font, RECT{0, 0, 100, 100}, 0xFFFFFFFF, "ab", 255, 0), 0);
        fonts.DrawTextLine(font, 0, 0, 0xFFFFFFFF, "ab", 255);
        TextSize size = fonts.MeasureText(font, "ab");
        EXPECT_EQ(size.width, 0);
        EXPECT_EQ(size.height, 0);
        EXPECT_EQ(fonts.MeasureTextBox(font, RECT{0, 0, 100, 100}, "ab", 0).lines, 0);
    }
    EXPECT_TRUE(fonts.lines.empty());
    // 12 is the last number in the table. Four characters of 10 and one space of 5 make 45; the
    // underscore counts as 10 although it is drawn as a space.
    EXPECT_EQ(fonts.MeasureText(12, "ab_ c").width, 45) << "underscores measure as themselves";
}

TEST(LayoutLimits, BatchesOfOneFontOrOfAll) {
    FakeFonts fonts;
    fonts.BeginText(3);
    fonts.EndText(3);
    // Neither 13 nor -2 may record a call; of the negative numbers, -1 is the one that stands for
    // all fonts.
    fonts.BeginText(13);
    fonts.EndText(-2);
    EXPECT_EQ(fonts.calls, (std::vector<std::string>{"B3", "E3"}));
    fonts.Clear();
    fonts.BeginText(-1);
    fonts.EndText(-1);
    ASSERT_EQ(fonts.calls.size(), 26u);
    EXPECT_EQ(fonts.calls.front(), "B0");
    // Thirteen begins and thirteen ends make 26 calls. B12 at index 12 shows that the fonts are
    // all begun before the first is ended, not begun and ended in pairs.
    EXPECT_EQ(fonts.calls[12], "B12");
    EXPECT_EQ(fonts.calls.back(), "E12");
}

struct EffectCase {
    const char* name;
    uint32_t colour;
    int16_t alpha;
    uint32_t style;
    std::vector<LineCall> drawn;
};

constexpr uint32_t kShadow = FONT_STYLE_SHADOW;
constexpr uint32_t kStroke = FONT_STYLE_STROKE;

// A shadow is three black copies, to the right, below and diagonally; a stroke is four, one at
// each corner. The text comes last so that it covers them. The text's alpha is the lower of the
// colour's and the argument's, while the copies take the lower of 0x80 and the argument. So colour
// alpha 0x40 with argument 200 leaves the text at 0x40 but the stroke at 0x80. A negative argument
// counts as 0, and transparent lines are still drawn.
const EffectCase kEffectCases[] = {
    {"ShadowAtFullAlpha", 0xCEFFFFFF, 255, kShadow,
     {{1, 11, 20, 0x80000000, "a b"}, {1, 10, 21, 0x80000000, "a b"}, {1, 11, 21, 0x80000000, "a b"},
      {1, 10, 20, 0xCEFFFFFF, "a b"}}},
    {"AlphaLowersTextAndShadow", 0xCEFFFFFF, 64, kShadow,
     {{1, 11, 20, 0x40000000, "a b"}, {1, 10, 21, 0x40000000, "a b"}, {1, 11, 21, 0x40000000, "a b"},
      {1, 10, 20, 0x40FFFFFF, "a b"}}},
    {"AlphaNeverRaises", 0x40FFFFFF, 200, kStroke,
     {{1, 9, 19, 0x80000000, "a b"}, {1, 9, 21, 0x80000000, "a b"}, {1, 11, 19, 0x80000000, "a b"},
      {1, 11, 21, 0x80000000, "a b"}, {1, 10, 20, 0x40FFFFFF, "a b"}}},
    {"ShadowWinsOverStroke", 0xFF102030, 100, kShadow | kStroke | FONT_STYLE_BOLD | FONT_STYLE_ITALIC,
     {{1, 11, 20, 0x64000000, "a b"}, {1, 10, 21, 0x64000000, "a b"}, {1, 11, 21, 0x64000000, "a b"},
      {1, 10, 20, 0x64102030, "a b"}}},
    {"NoEffectDrawsOnlyTheText", 0xCEFFFFFF, 0, FONT_STYLE_BOLD, {{1, 10, 20, 0x00FFFFFF, "a b"}}},
    {"NegativeAlphaIsTransparent", 0xCEFFFFFF, -5, kShadow,
     {{1, 11, 20, 0x00000000, "a b"}, {1, 10, 21, 0x00000000, "a b"}, {1, 11, 21, 0x00000000, "a b"},
      {1, 10, 20, 0x00FFFFFF, "a b"}}},
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class EffectTest : public testing::TestWithParam<EffectCase> {};

TEST_P(EffectTest, DrawsTheEffectBeforeTheText) {
    const EffectCase& c = GetParam();
    FakeFonts fonts;
    // The style is kept per font number, so it must be set for the same font that the next line
    // draws with.
    fonts.SetFontStyle(1, c.style);
    fonts.DrawTextLine(1, 10, 20, c.colour, "a_b", c.alpha);
    EXPECT_EQ(fonts.lines, c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Lines, EffectTest, testing::ValuesIn(kEffectCases),
                         [](const testing::TestParamInfo<EffectCase>& info) { return info.param.name; });

}  // namespace
}  // namespace fonts_test
