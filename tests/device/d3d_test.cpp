/*
 * Exercises Direct3D startup, the mode toggle, loss recovery, gamma, the cursor clip and the
 * viewport helpers on a device whose faults the tests arrange. A test sets up faults or display
 * modes, calls Start, acts through calls such as ToggleFullScreen or AppUpdate, then reads
 * g_d3dpp, the device counters and HookLog. This state is global, so a test that starts again
 * first releases the device, if it got one, then the window and its resources. Tests that check
 * hook order open a recording scene and compare HookLog with the expected sequence.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/game/in_game_bar.h"
#include "engine/game/interface.h"
#include "platform/sdl_window.h"
#include "tests/support/device_fixture.h"

namespace device_test {
namespace {

using namespace platform;

// Of the fields checked here, only the windowed flag, the swap effect and the presentation
// interval depend on the mode.
TEST_F(DeviceTest, PresentParametersFollowTheOptionsMode) {
    struct Case {
        bool fullScreen;
        BOOL windowed;
        D3DSWAPEFFECT swap;
        UINT interval;
    };
    const Case cases[] = {
        {true, 0, D3DSWAPEFFECT_FLIP, D3DPRESENT_INTERVAL_IMMEDIATE},
        {false, 1, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_DEFAULT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullScreen ? "full screen" : "window");
        ASSERT_TRUE(Start(c.fullScreen));
        ASSERT_NE(g_pD3D, nullptr);
        ASSERT_NE(g_pd3dDevice, nullptr);
        EXPECT_EQ(g_d3dpp.BackBufferWidth, 1024u);
        EXPECT_EQ(g_d3dpp.BackBufferHeight, 768u);
        EXPECT_EQ(g_d3dpp.BackBufferCount, 2u);
        EXPECT_EQ(g_d3dpp.MultiSampleType, D3DMULTISAMPLE_NONE);
        EXPECT_EQ(g_d3dpp.SwapEffect, c.swap);
        EXPECT_EQ(g_d3dpp.hDeviceWindow, g_hWnd);
        EXPECT_EQ(g_d3dpp.Windowed, c.windowed);
        // With the automatic depth buffer off, Direct3D ignores the format on the next line; that
        // check only pins the stored value.
        EXPECT_EQ(g_d3dpp.EnableAutoDepthStencil, 0);
        EXPECT_EQ(g_d3dpp.AutoDepthStencilFormat, D3DFMT_D16);
        EXPECT_EQ(g_d3dpp.Flags, 0u);
        EXPECT_EQ(g_d3dpp.FullScreen_RefreshRateInHz, 0u);
        EXPECT_EQ(g_d3dpp.PresentationInterval, c.interval);
        // Fixed caps, so pictures are cut into the same tiles everywhere.
        EXPECT_EQ(g_maxTextureWidth, 2048);
        EXPECT_EQ(g_maxTextureHeight, 2048);
        EXPECT_GT(g_maxPointSize, 0.0f);
        // The device goes before the window, because it presents into g_hWnd.
        ReleaseD3D();
        EXPECT_EQ(g_pD3D, nullptr);
        EXPECT_EQ(g_pd3dDevice, nullptr);
        DestroyWindow(g_hWnd);
        g_hWnd = nullptr;
        ReleaseWindowResources();
    }
}

// The test size must be set before Start, which fills in the limits. Width and height differ, so a
// swapped pair would show.
TEST_F(DeviceTest, CapsTakeTheTestTextureSize) {
    SetMaxTextureSizeForTests(512, 256);
    ASSERT_TRUE(Start(false));
    EXPECT_EQ(g_maxTextureWidth, 512);
    EXPECT_EQ(g_maxTextureHeight, 256);
}

// The rows break creation at different points: the Direct3D object, the display mode or
// CreateDevice itself. Whatever was made by then must be released, so both globals end up null
// even when only the last step failed.
TEST_F(DeviceTest, CreationFailuresLeaveNoDevice) {
    struct Case {
        const char* name;
        void (*arrange)();
    };
    const Case cases[] = {
        {"no Direct3D object", [] { FailDirect3DCreateForTests(true); }},
        {"no display mode", [] { FailDisplayModeForTests(true); }},
        {"out of video memory", [] { SetCreateDeviceResultForTests(D3DERR_OUTOFVIDEOMEMORY); }},
        {"not available", [] { SetCreateDeviceResultForTests(D3DERR_NOTAVAILABLE); }},
        {"invalid call", [] { SetCreateDeviceResultForTests(D3DERR_INVALIDCALL); }},
        {"other error", [] { SetCreateDeviceResultForTests(HRESULT(0x80004005u)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's fault, so that each row fails for its own reason.
        ResetDeviceTestHooks();
        c.arrange();
        EXPECT_FALSE(Start(false));
        EXPECT_EQ(g_pd3dDevice, nullptr);
        EXPECT_EQ(g_pD3D, nullptr);
        DestroyWindow(g_hWnd);
        g_hWnd = nullptr;
        ReleaseWindowResources();
    }
    // The window is free again for a device once the faults are gone.
    ResetDeviceTestHooks();
    EXPECT_TRUE(Start(false));
}

// A window takes the desktop's format whatever modes are listed. Full screen takes it only if a
// 1024x768 mode is listed in that format, and otherwise falls back to X8R8G8B8. In the second row
// the R5G6B5 desktop offers only 800x600, so full screen gets X8R8G8B8 while the window keeps
// R5G6B5.
TEST_F(DeviceTest, BackBufferFormatIsTheSmallestOfTheDesktopFormatsModes) {
    auto mode = [](UINT w, UINT h, D3DFORMAT f) { return D3DDISPLAYMODE{w, h, 60, f}; };
    struct Case {
        const char* name;
        D3DFORMAT desktop;
        std::vector<D3DDISPLAYMODE> modes;
        D3DFORMAT fullScreen;
        D3DFORMAT window;
    };
    const std::vector<Case> cases = {
        {"desktop format offers 1024x768", D3DFMT_R5G6B5,
         {mode(800, 600, D3DFMT_R5G6B5), mode(1024, 768, D3DFMT_R5G6B5),
          mode(1024, 768, D3DFMT_X8R8G8B8)},
         D3DFMT_R5G6B5, D3DFMT_R5G6B5},
        {"no 1024x768 mode in the desktop format", D3DFMT_R5G6B5,
         {mode(800, 600, D3DFMT_R5G6B5), mode(1024, 768, D3DFMT_X8R8G8B8)},
         D3DFMT_X8R8G8B8, D3DFMT_R5G6B5},
        {"no modes at all", D3DFMT_X1R5G5B5, {}, D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5},
    };
    for (const Case& c : cases) {
        for (bool fullScreen : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fullScreen ? ", full screen" : ", window"));
            SetDisplayModesForTests(mode(1920, 1080, c.desktop), c.modes);
            ASSERT_TRUE(Start(fullScreen));
            EXPECT_EQ(g_d3dpp.BackBufferFormat, fullScreen ? c.fullScreen : c.window);
            ReleaseD3D();
            DestroyWindow(g_hWnd);
            g_hWnd = nullptr;
            ReleaseWindowResources();
        }
    }
}

// A ramp entry is its index times (level * 32 + 97), capped at 65535. Level 5 gives the factor
// 257, which takes 255 to exactly 65535. Level 11 gives 449: entry 145 is 65105, but entry 146
// would be 65554 and is held at the cap.
TEST_F(DeviceTest, GammaLevelsGiveTheirRampsOnlyInFullScreen) {
    struct Case {
        int level;
        uint16_t at1, at128, at145, at146, at255;
    };
    const Case cases[] = {
        {0, 97, 12416, 14065, 14162, 24735},
        {5, 257, 32896, 37265, 37522, 65535},  // the identity
        {11, 449, 57472, 65105, 65535, 65535},
    };
    SetGammaCapForTests(true);
    ASSERT_TRUE(Start(true, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetGammaLevel(c.level);
        std::optional<D3DGAMMARAMP> ramp = GetAppliedGammaRamp();
        ASSERT_TRUE(ramp.has_value());
        EXPECT_EQ(ramp->red[0], 0);
        EXPECT_EQ(ramp->red[1], c.at1);
        EXPECT_EQ(ramp->red[128], c.at128);
        EXPECT_EQ(ramp->red[145], c.at145);
        EXPECT_EQ(ramp->red[146], c.at146);
        EXPECT_EQ(ramp->red[255], c.at255);
        // The channels share one curve, so a level changes brightness without tinting the picture.
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(ramp->green[i], ramp->red[i]);
            ASSERT_EQ(ramp->blue[i], ramp->red[i]);
        }
    }
    // The desktop gets its own ramp back at exit.
    ReleaseD3D();
    EXPECT_FALSE(GetAppliedGammaRamp().has_value());
    EXPECT_EQ(GetDeviceCounters().gammaRestores, 1);
}

// A ramp needs both full screen and the cap. The first half has the cap but a window, the second
// full screen but no cap, and no ramp may be set in either.
TEST_F(DeviceTest, GammaIsLeftAloneInAWindowAndWithoutTheCap) {
    SetGammaCapForTests(true);
    ASSERT_TRUE(Start(false, 0));
    for (int level : {0, 5, 11}) SetGammaLevel(level);
    EXPECT_EQ(GetDeviceCounters().gammaRampsSet, 0);
    EXPECT_FALSE(GetAppliedGammaRamp().has_value());

    ReleaseD3D();
    DestroyWindow(g_hWnd);
    ReleaseWindowResources();
    SetGammaCapForTests(false);
    ASSERT_TRUE(Start(true, 0));
    SetGammaLevel(11);
    EXPECT_EQ(GetDeviceCounters().gammaRampsSet, 0);
}

TEST_F(DeviceTest, ToggleGoesToFullScreenAndBackToACentredWindow) {
    SetGammaCapForTests(true);
    ASSERT_TRUE(Start(false, 3));
    const D3DFORMAT format = g_d3dpp.BackBufferFormat;
    OpenRecordingScene();
    // Fetched once and read after both toggles: the same SDL window serves both modes.
    SDL_Window* sdl = SdlWindowOf(g_hWnd);

    ASSERT_TRUE(ToggleFullScreen());
    EXPECT_EQ(gameState_->options.fullScreen, 1);
    EXPECT_TRUE(IsFullScreenWindow(g_hWnd));
    EXPECT_EQ(g_d3dpp.Windowed, 0);
    EXPECT_EQ(g_d3dpp.SwapEffect, D3DSWAPEFFECT_FLIP);
    EXPECT_EQ(g_d3dpp.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(g_d3dpp.BackBufferFormat, format);
    EXPECT_EQ(HookLog(), Then(kLostInOrder, kResetInOrder));
    EXPECT_EQ(GetDeviceCounters().resets, 1);
    ASSERT_TRUE(GetAppliedGammaRamp().has_value());
    // The level 3 given to Start waits while the game is in a window and is applied on entering
    // full screen: 3 * 32 + 97 = 193, so the last entry is 255 * 193 = 49215.
    EXPECT_EQ(GetAppliedGammaRamp()->red[255], 255 * (3 * 32 + 97));
    EXPECT_FALSE(g_deviceLost);

    HookLog().clear();
    ASSERT_TRUE(ToggleFullScreen());
    EXPECT_EQ(gameState_->options.fullScreen, 0);
    EXPECT_FALSE(IsFullScreenWindow(g_hWnd));
    EXPECT_EQ(g_d3dpp.Windowed, 1);
    EXPECT_EQ(g_d3dpp.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(g_d3dpp.PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
    EXPECT_EQ(HookLog(), Then(kLostInOrder, kResetInOrder));
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    SDL_GetWindowPosition(sdl, &x, &y);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(x, (kDesktopWidth - 1024) / 2);
    EXPECT_EQ(y, (kDesktopHeight - 768) / 2);
    // Leaving full screen gives the desktop its own colours back.
    EXPECT_FALSE(GetAppliedGammaRamp().has_value());
    EXPECT_EQ(GetDeviceCounters().gammaRestores, 1);
    EXPECT_EQ(g_pd3dDevice->Present(), D3D_OK);
}

// With one failure armed, the reset into full screen fails and the reset back succeeds. The toggle
// returns false, but the device works and the option, the window and g_d3dpp read as before.
TEST_F(DeviceTest, FailedToggleKeepsThePreviousModeAndTheGameRunning) {
    ASSERT_TRUE(Start(false));
    OpenRecordingScene();
    FailResetsForTests(1);

    EXPECT_FALSE(ToggleFullScreen());
    EXPECT_EQ(gameState_->options.fullScreen, 0);
    EXPECT_FALSE(IsFullScreenWindow(g_hWnd));
    EXPECT_EQ(g_d3dpp.Windowed, 1);
    EXPECT_EQ(g_d3dpp.SwapEffect, D3DSWAPEFFECT_DISCARD);
    // Lost hooks for the failed reset and for the reset back, then one reset bracket closed.
    EXPECT_EQ(HookLog(), Then(Then(kLostInOrder, kLostInOrder), kResetInOrder));
    EXPECT_TRUE(g_appRunning);
    EXPECT_TRUE(g_appActive);
    EXPECT_FALSE(g_deviceLost);
    EXPECT_EQ(g_pd3dDevice->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(g_pd3dDevice->Present(), D3D_OK);
}

// With two failures armed, the switch and the way back both fail, so the toggle ends with the
// device lost. The settings must still return to full screen, so that the next frame's recovery
// comes up in the old mode.
TEST_F(DeviceTest, ToggleWhoseResetBackFailsLeavesTheRecoveryToTheFrame) {
    ASSERT_TRUE(Start(true));
    OpenRecordingScene();
    FailResetsForTests(2);

    EXPECT_FALSE(ToggleFullScreen());
    EXPECT_EQ(gameState_->options.fullScreen, 1);
    EXPECT_TRUE(IsFullScreenWindow(g_hWnd));
    EXPECT_EQ(g_d3dpp.Windowed, 0);
    EXPECT_TRUE(g_deviceLost);
    EXPECT_TRUE(g_appRunning);

    HookLog().clear();
    AppUpdate(0.016f);
    EXPECT_FALSE(g_deviceLost);
    EXPECT_EQ(HookLog(), Then(kLostInOrder, kResetInOrder));
    EXPECT_EQ(g_d3dpp.Windowed, 0);
}

// While the loss is held, the toggle must give up before it changes anything. Running the lost
// hooks here would make the scene let go of its device resources with no reset to follow.
TEST_F(DeviceTest, ToggleWaitsWhileTheDeviceCannotBeReset) {
    ASSERT_TRUE(Start(false));
    OpenRecordingScene();
    LoseDeviceForTests(/*hold=*/true);
    ASSERT_EQ(g_pd3dDevice->Present(), D3DERR_DEVICELOST);
    // Present is called straight on the device here, so the test raises the game's flag itself.
    g_deviceLost = true;

    EXPECT_FALSE(ToggleFullScreen());
    EXPECT_EQ(gameState_->options.fullScreen, 0);
    EXPECT_FALSE(IsFullScreenWindow(g_hWnd));
    EXPECT_TRUE(HookLog().empty());
    EXPECT_EQ(GetDeviceCounters().resets, 0);

    // Once it can be reset, the toggle's own reset also ends the loss.
    ReleaseDeviceLossForTests();
    EXPECT_TRUE(ToggleFullScreen());
    EXPECT_EQ(gameState_->options.fullScreen, 1);
    EXPECT_FALSE(g_deviceLost);
    EXPECT_EQ(g_pd3dDevice->Present(), D3D_OK);
}

// Each frame tries one reset. Every try runs the lost hooks first, and only one that works runs
// the reset hooks. With 3 failures the log holds four lost rounds and one reset round, and the
// counter reads 4, since failed resets count too.
TEST_F(DeviceTest, LostDeviceIsRecoveredByTheFrameAfterFailedResets) {
    for (int failures : {0, 1, 3}) {
        SCOPED_TRACE(failures);
        ResetDeviceTestHooks();
        ASSERT_TRUE(Start(true));
        OpenRecordingScene();
        HookLog().clear();
        LoseDeviceForTests();
        EXPECT_EQ(g_pd3dDevice->Present(), D3DERR_DEVICELOST);
        g_deviceLost = true;
        EXPECT_NE(g_pd3dDevice->BeginScene(), D3D_OK);
        FailResetsForTests(failures);

        std::vector<std::string> expected;
        for (int i = 0; i < failures; ++i) {
            AppUpdate(0.016f);
            EXPECT_TRUE(g_deviceLost);
            expected = Then(expected, kLostInOrder);
        }
        AppUpdate(0.016f);
        EXPECT_FALSE(g_deviceLost);
        expected = Then(Then(expected, kLostInOrder), kResetInOrder);
        EXPECT_EQ(HookLog(), expected);
        EXPECT_EQ(GetDeviceCounters().resets, failures + 1);
        EXPECT_EQ(g_pd3dDevice->BeginScene(), D3D_OK);
        EXPECT_EQ(g_pd3dDevice->EndScene(), D3D_OK);
        EXPECT_EQ(g_pd3dDevice->Present(), D3D_OK);

        ReleaseD3D();
        DestroyWindow(g_hWnd);
        g_hWnd = nullptr;
        ReleaseWindowResources();
    }
}

// While the loss is held, frames pass without a reset or a hook; once it is released, a single
// frame recovers the device.
TEST_F(DeviceTest, RecoveryWaitsWhileTheLossIsHeld) {
    ASSERT_TRUE(Start(false));
    OpenRecordingScene();
    LoseDeviceForTests(/*hold=*/true);
    ASSERT_EQ(g_pd3dDevice->Present(), D3DERR_DEVICELOST);
    g_deviceLost = true;
    for (int frame = 0; frame < 3; ++frame) AppUpdate(0.016f);
    EXPECT_TRUE(g_deviceLost);
    EXPECT_TRUE(HookLog().empty());
    EXPECT_EQ(GetDeviceCounters().resets, 0);

    ReleaseDeviceLossForTests();
    AppUpdate(0.016f);
    EXPECT_FALSE(g_deviceLost);
    EXPECT_EQ(HookLog(), Then(kLostInOrder, kResetInOrder));
    // The recovery keeps the window's client at the back-buffer size.
    int w = 0, h = 0;
    SDL_GetWindowSize(SdlWindowOf(g_hWnd), &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

// Calls both hooks directly, without a loss. The bar and the interface are null and have to be
// passed over, while the scene still gets its complete sequence.
TEST_F(DeviceTest, MissingDeviceUsersAreSkipped) {
    ASSERT_TRUE(Start(false));
    OpenRecordingScene();
    ASSERT_EQ(g_pInGameBar, nullptr);
    ASSERT_EQ(g_pInterface, nullptr);
    AppDeviceLost();
    AppDeviceReset();
    EXPECT_EQ(HookLog(), Then(kLostInOrder, kResetInOrder));
}

// Full screen keeps the pointer two pixels inside the 1024x768 picture, hence 1022 and 766. After
// the switch to a window the same call leaves no clip.
TEST_F(DeviceTest, CursorIsClippedInFullScreenAndFreeInAWindow) {
    ASSERT_TRUE(Start(true));
    ClipCursorToWindow();
    RECT clip;
    ASSERT_TRUE(GetCursorClip(&clip));
    EXPECT_EQ(clip.left, 2);
    EXPECT_EQ(clip.top, 2);
    EXPECT_EQ(clip.right, 1022);
    EXPECT_EQ(clip.bottom, 766);

    ASSERT_TRUE(ToggleFullScreen());
    ClipCursorToWindow();
    EXPECT_FALSE(GetCursorClip(&clip));
}

TEST_F(DeviceTest, ViewportHelpersKeepWhatWasSet) {
    D3DVIEWPORT9 none;
    EXPECT_FALSE(GetViewport(&none));  // no device yet
    ASSERT_TRUE(Start(false));

    // The six values all differ, so a mixed-up field would show. The area is centred: 112 + 800 +
    // 112 = 1024 and 84 + 600 + 84 = 768.
    D3DVIEWPORT9 board{112, 84, 800, 600, 0.25f, 0.75f};
    ASSERT_TRUE(SetViewport(&board));
    D3DVIEWPORT9 read;
    ASSERT_TRUE(GetViewport(&read));
    EXPECT_EQ(read.X, 112u);
    EXPECT_EQ(read.Y, 84u);
    EXPECT_EQ(read.Width, 800u);
    EXPECT_EQ(read.Height, 600u);
    EXPECT_EQ(read.MinZ, 0.25f);
    EXPECT_EQ(read.MaxZ, 0.75f);

    // A viewport reaching past the back buffer is refused and the old one stays.
    D3DVIEWPORT9 tooWide{900, 0, 200, 100, 0.0f, 1.0f};
    // The right edge would be 900 + 200 = 1100, past the width of 1024.
    EXPECT_FALSE(SetViewport(&tooWide));
    ASSERT_TRUE(GetViewport(&read));
    EXPECT_EQ(read.X, 112u);

    // Restores the depth range along with the rectangle, so the 0.25 to 0.75 set above must not
    // linger.
    SetFullViewport();
    ASSERT_TRUE(GetViewport(&read));
    EXPECT_EQ(read.X, 0u);
    EXPECT_EQ(read.Y, 0u);
    EXPECT_EQ(read.Width, 1024u);
    EXPECT_EQ(read.Height, 768u);
    EXPECT_EQ(read.MinZ, 0.0f);
    EXPECT_EQ(read.MaxZ, 1.0f);
}

}  // namespace
}  // namespace device_test
