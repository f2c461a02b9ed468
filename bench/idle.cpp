// The processor time the game takes while the player looks at a scene and does nothing, in a
// window, through the real frame loop and clock: percent of one core, every thread of the process
// counted. The scene is of a played scene's size (a backdrop, a dozen pictures, the bar, a few
// texts). Against the same pictures and texts drawn straight through SDL at the display's rate
// (60 frames a second, as the offscreen display gives no refresh of its own).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>
#include <vector>

#include "bench/support/bare_renderer.h"
#include "bench/support/bench_env.h"
#include "bench/support/heavy_scene.h"
#include "platform/system.h"
#include "shell/app_loop.h"

namespace {

using Clock = std::chrono::steady_clock;

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Clock::duration Stretch() {
    return bench::BriefMode() ? std::chrono::milliseconds(300) : std::chrono::seconds(2);
}

// Percent of one core over one stretch of wall time, and the frames drawn in it.
struct Load {
    double percent = 0.0;
    double framesPerSecond = 0.0;
};

template <typename Step>
Load Measure(Step step) {
    const double processorStart = ProcessorSeconds();
    const Clock::time_point start = Clock::now();
    int frames = 0;
    while (Clock::now() - start < Stretch())
        if (step()) ++frames;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return {100.0 * (ProcessorSeconds() - processorStart) / wall, frames / wall};
}

void Idle_Engine(benchmark::State& state) {
    bench::HeavyScene scene = bench::MakeHeavyScene(12);
    scene.emitters.clear();
    scene.texts.resize(2);
    std::vector<std::vector<bench::BareQuad>> particles;
    Load engine;
    {
        testing_support::GameHarness game;
        bench::WriteHeavyContent(&game, scene);
        if (!bench::EnterHeavyScene(&game, scene))
            return state.SkipWithError("heavy scene did not open");
        // From here the game keeps its own time, as it does for a player.
        platform::SetClockForTests(nullptr);
        ResetFrameTimer();
        for (auto _ : state) {
            engine = Measure([&] {
                bench::SubmitHeavyTexts(scene);
                return RunLoopPass() == LoopPass::Frame;
            });
        }
        particles = bench::SnapshotParticles();
        game.Stop();
    }

    bench::BareRenderer bare;
    if (!bare.Open(scene, particles)) return state.SkipWithError("bare renderer did not open");
    const auto interval = std::chrono::microseconds(1000000 / 60);
    Clock::time_point due = Clock::now();
    const Load baseline = Measure([&] {
        bare.Frame();
        due = std::max(due + interval, Clock::now());
        std::this_thread::sleep_until(due);
        return true;
    });

    state.counters["engine"] = engine.percent;
    state.counters["baseline"] = baseline.percent;
    state.counters["engine_fps"] = engine.framesPerSecond;
    state.counters["baseline_fps"] = baseline.framesPerSecond;
}

BENCHMARK(Idle_Engine)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::PrepareHeadless();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
