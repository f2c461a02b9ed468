#pragma once
// The demo game built by the build (<build>/game) copied into the harness's working folder and
// started headless: helpers to run frames until the game settles in a scene, click as a player
// does, read pixels back and look at the sounds, the profile and the archives.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/interface.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/movie.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/d3d.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"
#include "tests/support/game_harness.h"
#include "tools/content/archive_builder.h"

namespace demo_test {

inline constexpr const char* kTitle = "Moorfen Demo";
inline constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};

inline std::string DemoFolder() { return testing_support::BinaryDir() + "/game"; }

// The files of one archive image, read back for tests that rebuild it damaged.
inline std::vector<content::ArchiveFile> ArchiveFiles(const std::string& image) {
    std::vector<content::ArchiveFile> files;
    if (image.size() < content::ARCHIVE_HEADER_SIZE) return files;
    uint32_t count = content::ReadArchiveU32(image, 0);
    for (uint32_t i = 0; i < count; ++i) {
        size_t entry = content::ArchiveEntryOffset(i);
        if (entry + content::ARCHIVE_ENTRY_SIZE > image.size()) break;
        std::string path(image.c_str() + entry);
        uint32_t offset = content::ReadArchiveU32(image, entry + 256);
        uint32_t size = content::ReadArchiveU32(image, entry + 264);
        if (size_t(offset) + size > image.size()) break;
        files.push_back({path, image.substr(offset, size)});
    }
    return files;
}

struct Rgb {
    int r, g, b;
};
inline Rgb ToRgb(uint32_t argb) { return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)}; }
inline int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class DemoGame : public testing::Test {
public:  // solvers outside the fixture drive the game through these too
    void SetUp() override {
        // Headless and silent even when started outside the test script.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("MOORFEN_HEADLESS", "1", 0);
        ASSERT_TRUE(std::filesystem::exists(DemoFolder() + "/data/scenes.dat"))
            << "the demo_game target builds " << DemoFolder();
        std::filesystem::copy(DemoFolder(), game.WorkDir(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        game.WriteOptions(kTitle, kWindowOptions);
        // The player the tests play as, saved before the start, so the menu asks for no name.
        PlayerProfile tester;
        tester.name = "Tester";
        uint8_t slot[kProfileFileSize];
        EncodeProfile(tester, slot);
        ASSERT_TRUE(content::WriteBinaryFile(game.SaveFolder(kTitle) + "/slot0.mor",
                                             std::string(reinterpret_cast<char*>(slot), sizeof slot)));
    }

    // Replaces one archive by its files passed through a change (remove or rewrite some).
    void RewriteArchive(const std::string& folder,
                        const std::function<bool(content::ArchiveFile*)>& keep) {
        std::string path = game.WorkDir() + "/data/" + folder + ".dat";
        std::string image;
        ASSERT_TRUE(platform::ReadWholeFile(path, &image)) << path;
        content::ArchiveBuilder builder;
        for (content::ArchiveFile file : ArchiveFiles(image))
            if (keep(&file)) builder.Add(file.path, file.bytes);
        ASSERT_TRUE(builder.WriteTo(path));
    }

    bool Start() { return game.Start(); }

    static std::string SceneName() {
        return g_pCurrentScene ? g_pCurrentScene->m_sceneName.c_str() : "";
    }
    static bool Settled() {
        return g_pCurrentScene && !g_pCurrentScene->m_fadingIn && g_pEventLoop &&
               !g_pEventLoop->IsBusy() && g_pInterface && g_pInterface->IsInputAllowed();
    }
    // Frames until the named scene is current and the game waits for the player.
    bool SettleIn(const std::string& name, int maxFrames = 600, uint32_t frameMs = 16) {
        for (int i = 0; i < maxFrames; ++i) {
            if (Settled() && StrStrNoCase(SceneName().c_str(), ("\\" + name + ".mor").c_str()))
                return true;
            if (!game.Frame(frameMs)) return false;
        }
        ADD_FAILURE() << "never settled in " << name << "; the scene is " << SceneName();
        return false;
    }
    // Through the logos (a click skips each) to the main menu, waiting for the player.
    bool ReachMenu() {
        for (int i = 0; i < 100 && !StrStrNoCase(SceneName().c_str(), "menu_main"); ++i) {
            if (Settled()) Click(512, 700);
            Frames(5);
        }
        return SettleIn("menu_main");
    }
    // Start, then the menu's "New game" into the chapter's first scene, skipping the opening
    // movie by its button as a player may.
    bool EnterChapter() {
        if (!Start() || !ReachMenu()) return false;
        Click(512, 254);
        for (int i = 0; i < 200 && !g_pEventLoop->IsCurrent("waitfor", "movie"); ++i) game.Frame(16);
        if (g_pCurrentScene && g_pCurrentScene->m_movie) {
            const platform::RECT skip = g_pCurrentScene->m_movie->SkipRect();
            Click((skip.left + skip.right) / 2, (skip.top + skip.bottom) / 2);
        }
        return SettleIn("node1_hall");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) game.Frame(16);
    }
    void Click(int x, int y) {
        game.MoveMouse(float(x), float(y));
        game.Send(platform::WM_LBUTTONDOWN);
        game.Send(platform::WM_LBUTTONUP);
    }
    // The pixel of the last drawn frame; the cursor is moved out of the way first.
    Rgb Pixel(int x, int y) {
        game.MoveMouse(1000, 20);
        game.Frame(16);
        return ShownPixel(x, y);
    }
    // The pixel of the last drawn frame as it is, cursor and all.
    static Rgb ShownPixel(int x, int y) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels));
        return pixels.empty() ? Rgb{-1, -1, -1} : ToRgb(pixels[0]);
    }
    static bool SoundLoaded(const char* name) {
        return g_pSoundManager && g_pSoundManager->FindSound(name) != nullptr;
    }

    testing_support::GameHarness game;
};

}  // namespace demo_test
