// Steady-state cost of the tween manager: 1,000 endless float tweens updated once per frame.
// Global operator new is replaced to count heap allocations made by the updates themselves.
#include "platform/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "support/AllocationCounter.h"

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

void BM_Update1000FloatTweens(benchmark::State& state) {
    Scene scene;
    long long updates = 0;
    long long before = BenchSupport::Allocations();
    for (auto _ : state) {
        scene.tweens.Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(scene.values.data());
        ++updates;
    }
    long long allocations = BenchSupport::Allocations() - before;
    state.counters["tweens"] = TWEEN_COUNT;
    state.counters["allocs_per_update"] =
        updates ? static_cast<double>(allocations) / static_cast<double>(updates) : 0.0;
    state.SetItemsProcessed(updates * TWEEN_COUNT);
}
BENCHMARK(BM_Update1000FloatTweens);

// Creating and finishing tweens once the pool is warm: what a burst of short animations costs.
void BM_CreateAndFinish100Tweens(benchmark::State& state) {
    Scene scene;
    std::vector<float> extra(100, 0.0f);
    long long rounds = 0;
    long long before = BenchSupport::Allocations();
    for (auto _ : state) {
        for (float& v : extra)
            scene.tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.0f);
        scene.tweens.Update(1.0f / 60.0f);
        ++rounds;
    }
    long long allocations = BenchSupport::Allocations() - before;
    state.counters["allocs_per_tween"] =
        rounds ? static_cast<double>(allocations) / static_cast<double>(rounds * 100) : 0.0;
}
BENCHMARK(BM_CreateAndFinish100Tweens);

} // namespace

BENCHMARK_MAIN();
