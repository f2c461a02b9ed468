// Peak resident memory of a first visit to the heavy scene, in a fresh process: the game is
// started (its splash current), then the scene opens and runs 60 frames; the peak above the start.
// Baseline: the bare loop's peak in a fresh process of its own for the same pictures (decoded,
// kept as textures and drawn for 60 frames, bench/support/bare_pictures.h), above its start; the
// decoded bytes of those pictures are reported beside both.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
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

extern char** environ;

namespace {

constexpr const char* kEngineChild = "--first-visit=engine";
constexpr const char* kBareChild = "--first-visit=bare";
constexpr int kFrames = 60;

bench::HeavyScene Scene() {
    bench::HeavyScene scene = bench::MakeHeavyScene(bench::BriefMode() ? 60 : 320);
    scene.emitters.clear();
    scene.texts.clear();
    return scene;
}

uint64_t DecodedSceneBytes(const bench::HeavyScene& scene) {
    uint64_t bytes = 0;
    for (const bench::HeavySprite& s : scene.sprites) bytes += uint64_t(s.width) * uint64_t(s.height) * 4;
    return bytes;
}

// Each side waits for the renderer after every frame: how far the software rasteriser falls
// behind depends on the machine's load, and its queue is no picture memory.
void WaitForRenderer() {
    std::vector<uint32_t> pixel;
    g_pd3dDevice->ReadBackBuffer(platform::RECT{0, 0, 1, 1}, &pixel);
}

bool WriteResult(const char* path, uint64_t bytes) {
    std::ofstream out(path);
    out << bytes << "\n";
    return bool(out);
}

// The game from its start to the heavy scene alone and faded in, then kFrames more frames.
int EngineChild(const char* resultPath) {
    const bench::HeavyScene scene = Scene();
    testing_support::GameHarness game;
    bench::WriteHeavyContent(&game, scene);
    if (!game.Start()) return 2;
    const std::string heavy = content::ScenePath(bench::kHeavySceneName);
    if (g_pCurrentScene && heavy == g_pCurrentScene->m_sceneName.c_str()) return 3;  // no first visit
    // One empty frame waited for, as the bare loop has: the renderer's own start-up is no
    // picture memory.
    g_pd3dDevice->Clear(0, nullptr, platform::D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    g_pd3dDevice->BeginScene();
    g_pd3dDevice->EndScene();
    g_pd3dDevice->Present();
    WaitForRenderer();
    const uint64_t before = bench::ResidentBytes();
    if (!bench::ResetPeakResident()) return 4;
    bool alone = false;
    for (int i = 0; i < 400 && !alone; ++i) {
        alone = g_pCurrentScene && heavy == g_pCurrentScene->m_sceneName.c_str() &&
                !g_pCurrentScene->m_fadingIn && g_pSceneManager->GetSceneCount() == 1 &&
                !(g_pEventLoop && g_pEventLoop->IsBusy());
        if (!alone && !game.Frame(16)) return 5;
        WaitForRenderer();
    }
    if (!alone) return 6;
    for (int i = 0; i < kFrames; ++i) {
        game.Frame(16);
        WaitForRenderer();
    }
    const uint64_t peak = bench::PeakResidentBytes();
    game.Stop();
    return WriteResult(resultPath, peak - before) ? 0 : 7;
}

int BareChild(const char* resultPath) {
    const bench::HeavyScene scene = Scene();
    std::vector<std::string> files;
    for (const bench::HeavySprite& s : scene.sprites) files.push_back(bench::EncodedPicture(scene, s));
    bench::BarePictures bare;
    if (!bare.Open()) return 2;
    bare.Frame();  // the renderer's own start-up is no picture memory
    bare.Finish();
    const uint64_t before = bench::ResidentBytes();
    if (!bench::ResetPeakResident()) return 4;
    if (!bare.Load(scene.sprites, files)) return 5;
    for (int i = 0; i < kFrames; ++i) {
        bare.Frame();
        bare.Finish();
    }
    return WriteResult(resultPath, bench::PeakResidentBytes() - before) ? 0 : 7;
}

// Runs this program again as a child and reads the bytes it measured; 0 on failure.
uint64_t FreshProcess(const char* role) {
    bench::TempFolder folder;
    const std::string result = folder.Path() + "/peak";
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0) return 0;
    self.resize(size_t(length));
    std::vector<char*> args = {self.data(), const_cast<char*>(role), const_cast<char*>(result.c_str()),
                               nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, args.data(), environ) != 0) return 0;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    std::ifstream in(result);
    uint64_t bytes = 0;
    in >> bytes;
    return bytes;
}

void Memory_Engine(benchmark::State& state) {
    const bench::HeavyScene scene = Scene();
    double engine = 0.0, bare = 0.0;
    for (auto _ : state) {
        const uint64_t e = FreshProcess(kEngineChild), b = FreshProcess(kBareChild);
        if (e == 0 || b == 0) {
            state.SkipWithError("a measuring process failed");
            break;
        }
        // The smallest of the runs: page-cache and allocator noise only add.
        if (engine == 0.0 || double(e) < engine) engine = double(e);
        if (bare == 0.0 || double(b) < bare) bare = double(b);
    }
    state.counters["engine"] = engine / (1 << 20);
    state.counters["baseline"] = bare / (1 << 20);
    state.counters["decoded"] = double(DecodedSceneBytes(scene)) / (1 << 20);
}

BENCHMARK(Memory_Engine)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    bench::PrepareHeadless();
    if (argc == 3 && std::strcmp(argv[1], kEngineChild) == 0) return EngineChild(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], kBareChild) == 0) return BareChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
