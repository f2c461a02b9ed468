#pragma once
// A headless main window with the game state and the shell's device on it, torn down after each
// test; every device test hook and device-user slot starts and ends in its normal state.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game/game_state.h"
#include "platform/device_testing.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/d3d.h"
#include "shell/win_main.h"

namespace device_test {

inline platform::LRESULT PlainWindowProc(platform::HWND hwnd, platform::UINT message,
                                         platform::WPARAM wParam, platform::LPARAM lParam) {
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

// The device users' hooks as they ran: "bar-" for a loss, "bar+" for a reset, and so on.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

template <DeviceUser User>
void RecordHook(const char* mark) {
    static constexpr const char* kNames[] = {"bar", "interface", "scenes", "dialogue", "tutorial"};
    HookLog().push_back(std::string(kNames[static_cast<int>(User)]) + mark);
}

template <DeviceUser User>
void InstallRecordingHook() {
    SetDeviceUserHooks(User, {[] { RecordHook<User>("-"); }, [] { RecordHook<User>("+"); }});
}

inline void InstallRecordingHooks() {
    InstallRecordingHook<DeviceUser::InGameBar>();
    InstallRecordingHook<DeviceUser::Interface>();
    InstallRecordingHook<DeviceUser::SceneManager>();
    InstallRecordingHook<DeviceUser::Dialogue>();
    InstallRecordingHook<DeviceUser::Tutorial>();
}

inline const std::vector<std::string> kLostInOrder = {"bar-", "interface-", "scenes-", "dialogue-",
                                                      "tutorial-"};
inline const std::vector<std::string> kResetInOrder = {"bar+", "interface+", "scenes+",
                                                       "dialogue+", "tutorial+"};

// Concatenates hook sequences, for expected logs.
inline std::vector<std::string> Then(std::vector<std::string> a,
                                     const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class DeviceTest : public ::testing::Test {
protected:
    static constexpr int kDesktopWidth = 1920;
    static constexpr int kDesktopHeight = 1080;

    void SetUp() override {
        platform::ResetDeviceTestHooks();
        platform::SetDesktopSizeForTests(kDesktopWidth, kDesktopHeight);
        platform::ResetMessageQueue();
        ASSERT_TRUE(platform::RegisterWindowClass("MoorfenClass", PlainWindowProc));
        gameState_ = std::make_unique<CGameState>();
        HookLog().clear();
        g_deviceLost = false;
        g_appRunning = true;
        g_appActive = true;
    }

    void TearDown() override {
        ReleaseD3D();
        if (g_hWnd) platform::DestroyWindow(g_hWnd);
        g_hWnd = nullptr;
        platform::ReleaseWindowResources();
        gameState_.reset();
        ResetDeviceUserHooks();
        platform::ResetDeviceTestHooks();
        platform::SetDesktopSizeForTests(0, 0);
        g_deviceLost = false;
    }

    // Opens the window in the options' mode and creates the device on it.
    bool Start(bool fullScreen, int gamma = 5) {
        gameState_->options.fullScreen = fullScreen ? 1 : 0;
        gameState_->options.gamma = uint8_t(gamma);
        g_hWnd = platform::CreateMainWindow("Moorfen Test", fullScreen,
                                            (kDesktopWidth - 1024) / 2, (kDesktopHeight - 768) / 2);
        if (!g_hWnd) return false;
        return CreateD3D(g_hWnd);
    }

    std::unique_ptr<CGameState> gameState_;
};

}  // namespace device_test
