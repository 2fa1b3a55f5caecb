// Steady-state cost of the tween manager: 1,000 endless float tweens updated once per frame.
// Global operator new is replaced to count heap allocations made by the updates themselves.
// `--summary` ends with `scene=update1000 update_us=<x> allocs_per_update=<n>` and
// `scene=create100 round_us=<x> allocs_per_tween=<n>`.
#include "platform/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/SummaryFlag.h"

namespace {

using namespace Platform;

constexpr int TWEEN_COUNT = 1000;

struct Scene {
    SeededRandom random{42};
    TweenManager tweens{random};
    std::vector<float> values = std::vector<float>(TWEEN_COUNT, 0.0f);

    Scene() {
        tweens.Reserve(TWEEN_COUNT);
        for (int i = 0; i < TWEEN_COUNT; ++i) {
            float* v = &values[static_cast<std::size_t>(i)];
            tweens
                .To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + static_cast<float>(i % 7),
                           0.5f)
                .SetEase(static_cast<Ease>(i % 31))
                .SetLoops(INFINITE_LOOPS, i % 2 ? LoopType::Yoyo : LoopType::Restart);
        }
        tweens.Update(0.0f); // every tween reads its start value
    }
};

// The last runs' figures, for the summary lines: microseconds per round and allocations per round or tween.
struct Figures {
    double us = 0.0, allocs = 0.0;
    bool ran = false;
};
Figures g_update, g_create;

double Microseconds(std::chrono::steady_clock::time_point start, long long rounds) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return rounds ? s * 1e6 / static_cast<double>(rounds) : 0.0;
}

void BM_Update1000FloatTweens(benchmark::State& state) {
    Scene scene;
    long long updates = 0;
    long long before = BenchSupport::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.tweens.Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(scene.values.data());
        ++updates;
    }
    const double us = Microseconds(start, updates);
    long long allocations = BenchSupport::Allocations() - before;
    state.counters["tweens"] = TWEEN_COUNT;
    state.counters["allocs_per_update"] =
        updates ? static_cast<double>(allocations) / static_cast<double>(updates) : 0.0;
    state.SetItemsProcessed(updates * TWEEN_COUNT);
    g_update = {us, state.counters["allocs_per_update"], true};
}
BENCHMARK(BM_Update1000FloatTweens);

// Creating and finishing tweens once the pool is warm: what a burst of short animations costs.
void BM_CreateAndFinish100Tweens(benchmark::State& state) {
    Scene scene;
    std::vector<float> extra(100, 0.0f);
    long long rounds = 0;
    long long before = BenchSupport::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (float& v : extra)
            scene.tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.0f);
        scene.tweens.Update(1.0f / 60.0f);
        ++rounds;
    }
    const double us = Microseconds(start, rounds);
    long long allocations = BenchSupport::Allocations() - before;
    state.counters["allocs_per_tween"] =
        rounds ? static_cast<double>(allocations) / static_cast<double>(rounds * 100) : 0.0;
    g_create = {us, state.counters["allocs_per_tween"], true};
}
BENCHMARK(BM_CreateAndFinish100Tweens);

} // namespace

int main(int argc, char** argv) {
    const bool summary = BenchSupport::RunBenchmarks(argc, argv);
    if (summary && g_update.ran)
        std::printf("scene=update%d update_us=%.2f allocs_per_update=%g\n", TWEEN_COUNT, g_update.us,
                    g_update.allocs);
    if (summary && g_create.ran)
        std::printf("scene=create100 round_us=%.2f allocs_per_tween=%g\n", g_create.us, g_create.allocs);
    return 0;
}
