// Scripts that keep making more of themselves: scenes whose events open them again stop at the
// stack's limit (the refused open is reported and completes at once, so the engine comes to
// rest), and a queue that keeps growing stops at its own.

#include "engine/scene/event_loop.h"
#include "engine/scene/scene_manager.h"
#include "tests/reliability/reliability_fixture.h"
#include "tests/support/game_harness.h"
#include "tools/content/scene_writer.h"

namespace reliability_test {
namespace {

constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};

struct SelfCase {
    const char* name;
    const char* events;
    size_t mostScenes;  // in the list at any frame, closing ones included
};

class SceneStackTest : public testing::TestWithParam<SelfCase> {};

TEST_P(SceneStackTest, AScenesThatOpensItselfStaysBounded) {
    const SelfCase& c = GetParam();
    RecordedFailures failures;
    testing_support::GameHarness game;
    game.WriteDefaultInterfaceTexts();
    game.WriteOptions("Moorfen Test", kWindowOptions);
    content::ArchiveBuilder scenes;
    content::SceneWriter scene;
    scene.SceneName(content::ScenePath(c.name)).ShowInterface(0).Events({{"", c.events}}).Done();
    scenes.Add(content::ScenePath(c.name), scene.Bytes());
    game.WriteArchive("scenes", scenes);
    ASSERT_TRUE(game.Start());
    ASSERT_GE(game.FramesUntilIdle(100, 100), 0);

    g_pEventLoop->RunScript((std::string("scene open ") + c.name).c_str(), nullptr);
    size_t most = 0;
    int frames = 0;
    for (; frames < 600 && g_pEventLoop->IsBusy(); ++frames) {
        ASSERT_TRUE(game.Frame(50));
        most = std::max(most, g_pSceneManager->GetSceneCount());
        // Each open that succeeds may queue more; the refused ones queue nothing.
        ASSERT_LE(g_pEventLoop->GetQueueLength(), CSceneManager::kMaxOpenScenes + 2);
    }
    EXPECT_LE(most, c.mostScenes);
    if (std::string(c.events).find("open") != std::string::npos) {
        EXPECT_FALSE(g_pEventLoop->IsBusy()) << "the refused open ends the loop";
        EXPECT_EQ(g_pSceneManager->GetSceneCount(), CSceneManager::kMaxOpenScenes);
        EXPECT_TRUE(failures.Has("cannot open scene", "16 scenes are open already"))
            << failures.All();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, SceneStackTest,
    testing::Values(SelfCase{"loop_open", "scene open loop_open", CSceneManager::kMaxOpenScenes},
                    SelfCase{"loop_twice", "scene open loop_twice, scene open loop_twice",
                             CSceneManager::kMaxOpenScenes},
                    // A change closes what was open: the old scenes fade out and go.
                    SelfCase{"loop_change", "scene change loop_change", 3}),
    [](const testing::TestParamInfo<SelfCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reliability_test

namespace reliability_test {
namespace {

// Scene events that run the scene's events twice grow the queue by one command a frame for as
// long as the game runs; the queue stops at its limit and says so once.
TEST(ScriptQueueTest, TheQueueStopsAtItsLimit) {
    RecordedFailures failures;
    CEventLoop loop;
    std::string script;
    while (script.size() + 7 < CEventLoop::kScriptLength) script += "wait 1,";
    for (int i = 0; i < 100; ++i) loop.RunScript(script.c_str(), nullptr);
    EXPECT_EQ(loop.GetQueueLength(), CEventLoop::kMaxQueuedCommands);
    EXPECT_EQ(failures.Count("cannot queue command \"wait\"", "the script queue is full"), 1)
        << failures.All();
    loop.Clear();
    loop.RunScript("wait 1, wait 2", nullptr);
    EXPECT_EQ(loop.GetQueueLength(), 2u);
}

}  // namespace
}  // namespace reliability_test
