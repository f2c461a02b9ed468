/*
 * Checks the path from packed font files and a font table to the interface's numbered font slots.
 * The tests write the table, and in one case font files, into archives in a temporary work folder,
 * then either parse the rows with ReadFontTable or let LoadFonts build fonts from them. Registered
 * faces live in a registry shared by the whole process, so the fixture empties it around each
 * test. The last test covers the arithmetic that turns points into pixel heights.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game/interface_fonts.h"
#include "platform/font.h"
#include "shell/file_cache.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/archive_builder.h"
#include "tools/content/dejavu_fonts.h"
#include "tools/content/font_table_writer.h"

namespace fonts_test {
namespace {

using content::FontRow;
using content::FontTableWriter;

class FontTableTest : public testing::Test {
protected:
    // Cleared on both sides, so a face registered by one test cannot be matched by the next,
    // whichever order they run in.
    void SetUp() override { platform::ClearFontRegistryForTests(); }
    void TearDown() override { platform::ClearFontRegistryForTests(); }

    void WriteTable(const FontTableWriter& table) {
        content::ArchiveBuilder text;
        text.Add(content::FONT_TABLE_PATH, table.Text());
        ASSERT_TRUE(folder.WriteArchive("text", text.Build()));
    }
    void WriteInterface(const std::vector<std::pair<std::string, std::string>>& files) {
        content::ArchiveBuilder archive;
        for (const auto& [path, bytes] : files) archive.Add(path, bytes);
        ASSERT_TRUE(folder.WriteArchive("interface", archive.Build()));
    }
    // A font file that cannot be read becomes an empty string here, so the failure shows up later,
    // in the checks on registered faces.
    static std::string Ttf(const char* file) { return content::ReadDejaVuFont(file).value_or(""); }

    std::vector<FontTableRow> Rows() {
        std::vector<FontTableRow> rows;
        EXPECT_TRUE(ReadFontTable(&rows));
        return rows;
    }

    // Members are destroyed in reverse order, so the cache is gone before the folder it reads
    // from.
    TempWorkFolder folder;
    CFileCache cache;
};

struct RowCase {
    const char* face;
    const char* points;
    uint32_t style;
};

// A missing cell takes its value from the row before, while a cell of "0" is present and clears
// it: the second row is bold without the first row's shadow. "Second" has neither a style nor an
// effect cell, so it inherits both and ends up with the stroke that came down from the italic row.
TEST_F(FontTableTest, RowsCarryMissingCellsOverAndCombineWords) {
    const std::string longFace(40, 'F');
    WriteTable(FontTableWriter()
                   .RawRow({"DejaVu Sans", "12", "0", "shadow"})
                   .RawRow({"DejaVu Sans", "12", "bold", "0"})
                   .RawRow({"DejaVu Serif", "14", "Bold Italic", "Shadow Stroke"})
                   .RawRow({"DejaVu Sans", "12", "italic", "stroke"})
                   // An empty style cell vanishes: the effect word lands in the style cell,
                   // where it sets nothing, and the effect comes from the row before.
                   .RawRow({"DejaVu Sans", "10", "", "shadow"})
                   .RawRow({"Second", "9"})
                   .RawRow({longFace, "11", "0", "0"})
                   .RawRow({"a", "bc"})  // four characters: the table ends here
                   .RawRow({"Never", "12", "bold", "shadow"}));
    // The 40-letter face name is cut to a shorter one and its row is kept.
    const RowCase expected[] = {
        {"DejaVu Sans", "12", FONT_STYLE_SHADOW},
        {"DejaVu Sans", "12", FONT_STYLE_BOLD},
        {"DejaVu Serif", "14", FONT_STYLE_BOLD | FONT_STYLE_ITALIC | FONT_STYLE_SHADOW | FONT_STYLE_STROKE},
        {"DejaVu Sans", "12", FONT_STYLE_ITALIC | FONT_STYLE_STROKE},
        {"DejaVu Sans", "10", FONT_STYLE_STROKE},
        {"Second", "9", FONT_STYLE_STROKE},
        {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "11", 0},
    };
    std::vector<FontTableRow> rows = Rows();
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_STREQ(rows[i].face.c_str(), expected[i].face) << i;
        EXPECT_STREQ(rows[i].points.c_str(), expected[i].points) << i;
        EXPECT_EQ(rows[i].style, expected[i].style) << i;
    }
    // The word is stored as the row's style text even though it sets no style flag.
    EXPECT_STREQ(rows[4].styleWords.c_str(), "shadow");
}

TEST_F(FontTableTest, OnlyTheFirstThirteenRowsMakeFonts) {
    FontTableWriter table;
    // Sizes run from 8 to 21 points. The last row alone has a stroke, so a slot filled from it
    // would fail the style check below.
    for (int i = 0; i < 14; ++i) table.Row(FontRow{"DejaVu Sans", 8 + i, "", i == 13 ? "stroke" : "shadow"});
    WriteTable(table);
    // The reader returns all fourteen rows; the limit is applied when the fonts are made.
    EXPECT_EQ(Rows().size(), 14u);
    CInterfaceFonts fonts;
    fonts.LoadFonts();
    for (int16_t i = 0; i < FONT_COUNT; ++i) {
        ASSERT_NE(fonts.Font(i), nullptr) << i;
        EXPECT_TRUE(fonts.Font(i)->HasFont()) << i;
        EXPECT_EQ(fonts.Style(i), uint32_t(FONT_STYLE_SHADOW)) << i;
    }
    EXPECT_EQ(fonts.Font(13), nullptr);
    // Row 12 has 8 + 12 = 20 points, and 20 * 96 / 72 = 26.67 rounds to 27.
    EXPECT_EQ(fonts.Font(12)->PlatformFont()->PixelHeight(), 27) << "20 points at 96 dpi";
}

TEST_F(FontTableTest, PackedFontFilesAreRegisteredBeforeTheTableIsRead) {
    // Folder and extension are matched without regard to case. The mono font is in another folder,
    // the text file has another extension, and the broken file matches but holds no face, so two
    // of the five are registered, in archive order.
    WriteInterface({{"interface\\fonts\\serif.ttf", Ttf(content::DEJAVU_SERIF_BOLD)},
                    {"interface\\other\\mono.ttf", Ttf(content::DEJAVU_SANS_MONO)},
                    {"interface\\fonts\\readme.txt", "not a font"},
                    {"INTERFACE\\FONTS\\BROKEN.TTF", "not a font either"},
                    {"Interface\\Fonts\\Sans.TTF", Ttf(content::DEJAVU_SANS_OBLIQUE)}});
    WriteTable(FontTableWriter()
                   .Row({"DejaVu Serif", 12, "bold", ""})
                   .Row({"dejavu sans", 14, "italic", "shadow"})
                   .Row({"No Such Face", 9, "", ""})
                   .RawRow({"DejaVu Sans", "14.9", "0", "0"})
                   .RawRow({"DejaVu Sans", "many", "0", "0"}));
    CInterfaceFonts fonts;
    fonts.LoadFonts();

    std::vector<platform::RegisteredFace> faces = platform::RegisteredFontFaces();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].family, "DejaVu Serif");
    EXPECT_EQ(faces[0].weight, 700);
    EXPECT_EQ(faces[1].family, "DejaVu Sans");
    EXPECT_TRUE(faces[1].italic);

    struct Made {
        const char* family;
        int pixels;
        int weight;
        bool italic;
    };
    // Only the oblique DejaVu Sans was registered, so the upright ones in the last two rows have
    // to come from the installed fonts. "14.9" is read as 14, which gives 18.67 and so 19 pixels.
    const Made made[] = {
        {"DejaVu Serif", 16, 700, false},
        {"DejaVu Sans", 19, 400, true},
        {platform::kFallbackFontFamily, 12, 400, false},
        {"DejaVu Sans", 19, 400, false},  // the points are a leading whole number
        {"DejaVu Sans", 16, 400, false},  // no number: the default size
    };
    for (int16_t i = 0; i < int16_t(std::size(made)); ++i) {
        // An empty slot becomes null here, so the assertion stops the test before the pointer is
        // used.
        platform::Font* font = fonts.Font(i) ? fonts.Font(i)->PlatformFont() : nullptr;
        ASSERT_NE(font, nullptr) << i;
        EXPECT_EQ(font->Family(), made[i].family) << i;
        EXPECT_EQ(font->PixelHeight(), made[i].pixels) << i;
        EXPECT_EQ(font->FaceWeight(), made[i].weight) << i;
        EXPECT_EQ(font->FaceItalic(), made[i].italic) << i;
        EXPECT_FALSE(font->SyntheticBold() || font->SyntheticItalic()) << i;
        EXPECT_GT(fonts.MeasureText(i, "Moorfen").width, 0) << i;
    }
    // Slots past the table are empty: they measure 0 by 0.
    EXPECT_EQ(fonts.Font(5), nullptr);
    EXPECT_EQ(fonts.MeasureText(5, "Moorfen").width, 0);
    EXPECT_EQ(fonts.MeasureText(5, "Moorfen").height, 0);
}

TEST_F(FontTableTest, WithoutTheTableEverySlotStaysEmpty) {
    CInterfaceFonts fonts;
    fonts.LoadFonts();
    std::vector<FontTableRow> rows;
    EXPECT_FALSE(ReadFontTable(&rows));
    for (int16_t i = 0; i < FONT_COUNT; ++i) EXPECT_EQ(fonts.Font(i), nullptr);
    // These calls go to empty slots and to the index -1. Most have no result to compare: the test
    // is that they return at all.
    EXPECT_EQ(fonts.MeasureTextBox(4, platform::RECT{0, 0, 10, 10}, "some words here", 0).height, 0);
    fonts.BeginText(-1);
    fonts.DrawText(4, platform::RECT{0, 0, 10, 10}, 0xCEFFFFFF, "some words here", 255, 9);
    fonts.EndText(-1);
    fonts.OnDeviceLost();
    fonts.OnDeviceReset();
}

// A height below zero asks Windows for a character height without the extra room of the cell,
// hence the minus signs. For example 11 points give 11 * 96 / 72 = 14.67, so -15, while 10 points
// give 13.33, so -13.
TEST(FontHeights, PointsBecomePixelsAt96DotsPerInch) {
    const std::pair<int, int> cases[] = {{8, -11},  {9, -12},  {10, -13}, {11, -15}, {12, -16},
                                         {13, -17}, {14, -19}, {16, -21}, {18, -24}, {20, -27},
                                         {24, -32}, {28, -37}, {36, -48}, {0, 0},    {-12, 16}};
    for (auto [points, height] : cases) EXPECT_EQ(FontHeightForPoints(points), height) << points;
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2) << "halves round away from zero";
    EXPECT_EQ(MulDiv(3, 1, -2), -2);
    // Division by zero is answered with -1 instead of a trap.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    // The product does not fit in 32 bits, so this holds only if the intermediate value is wider.
    EXPECT_EQ(MulDiv(INT32_MAX, INT32_MAX, INT32_MAX), INT32_MAX);
}

}  // namespace
}  // namespace fonts_test
