// Level benchmark: loading each catalogue level (its grids side by side, the ball, the camera fit),
// a level of 5 stages with 1,000 dominoes in all (its load and the first play step after it), a stage
// switch with its camera move, and the frames of a level standing on the table, through the game's own
// composition. After the runs it prints the heap allocations of the steady frames, which should be none.
// `--summary` ends with `scene=load5x200 load_median_ms=<x> first_step_ms=<y>` (medians).
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/Engine.h"
#include "playfield/LevelDocument.h"
#include "startup/GameComposition.h"
#include "startup/GameSceneContext.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/SummaryFlag.h"
#include "support/TempFolder.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float STEP = 0.02f; // one physics step

// One game, shared by the benchmarks.
struct Game {
    BenchSupport::TempFolder data{"krevolt-level-bench"};
    Platform::Engine engine{Platform::Engine::Settings{0.02f, 4, 1}};
    std::unique_ptr<Startup::GameComposition> composition;

    Game() {
        Startup::GameComposition::Options options;
        options.dataDir = data.Path();
        options.headless = true;
        options.playLevels = true;
        composition = std::make_unique<Startup::GameComposition>(engine, options);
        composition->Start();
        for (int i = 0; i < 600 && !composition->GameScene(); ++i)
            engine.RunFrame(FRAME);
    }
    Levels::LevelService* Levels() {
        return composition->GameScene() ? &composition->GameScene()->LevelService() : nullptr;
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

// A stage of `count` dominoes in rows of 20, 0.5 apart, across the middle of the table.
std::string BlockStage(int count) {
    Playfield::SerializedGrid grid;
    for (int i = 0; i < count; ++i) {
        Playfield::SerializedCell cell;
        cell.coords = {-12.0f + 0.5f * static_cast<float>(i % 20),
                       -2.25f + 0.5f * static_cast<float>(i / 20 % 10), 0.0f};
        cell.color = {0.3f, 0.6f, 0.9f, 1.0f};
        grid.cells.push_back(cell);
    }
    grid.tryCount = 3;
    return Playfield::WriteLevelDocument(grid);
}

Levels::Level FiveStagesOf200() {
    Levels::Level level;
    for (int i = 0; i < 5; ++i) {
        level.stages.push_back(BlockStage(200));
        level.stageFiles.push_back("block200-" + std::to_string(i + 1) + ".json");
    }
    level.scheme = "Default";
    return level;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<double> g_loadMs, g_firstStepMs;

// The load alone, then the first frame of play holding exactly one physics step. Pools and the
// physics world are warm: the level was loaded once before the timed runs.
void LoadFiveStages(benchmark::State& state) {
    Game& game = TheGame();
    Levels::LevelService* levels = game.Levels();
    if (!levels) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    levels->SetTestLevel(FiveStagesOf200());
    levels->LoadSpecialLevel();
    for (int f = 0; f < 5; ++f)
        game.engine.RunFrame(STEP);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        levels->LoadSpecialLevel();
        const auto t1 = Clock::now();
        game.engine.RunFrame(STEP);
        const auto t2 = Clock::now();
        g_loadMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        g_firstStepMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        for (int f = 0; f < 3; ++f)
            game.engine.RunFrame(STEP);
    }
    state.counters["load_median_ms"] = Median(g_loadMs);
    state.counters["first_step_ms"] = Median(g_firstStepMs);
    state.counters["dominoes"] = 1000;
}

long long g_steadyAllocations = -1;
int g_steadyFrames = 0;

void LoadLevel(benchmark::State& state) {
    Game& game = TheGame();
    Levels::LevelService* levels = game.Levels();
    if (!levels) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        levels->GoToLevel(i++ % levels->LevelsCount());
        game.engine.RunFrame(FRAME); // the dominoes' and the ball's first frame
    }
    state.counters["levels"] = levels->LevelsCount();
}

void SwitchStage(benchmark::State& state) {
    Game& game = TheGame();
    Levels::LevelService* levels = game.Levels();
    if (!levels) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    int multi = 0;
    for (int i = 0; i < levels->LevelsCount(); ++i)
        if (levels->Levels()[static_cast<std::size_t>(i)].stages.size() >= 2) multi = i;
    levels->GoToLevel(multi);
    for (auto _ : state) {
        levels->SwitchStage(levels->CurrentStage() + 1 < levels->StagesCount() ? levels->CurrentStage() + 1
                                                                               : 0);
        for (int f = 0; f < 62; ++f) // the camera's travel
            game.engine.RunFrame(FRAME);
    }
}

void SteadyFrames(benchmark::State& state) {
    Game& game = TheGame();
    Levels::LevelService* levels = game.Levels();
    if (!levels) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    levels->GoToLevel(0);
    for (int f = 0; f < 120; ++f) // settle: camera arrived, first frames done
        game.engine.RunFrame(FRAME);
    const long long before = BenchSupport::Allocations();
    int frames = 0;
    for (auto _ : state) {
        game.engine.RunFrame(FRAME);
        ++frames;
    }
    g_steadyAllocations = BenchSupport::Allocations() - before;
    g_steadyFrames = frames;
}

} // namespace

BENCHMARK(LoadLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFiveStages)->Name("load5x200")->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(SwitchStage)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(SteadyFrames)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    const bool summary = BenchSupport::RunBenchmarks(argc, argv);
    if (g_steadyAllocations >= 0)
        std::printf("steady frames with a level on the table: %d frames, %lld heap allocations\n",
                    g_steadyFrames, g_steadyAllocations);
    if (summary && !g_loadMs.empty())
        std::printf("scene=load5x200 load_median_ms=%.3f first_step_ms=%.3f\n", Median(g_loadMs),
                    Median(g_firstStepMs));
    return 0;
}
