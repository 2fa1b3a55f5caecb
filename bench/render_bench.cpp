// Frame CPU cost of a domino stage: engine update plus render submission through the null backend (the GPU
// is left out), the draw calls that frame issues, and heap allocations per frame once warmed up.
#include "app/DemoScene.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "support/AllocationCounter.h"

namespace {

using namespace Platform;
using App::BuildDemoScene;
using App::DemoScene;
using App::DemoSceneOptions;

// A stage whose dominoes change colour every frame, as during play, so property blocks are exercised.
struct Stage {
    explicit Stage(int dominoes) : renderer(engine, backend) {
        DemoSceneOptions o;
        o.dominoCount = dominoes;
        scene = BuildDemoScene(engine, o);
    }
    void Frame() {
        ++frame;
        const int colorId = Material::ColorId();
        for (size_t i = 0; i < scene.dominoes.size(); ++i) {
            const float t = static_cast<float>((frame + static_cast<int>(i)) % 60) / 60.0f;
            scene.dominoes[i]->PropertyBlock().SetColor(colorId, Color(t, 1.0f - t, 0.5f));
        }
        engine.RunFrame(1.0f / 60.0f);
        renderer.Render();
    }
    Engine engine;
    NullRenderBackend backend;
    Renderer renderer;
    DemoScene scene;
    int frame = 0;
};

void BM_StageFrame(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i)
        stage.Frame();
    const long long before = BenchSupport::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        stage.Frame();
        ++frames;
    }
    state.counters["draw_calls"] = stage.backend.DrawCalls();
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(frames)
               : 0.0;
}
BENCHMARK(BM_StageFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void Summary() {
    for (int dominoes : {500, 2000}) {
        Stage stage(dominoes);
        for (int i = 0; i < 30; ++i)
            stage.Frame();
        const int frames = 300;
        std::vector<double> ms;
        ms.reserve(frames);
        const long long before = BenchSupport::Allocations();
        for (int i = 0; i < frames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            stage.Frame();
            const auto t1 = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        const long long allocs = BenchSupport::Allocations() - before;
        std::nth_element(ms.begin(), ms.begin() + frames / 2, ms.end());
        std::printf("scene=stage%d frame_cpu_median_ms=%.3f draw_calls=%d allocs_per_frame=%g\n", dominoes,
                    ms[frames / 2], stage.backend.DrawCalls(), static_cast<double>(allocs) / frames);
    }
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--summary") == 0) {
            Summary();
            return 0;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
