/*
 * Checks the platform's font layer without a graphics device: reading faces out of font files,
 * registering them from memory, choosing a face for a request and measuring text. Bytes go through
 * AddFontMemResource into a registry shared by the process, and Font::Create then picks among
 * registered and installed faces, so the fixture empties the registry around its tests. Expected
 * values come from the DejaVu files themselves, which must be installed.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/sfnt_reader.h"
#include "tests/fonts/font_bytes.h"
#include "tools/content/dejavu_fonts.h"

namespace fonts_test {
namespace {

using namespace platform;

// Hides platform::Font within this namespace, which is why the tests write the class name in full.
// A missing file records a failure but does not stop the caller, which goes on with an empty
// string.
std::string Font(const char* file) {
    std::optional<std::string> bytes = content::ReadDejaVuFont(file);
    EXPECT_TRUE(bytes) << file << " is not installed (fonts-dejavu-core)";
    return bytes.value_or(std::string());
}

class PlatformFontTest : public testing::Test {
protected:
    void SetUp() override { ClearFontRegistryForTests(); }
    void TearDown() override { ClearFontRegistryForTests(); }
    // The bytes die when this returns, so callers rely on the registry having made its own copy.
    static void Register(const char* file) {
        std::string bytes = Font(file);
        ASSERT_EQ(AddFontMemResource(bytes.data(), bytes.size()), 1) << file;
    }
};

struct FaceCase {
    const char* file;
    const char* family;
    int weight;
    bool italic;
};

// The bold and oblique files share the family name "DejaVu Sans" and differ only in weight and
// slant. Matching relies on that, since a request names the family and gives the other two
// separately.
TEST(SfntReader, ReadsFamilyWeightAndSlantOfEachFile) {
    const FaceCase cases[] = {
        {content::DEJAVU_SANS, "DejaVu Sans", 400, false},
        {content::DEJAVU_SANS_BOLD, "DejaVu Sans", 700, false},
        {content::DEJAVU_SANS_OBLIQUE, "DejaVu Sans", 400, true},
        {"DejaVuSerif-BoldItalic.ttf", "DejaVu Serif", 700, true},
        {content::DEJAVU_SANS_MONO, "DejaVu Sans Mono", 400, false},
    };
    for (const FaceCase& c : cases) {
        std::vector<SfntFace> faces = ReadSfntFaces(Font(c.file));
        ASSERT_EQ(faces.size(), 1u) << c.file;
        EXPECT_EQ(faces[0].family, c.family) << c.file;
        EXPECT_EQ(faces[0].weight, c.weight) << c.file;
        EXPECT_EQ(faces[0].italic, c.italic) << c.file;
        EXPECT_EQ(faces[0].unitsPerEm, 2048) << c.file;
        EXPECT_GT(faces[0].cellAscent, 0) << c.file;
        EXPECT_GT(faces[0].cellDescent, 0) << c.file;
    }
}

TEST(SfntReader, DamagedFilesGiveNoFaceAndNeverReadPastTheEnd) {
    const std::string good = Font(content::DEJAVU_SANS);
    ASSERT_FALSE(good.empty());
    // The header takes 12 bytes and each table record 16. So 4 bytes are the leading tag alone, 12
    // a header without records, and 100 end in the middle of the sixth record.
    for (size_t length : {size_t(0), size_t(3), size_t(4), size_t(12), size_t(100), size_t(400)}) {
        // The copy holds exactly the prefix, so a read past it is a read past the buffer.
        std::string prefix = good.substr(0, length);
        EXPECT_TRUE(ReadSfntFaces(prefix).empty()) << length;
    }
    std::string manyTables = good;
    // Bytes 4 and 5 are the table count, high byte first. 65535 records would need 12 + 65535 * 16
    // = 1048572 bytes, and only 2000 are passed on.
    manyTables[4] = char(0xFF);
    manyTables[5] = char(0xFF);
    EXPECT_TRUE(ReadSfntFaces(manyTables.substr(0, 2000)).empty());

    // A collection header that claims four billion faces, the only offset pointing at itself.
    std::string collection("ttcf\x00\x01\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 16);
    EXPECT_TRUE(ReadSfntFaces(collection).empty());
    EXPECT_EQ(AddFontMemResource(collection.data(), collection.size()), 0);
    EXPECT_EQ(AddFontMemResource(nullptr, 10), 0);
}

TEST_F(PlatformFontTest, RegistryKeepsItsOwnCopyOfTheBytes) {
    auto bytes = std::make_unique<std::string>(Font(content::DEJAVU_SERIF));
    ASSERT_EQ(AddFontMemResource(bytes->data(), bytes->size()), 1);
    // Wiped before being freed, so a registry that kept only the pointer would find zeros even if
    // the memory had not been reused yet.
    std::fill(bytes->begin(), bytes->end(), '\0');
    bytes.reset();
    ASSERT_EQ(RegisteredFontFaces().size(), 1u);
    EXPECT_EQ(RegisteredFontFaces()[0].family, "DejaVu Serif");

    // The family is matched without regard to case, but the font reports the name as the file
    // spells it. A null device is enough for measuring.
    std::unique_ptr<platform::Font> font = platform::Font::Create(nullptr, -16, 400, false, "dejavu SERIF");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Family(), "DejaVu Serif");
    EXPECT_GT(font->Measure("Moorfen").width, 0);
}

struct MatchCase {
    const char* name;
    int weight;
    bool italic;
    int faceWeight;
    bool faceItalic;
    bool synthBold;
    bool synthItalic;
};

TEST_F(PlatformFontTest, PicksTheClosestRegisteredFaceAndSynthesisesTheRest) {
    Register(content::DEJAVU_SANS);
    Register(content::DEJAVU_SANS_BOLD);
    Register(content::DEJAVU_SANS_OBLIQUE);
    const MatchCase cases[] = {
        {"regular", 400, false, 400, false, false, false},
        {"bold", 700, false, 700, false, false, false},
        {"italic", 400, true, 400, true, false, false},
        // Registered faces join the installed ones: the installed bold oblique is closest.
        {"bold italic", 700, true, 700, true, false, false},
    };
    for (const MatchCase& c : cases) {
        auto font = platform::Font::Create(nullptr, -20, c.weight, c.italic, "DejaVu Sans");
        ASSERT_TRUE(font) << c.name;
        EXPECT_EQ(font->FaceWeight(), c.faceWeight) << c.name;
        EXPECT_EQ(font->FaceItalic(), c.faceItalic) << c.name;
        EXPECT_EQ(font->SyntheticBold(), c.synthBold) << c.name;
        EXPECT_EQ(font->SyntheticItalic(), c.synthItalic) << c.name;
    }
    auto regular = platform::Font::Create(nullptr, -20, 400, false, "DejaVu Sans");
    auto bold = platform::Font::Create(nullptr, -20, 700, false, "DejaVu Sans");
    // Compares real widths, so the bold face has to be the one in use and not merely the one
    // reported.
    EXPECT_GT(bold->Measure("Moorfen").width, regular->Measure("Moorfen").width);
}

TEST_F(PlatformFontTest, OnlyAnUprightFaceGivesSyntheticBoldAndItalic) {
    // The new name has as many letters as the old one, so no offset in the file moves. Under a
    // name that no installed font has, the installed bold and italic faces cannot be chosen.
    std::string bytes = Renamed(Font(content::DEJAVU_SERIF), "DejaVu", "Moorfe");
    ASSERT_EQ(AddFontMemResource(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(RegisteredFontFaces().at(0).family, "Moorfe Serif");
    auto plain = platform::Font::Create(nullptr, -20, 400, false, "Moorfe Serif");
    // The only face of this family has weight 400 and is upright, so both the weight and the slant
    // must be made up.
    auto made = platform::Font::Create(nullptr, -20, 700, true, "Moorfe Serif");
    ASSERT_TRUE(plain && made);
    EXPECT_EQ(made->Family(), "Moorfe Serif");
    EXPECT_EQ(made->FaceWeight(), 400);
    EXPECT_TRUE(made->SyntheticBold());
    EXPECT_TRUE(made->SyntheticItalic());
    EXPECT_FALSE(plain->SyntheticBold() || plain->SyntheticItalic());
    // Synthetic bold may leave the advances as they are; it must not make them smaller.
    EXPECT_GE(made->Measure("Moorfen").width, plain->Measure("Moorfen").width);
}

TEST_F(PlatformFontTest, UnknownFacesFallBackToTheInstalledFamily) {
    // Nothing is registered here. The first two names match no family and fall back, while the
    // third is found among the installed fonts.
    for (const char* face : {"No Such Face", "", "DejaVu Sans Mono"}) {
        auto font = platform::Font::Create(nullptr, -16, 400, false, face);
        ASSERT_TRUE(font) << face;
        EXPECT_EQ(font->Family(), *face == 'D' ? "DejaVu Sans Mono" : kFallbackFontFamily) << face;
        EXPECT_GT(font->Measure("x").width, 0) << face;
    }
}

TEST_F(PlatformFontTest, LineMetricsFollowTheWindowsCell) {
    const std::string bytes = Font(content::DEJAVU_SANS);
    const SfntFace info = ReadSfntFaces(bytes).at(0);
    ASSERT_EQ(AddFontMemResource(bytes.data(), bytes.size()), 1);
    for (int ppem : {11, 16, 19, 48}) {
        auto font = platform::Font::Create(nullptr, -ppem, 400, false, "DejaVu Sans");
        ASSERT_TRUE(font);
        // Ascent and descent are rounded separately and then added; rounding their sum could
        // differ by a pixel. With 2048 units per em, an ascent of 1900 units at 16 pixels would be
        // 14.84, so 15.
        const int ascent = int(std::lround(double(info.cellAscent) * ppem / info.unitsPerEm));
        const int descent = int(std::lround(double(info.cellDescent) * ppem / info.unitsPerEm));
        EXPECT_EQ(font->PixelHeight(), ppem);
        EXPECT_EQ(font->Ascent(), ascent);
        EXPECT_EQ(font->CellHeight(), ascent + descent);
        EXPECT_EQ(font->Measure("Ay").height, ascent + descent);
    }
    // Zero means the default of 16 pixels, and huge requests are limited to 512.
    EXPECT_EQ(platform::Font::Create(nullptr, 0, 400, false, "DejaVu Sans")->PixelHeight(), 16);
    EXPECT_EQ(platform::Font::Create(nullptr, -100000, 400, false, "DejaVu Sans")->PixelHeight(), 512);
    // A positive height asks for the whole cell.
    auto byCell = platform::Font::Create(nullptr, 38, 400, false, "DejaVu Sans");
    // One pixel of slack, because a cell is made of two rounded parts and cannot hit every height
    // exactly.
    EXPECT_NEAR(byCell->CellHeight(), 38, 1);
}

TEST_F(PlatformFontTest, WidthsAreSumsOfAdvancesOfWindows1252Characters) {
    Register(content::DEJAVU_SANS);
    auto font = platform::Font::Create(nullptr, -32, 400, false, "DejaVu Sans");
    ASSERT_TRUE(font);
    auto width = [&](const char* text) { return font->Measure(text).width; };
    EXPECT_EQ(font->Measure("").width, 0);
    // An empty text has no height either, unlike a text with any visible character, which is a
    // full cell high.
    EXPECT_EQ(font->Measure("").height, 0);
    // "AV" is a pair that kerning would normally pull together, so it would show any kerning.
    EXPECT_EQ(width("AV"), width("A") + width("V")) << "no kerning";
    EXPECT_EQ(width("a\tb\r\n"), width("ab")) << "control characters take no room";
    EXPECT_GT(width(" "), 0);
    // 0x80 is the euro sign in Windows-1252; 0x81 is unassigned and shows as a question mark.
    EXPECT_NE(width("\x80"), width("?"));
    EXPECT_EQ(width("\x81"), width("?"));
    EXPECT_EQ(width("\xE9"), width("e")) << "e acute has the advance of e";
    // Without a device nothing is drawn and nothing is cached.
    font->DrawLine(0, 0, 0xFFFFFFFF, "text");
    EXPECT_EQ(font->CachedLines(), 0u);
}

TEST_F(PlatformFontTest, DamagedRegisteredFontIsUsedWithoutHarm) {
    // The tables' directory is whole but the glyph data is cut off.
    std::string bytes = Font(content::DEJAVU_SANS_MONO);
    bytes.resize(bytes.size() / 3);
    int faces = AddFontMemResource(bytes.data(), bytes.size());
    auto font = platform::Font::Create(nullptr, -16, 400, false, "DejaVu Sans Mono");
    // Whether the shortened file is accepted is left open. If it is, measuring and drawing must
    // cope with glyph data that is not there; the results are not compared, since getting through
    // the calls is the test.
    if (faces == 1 && font) {
        font->Measure("Moorfen \x80\xE9");
        font->DrawLine(0, 0, 0xFFFFFFFF, "Moorfen");
    }
    SUCCEED();
}

}  // namespace
}  // namespace fonts_test
