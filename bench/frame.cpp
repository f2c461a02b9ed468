// One frame of the heavy scene through the game (update, render, present). Baseline: the same
// pictures, texts and particle quads drawn straight through SDL's renderer, sampled as the engine
// samples them (pictures and texts linear, particles nearest), with the same two clears (the
// target and the window) and the same copy to the window and present.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/bare_renderer.h"
#include "bench/support/bench_env.h"
#include "bench/support/heavy_scene.h"

namespace {

int Objects() { return bench::BriefMode() ? 60 : 320; }

// The engine's particles at the end of its latest run, for the bare loop to draw the same quads.
std::vector<std::vector<bench::BareQuad>> g_particles;

// Runs are interleaved: a baseline that comes first takes the particles of a game of its own,
// filled up as the engine's run starts.
const std::vector<std::vector<bench::BareQuad>>& EngineParticles(const bench::HeavyScene& scene) {
    if (!g_particles.empty()) return g_particles;
    testing_support::GameHarness game;
    bench::WriteHeavyContent(&game, scene);
    if (bench::EnterHeavyScene(&game, scene)) g_particles = bench::SnapshotParticles();
    game.Stop();
    return g_particles;
}

void Frame_Engine(benchmark::State& state) {
    const bench::HeavyScene scene = bench::MakeHeavyScene(Objects());
    testing_support::GameHarness game;
    bench::WriteHeavyContent(&game, scene);
    if (!bench::EnterHeavyScene(&game, scene)) return state.SkipWithError("heavy scene did not open");
    for (auto _ : state) {
        bench::SubmitHeavyTexts(scene);
        if (!game.Frame(16)) {
            state.SkipWithError("a frame did not run");
            break;
        }
    }
    g_particles = bench::SnapshotParticles();
    size_t quads = 0;
    for (const auto& list : g_particles) quads += list.size();
    state.counters["pictures"] = double(scene.sprites.size() + scene.bar.size());
    state.counters["particles"] = double(quads);
    game.Stop();
}

void Frame_Baseline(benchmark::State& state) {
    const bench::HeavyScene scene = bench::MakeHeavyScene(Objects());
    const auto& particles = EngineParticles(scene);
    if (particles.empty()) return state.SkipWithError("the engine's particles were not taken");
    bench::BareRenderer bare;
    if (!bare.Open(scene, particles)) return state.SkipWithError("bare renderer did not open");
    for (auto _ : state) bare.Frame();
    size_t quads = 0;
    for (const auto& list : particles) quads += list.size();
    state.counters["pictures"] = double(scene.sprites.size() + scene.bar.size());
    state.counters["particles"] = double(quads);
}

BENCHMARK(Frame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Frame_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::PrepareHeadless();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
