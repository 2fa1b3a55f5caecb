// Domino-chain benchmark of the physics world: tipped rows of 500, 2,000 and 8,000 dominoes, a
// serpentine of 2,000, and a settled field of 8,000 dominoes with a row of 2,000 falling through it,
// stepped at 50 Hz until every domino of the chain is down, in the tuned world and in plain Bullet
// settings. The chain costs what moves: the early steps of row8000 (a dozen bodies awake) against those
// of row500, and field8000 against the row of 2,000 alone.
// `--summary` ends with one `scene=… median_ms=… early_ms=…` line per scene, the plain world's median
// beside it, and the ratios to the anchors.
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "playfield/DominoTemplate.h"
#include "playfield/PlayfieldTemplates.h"

#include "support/DominoLayouts.h"
#include "support/SummaryFlag.h"
#include <algorithm>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Platform;
using Playfield::DominoTemplate;

namespace {

constexpr float STEP = 0.02f;
// 50 steps a second for 1,800 s makes 90,000 steps; the same number sizes stepMs, so that vector
// never grows during a run.
constexpr int MAX_STEPS = 50 * 1800;      // thirty simulated minutes: row8000 takes about twenty-three
// Looked at only once every 25 steps, so a run can go somewhat past it. The tuned world has no
// such limit and stops only when the chain is down or at MAX_STEPS.
constexpr double BASELINE_BUDGET_S = 30.0; // the plain world is slow: cap its wall time
constexpr float DOWN_TILT = 45.0f;        // degrees from upright
// The early steps: ten simulated seconds after the push, when a dozen bodies are awake.
constexpr int EARLY_STEPS = 500;

using BenchSupport::Placement;
using BenchSupport::Row;
using BenchSupport::Serpentine;

// Fields not set here keep their PhysicsSettings defaults, which are what the tuned world runs on,
// so the settings of the two worlds differ in these four fields alone.
PhysicsSettings PlainSettings() {
    PhysicsSettings s;
    s.settling = false;
    s.splitImpulsePenetrationThreshold = -0.04f; // Bullet's default
    s.bulletStepping = true;
    s.bulletBroadphase = true;
    return s;
}

// A scene: the chain that is tipped and counted, and the standing dominoes around it that nothing
// reaches.
struct Scene {
    // Key into g_reports and first half of the benchmark's name. main also compares it with
    // literals to pick the anchors, so renaming a scene means changing those too.
    std::string name;
    // Must not be empty: Run pushes the first element to start the fall.
    std::vector<Placement> chain;
    // May be empty. These dominoes count in neither fallen nor total.
    std::vector<Placement> field;
};

// Rows of dominoes on both sides of a row of `chainLength` dominoes along +x, out of its reach: `count`
// in all, 0.5 apart along x and 0.75 across, the nearest rows 1.5 from the chain.
std::vector<Placement> Field(int count, int chainLength, float spacing) {
    std::vector<Placement> v;
    const int perRow = chainLength;
    for (int i = 0; static_cast<int>(v.size()) < count; ++i) {
        const int row = i / perRow;
        const float side = row % 2 == 0 ? 1.0f : -1.0f;
        // Rows alternate sides, and the integer division moves each pair one step outwards. With
        // 8,000 dominoes beside a chain of 2,000 there are four rows, at z = 1.5, -1.5, 2.25 and
        // -2.25.
        const float z = side * (1.5f + 0.75f * static_cast<float>(row / 2));
        v.push_back({static_cast<float>(i % perRow) * spacing, z, 0.0f});
    }
    return v;
}

struct Result {
    // Wall time of each physics step in the order they ran; empty means this run never took place,
    // which Tuned and the summary test for.
    std::vector<double> stepMs;
    int fallen = 0;
    int total = 0;
    double simS = 0, wallS = 0;
    // Sampled once every 50 steps, so a short peak between samples can be missed.
    int maxAwake = 0;
    double earlyAwake = 0; // mean over the early steps
    // Set when the plain world ran out of its wall-time budget with dominoes still standing.
    bool capped = false;
};

// Nearest rank, without interpolation, on a copy, so the caller's step order survives the sort.
// For 500 values and p = 0.95, floor(0.95 * 499 + 0.5) gives index 474; p = 1 gives the largest
// value.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(std::min<double>(v.size() - 1, std::floor(p * (v.size() - 1) + 0.5)));
    return v[i];
}

// Relies on stepMs being in step order. A run shorter than EARLY_STEPS uses all the steps it has.
double EarlyMedian(const Result& r) {
    const auto n = std::min<std::size_t>(r.stepMs.size(), EARLY_STEPS);
    return Percentile(
        std::vector<double>(r.stepMs.begin(), r.stepMs.begin() + static_cast<std::ptrdiff_t>(n)), 0.5);
}

// The dot product of a domino's own up axis with the world's is the cosine of its tilt, and it
// shrinks as the domino leans. The limit is cos 45° = 0.707: a tilt of 60° gives 0.5 and counts as
// down, 30° gives 0.866 and does not.
int CountDown(const std::vector<PhysicsBody*>& dominoes) {
    const float cosDown = std::cos(DOWN_TILT / 57.2957795f);
    int n = 0;
    for (PhysicsBody* d : dominoes)
        if (Vector3::Dot(d->Rotation() * Vector3::Up(), Vector3::Up()) < cosDown) ++n;
    return n;
}

// Each call builds a world of its own, so no run inherits bodies or sleeping state from another.
Result Run(const Scene& scene, bool tuned) {
    DominoTemplate t = DominoTemplate::Load(DominoTemplate::DefaultPath());
    PhysicsWorld world(tuned ? PhysicsSettings{} : PlainSettings());
    // Has to come before the dominoes are made, because lay looks their layer up by name in this
    // table.
    Playfield::PlayfieldTemplates::RegisterLayers(world.Layers());
    // The bounds start inside out, so the first placement sets both ends.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const auto* list : {&scene.chain, &scene.field})
        for (const Placement& p : *list) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        }
    BodyDesc table;
    table.type = BodyType::Static;
    // Half the span of all placements plus a margin of 4 on every side: a span of 10 gives 5 + 4 =
    // 9.
    table.halfExtents = {(maxX - minX) * 0.5f + 4.0f, 0.5f, (maxZ - minZ) * 0.5f + 4.0f};
    // Centre at -1 and half height 0.5 put the table's top at y = -0.5, the height lay stands the
    // dominoes on; change the two together.
    table.position = {(maxX + minX) * 0.5f, -1.0f, (maxZ + minZ) * 0.5f};
    table.material = {"GroundPlane", t.tableFriction, t.tableRestitution};
    world.CreateBody(table);

    // Bodies are appended in layout order, so the first domino of the chain stays at the front of
    // its list.
    auto lay = [&](const std::vector<Placement>& layout, std::vector<PhysicsBody*>& out) {
        out.reserve(layout.size());
        for (const Placement& p : layout) {
            BodyDesc d;
            d.halfExtents = t.halfExtents;
            d.mass = t.mass;
            d.linearDamping = t.linearDamping;
            d.angularDamping = t.angularDamping;
            d.material = {"Domino", t.friction, t.restitution};
            d.layer = world.Layers().NameToLayer("Domino");
            d.position = {p.x, -0.5f + t.halfExtents.y, p.z};
            d.rotation = Quaternion::Euler(0.0f, p.angle, 0.0f);
            out.push_back(world.CreateBody(d));
        }
    };
    // Separate lists, so that only the chain is tipped and counted.
    std::vector<PhysicsBody*> dominoes, standing;
    lay(scene.chain, dominoes);
    lay(scene.field, standing);
    // Done before the first timed step, so its cost stays out of the figures.
    if (tuned) world.Prewarm();

    PhysicsBody* first = dominoes.front();
    // The domino's own +x after its yaw, so the push follows the direction it faces.
    Vector3 along = first->Rotation() * Vector3::Right();
    // Applied 0.4 above the centre, which makes the domino topple and not merely slide.
    first->AddVelocityChangeAtPosition(along * 2.0f, first->Position() + Vector3::Up() * 0.4f);

    Result r;
    r.total = static_cast<int>(dominoes.size());
    r.stepMs.reserve(MAX_STEPS);
    long long earlyAwake = 0;
    auto begin = std::chrono::steady_clock::now();
    for (int step = 0; step < MAX_STEPS; ++step) {
        // Only world.Step lies between the two clock readings; counting and sampling stay outside
        // them.
        auto t0 = std::chrono::steady_clock::now();
        world.Step(STEP);
        auto t1 = std::chrono::steady_clock::now();
        r.stepMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        r.simS += STEP;
        if (step < EARLY_STEPS) earlyAwake += world.AwakeBodyCount();
        if (step % 50 == 0) r.maxAwake = std::max(r.maxAwake, world.AwakeBodyCount());
        // True at steps 24, 49, 74 and so on, every half simulated second. CountDown walks the
        // whole chain, so it is not called each step; the run may therefore go on for up to 24
        // steps after the last domino is down.
        if (step % 25 == 24) {
            r.fallen = CountDown(dominoes);
            if (r.fallen == r.total) break;
            if (!tuned && std::chrono::duration<double>(t1 - begin).count() > BASELINE_BUDGET_S) {
                r.capped = true;
                break;
            }
        }
    }
    // Divides by the steps actually summed: a run that ends after 300 steps is averaged over 300,
    // not 500.
    r.earlyAwake =
        static_cast<double>(earlyAwake) /
        static_cast<double>(std::max<std::size_t>(1, std::min<std::size_t>(r.stepMs.size(), EARLY_STEPS)));
    r.wallS = 0;
    for (double ms : r.stepMs)
        r.wallS += ms / 1000.0;
    r.fallen = CountDown(dominoes);
    return r;
}

// The two benchmarks of a scene fill one half each, so a benchmark filter can leave either half
// empty.
struct SceneReport {
    Result tuned, plain;
};
std::map<std::string, SceneReport> g_reports;

void Report(benchmark::State& state, const Result& r) {
    state.counters["median_ms"] = Percentile(r.stepMs, 0.5);
    state.counters["early_ms"] = EarlyMedian(r);
    state.counters["p95_ms"] = Percentile(r.stepMs, 0.95);
    state.counters["p99_ms"] = Percentile(r.stepMs, 0.99);
    state.counters["max_ms"] = Percentile(r.stepMs, 1.0);
    state.counters["rtf"] = r.wallS > 0 ? r.simS / r.wallS : 0;
    state.counters["fallen"] = r.fallen;
    state.counters["total"] = r.total;
    state.counters["steps"] = static_cast<double>(r.stepMs.size());
    state.counters["max_awake"] = r.maxAwake;
    state.counters["early_awake"] = r.earlyAwake;
    // Index of the slowest step, counted from 0, which tells a spike at the start from one in
    // mid-fall.
    state.counters["max_at_step"] =
        static_cast<double>(std::max_element(r.stepMs.begin(), r.stepMs.end()) - r.stepMs.begin());
}

void RunScene(benchmark::State& state, const Scene& scene, bool tuned) {
    for (auto _ : state) {
        Result r = Run(scene, tuned);
        // The sum of the step times alone, so building the world is not part of the reported time.
        state.SetIterationTime(r.wallS);
        // Must read r before the line below moves it away.
        Report(state, r);
        (tuned ? g_reports[scene.name].tuned : g_reports[scene.name].plain) = std::move(r);
    }
}

// Null when the scene has no tuned run, even if its plain run made an entry.
const Result* Tuned(const std::string& name) {
    auto it = g_reports.find(name);
    return it == g_reports.end() || it->second.tuned.stepMs.empty() ? nullptr : &it->second.tuned;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    const bool summary = BenchSupport::TakeSummaryFlag(argc, argv, args);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());

    // row500 and row2000 are also the anchors of row8000 and field8000, so filtering them out
    // drops the ratios from the summary.
    const std::vector<Scene> scenes = {
        {"row2000", Row(2000, 0.5f), {}},
        {"serpentine2000", Serpentine(2000, 0.5f, 40, 1.5f), {}},
        {"row500", Row(500, 0.5f), {}},
        {"row8000", Row(8000, 0.5f), {}},
        {"field8000", Row(2000, 0.5f), Field(8000, 2000, 0.5f)},
    };
    for (const Scene& scene : scenes) {
        // One iteration, as each simulates the entire fall and would overwrite the report of the
        // one before.
        benchmark::RegisterBenchmark((scene.name + "/tuned").c_str(), RunScene, scene, true)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((scene.name + "/plain_bullet").c_str(), RunScene, scene, false)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (summary) {
        for (const Scene& scene : scenes) {
            auto it = g_reports.find(scene.name);
            if (it == g_reports.end()) continue;
            const Result& b = it->second.plain;
            std::printf("baseline %s: %zu steps%s, %d/%d down, median %.3f ms\n", scene.name.c_str(),
                        b.stepMs.size(), b.capped ? " (wall-time cap)" : "", b.fallen, b.total,
                        Percentile(b.stepMs, 0.5));
        }
        for (const Scene& scene : scenes) {
            auto it = g_reports.find(scene.name);
            if (it == g_reports.end() || it->second.tuned.stepMs.empty()) continue;
            const Result& r = it->second.tuned;
            // With the plain run filtered out this is empty and its median prints as 0.
            const Result& b = it->second.plain;
            std::printf("scene=%s median_ms=%.3f p95_ms=%.3f p99_ms=%.3f max_ms=%.3f rtf=%.1f fallen=%d/%d "
                        "baseline_median_ms=%.3f early_ms=%.3f early_awake=%.1f",
                        scene.name.c_str(), Percentile(r.stepMs, 0.5), Percentile(r.stepMs, 0.95),
                        Percentile(r.stepMs, 0.99), Percentile(r.stepMs, 1.0),
                        r.wallS > 0 ? r.simS / r.wallS : 0.0, r.fallen, r.total, Percentile(b.stepMs, 0.5),
                        EarlyMedian(r), r.earlyAwake);
            // The anchors: the early steps of the short row, the row of 2,000 alone.
            if (scene.name == "row8000")
                if (const Result* a = Tuned("row500"))
                    std::printf(" anchor=row500 anchor_early_ms=%.3f early_ratio=%.2f", EarlyMedian(*a),
                                EarlyMedian(r) / std::max(1e-9, EarlyMedian(*a)));
            // The same chain of 2,000 with and without the field, so a ratio near 1 means the
            // standing dominoes cost next to nothing.
            if (scene.name == "field8000")
                if (const Result* a = Tuned("row2000"))
                    std::printf(" anchor=row2000 anchor_median_ms=%.3f median_ratio=%.2f",
                                Percentile(a->stepMs, 0.5),
                                Percentile(r.stepMs, 0.5) / std::max(1e-9, Percentile(a->stepMs, 0.5)));
            // The line ends only here, so that the anchor figures join their scene's line.
            std::printf("\n");
        }
    }
    return 0;
}
