// Opening a scene of 100 pictures through the scene manager and drawing its first frame.
// Baseline: the same encoded files decoded by SDL2_image, each made a texture that is kept, and
// drawn once at its place, with the renderer waited for (bench/support/bare_pictures.h).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/support/bare_pictures.h"
#include "bench/support/bare_renderer.h"
#include "bench/support/bench_env.h"
#include "bench/support/heavy_scene.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "platform/device.h"
#include "shell/d3d.h"
#include "tools/content/scene_writer.h"

namespace {

int Objects() { return bench::BriefMode() ? 20 : 100; }

// The named scene alone: current, faded in, every other scene gone, no script running.
bool OnlyScene(testing_support::GameHarness* game, const char* name) {
    const std::string wanted = content::ScenePath(name);
    for (int i = 0; i < 400; ++i) {
        if (g_pCurrentScene && wanted == g_pCurrentScene->m_sceneName.c_str() &&
            !g_pCurrentScene->m_fadingIn && g_pSceneManager->GetSceneCount() == 1 &&
            !(g_pEventLoop && g_pEventLoop->IsBusy()))
            return true;
        if (!game->Frame(16)) return false;
    }
    return false;
}

// Reading a pixel back waits until the renderer has done everything it was given.
void WaitForRenderer() {
    std::vector<uint32_t> pixel;
    g_pd3dDevice->ReadBackBuffer(platform::RECT{0, 0, 1, 1}, &pixel);
}

void SceneLoad_Engine(benchmark::State& state) {
    bench::HeavyScene scene = bench::MakeHeavyScene(Objects());
    scene.emitters.clear();
    testing_support::GameHarness game;
    bench::WriteHeavyContent(&game, scene);
    if (!bench::EnterHeavyScene(&game, scene)) return state.SkipWithError("heavy scene did not open");
    for (auto _ : state) {
        // Away to the empty scene until the heavy one is gone and the renderer is idle (untimed).
        g_pSceneManager->ChangeScene(bench::kEmptySceneName, "");
        if (!OnlyScene(&game, bench::kEmptySceneName)) {
            state.SkipWithError("the empty scene did not settle");
            break;
        }
        WaitForRenderer();
        const auto start = std::chrono::steady_clock::now();
        const bool opened = g_pSceneManager->ChangeScene(bench::kHeavySceneName, "");
        game.Frame(16);  // the first frame draws every picture
        WaitForRenderer();
        const auto end = std::chrono::steady_clock::now();
        if (!opened) {
            state.SkipWithError("the scene did not open");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["pictures"] = double(scene.sprites.size());
    game.Stop();
}

void SceneLoad_Baseline(benchmark::State& state) {
    const bench::HeavyScene scene = bench::MakeHeavyScene(Objects());
    std::vector<std::string> files;
    for (const bench::HeavySprite& s : scene.sprites) files.push_back(bench::EncodedPicture(scene, s));
    bench::BarePictures bare;
    if (!bare.Open()) return state.SkipWithError("no OpenGL renderer");
    for (auto _ : state) {
        // The previous visit's textures go, and the renderer is idle (untimed).
        bare.Clear();
        bare.Finish();
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = bare.Load(scene.sprites, files);
        bare.Frame();
        bare.Finish();
        const auto end = std::chrono::steady_clock::now();
        if (!loaded) {
            state.SkipWithError("a picture did not decode");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["pictures"] = double(scene.sprites.size());
}

BENCHMARK(SceneLoad_Engine)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(SceneLoad_Baseline)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    bench::PrepareHeadless();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
