// Play-field benchmark: 2,000 dominoes (a row, a serpentine) loaded through the game's own composition
// and grid loader, the first one tipped and the chain run to its end at 60 frames a second of virtual
// time, with every domino's fall test and flash and the grid refereeing the throws.
//
// How a frame is split: two probe components bracket the engine's phases. The probe registered last
// notes the clock in FixedUpdate, the last hook before each physics step; the probe registered before
// the stage notes it in Update, the first hook after the physics phase. The physics step is the span
// between them (world step, poses handed back, contact and trigger callbacks); the game logic is the
// rest of the engine frame (the dominoes' and the grid's Update, the services' ticks, routines, tweens).
// The last probe's Update also brackets the play field's own Update hooks. The ten dominoes the pool
// holds from the start were registered before the first probe, so theirs count towards the physics
// span (half a per cent of the dominoes).
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "playfield/Cell.h"
#include "playfield/DominoTemplate.h"
#include "playfield/GameGrid.h"
#include "playfield/GameGridFactory.h"
#include "startup/GameComposition.h"
#include "startup/GameSceneContext.h"

#include "support/DominoLayouts.h"
#include "support/SummaryFlag.h"
#include "support/TempFolder.h"
#include <algorithm>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;
using Platform::Vector3;

constexpr int DOMINOES = 2000;
constexpr float FRAME = 1.0f / 60.0f;
constexpr int MAX_FRAMES = 60 * 900; // fifteen virtual minutes
constexpr float DOWN_TILT = 45.0f;   // degrees from upright

using BenchSupport::Placement;
using BenchSupport::Row;
using BenchSupport::Serpentine;

// A level document holding the layout, written the way the level files are.
std::string Document(const std::vector<Placement>& layout) {
    std::string s = R"({"cells":[)";
    char buf[320];
    for (size_t i = 0; i < layout.size(); ++i) {
        const Placement& p = layout[i];
        // The rotation about +y turns the domino's +x towards -z for positive angles.
        std::snprintf(buf, sizeof buf,
                      R"(%s{"coords":{"x":%.4f,"y":%.4f,"z":0},"color":{"r":1,"g":0.5,"b":0.2,"a":1},)"
                      R"("emission":{"r":0,"g":0,"b":0,"a":0},"angle":%.4f,"colorAfterFall":false})",
                      i ? "," : "", static_cast<double>(p.x), static_cast<double>(p.z),
                      static_cast<double>(p.angle));
        s += buf;
    }
    s += R"(],"obstacles":[],"crystals":[],"trajectories":[],"tryCount":3,"tablePrefab":"TableMain"})";
    return s;
}

// Notes the clock at its hooks; see the top of the file.
class FrameProbe : public Platform::Component {
public:
    Clock::time_point fixedAt{}, updateAt{};
    bool sawFixed = false;
    void FixedUpdate() override {
        if (sawFixed) return; // the first step of the frame opens the physics span
        sawFixed = true;
        fixedAt = Clock::now();
    }
    void Update() override { updateAt = Clock::now(); }
};

struct Result {
    std::vector<double> frameMs, physicsMs, logicMs, fieldUpdateMs;
    long long allocations = 0;
    int framesWithAllocations = 0;
    long long maxAllocationsInFrame = 0;
    int frames = 0;
    int counted = 0, down = 0, total = 0, throws = 0;
    double simS = 0;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::min<double>(
        static_cast<double>(v.size() - 1), std::floor(p * static_cast<double>(v.size() - 1) + 0.5)));
    return v[i];
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

int CountDown(const std::vector<Playfield::Cell*>& cells) {
    const float cosDown = std::cos(DOWN_TILT / 57.2957795f);
    int n = 0;
    for (const Playfield::Cell* c : cells)
        if (Vector3::Dot(c->GetTransform().Rotation() * Vector3::Up(), Vector3::Up()) < cosDown) ++n;
    return n;
}

Result Run(const std::vector<Placement>& layout) {
    Result r;
    BenchSupport::TempFolder data{"krevolt-playfield-bench"};
    Platform::Engine engine(Platform::Engine::Settings{0.02f, 4, 1});
    Startup::GameComposition::Options options;
    options.dataDir = data.Path();
    options.headless = true;
    Startup::GameComposition game(engine, options);
    game.Start();
    for (int i = 0; i < 600 && !game.GameScene(); ++i)
        engine.RunFrame(FRAME);
    if (!game.GameScene()) {
        std::fprintf(stderr, "playfield_bench: the game scene did not load\n");
        return r;
    }
    Startup::GameSceneContext& scene = *game.GameScene();

    // Registered before the stage: its Update is the first after the physics phase.
    FrameProbe& first = engine.CreateObject("FirstProbe").AddComponent<FrameProbe>();

    // The table is 24 long; the chain runs on a floor of the table's make under all of it.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const Placement& p : layout) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    const Playfield::DominoTemplate domino =
        Playfield::DominoTemplate::Load(Playfield::DominoTemplate::DefaultPath());
    Platform::SceneObject& floor = engine.CreateObject("BenchFloor");
    floor.GetTransform().SetPosition({(maxX + minX) * 0.5f, -1.0f, (maxZ + minZ) * 0.5f});
    floor.AddComponent<Platform::BoxCollider>(Vector3{maxX - minX + 8.0f, 1.0f, maxZ - minZ + 8.0f})
        .SetMaterial({"GroundPlane", domino.tableFriction, domino.tableRestitution});

    Playfield::GameGrid& grid = scene.GridFactory().Create();
    grid.Deserialize(Document(layout), "", "", false, false, "bench-stage.json");
    // Registered after the stage: its FixedUpdate is the last before each step, its Update the last.
    FrameProbe& last = engine.CreateObject("LastProbe").AddComponent<FrameProbe>();

    // Made ready the way the level service does it, then one frame so every hook has started.
    grid.Reset();
    engine.Physics().Prewarm();
    grid.StartPlaying();
    grid.GodMode(true);
    engine.RunFrame(FRAME);
    engine.RunFrame(FRAME);

    const std::vector<Playfield::Cell*>& cells = grid.Cells();
    r.total = static_cast<int>(cells.size());
    grid.BallFired();
    r.throws = 1;
    Playfield::Cell& tipped = *cells.front();
    const Vector3 along = tipped.GetTransform().Rotation() * Vector3::Right();
    tipped.GetRigidbody()->AddVelocityChangeAtPosition(
        along * 1.5f, tipped.GetTransform().TransformPoint({0.0f, 0.4f, 0.0f}));

    r.frameMs.reserve(MAX_FRAMES);
    r.physicsMs.reserve(MAX_FRAMES);
    r.logicMs.reserve(MAX_FRAMES);
    r.fieldUpdateMs.reserve(MAX_FRAMES);
    int lastCounted = 0, lastDown = 0, lastProgress = 0;
    for (int f = 0; f < MAX_FRAMES; ++f) {
        // A throw is judged at its time limit, long before a chain this size ends: throw again (god
        // mode lifts the try limit), so the grid referees the whole chain.
        if (!grid.IsCellsFalling() && grid.FalledCount() < r.total) {
            grid.BallFired();
            ++r.throws;
        }
        first.sawFixed = last.sawFixed = false;
        const long long allocsBefore = BenchSupport::Allocations();
        const Clock::time_point t0 = Clock::now();
        engine.RunFrame(FRAME);
        const Clock::time_point t1 = Clock::now();
        const long long allocs = BenchSupport::Allocations() - allocsBefore;
        r.allocations += allocs;
        if (allocs > 0) ++r.framesWithAllocations;
        r.maxAllocationsInFrame = std::max(r.maxAllocationsInFrame, allocs);
        const double frame = Ms(t1 - t0);
        const double physics = last.sawFixed ? Ms(first.updateAt - last.fixedAt) : 0.0;
        r.frameMs.push_back(frame);
        r.physicsMs.push_back(physics);
        r.logicMs.push_back(frame - physics);
        r.fieldUpdateMs.push_back(Ms(last.updateAt - first.updateAt));
        r.simS += FRAME;
        ++r.frames;
        if (f % 30 == 29) {
            const int counted = grid.FalledCount();
            r.down = CountDown(cells);
            if (counted >= r.total && r.down >= r.total) break;
            if (counted != lastCounted || r.down != lastDown) lastProgress = f;
            lastCounted = counted;
            lastDown = r.down;
            // The chain has stopped short: nothing more to measure.
            if (f - lastProgress > 60 * 30) break;
        }
    }
    r.down = CountDown(cells);
    r.counted = grid.FalledCount();
    grid.Dispose();
    engine.DestroyAllScenes();
    return r;
}

std::map<std::string, Result> g_results;

void RunScene(benchmark::State& state, const std::string& name, const std::vector<Placement>& layout) {
    for (auto _ : state) {
        Result r = Run(layout);
        double wall = 0;
        for (double ms : r.frameMs)
            wall += ms / 1000.0;
        state.SetIterationTime(wall);
        state.counters["logic_median_ms"] = Percentile(r.logicMs, 0.5);
        state.counters["logic_p95_ms"] = Percentile(r.logicMs, 0.95);
        state.counters["field_update_median_ms"] = Percentile(r.fieldUpdateMs, 0.5);
        state.counters["physics_median_ms"] = Percentile(r.physicsMs, 0.5);
        state.counters["frame_median_ms"] = Percentile(r.frameMs, 0.5);
        state.counters["frame_p95_ms"] = Percentile(r.frameMs, 0.95);
        state.counters["allocs_per_frame"] = r.frames ? static_cast<double>(r.allocations) / r.frames : 0.0;
        state.counters["frames"] = r.frames;
        state.counters["counted"] = r.counted;
        state.counters["down"] = r.down;
        state.counters["total"] = r.total;
        g_results[name] = std::move(r);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    const bool summary = BenchSupport::TakeSummaryFlag(argc, argv, args);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());

    const std::vector<std::pair<std::string, std::vector<Placement>>> scenes = {
        {"serpentine2000", Serpentine(DOMINOES, 0.5f, 40, 1.5f)},
        {"playfield2000", Row(DOMINOES, 0.5f)},
    };
    for (const auto& [name, layout] : scenes)
        benchmark::RegisterBenchmark(name.c_str(), RunScene, name, layout)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (summary) {
        // The row's line comes last.
        for (const auto& [name, layout] : scenes) {
            auto it = g_results.find(name);
            if (it == g_results.end()) continue;
            const Result& r = it->second;
            const double perFrame = r.frames ? static_cast<double>(r.allocations) / r.frames : 0.0;
            std::printf(
                "%s: %d frames (%.0f s virtual), %d throws, physics step median %.3f ms p95 %.3f ms, "
                "play-field Update median %.3f ms p95 %.3f ms, frame p95 %.3f ms, %d frames allocated "
                "(at most %lld), %d/%d lie down\n",
                name.c_str(), r.frames, r.simS, r.throws, Percentile(r.physicsMs, 0.5),
                Percentile(r.physicsMs, 0.95), Percentile(r.fieldUpdateMs, 0.5),
                Percentile(r.fieldUpdateMs, 0.95), Percentile(r.frameMs, 0.95), r.framesWithAllocations,
                r.maxAllocationsInFrame, r.down, r.total);
            std::printf("scene=%s logic_median_ms=%.3f logic_p95_ms=%.3f frame_median_ms=%.3f "
                        "allocs_per_frame=%.3f fallen=%d/%d\n",
                        name.c_str(), Percentile(r.logicMs, 0.5), Percentile(r.logicMs, 0.95),
                        Percentile(r.frameMs, 0.5), perFrame, r.counted, r.total);
        }
    }
    return 0;
}
