#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene_manager.h"
#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/d3d.h"
#include "tests/support/game_harness.h"
#include "tools/content/pictures.h"
#include "tools/content/scene_writer.h"

namespace scenes_test {
namespace {

constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};

// The real start-up opens the splash scene, whose event changes to a base scene that shows the
// bar; the frames update and draw it, and the window then pauses over it.
TEST(GameStartTest, StartUpOpensTheSplashSceneAndTheFramesRunTheStack) {
    testing_support::GameHarness game;
    game.WriteDefaultInterfaceTexts();
    game.WriteOptions("Moorfen Test", kWindowOptions);

    content::ArchiveBuilder scenes;
    content::ObjectRecord back;
    back.name = "scenes\\node1\\hall_back.png";
    back.z = -5000.0f;
    scenes.Add(back.name, content::EncodePng(content::SolidPicture(1024, 768, 0xFF2040C0), false));
    content::SceneWriter splash;
    splash.SceneName("scenes\\menu\\menu_splash.mor").ShowInterface(0)
        .Events({{"", "scene change node1_hall"}}).Done();
    scenes.Add(content::ScenePath("menu_splash"), splash.Bytes());
    content::SceneWriter hall;
    hall.SceneName("scenes\\node1\\node1_hall.mor").Sprite(back).Done();
    scenes.Add(content::ScenePath("node1_hall"), hall.Bytes());
    game.WriteArchive("scenes", scenes);

    ASSERT_TRUE(game.Start());
    ASSERT_NE(g_pSceneManager, nullptr);
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(game.Frame(16));
    ASSERT_NE(g_pCurrentScene, nullptr);
    EXPECT_STREQ(g_pCurrentScene->m_sceneName.c_str(), "scenes\\node1\\node1_hall.mor");
    EXPECT_EQ(g_pSceneManager->GetSceneCount(), 1u);

    std::vector<uint32_t> pixels;
    ASSERT_TRUE(g_pd3dDevice->ReadBackBuffer({500, 400, 501, 401}, &pixels));
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x2040C0u);

    // The window pauses over a scene that shows the bar.
    game.Send(platform::WM_ACTIVATEAPP, 0);
    EXPECT_TRUE(g_appPaused);
    game.Stop();
    EXPECT_EQ(g_pSceneManager, nullptr);
    EXPECT_EQ(g_pCurrentScene, nullptr);
}

}  // namespace
}  // namespace scenes_test
