// Peak resident memory while the heavy scene opens and runs, above the game without it, against
// the sum of the scene's decoded picture bytes.

#include <benchmark/benchmark.h>

#include "bench/support/bare_renderer.h"
#include "bench/support/bench_env.h"
#include "bench/support/heavy_scene.h"
#include "engine/scene/scene_manager.h"

namespace {

void Memory_Engine(benchmark::State& state) {
    const bench::HeavyScene scene = bench::MakeHeavyScene(bench::BriefMode() ? 60 : 320);
    testing_support::GameHarness game;
    bench::WriteHeavyContent(&game, scene);
    if (!bench::EnterHeavyScene(&game, scene)) return state.SkipWithError("heavy scene did not open");
    double engine = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        g_pSceneManager->ChangeScene(bench::kEmptySceneName, "");
        for (int i = 0; i < 10; ++i) game.Frame(16);
        const uint64_t without = bench::ResidentBytes();
        if (!bench::ResetPeakResident()) {
            state.SkipWithError("the peak cannot be reset");
            break;
        }
        state.ResumeTiming();
        g_pSceneManager->ChangeScene(bench::kHeavySceneName, "");
        for (int i = 0; i < 60; ++i) {
            bench::SubmitHeavyTexts(scene);
            game.Frame(16);
        }
        engine = double(bench::PeakResidentBytes() - without);
    }
    // The bar and its pictures stay loaded across the change: only the scene's part counts.
    uint64_t pictures = 0;
    for (const bench::HeavySprite& s : scene.sprites) pictures += uint64_t(s.width) * uint64_t(s.height) * 4;
    state.counters["engine"] = engine / (1 << 20);
    state.counters["baseline"] = double(pictures) / (1 << 20);
    game.Stop();
}

BENCHMARK(Memory_Engine)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    bench::PrepareHeadless();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
