/*
 * Checks a Direct3D 9 style device that draws through SDL: viewport clipping, clears, read-back,
 * loss, reset, scenes and creation. The fixture starts a windowed device and fills it with a
 * colour that is not white; the drawing tests then paint white through the device or its SDL
 * renderer, read the back buffer and compare the box the white pixels span. The loss tests walk
 * the return codes of Present, TestCooperativeLevel and Reset, where each answer depends on the
 * calls before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl_device.h"
#include "tests/support/device_fixture.h"

namespace device_test {
namespace {

using namespace platform;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

class BackBufferTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(Start(false));
        renderer_ = SdlRendererOf(g_pd3dDevice);
        ASSERT_NE(renderer_, nullptr);
        // Black with an alpha of 1: no pixel counts as white before a test draws, and the alpha
        // lets a test see that reads come back opaque.
        g_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x01000000, 1.0f, 0);
    }

    // The back buffer from (0, 0) to (w, h), one row after another.
    std::vector<uint32_t> Read(int w, int h) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer(RECT{0, 0, w, h}, &pixels));
        return pixels;
    }

    // The bounding box of the white pixels in the top-left w x h area, as left, top, right,
    // bottom (exclusive); all -1 when there are none.
    RECT WhiteBox(int w, int h) {
        std::vector<uint32_t> pixels = Read(w, h);
        RECT box{-1, -1, -1, -1};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Rows are scanned downwards, so the first white row fixes top and the latest one
                // sets bottom, while left and right can widen on any row. Adding 1 makes the far
                // edges exclusive: one white pixel at (3, 5) gives 3, 5, 4, 6.
                if (pixels[size_t(y) * w + x] != kWhite) continue;
                if (box.left < 0 || x < box.left) box.left = x;
                if (box.top < 0) box.top = y;
                if (x + 1 > box.right) box.right = x + 1;
                box.bottom = y + 1;
            }
        }
        return box;
    }

    // Draws through SDL directly, past the device, so a clipped result shows that the device's
    // viewport also binds the renderer's own calls.
    void FillWhite(int x, int y, int w, int h) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
        SDL_Rect rect{x, y, w, h};
        SDL_RenderFillRect(renderer_, &rect);
    }

    SDL_Renderer* renderer_ = nullptr;
};

void ExpectBox(const RECT& box, int left, int top, int right, int bottom) {
    EXPECT_EQ(box.left, left);
    EXPECT_EQ(box.top, top);
    EXPECT_EQ(box.right, right);
    EXPECT_EQ(box.bottom, bottom);
}

TEST_F(BackBufferTest, HeadlessRunsUseTheOpenGlRenderer) {
    const std::string name = DeviceRendererName();
    EXPECT_TRUE(name == "opengl" || name == "opengles2") << "renderer: " << name;
    RecordProperty("renderer", name);
}

TEST_F(BackBufferTest, ViewportClipsDrawingWithoutMovingIt) {
    D3DVIEWPORT9 viewport{10, 10, 20, 20, 0.0f, 1.0f};
    ASSERT_EQ(g_pd3dDevice->SetViewport(&viewport), D3D_OK);
    FillWhite(0, 0, 100, 100);
    ExpectBox(WhiteBox(120, 120), 10, 10, 30, 30);

    // A texture drawn at its absolute place, partly inside the viewport.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
    ASSERT_NE(texture, nullptr);
    std::vector<uint32_t> white(16 * 16, kWhite);
    SDL_UpdateTexture(texture, nullptr, white.data(), 16 * 4);
    SetFullViewport();
    g_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    ASSERT_EQ(g_pd3dDevice->SetViewport(&viewport), D3D_OK);
    // The texture covers x 22 to 38 and y 4 to 20; cut to the viewport's 10 to 30 this leaves 22,
    // 10, 30, 20. The fill above could not tell clipping from a moved origin, but this can:
    // shifted by 10, the texture would start at x 32, past the edge, and no white would show.
    SDL_Rect at{22, 4, 16, 16};
    SDL_RenderCopy(renderer_, texture, nullptr, &at);
    SDL_DestroyTexture(texture);
    ExpectBox(WhiteBox(120, 120), 22, 10, 30, 20);
}

TEST_F(BackBufferTest, ViewportStillClipsAfterPresent) {
    D3DVIEWPORT9 viewport{40, 8, 8, 4, 0.0f, 1.0f};
    ASSERT_EQ(g_pd3dDevice->SetViewport(&viewport), D3D_OK);
    ASSERT_EQ(g_pd3dDevice->Present(), D3D_OK);
    FillWhite(0, 0, 64, 64);
    ExpectBox(WhiteBox(64, 64), 40, 8, 48, 12);
}

TEST_F(BackBufferTest, EmptyViewportDrawsNothing) {
    D3DVIEWPORT9 viewport{10, 10, 50, 0, 0.0f, 1.0f};
    ASSERT_EQ(g_pd3dDevice->SetViewport(&viewport), D3D_OK);
    FillWhite(0, 0, 100, 100);
    // White here too, so the clear would show if a zero height were taken as no clipping at all.
    g_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFF, 1.0f, 0);
    ExpectBox(WhiteBox(100, 100), -1, -1, -1, -1);
}

TEST_F(BackBufferTest, ClearFillsTheViewportAndItsRectanglesOnly) {
    D3DVIEWPORT9 viewport{4, 4, 16, 16, 0.0f, 1.0f};
    ASSERT_EQ(g_pd3dDevice->SetViewport(&viewport), D3D_OK);
    g_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FFFFFF, 1.0f, 0);
    ExpectBox(WhiteBox(32, 32), 4, 4, 20, 20);

    g_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // Cut to the viewport, the first rectangle keeps 4 to 8 on both axes and the second keeps
    // nothing. The second begins at 30, inside the 32 x 32 area read below, so an unclipped fill
    // would widen the box.
    D3DRECT rects[] = {{0, 0, 8, 8}, {30, 30, 40, 40}};
    g_pd3dDevice->Clear(2, rects, D3DCLEAR_TARGET, 0xFFFFFF, 1.0f, 0);
    ExpectBox(WhiteBox(32, 32), 4, 4, 8, 8);
    // The back buffer reads opaque whatever alpha the colour had.
    EXPECT_EQ(Read(8, 8)[7 * 8 + 7], kWhite);
    // This pixel lies outside the viewport and still holds the colour from SetUp, whose alpha was
    // 1.
    EXPECT_EQ(Read(1, 1)[0], kBlack);
}

TEST_F(BackBufferTest, ResetGivesABlackBackBufferAndTheFullViewport) {
    g_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFF, 1.0f, 0);
    D3DVIEWPORT9 viewport{1, 2, 3, 4, 0.0f, 1.0f};
    ASSERT_EQ(g_pd3dDevice->SetViewport(&viewport), D3D_OK);
    ASSERT_EQ(g_pd3dDevice->Reset(&g_d3dpp), D3D_OK);
    D3DVIEWPORT9 read;
    ASSERT_EQ(g_pd3dDevice->GetViewport(&read), D3D_OK);
    EXPECT_EQ(read.Width, 1024u);
    EXPECT_EQ(read.Height, 768u);
    EXPECT_EQ(Read(1, 1)[0], kBlack);
    std::vector<uint32_t> corner;
    ASSERT_TRUE(g_pd3dDevice->ReadBackBuffer(RECT{1023, 767, 1024, 768}, &corner));
    EXPECT_EQ(corner[0], kBlack);
}

TEST_F(BackBufferTest, ReadBackRefusesAreasOutsideTheBackBuffer) {
    std::vector<uint32_t> pixels;
    EXPECT_FALSE(g_pd3dDevice->ReadBackBuffer(RECT{-1, 0, 4, 4}, &pixels));
    EXPECT_FALSE(g_pd3dDevice->ReadBackBuffer(RECT{1020, 0, 1025, 4}, &pixels));
    EXPECT_FALSE(g_pd3dDevice->ReadBackBuffer(RECT{4, 4, 4, 8}, &pixels));
}

TEST_F(BackBufferTest, LossStatesFollowPresentAndReset) {
    EXPECT_EQ(g_pd3dDevice->TestCooperativeLevel(), D3D_OK);
    LoseDeviceForTests(/*hold=*/true);
    EXPECT_EQ(g_pd3dDevice->Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(g_pd3dDevice->Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(g_pd3dDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_NE(g_pd3dDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(g_pd3dDevice->Reset(&g_d3dpp), D3DERR_DEVICELOST);

    ReleaseDeviceLossForTests();
    EXPECT_EQ(g_pd3dDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    FailResetsForTests(1);
    EXPECT_EQ(g_pd3dDevice->Reset(&g_d3dpp), D3DERR_DEVICELOST);
    // A failed reset leaves the device waiting for another try, not back in the lost state,
    // although Reset itself answered lost.
    EXPECT_EQ(g_pd3dDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(g_pd3dDevice->Reset(&g_d3dpp), D3D_OK);
    EXPECT_EQ(g_pd3dDevice->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(g_pd3dDevice->Present(), D3D_OK);
    DeviceCounters counters = GetDeviceCounters();
    // Three tries: one during the hold, one made to fail, one that worked. Failed tries count
    // among the resets.
    EXPECT_EQ(counters.resets, 3);
    EXPECT_EQ(counters.failedResets, 2);
}

TEST_F(BackBufferTest, RendererTakenBySystemIsMadeAgainByTheReset) {
    const uint32_t generation = SdlRendererGeneration(g_pd3dDevice);
    SDL_Event event{};
    event.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    // Taking the event out of the queue at once means no later poll can find it, so the device has
    // to notice it while it is being pushed.
    SDL_FlushEvent(SDL_RENDER_DEVICE_RESET);

    EXPECT_EQ(g_pd3dDevice->Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(g_pd3dDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    ASSERT_EQ(g_pd3dDevice->Reset(&g_d3dpp), D3D_OK);
    EXPECT_EQ(SdlRendererGeneration(g_pd3dDevice), generation + 1);
    // The reset replaced the renderer, so the pointer from SetUp is stale and must be fetched
    // again before drawing.
    renderer_ = SdlRendererOf(g_pd3dDevice);
    D3DVIEWPORT9 viewport{2, 2, 4, 4, 0.0f, 1.0f};
    ASSERT_EQ(g_pd3dDevice->SetViewport(&viewport), D3D_OK);
    FillWhite(0, 0, 16, 16);
    ExpectBox(WhiteBox(16, 16), 2, 2, 6, 6);
    EXPECT_EQ(g_pd3dDevice->Present(), D3D_OK);
}

TEST_F(BackBufferTest, ResetFailsWhileResourcesThatDoNotSurviveItAreAlive) {
    AddDeviceBoundResource(g_pd3dDevice, 1);
    EXPECT_EQ(g_pd3dDevice->Reset(&g_d3dpp), D3DERR_INVALIDCALL);
    // A refused reset leaves the device not reset even though it was never lost, so the resource
    // has to go and Reset be called again.
    EXPECT_EQ(g_pd3dDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    AddDeviceBoundResource(g_pd3dDevice, -1);
    EXPECT_EQ(g_pd3dDevice->Reset(&g_d3dpp), D3D_OK);
}

TEST_F(BackBufferTest, ScenesPairAndStopWithTheWindow) {
    EXPECT_EQ(g_pd3dDevice->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(g_pd3dDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(g_pd3dDevice->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(g_pd3dDevice->EndScene(), D3D_OK);

    // The frame that destroys the window draws nothing more, and nothing reports a loss.
    DestroyWindow(g_hWnd);
    // The scenes above are balanced, so this refusal comes from the destroyed window and not from
    // the pairing rule.
    EXPECT_NE(g_pd3dDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(g_pd3dDevice->Present(), D3DERR_INVALIDCALL);
}

TEST_F(BackBufferTest, OneDevicePerWindow) {
    IDirect3DDevice9* second = nullptr;
    D3DPRESENT_PARAMETERS pp = g_d3dpp;
    EXPECT_NE(g_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, g_hWnd,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &second),
              D3D_OK);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
}

}  // namespace
}  // namespace device_test
