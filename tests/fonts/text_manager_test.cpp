/*
 * These tests run CTextManager against recording fonts and check how submitted texts become
 * entries, are drawn and leave again. A frame is some AddText or AddTextAt calls followed by Draw.
 * Draw shows what was submitted since the previous Draw, and an entry not submitted again is
 * dropped by the next one. The list reaches the fonts through the global g_pInterfaceFonts, which
 * the fixture sets for each test.
 */
#include "engine/game/text_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fonts/fake_fonts.h"

namespace fonts_test {
namespace {

using platform::RECT;
using Calls = std::vector<std::string>;

class TextListTest : public testing::Test {
protected:
    void SetUp() override { g_pInterfaceFonts = &fonts; }
    // The global must not outlive the fixture's fonts, or later code would reach a destroyed
    // object.
    void TearDown() override { g_pInterfaceFonts = nullptr; }

    // One frame's drawing step: what the list drew.
    Calls Frame() {
        // Clearing first leaves only the calls of this one Draw in the record.
        fonts.Clear();
        list.Draw();
        return fonts.calls;
    }

    FakeFonts fonts;
    CTextManager list;
};

TEST_F(TextListTest, SameTextAndRectangleInOneFrameIsOneEntry) {
    list.AddText(4, RECT{10, 10, 200, 100}, 0xFF0000FF, "Hello", 255, 0);
    list.AddText(4, RECT{10, 10, 200, 100}, 0x80FF0000, "HELLO", 100, 2);
    EXPECT_EQ(Frame(), (Calls{"B4", "D4:HELLO", "E4"}));
    ASSERT_EQ(fonts.lines.size(), 1u);
    // Right-aligned (the second format) at the lowered alpha (the second alpha and colour).
    EXPECT_EQ(fonts.lines[0].x, 200 - 50);
    // The second colour's alpha 0x80 is 128; the argument 100 lowers it to 0x64.
    EXPECT_EQ(fonts.lines[0].colour, 0x64FF0000u);
    ASSERT_EQ(list.Entries().size(), 1u);
}

TEST_F(TextListTest, TextChangingOnlyInLetterCaseShowsTheNewSpelling) {
    list.AddText(4, RECT{0, 0, 300, 50}, 0xFFFFFFFF, "anna", 255, 0);
    EXPECT_EQ(Frame(), (Calls{"B4", "D4:anna", "E4"}));
    list.AddText(4, RECT{0, 0, 300, 50}, 0xFFFFFFFF, "Anna", 255, 0);
    EXPECT_EQ(Frame(), (Calls{"B4", "D4:Anna", "E4"}));
}

TEST_F(TextListTest, SameTextInTwoRectanglesIsDrawnTwice) {
    // The texts match but for letter case, so only the rectangles keep these two entries apart.
    list.AddTextAt(2, 0, 0, 0xFFFFFFFF, "Key", 255);
    list.AddTextAt(2, 0, 30, 0xFFFFFFFF, "key", 255);
    EXPECT_EQ(Frame(), (Calls{"B2", "D2:Key", "D2:key", "E2"}));
    EXPECT_EQ(fonts.lines[1].y, 30);
    const TextEntry& e = *list.Entries()[1];
    // AddTextAt builds the rectangle itself from the point: 1024 wide from x 0 and 768 high from
    // y, with format 0 for top left.
    EXPECT_EQ(e.rect.right, 1024);
    EXPECT_EQ(e.rect.bottom, 30 + 768);
    EXPECT_EQ(e.format, 0u);
}

TEST_F(TextListTest, FontsAreDrawnInNumberOrderEachInOneBatch) {
    // The fonts alternate on purpose: the drawing must regroup them, yet keep the order of
    // submission within one font.
    list.AddTextAt(3, 0, 0, 0xFFFFFFFF, "a", 255);
    list.AddTextAt(2, 0, 20, 0xFFFFFFFF, "b", 255);
    list.AddTextAt(3, 0, 40, 0xFFFFFFFF, "c", 255);
    list.AddTextAt(2, 0, 60, 0xFFFFFFFF, "d", 255);
    EXPECT_EQ(Frame(), (Calls{"B2", "D2:b", "D2:d", "E2", "B3", "D3:a", "D3:c", "E3"}));
}

TEST_F(TextListTest, TextsLiveWhileTheyAreSubmitted) {
    // Frame 1: a still text, a moving text and a text submitted only once.
    list.AddTextAt(0, 0, 0, 0xFFFFFFFF, "still", 255);
    list.AddTextAt(0, 100, 0, 0xFFFFFFFF, "moving", 255);
    list.AddTextAt(0, 0, 50, 0xFFFFFFFF, "once", 255);
    EXPECT_EQ(Frame(), (Calls{"B0", "D0:still", "D0:moving", "D0:once", "E0"}));

    // Frame 2: the moving text a pixel further; a text submitted after the drawing step.
    list.AddTextAt(0, 0, 0, 0xFFFFFFFF, "still", 255);
    // The new position makes this a new entry, and the one at 100 was not submitted again, so the
    // text must show once and not leave a copy behind.
    list.AddTextAt(0, 101, 0, 0xFFFFFFFF, "moving", 255);
    EXPECT_EQ(Frame(), (Calls{"B0", "D0:still", "D0:moving", "E0"}));
    ASSERT_EQ(fonts.lines.size(), 2u);
    EXPECT_EQ(fonts.lines[1].x, 101);
    // Submitted after this frame's Draw, so it must survive until the next one although it has not
    // been drawn yet.
    list.AddTextAt(0, 0, 90, 0xFFFFFFFF, "late", 255);

    // Frame 3: the late text shows now; nothing else was submitted again.
    EXPECT_EQ(Frame(), (Calls{"B0", "D0:late", "E0"}));
    EXPECT_EQ(Frame(), Calls{});
    EXPECT_TRUE(list.Entries().empty());
}

TEST_F(TextListTest, FontNumbersOutsideTheTableAreKeptButNeverDrawn) {
    // The second round shows that entries with unusable fonts neither pile up nor vanish: the
    // count stays at 3.
    for (int frame = 0; frame < 2; ++frame) {
        list.AddTextAt(13, 0, 0, 0xFFFFFFFF, "thirteen", 255);
        list.AddTextAt(-1, 0, 0, 0xFFFFFFFF, "minus", 255);
        list.AddTextAt(1, 0, 0, 0xFFFFFFFF, "one", 255);
        EXPECT_EQ(Frame(), (Calls{"B1", "D1:one", "E1"}));
        EXPECT_EQ(list.Entries().size(), 3u);
    }
}

TEST_F(TextListTest, WithoutFontsEntriesStillComeAndGo) {
    g_pInterfaceFonts = nullptr;
    list.AddTextAt(0, 0, 0, 0xFFFFFFFF, "a", 255);
    // A null text must be accepted and still count as an entry.
    list.AddText(0, RECT{0, 0, 10, 10}, 0xFFFFFFFF, nullptr, 255, 0);
    EXPECT_EQ(Frame(), Calls{});
    EXPECT_EQ(list.Entries().size(), 2u);
    // Ageing goes on without fonts: the first Draw kept both entries, this one drops them.
    EXPECT_EQ(Frame(), Calls{});
    EXPECT_TRUE(list.Entries().empty());
}

}  // namespace
}  // namespace fonts_test
