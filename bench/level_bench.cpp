// Level benchmark: loading each catalogue level (its grids side by side, the ball, the camera fit),
// a level of 5 stages with 1,000 dominoes in all (its load and the first play step after it), a stage
// switch with its camera move, and the frames of a level standing on the table, through the game's own
// composition, and a stage of 20,000 dominoes (its load, the first step, and a reload of a stage of 10,000
// while one stands: 10,000 bodies out of the world and 10,000 in), and the level designer's curve
// command laying a curve of about 6,800 dominoes 0.002 apart (each standing inside some 75 others). After
// the runs it prints the heap allocations of the steady frames, which should be none.
// `--summary` ends with `scene=load5x200 load_median_ms=<x> first_step_ms=<y>`, `scene=load20000 load_ms=<x>
// first_step_ms=<y>`, `scene=readd10000 reload_ms=<x> first_step_ms=<y>` and `scene=curve6800 lay_ms=<x>
// dominoes=<n>` (medians).
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/Engine.h"
#include "playfield/LevelDocument.h"
#include "playfield/generation/LevelsTool.h"
#include "startup/GameComposition.h"
#include "startup/GameSceneContext.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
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

// One stage of `count` dominoes: layers of 75 to a row, 0.3 apart, in 14 rows 0.55 apart, across the
// whole table, each layer standing on the one below, so that every domino stands on something.
Levels::Level OneBigStage(int count) {
    constexpr int PER_ROW = 75, ROWS = 14;
    Playfield::SerializedGrid grid;
    for (int i = 0; i < count; ++i) {
        Playfield::SerializedCell cell;
        cell.coords = {-11.1f + 0.3f * static_cast<float>(i % PER_ROW),
                       -3.575f + 0.55f * static_cast<float>(i / PER_ROW % ROWS),
                       static_cast<float>(i / (PER_ROW * ROWS))};
        cell.color = {0.3f, 0.6f, 0.9f, 1.0f};
        grid.cells.push_back(cell);
    }
    grid.tryCount = 3;
    Levels::Level level;
    level.stages.push_back(Playfield::WriteLevelDocument(grid));
    level.stageFiles.push_back("block" + std::to_string(count) + ".json");
    level.scheme = "Default";
    return level;
}

struct LoadTimes {
    std::vector<double> loadMs, firstStepMs;
};
LoadTimes g_five, g_big, g_reload;

// The load alone (the level before it leaving first), then the first frame of play holding exactly
// one physics step. Pools and the physics world are warm: the level was loaded once before the timed runs.
void TimeLoads(benchmark::State& state, const Levels::Level& level, LoadTimes& out) {
    Game& game = TheGame();
    Levels::LevelService* levels = game.Levels();
    if (!levels) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    levels->SetTestLevel(level);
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
        out.loadMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        out.firstStepMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        for (int f = 0; f < 3; ++f)
            game.engine.RunFrame(STEP);
    }
    state.counters["load_median_ms"] = Median(out.loadMs);
    state.counters["first_step_ms"] = Median(out.firstStepMs);
}

void LoadFiveStages(benchmark::State& state) {
    TimeLoads(state, FiveStagesOf200(), g_five);
}

// Each timed load takes the standing stage of 20,000 off the table first.
void LoadBigStage(benchmark::State& state) {
    TimeLoads(state, OneBigStage(20000), g_big);
}

// A stage of 10,000 loaded again while it stands: every body leaves the world and enters it anew.
void ReloadStage(benchmark::State& state) {
    TimeLoads(state, OneBigStage(10000), g_reload);
}

std::vector<double> g_curveMs;
long long g_curveDominoes = 0;

// The curve command as the designer runs it, on a new stage each time: every domino is made, placed
// and written, in the editor's own world.
void LayCurve(benchmark::State& state) {
    BenchSupport::TempFolder folder{"krevolt-curve-bench"};
    const std::string doc = (folder.Path() / "curve.json").string();
    const std::vector<std::string> args{"curve", doc, "--points", "-6,0", "0,3", "6,0", "--step", "0.002"};
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::filesystem::remove(doc);
        std::ostringstream out, err;
        const auto t0 = Clock::now();
        const int result = Playfield::Generation::LevelsTool(out, err).Run(args);
        const auto t1 = Clock::now();
        if (result != Playfield::Generation::LevelsTool::OK) {
            state.SkipWithError("the curve command failed");
            return;
        }
        g_curveMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        g_curveDominoes = std::atoll(out.str().substr(out.str().find(": ") + 2).c_str());
    }
    state.counters["lay_ms"] = Median(g_curveMs);
    state.counters["dominoes"] = static_cast<double>(g_curveDominoes);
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
BENCHMARK(LoadBigStage)->Name("load20000")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReloadStage)->Name("readd10000")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(LayCurve)->Name("curve6800")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(SwitchStage)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(SteadyFrames)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    const bool summary = BenchSupport::RunBenchmarks(argc, argv);
    if (g_steadyAllocations >= 0)
        std::printf("steady frames with a level on the table: %d frames, %lld heap allocations\n",
                    g_steadyFrames, g_steadyAllocations);
    if (summary && !g_five.loadMs.empty())
        std::printf("scene=load5x200 load_median_ms=%.3f first_step_ms=%.3f\n", Median(g_five.loadMs),
                    Median(g_five.firstStepMs));
    if (summary && !g_big.loadMs.empty())
        std::printf("scene=load20000 load_ms=%.3f first_step_ms=%.3f\n", Median(g_big.loadMs),
                    Median(g_big.firstStepMs));
    if (summary && !g_reload.loadMs.empty())
        std::printf("scene=readd10000 reload_ms=%.3f first_step_ms=%.3f\n", Median(g_reload.loadMs),
                    Median(g_reload.firstStepMs));
    if (summary && !g_curveMs.empty())
        std::printf("scene=curve6800 lay_ms=%.3f dominoes=%lld\n", Median(g_curveMs), g_curveDominoes);
    return 0;
}
