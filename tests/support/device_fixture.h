#pragma once
// A headless main window with the game state and the shell's device on it, torn down after each
// test; every device test hook starts and ends in its normal state. A recording scene shows
// what the device's users hear of losses and resets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game/game_state.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene_manager.h"
#include "platform/device_testing.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/d3d.h"
#include "shell/file_cache.h"
#include "shell/win_main.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/scene_writer.h"

namespace device_test {

inline platform::LRESULT PlainWindowProc(platform::HWND hwnd, platform::UINT message,
                                         platform::WPARAM wParam, platform::LPARAM lParam) {
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

// What the recording scene's controller heard: "scene-" for a loss, "scene+" for a reset.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

class DeviceProbe : public CPuzzle {
public:
    void OnDeviceLost() override { HookLog().push_back("scene-"); }
    void OnDeviceReset() override { HookLog().push_back("scene+"); }
};
inline const ControllerRegistration kDeviceProbe("test_device_probe", MakeController<DeviceProbe>);

inline const std::vector<std::string> kLostInOrder = {"scene-"};
inline const std::vector<std::string> kResetInOrder = {"scene+"};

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
        sceneManager_.reset();
        fileCache_.reset();
        folder_.reset();
        gameState_.reset();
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

    // A scene manager with one open scene whose controller records what it hears; the device's
    // loss and reset reach it through the scene manager.
    void OpenRecordingScene() {
        if (sceneManager_) return;
        folder_ = std::make_unique<TempWorkFolder>();
        const std::string path = content::ScenePath("test_device");
        content::SceneWriter scene;
        scene.SceneName(path).Controller("test_device_probe").Done();
        content::ArchiveBuilder archive;
        archive.Add(path, scene.Bytes());
        ASSERT_TRUE(folder_->WriteArchive("scenes", archive.Build()));
        fileCache_ = std::make_unique<CFileCache>();
        sceneManager_ = std::make_unique<CSceneManager>();
        ASSERT_TRUE(sceneManager_->OpenScene("test_device", ""));
        HookLog().clear();
    }

    std::unique_ptr<CGameState> gameState_;
    std::unique_ptr<TempWorkFolder> folder_;
    std::unique_ptr<CFileCache> fileCache_;
    std::unique_ptr<CSceneManager> sceneManager_;
};

}  // namespace device_test
