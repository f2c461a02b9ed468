// The credits: the table read into blocks with their styles and fonts, laid out line by line
// down from the scroll position, pictures centred in their column, and the endless scroll.

#include "controllers/menus/menu_credits.h"
#include "tests/menus/menu_fixture.h"

namespace menus_test {
namespace {

constexpr uint32_t kPictureColour = 0xFFE0C040;

class CreditsTest : public MenuGame {
protected:
    void SetUp() override {
        MenuGame::SetUp();
        PutSlot(0, SlotBytes("Ann"));
        PutPicture("scenes\\menu\\credit_pic.png", 100, 50, kPictureColour);
    }
    void Open(const std::string& table) {
        Put("text", kCreditsFile, table);
        ASSERT_TRUE(StartInMenu());
        Click(50, 330);  // the menu's credits button
        ASSERT_TRUE(SettleIn("menu_credits"));
    }
    static CMenuCredits* Credits() {
        return g_pCurrentScene ? dynamic_cast<CMenuCredits*>(g_pCurrentScene->m_controller.get())
                               : nullptr;
    }
    // Draws one frame that does not move the scroll.
    void DrawAt(float scroll) {
        Credits()->m_scroll = scroll;
        game.Frame(0);
    }
};

// Heading block of three, two separators, a single line, a picture, a spacer and a last line.
const char* const kTable =
    "\"Heading\"\r\nLine one\r\nLine two\r\n\r\n\r\nSingle\r\nx\r\n"
    "scenes\\menu\\credit_pic.png\r\n\r\n<BR>\r\n\r\nLast\r\n";

TEST_F(CreditsTest, BlocksTakeTheirStylesAndFonts) {
    Open(kTable);
    ASSERT_NE(Credits(), nullptr);
    struct Want {
        const char* text;
        int16_t style;
        bool picture;
    } want[] = {{"Heading", CREDIT_HEADING, false}, {"Line one", CREDIT_LINE, false},
                {"Line two", CREDIT_LINE, false},   {"Single", CREDIT_SINGLE, false},
                {"scenes\\menu\\credit_pic.png", CREDIT_SINGLE, true},
                {"<BR>", CREDIT_SINGLE, false},     {"Last", CREDIT_SINGLE, false}};
    const std::vector<CreditLine>& lines = Credits()->m_lines;
    ASSERT_EQ(lines.size(), std::size(want));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, want[i].text) << i;
        EXPECT_EQ(lines[i].style, want[i].style) << i;
        EXPECT_EQ(lines[i].picture != nullptr, want[i].picture) << i;
    }
    EXPECT_EQ(CMenuCredits::FontOf(CREDIT_LINE), 6);
    EXPECT_EQ(CMenuCredits::FontOf(CREDIT_HEADING), 7);
    EXPECT_EQ(CMenuCredits::FontOf(CREDIT_SINGLE), 8);
}

TEST_F(CreditsTest, LinesAreLaidOutDownTheColumnFromTheScroll) {
    Open(kTable);
    DrawAt(100.0f);
    struct Want {
        const char* text;
        int16_t font;
        int32_t top;
    } want[] = {{"Heading", 7, 120}, {"Line one", 6, 140}, {"Line two", 6, 160},
                {"Single", 8, 200},  {"Last", 8, 350}};
    std::vector<TextEntry> texts = Texts();
    ASSERT_EQ(texts.size(), std::size(want)) << "no picture path and no spacer as text";
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, want[i].text);
        EXPECT_EQ(texts[i].font, want[i].font) << want[i].text;
        EXPECT_EQ(texts[i].rect.left, 587);
        EXPECT_EQ(texts[i].rect.right, 1004);
        EXPECT_EQ(texts[i].rect.top, want[i].top) << want[i].text;
        EXPECT_EQ(texts[i].rect.bottom, want[i].top + 100);
        EXPECT_EQ(texts[i].colour, 0xCEFFFFFFu);
        EXPECT_EQ(texts[i].alpha, 255);
        EXPECT_EQ(texts[i].format, 1u);
    }
    // The picture, 100 by 50, is centred in the 360 pixels from x 587, below its own line.
    EXPECT_EQ(PixelAt(717, 240), kPictureColour);
    EXPECT_EQ(PixelAt(816, 289), kPictureColour);
    EXPECT_NE(PixelAt(716, 260), kPictureColour);
    EXPECT_NE(PixelAt(817, 260), kPictureColour);
    EXPECT_NE(PixelAt(760, 290), kPictureColour);
}

TEST_F(CreditsTest, ALongLineWrapsAndPushesTheNextOneDown) {
    // Fifty characters are wider than the 417-pixel column: two lines of 20 pixels.
    Open(std::string(25, 'a') + " " + std::string(24, 'b') + "\r\nNext\r\n");
    DrawAt(0.0f);
    std::vector<TextEntry> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rect.top, 40) << "a heading moves down by its own height";
    EXPECT_EQ(texts[1].rect.top, 80);
}

TEST_F(CreditsTest, TheCreditsScrollUpAndStartAgainFromTheBottom) {
    Open(kTable);
    EXPECT_LT(Credits()->m_scroll, 768.0f) << "it has scrolled since the screen opened";
    const float before = Credits()->m_scroll;
    game.Frame(1000);
    EXPECT_FLOAT_EQ(Credits()->m_scroll, before - 50.0f);

    // Everything together moves y down by 270: the last line's bottom reaches 0 at -270.
    DrawAt(-270.0f);
    EXPECT_FLOAT_EQ(Credits()->m_scroll, -270.0f);
    DrawAt(-271.0f);
    EXPECT_FLOAT_EQ(Credits()->m_scroll, 768.0f);
}

TEST_F(CreditsTest, NoTableGivesNoLinesAndTheScreenStillRuns) {
    ASSERT_TRUE(StartInMenu());
    Click(50, 330);
    ASSERT_TRUE(SettleIn("menu_credits"));
    EXPECT_TRUE(Credits()->m_lines.empty());
    DrawAt(-1.0f);
    EXPECT_FLOAT_EQ(Credits()->m_scroll, 768.0f);
    EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace menus_test
