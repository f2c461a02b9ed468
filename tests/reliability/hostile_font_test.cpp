// A font file the font fuzzer found: a damaged outline whose glyphs reach thousands of pixels
// from their pen. Drawing a line with it once asked SDL for surfaces of hundreds of megabytes
// each, gigabytes in all; its glyphs now take their advance and draw nothing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/font.h"
#include "platform/system.h"
#include "tests/support/device_fixture.h"

namespace reliability_test {
namespace {

// SDL's allocations, passed on to its own functions; the largest single request is kept.
SDL_malloc_func g_malloc;
SDL_calloc_func g_calloc;
SDL_realloc_func g_realloc;
SDL_free_func g_free;
size_t g_largest = 0;

void* CountedMalloc(size_t size) {
    g_largest = std::max(g_largest, size);
    return g_malloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
    g_largest = std::max(g_largest, count * size);
    return g_calloc(count, size);
}
void* CountedRealloc(void* block, size_t size) {
    g_largest = std::max(g_largest, size);
    return g_realloc(block, size);
}

class HostileFontTest : public device_test::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(Start(false));
        platform::ClearFontRegistryForTests();
        SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
        ASSERT_EQ(SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, g_free), 0);
        g_largest = 0;
    }
    void TearDown() override {
        SDL_SetMemoryFunctions(g_malloc, g_calloc, g_realloc, g_free);
        platform::ClearFontRegistryForTests();
        DeviceTest::TearDown();
    }
};

TEST_F(HostileFontTest, GlyphsReachingFarFromTheirPenDrawNothing) {
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(
        std::string(MOORFEN_SOURCE_DIR) + "/tests/reliability/cases/font_file_oom.ttf", &bytes));
    ASSERT_EQ(platform::AddFontMemResource(bytes.data(), bytes.size()), 1);
    // Font names are asked in Windows-1252, as the font table gives them.
    const std::string family = platform::Utf8ToCp1252(platform::RegisteredFontFaces().at(0).family);
    for (int height : {-16, 40}) {
        std::unique_ptr<platform::Font> font =
            platform::Font::Create(g_pd3dDevice, height, 700, true, family.c_str());
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font->Family(), platform::RegisteredFontFaces()[0].family);
        EXPECT_GT(font->Measure("Marsh \xC9t\xE9 \x80 gyQ|").width, 0) << "the advances stay";
        ASSERT_EQ(g_pd3dDevice->BeginScene(), platform::D3D_OK);
        font->Begin();
        font->DrawLine(10, 10, 0xFFFFFFFF, "Marsh \xC9t\xE9 \x80 gyQ|");
        font->End();
        g_pd3dDevice->EndScene();
    }
    EXPECT_LT(g_largest, size_t(64) << 20);
}

}  // namespace
}  // namespace reliability_test
