/*
 * Draws interface text with a real device onto a grey background and judges the result from the
 * pixels read back. SetUp starts the device, writes a four-row font table and loads the fonts; a
 * test then draws, turns the back buffer into a list of green values with Green, and often reduces
 * that to the rectangle of bright, dark or changed pixels. Tests that compare two drawings call
 * ClearGrey between them, because drawings add up in the back buffer.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/game/interface_fonts.h"
#include "engine/game/text_manager.h"
#include "platform/font.h"
#include "platform/sdl_device.h"
#include "shell/file_cache.h"
#include "tests/support/device_fixture.h"
#include "tests/fonts/font_bytes.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/archive_builder.h"
#include "tools/content/dejavu_fonts.h"
#include "tools/content/font_table_writer.h"

namespace fonts_test {
namespace {

using platform::RECT;

// Has to equal the channels of the colour in ClearGrey, since pixels are judged by their distance
// from it.
constexpr int kGrey = 128;
// White with an alpha of 0xCE, which is 206, so even fully covered pixels stay short of white.
constexpr uint32_t kText = 0xCEFFFFFF;
// Slot numbers follow the order of the rows that SetUp writes into the font table.
enum : int16_t { kPlain = 0, kShadow = 1, kStroke = 2, kSmall = 3 };

// The default stands for "no pixel matched", so comparing with Box{} asks whether nothing was
// drawn.
struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;  // right and bottom exclusive
    bool operator==(const Box&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to print boxes in failure
// messages.
void PrintTo(const Box& b, std::ostream* os) {
    *os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

class RenderTest : public device_test::DeviceTest {
protected:
    // The device must be running before the fonts are made, because they hold on to it, and the
    // table must be on disk before LoadFonts reads it.
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(Start(false));
        platform::ClearFontRegistryForTests();
        content::ArchiveBuilder text;
        text.Add(content::FONT_TABLE_PATH, content::FontTableWriter()
                                               .Row({"DejaVu Sans", 36, "", ""})
                                               .Row({"DejaVu Sans", 36, "", "shadow"})
                                               .Row({"DejaVu Sans", 36, "", "stroke"})
                                               .Row({"DejaVu Sans", 12, "", ""})
                                               .Text());
        ASSERT_TRUE(folder.WriteArchive("text", text.Build()));
        fonts = std::make_unique<CInterfaceFonts>();
        fonts->LoadFonts();
        ASSERT_NE(fonts->Font(kSmall), nullptr);
        ClearGrey();
    }
    void TearDown() override {
        // One test points this global at the fixture's fonts; it is cleared before they are
        // destroyed so that it never dangles.
        g_pInterfaceFonts = nullptr;
        // Fonts hold the device: they go first.
        fonts.reset();
        DeviceTest::TearDown();
    }

    void ClearGrey() { g_pd3dDevice->Clear(0, nullptr, platform::D3DCLEAR_TARGET, 0xFF808080, 1.0f, 0); }

    // The green channel of the area around (0, 0)-(400, 300).
    std::vector<int> Green() {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer(RECT{0, 0, kW, kH}, &pixels));
        std::vector<int> green;
        // One channel is enough: background, text and effects are grey, white and black, whose
        // channels are equal.
        for (uint32_t p : pixels) green.push_back(int(p >> 8 & 0xFF));
        return green;
    }
    static Box BoxOf(const std::vector<int>& green, const std::function<bool(int)>& keep) {
        Box b;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (!keep(green[size_t(y) * kW + x])) continue;
                // Rows are scanned from the top, so the first match fixes the top and the latest
                // one the bottom, while left and right need comparing. A single pixel at (5, 7)
                // gives (5,7)-(6,8).
                if (b.left < 0 || x < b.left) b.left = x;
                if (b.top < 0) b.top = y;
                b.right = std::max(b.right, x + 1);
                b.bottom = y + 1;
            }
        }
        return b;
    }
    // The margin of 40 leaves out faint antialiased edges. Changed has no margin and catches even
    // those.
    static Box Bright(const std::vector<int>& g) { return BoxOf(g, [](int v) { return v > kGrey + 40; }); }
    static Box Dark(const std::vector<int>& g) { return BoxOf(g, [](int v) { return v < kGrey - 40; }); }
    static Box Changed(const std::vector<int>& g) { return BoxOf(g, [](int v) { return v != kGrey; }); }

    static constexpr int kW = 400;
    static constexpr int kH = 300;
    TempWorkFolder folder;
    CFileCache cache;
    std::unique_ptr<CInterfaceFonts> fonts;
};

TEST_F(RenderTest, TextAlphaIsTheSmallerOfColourAndGivenAlpha) {
    // Inside a stem of "I" the coverage is whole: the pixel is the colour blended at its alpha.
    const std::pair<int16_t, int> cases[] = {{255, 0xCE}, {64, 64}, {0, 0}};
    for (auto [alpha, shown] : cases) {
        ClearGrey();
        fonts->DrawTextLine(kPlain, 100, 100, kText, "I", alpha);
        std::vector<int> g = Green();
        const int peak = *std::max_element(g.begin(), g.end());
        // Alpha 0xCE gives 128 + 127 * 206 / 255 = 230.6, alpha 64 gives 159.9, and alpha 0 leaves
        // the grey at 128.
        EXPECT_NEAR(peak, kGrey + (255 - kGrey) * shown / 255.0, 1.5) << alpha;
    }
}

TEST_F(RenderTest, InkLiesInTheLineCellOnTheBaseline) {
    platform::Font* font = fonts->Font(kPlain)->PlatformFont();
    TextSize size = fonts->MeasureText(kPlain, "H");
    fonts->DrawTextLine(kPlain, 100, 100, kText, "H", 255);
    Box h = Bright(Green());
    EXPECT_GE(h.left, 100);
    EXPECT_LE(h.right, 100 + size.width);
    EXPECT_GE(h.top, 100);
    // The bottom is exclusive, so the last inked row is the one just above the baseline.
    EXPECT_EQ(h.bottom, 100 + font->Ascent()) << "H stands on the baseline";

    // Letters taller than H, or going below the baseline, keep the same baseline.
    for (const char* tall : {"\xC5", "\xC9", "\xD1"}) {
        ClearGrey();
        fonts->DrawTextLine(kPlain, 100, 100, kText, tall, 255);
        Box b = Bright(Green());
        EXPECT_EQ(b.bottom, h.bottom) << tall;
        EXPECT_LT(b.top, h.top) << tall;
    }
    ClearGrey();
    fonts->DrawTextLine(kPlain, 100, 100, kText, "p", 255);
    Box p = Bright(Green());
    EXPECT_GT(p.bottom, h.bottom);
    EXPECT_LE(p.bottom, 100 + size.height);
}

// The effect copies widen what the text covers by their offsets; the shadow is dark.
// SDL_ttf moves the baseline down in its surfaces when a glyph rises above its ascent (the
// horizontal header's, here made small); the line cell's baseline stays where the Windows
// metrics put it.
TEST_F(RenderTest, GlyphsAboveTheRenderersAscentKeepTheBaseline) {
    // A family name of the same length keeps the file's offsets valid, and a name of its own makes
    // sure that the edited file is used and not the installed font.
    std::string bytes = Renamed(content::ReadDejaVuFont(content::DEJAVU_SANS).value_or(""), "DejaVu", "Lowhea");
    // 600 of 2048 units are about 14 pixels at this size, well below the top of an "H".
    ASSERT_TRUE(SetHheaAscender(&bytes, 600));
    ASSERT_EQ(platform::AddFontMemResource(bytes.data(), bytes.size()), 1);
    // 48 pixels is the size of the plain slot, 36 * 96 / 72, so the two drawings can be compared
    // box for box.
    auto font = platform::Font::Create(g_pd3dDevice, -48, 400, false, "Lowhea Sans");
    ASSERT_TRUE(font);
    font->DrawLine(100, 100, kText, "H");
    Box low = Bright(Green());
    ClearGrey();
    fonts->DrawTextLine(kPlain, 100, 100, kText, "H", 255);
    EXPECT_EQ(low, Bright(Green()));
    EXPECT_EQ(low.bottom, 100 + font->Ascent());
}

TEST_F(RenderTest, ShadowFallsOnePixelRightAndDown) {
    fonts->DrawTextLine(kPlain, 100, 100, kText, "I", 255);
    Box text = Changed(Green());
    ClearGrey();
    fonts->DrawTextLine(kShadow, 100, 100, kText, "I", 255);
    std::vector<int> g = Green();
    // Only the right and bottom edges move, so the copies lie to the right of and below the text
    // and none to its left or above.
    EXPECT_EQ(Changed(g), (Box{text.left, text.top, text.right + 1, text.bottom + 1}));
    EXPECT_EQ(Dark(g).bottom, text.bottom + 1);
    EXPECT_GT(Dark(g).top, text.top);
}

TEST_F(RenderTest, StrokeSurroundsTheTextByOnePixel) {
    fonts->DrawTextLine(kPlain, 100, 100, kText, "I", 255);
    Box text = Changed(Green());
    ClearGrey();
    fonts->DrawTextLine(kStroke, 100, 100, kText, "I", 255);
    std::vector<int> g = Green();
    // Here all four edges move by one pixel, unlike the shadow's two.
    EXPECT_EQ(Changed(g), (Box{text.left - 1, text.top - 1, text.right + 1, text.bottom + 1}));
    EXPECT_EQ(Dark(g).top, text.top - 1);
    EXPECT_EQ(Dark(g).bottom, text.bottom + 1);
}

TEST_F(RenderTest, LowerAlphaLightensTheShadow) {
    fonts->DrawTextLine(kShadow, 100, 100, kText, "I", 255);
    std::vector<int> full = Green();
    ClearGrey();
    fonts->DrawTextLine(kShadow, 100, 100, kText, "I", 64);
    std::vector<int> faint = Green();
    const int darkestFull = *std::min_element(full.begin(), full.end());
    const int darkestFaint = *std::min_element(faint.begin(), faint.end());
    // At most three copies of black at 64 over grey, at least one.
    EXPECT_LT(darkestFull, darkestFaint);
    // Each copy keeps 1 - 64 / 255 = 0.749 of what lies below it. One copy gives 95.9 and three
    // give 53.8, so with the slack the darkest pixel may lie between 52 and 96.
    EXPECT_GE(darkestFaint, int(kGrey * (1 - 64 / 255.0) * (1 - 64 / 255.0) * (1 - 64 / 255.0)) - 1);
    EXPECT_LE(darkestFaint, int(kGrey * (1 - 64 / 255.0)) + 1);
}

TEST_F(RenderTest, UnderscoreShowsAsSpace) {
    fonts->DrawTextLine(kSmall, 50, 50, kText, "a_b", 255);
    std::vector<int> underscored = Green();
    ClearGrey();
    fonts->DrawTextLine(kSmall, 50, 50, kText, "a b", 255);
    // The whole picture is compared, so the letter after the underscore must also stand where it
    // would after a space.
    EXPECT_EQ(underscored, Green());
}

TEST_F(RenderTest, ViewportClipsWithoutMovingTheText) {
    fonts->DrawTextLine(kPlain, 90, 80, kText, "MMMM", 255);
    const std::vector<int> whole = Green();
    ClearGrey();
    const Box inside{100, 100, 140, 120};
    // Starts at (100, 100) and is 40 by 20, the same area as the box above. The text starts
    // outside it, at (90, 80), so text placed relative to the viewport would show up as shifted.
    platform::D3DVIEWPORT9 viewport{100, 100, 40, 20, 0.0f, 1.0f};
    ASSERT_TRUE(SetViewport(&viewport));
    fonts->DrawTextLine(kPlain, 90, 80, kText, "MMMM", 255);
    SetFullViewport();
    const std::vector<int> clipped = Green();
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
            const size_t i = size_t(y) * kW + x;
            ASSERT_EQ(clipped[i], in ? whole[i] : kGrey) << x << "," << y;
        }
    }
    Box drawn = Changed(whole);
    // Makes sure that the text reaches past the viewport on all four sides; otherwise the
    // comparison above could pass without any clipping.
    EXPECT_TRUE(drawn.left < inside.left && drawn.top < inside.top && drawn.right > inside.right &&
                drawn.bottom > inside.bottom);
}

TEST_F(RenderTest, FontsDrawAgainAfterTheDeviceIsReset) {
    platform::Font* font = fonts->Font(kPlain)->PlatformFont();
    fonts->DrawTextLine(kPlain, 100, 100, kText, "Moorfen", 255);
    const std::vector<int> drawn = Green();
    EXPECT_EQ(font->CachedLines(), 1u);

    // Cached lines belong to the renderer, so they are dropped before the device is reset.
    fonts->OnDeviceLost();
    EXPECT_EQ(font->CachedLines(), 0u);
    ASSERT_EQ(g_pd3dDevice->Reset(&g_d3dpp), platform::D3D_OK);
    ClearGrey();
    fonts->DrawTextLine(kPlain, 100, 100, kText, "Moorfen", 255);
    EXPECT_EQ(Changed(Green()), Box{}) << "nothing is drawn between the lost and reset hooks";
    fonts->OnDeviceReset();
    fonts->DrawTextLine(kPlain, 100, 100, kText, "Moorfen", 255);
    EXPECT_EQ(Green(), drawn);

    // The system takes the renderer away; the fonts were not told (their lines went with it).
    SDL_Event event{};
    event.type = SDL_RENDER_DEVICE_RESET;
    // Pushing an event runs SDL's event watches at once, and the flush then takes it out of the
    // queue. The loss must therefore be noticed during the push, since Present reports it without
    // the event ever being polled.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    SDL_FlushEvent(SDL_RENDER_DEVICE_RESET);
    const uint32_t generation = platform::SdlRendererGeneration(g_pd3dDevice);
    EXPECT_EQ(g_pd3dDevice->Present(), platform::D3DERR_DEVICELOST);
    ASSERT_EQ(g_pd3dDevice->Reset(&g_d3dpp), platform::D3D_OK);
    ASSERT_EQ(platform::SdlRendererGeneration(g_pd3dDevice), generation + 1);
    ClearGrey();
    fonts->DrawTextLine(kPlain, 100, 100, kText, "Moorfen", 255);
    EXPECT_EQ(Green(), drawn);
    // Still one line: the stale one from the old renderer was replaced, not kept beside the new
    // one.
    EXPECT_EQ(font->CachedLines(), 1u);
}

TEST_F(RenderTest, TextListShowsATextOnlyWhileItIsSubmitted) {
    // The text list is given no fonts of its own and draws through this global.
    g_pInterfaceFonts = fonts.get();
    CTextManager list;
    list.AddText(kSmall, RECT{0, 0, 400, 300}, kText, "Moorfen", 255, 1 | 4);
    list.Draw();
    Box shown = Changed(Green());
    // The limits surround (200, 150), the middle of the 400 by 300 rectangle.
    EXPECT_GT(shown.left, 150);
    EXPECT_LT(shown.right, 250);
    EXPECT_GT(shown.top, 130);
    EXPECT_LT(shown.bottom, 170);
    ClearGrey();
    // Drawing used up the list, so without another AddText nothing appears. A text that should
    // stay visible has to be added again for each frame.
    list.Draw();
    EXPECT_EQ(Changed(Green()), Box{});
}

}  // namespace
}  // namespace fonts_test
