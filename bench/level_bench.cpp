// Level benchmark: loading each catalogue level (its grids side by side, the ball, the camera fit),
// a stage switch with its camera move, and the frames of a level standing on the table, through the
// game's own composition. After the runs it prints the heap allocations of the steady frames, which
// should be none.
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/Engine.h"
#include "startup/GameComposition.h"
#include "startup/GameSceneContext.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unistd.h>

#include "support/AllocationCounter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "krevolt-level-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// One game, shared by the benchmarks.
struct Game {
    TempFolder data;
    Platform::Engine engine{Platform::Engine::Settings{0.02f, 4, 1}};
    std::unique_ptr<Installers::GameComposition> composition;

    Game() {
        Installers::GameComposition::Options options;
        options.dataDir = data.Path();
        options.headless = true;
        options.playLevels = true;
        composition = std::make_unique<Installers::GameComposition>(engine, options);
        composition->Start();
        for (int i = 0; i < 600 && !composition->GameScene(); ++i)
            engine.RunFrame(kFrame);
    }
    Levels::LevelService* Levels() {
        return composition->GameScene() ? composition->GameScene()->LevelService() : nullptr;
    }
};

Game& TheGame() {
    static Game game;
    return game;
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
        game.engine.RunFrame(kFrame); // the dominoes' and the ball's first frame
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
            game.engine.RunFrame(kFrame);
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
        game.engine.RunFrame(kFrame);
    const long long before = BenchSupport::Allocations();
    int frames = 0;
    for (auto _ : state) {
        game.engine.RunFrame(kFrame);
        ++frames;
    }
    g_steadyAllocations = BenchSupport::Allocations() - before;
    g_steadyFrames = frames;
}

} // namespace

BENCHMARK(LoadLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(SwitchStage)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(SteadyFrames)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_steadyAllocations >= 0)
        std::printf("steady frames with a level on the table: %d frames, %lld heap allocations\n",
                    g_steadyFrames, g_steadyAllocations);
    return 0;
}
