// Opening a scene of 100 pictures through the scene manager (file read, record parsing, tiles,
// textures), against decoding the same picture files with SDL2_image alone.

#include <benchmark/benchmark.h>
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/support/bare_renderer.h"
#include "bench/support/bench_env.h"
#include "bench/support/heavy_scene.h"
#include "engine/scene/scene_manager.h"

namespace {

int Objects() { return bench::BriefMode() ? 20 : 100; }

void SceneLoad_Engine(benchmark::State& state) {
    bench::HeavyScene scene = bench::MakeHeavyScene(Objects());
    scene.emitters.clear();
    testing_support::GameHarness game;
    bench::WriteHeavyContent(&game, scene);
    if (!bench::EnterHeavyScene(&game, scene)) return state.SkipWithError("heavy scene did not open");
    for (auto _ : state) {
        // Away to the empty scene (untimed), so each timed change opens the heavy one anew.
        g_pSceneManager->ChangeScene(bench::kEmptySceneName, "");
        for (int i = 0; i < 4; ++i) game.Frame(16);
        const auto start = std::chrono::steady_clock::now();
        const bool opened = g_pSceneManager->ChangeScene(bench::kHeavySceneName, "");
        const auto end = std::chrono::steady_clock::now();
        if (!opened) {
            state.SkipWithError("the scene did not open");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        for (int i = 0; i < 4; ++i) game.Frame(16);
    }
    state.counters["pictures"] = double(scene.sprites.size());
    game.Stop();
}

void SceneLoad_Baseline(benchmark::State& state) {
    const bench::HeavyScene scene = bench::MakeHeavyScene(Objects());
    std::vector<std::string> files;
    for (const bench::HeavySprite& s : scene.sprites) files.push_back(bench::EncodedPicture(scene, s));
    for (auto _ : state) {
        for (const std::string& file : files) {
            SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1);
            if (!surface) {
                state.SkipWithError("a picture did not decode");
                break;
            }
            benchmark::DoNotOptimize(surface->pixels);
            SDL_FreeSurface(surface);
        }
    }
    state.counters["pictures"] = double(scene.sprites.size());
}

BENCHMARK(SceneLoad_Engine)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(SceneLoad_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::PrepareHeadless();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
