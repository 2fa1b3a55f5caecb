// Domino-chain benchmark of the physics world: a tipped row and a serpentine of 2,000 dominoes each,
// stepped at 50 Hz until every domino is down, in the tuned world and in plain Bullet settings.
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
constexpr int DOMINOES = 2000;
constexpr int MAX_STEPS = 50 * 600;        // ten simulated minutes
constexpr double BASELINE_BUDGET_S = 30.0; // the plain world is slow: cap its wall time
constexpr float DOWN_TILT = 45.0f;         // degrees from upright

using BenchSupport::Placement;
using BenchSupport::Row;
using BenchSupport::Serpentine;

PhysicsSettings PlainSettings() {
    PhysicsSettings s;
    s.settling = false;
    s.splitImpulsePenetrationThreshold = -0.04f; // Bullet's default
    return s;
}

struct Result {
    std::vector<double> stepMs;
    int fallen = 0;
    int total = 0;
    double simS = 0, wallS = 0;
    int maxAwake = 0;
    bool capped = false;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(std::min<double>(v.size() - 1, std::floor(p * (v.size() - 1) + 0.5)));
    return v[i];
}

int CountDown(const std::vector<PhysicsBody*>& dominoes) {
    const float cosDown = std::cos(DOWN_TILT / 57.2957795f);
    int n = 0;
    for (PhysicsBody* d : dominoes)
        if (Vector3::Dot(d->Rotation() * Vector3::Up(), Vector3::Up()) < cosDown) ++n;
    return n;
}

Result Run(const std::vector<Placement>& layout, bool tuned) {
    DominoTemplate t = DominoTemplate::Load(DominoTemplate::DefaultPath());
    PhysicsWorld world(tuned ? PhysicsSettings{} : PlainSettings());
    Playfield::PlayfieldTemplates::RegisterLayers(world.Layers());
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const Placement& p : layout) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    BodyDesc table;
    table.type = BodyType::Static;
    table.halfExtents = {(maxX - minX) * 0.5f + 4.0f, 0.5f, (maxZ - minZ) * 0.5f + 4.0f};
    table.position = {(maxX + minX) * 0.5f, -1.0f, (maxZ + minZ) * 0.5f};
    table.material = {"GroundPlane", t.tableFriction, t.tableRestitution};
    world.CreateBody(table);

    std::vector<PhysicsBody*> dominoes;
    dominoes.reserve(layout.size());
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
        dominoes.push_back(world.CreateBody(d));
    }
    if (tuned) world.Prewarm();

    PhysicsBody* first = dominoes.front();
    Vector3 along = first->Rotation() * Vector3::Right();
    first->AddVelocityChangeAtPosition(along * 2.0f, first->Position() + Vector3::Up() * 0.4f);

    Result r;
    r.total = static_cast<int>(dominoes.size());
    r.stepMs.reserve(MAX_STEPS);
    auto begin = std::chrono::steady_clock::now();
    for (int step = 0; step < MAX_STEPS; ++step) {
        auto t0 = std::chrono::steady_clock::now();
        world.Step(STEP);
        auto t1 = std::chrono::steady_clock::now();
        r.stepMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        r.simS += STEP;
        if (step % 50 == 0) r.maxAwake = std::max(r.maxAwake, world.AwakeBodyCount());
        if (step % 25 == 24) {
            r.fallen = CountDown(dominoes);
            if (r.fallen == r.total) break;
            if (!tuned && std::chrono::duration<double>(t1 - begin).count() > BASELINE_BUDGET_S) {
                r.capped = true;
                break;
            }
        }
    }
    r.wallS = 0;
    for (double ms : r.stepMs)
        r.wallS += ms / 1000.0;
    r.fallen = CountDown(dominoes);
    return r;
}

struct SceneReport {
    Result tuned, plain;
};
std::map<std::string, SceneReport> g_reports;

void Report(benchmark::State& state, const Result& r) {
    state.counters["median_ms"] = Percentile(r.stepMs, 0.5);
    state.counters["p95_ms"] = Percentile(r.stepMs, 0.95);
    state.counters["p99_ms"] = Percentile(r.stepMs, 0.99);
    state.counters["max_ms"] = Percentile(r.stepMs, 1.0);
    state.counters["rtf"] = r.wallS > 0 ? r.simS / r.wallS : 0;
    state.counters["fallen"] = r.fallen;
    state.counters["total"] = r.total;
    state.counters["steps"] = static_cast<double>(r.stepMs.size());
    state.counters["max_awake"] = r.maxAwake;
    state.counters["max_at_step"] =
        static_cast<double>(std::max_element(r.stepMs.begin(), r.stepMs.end()) - r.stepMs.begin());
}

void RunScene(benchmark::State& state, const std::string& name, const std::vector<Placement>& layout,
              bool tuned) {
    for (auto _ : state) {
        Result r = Run(layout, tuned);
        state.SetIterationTime(r.wallS);
        Report(state, r);
        (tuned ? g_reports[name].tuned : g_reports[name].plain) = std::move(r);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    const bool summary = BenchSupport::TakeSummaryFlag(argc, argv, args);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());

    const std::vector<std::pair<std::string, std::vector<Placement>>> scenes = {
        {"row2000", Row(DOMINOES, 0.5f)},
        {"serpentine2000", Serpentine(DOMINOES, 0.5f, 40, 1.5f)},
    };
    for (const auto& [name, layout] : scenes) {
        benchmark::RegisterBenchmark((name + "/tuned").c_str(), RunScene, name, layout, true)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/plain_bullet").c_str(), RunScene, name, layout, false)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (summary) {
        for (const auto& [name, layout] : scenes) {
            auto it = g_reports.find(name);
            if (it == g_reports.end()) continue;
            const Result& b = it->second.plain;
            std::printf("baseline %s: %zu steps%s, %d/%d down, median %.3f ms\n", name.c_str(),
                        b.stepMs.size(), b.capped ? " (wall-time cap)" : "", b.fallen, b.total,
                        Percentile(b.stepMs, 0.5));
        }
        for (const auto& [name, layout] : scenes) {
            auto it = g_reports.find(name);
            if (it == g_reports.end()) continue;
            const Result& r = it->second.tuned;
            const Result& b = it->second.plain;
            std::printf("scene=%s median_ms=%.3f p95_ms=%.3f p99_ms=%.3f max_ms=%.3f rtf=%.1f fallen=%d/%d "
                        "baseline_median_ms=%.3f\n",
                        name.c_str(), Percentile(r.stepMs, 0.5), Percentile(r.stepMs, 0.95),
                        Percentile(r.stepMs, 0.99), Percentile(r.stepMs, 1.0),
                        r.wallS > 0 ? r.simS / r.wallS : 0.0, r.fallen, r.total, Percentile(b.stepMs, 0.5));
        }
    }
    return 0;
}
