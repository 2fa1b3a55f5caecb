// Autoplay benchmark: the headless game plays the whole level catalogue by itself from a fresh data
// folder, as `krevolt --headless --autoplay N` does, the aiming bot's search on its stage copies
// included, and reports the seconds of play simulated per second of wall time (the real-time factor).
// `--summary` ends with `scene=autoplay levels=<n> won=<w> stage_s=<s> game_s=<g> wall_s=<t> rtf=<s/t>`:
// stage_s counts the seconds the stages were in play (the per-stage sim_s summed), game_s the game's
// whole clock (the screens between stages and levels too); rtf is the stricter stage_s / wall_s.
#include "app/GameSession.h"
#include "app/LevelAutoplay.h"
#include "levels/LevelService.h"
#include "startup/GameSceneContext.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "support/SummaryFlag.h"
#include "support/TempFolder.h"

namespace {

struct Run {
    int levels = 0;
    int won = 0;
    double stageSeconds = 0.0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};
Run g_run;

void AutoplayCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        const BenchSupport::TempFolder data{"krevolt-autoplay-bench"};
        App::Options options;
        options.headless = true;
        options.levels = true;
        options.autoplay = true;
        options.seed = 7;
        options.dataDir = data.Path().string();
        Run run;
        const auto start = std::chrono::steady_clock::now();
        App::GameSession session(options);
        if (!session.WaitForGameScene()) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        App::LevelAutoplay autoplay(session, options);
        run.levels = session.Composition().GameScene()->LevelService().LevelsCount();
        for (int i = 0; i < run.levels; ++i) {
            const App::LevelAutoplay::Result r = autoplay.PlayLevel();
            run.won += r.won ? 1 : 0;
            for (const App::LevelAutoplay::StageResult& s : r.stages)
                run.stageSeconds += static_cast<double>(s.simSeconds);
        }
        run.gameSeconds = session.Engine().GetTime().time;
        run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_run = run;
        state.SetIterationTime(run.wallSeconds);
    }
    state.counters["levels"] = g_run.levels;
    state.counters["won"] = g_run.won;
    state.counters["rtf"] = g_run.wallSeconds > 0.0 ? g_run.stageSeconds / g_run.wallSeconds : 0.0;
}

} // namespace

BENCHMARK(AutoplayCatalogue)->Name("autoplay")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    const bool summary = BenchSupport::RunBenchmarks(argc, argv);
    if (summary && g_run.wallSeconds > 0.0)
        std::printf("scene=autoplay levels=%d won=%d stage_s=%.1f game_s=%.1f wall_s=%.2f rtf=%.1f\n",
                    g_run.levels, g_run.won, g_run.stageSeconds, g_run.gameSeconds, g_run.wallSeconds,
                    g_run.stageSeconds / g_run.wallSeconds);
    return 0;
}
