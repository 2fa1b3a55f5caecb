#include "determinism/DominoScene.h"

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Throw.h"
#include "app/ThrowPlay.h"
#include "ball/ClickBall.h"
#include "levels/Level.h"
#include "levels/LevelService.h"
#include "platform/physics/Rigidbody.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"
#include "support/TempDataFolder.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace Determinism {

namespace {

// The serpentine: rows along the table joined by half-circle turns. It starts at the ball's end of the
// row furthest to one side (z = -3) and ends at the far end of the row furthest to the other.
constexpr int ROWS = 7;
constexpr double ROW_GAP = 1.0;       // between the rows' centre lines, across the table
constexpr double SPACING = 0.5;       // between dominoes along a row
constexpr double TURN_SPACING = 0.35; // along a turn, closer so that the chain goes round
constexpr double NEAR_X = 6.0;
constexpr double FAR_X = -8.5;
// The first row starts further out, beyond the ball's reach of the other rows when it hits.
constexpr int LEAD_IN = 2;

// Frames the game may take to stand a ball ready (its splash fades after 3 s).
constexpr int READY_FRAMES = 60 * 20;
// The drag's length on the table, as the aiming bot makes it.
constexpr float DRAG_LENGTH = 0.9f;

class StageText {
public:
    // A domino at (x, z) facing along the direction (dx, dz). Written to the millimetre, as the level
    // files are, so that the document is the same text whatever the build computed in its last bits.
    void Domino(double x, double z, double dx, double dz) {
        const double angle = std::fmod(std::atan2(-dz, dx) * 180.0 / std::numbers::pi + 360.0, 180.0);
        Item(_cells,
             R"({"coords":{"x":%.3f,"y":%.3f,"z":0},"color":{"r":0.9,"g":0.45,"b":0.2,"a":1},)"
             R"("angle":%.1f})",
             x, z, angle);
    }
    void Crystal(double x, double z) {
        Item(_crystals, R"({"position":{"x":%.3f,"y":0.1,"z":%.3f},"color":{"r":0.35,"g":0.85,"b":1,"a":1}})",
             x, z);
    }
    void Obstacle(const char* prefab, double x, double z) {
        char buf[320];
        std::snprintf(buf, sizeof buf,
                      R"({"position":{"x":%.3f,"y":0.1,"z":%.3f},"scale":{"x":1,"y":1,"z":1},)"
                      R"("rotation":{"x":0,"y":0,"z":0,"w":1},"color":{"r":0,"g":0,"b":0,"a":0},)"
                      R"("time":3,"prefabName":"%s"})",
                      x, z, prefab);
        Append(_obstacles, buf);
    }
    std::string Text() const {
        return R"({"cells":[)" + _cells + R"(],"obstacles":[)" + _obstacles + R"(],"crystals":[)" +
               _crystals + R"(],"trajectories":[],"tryCount":3,"tablePrefab":"TableMain"})";
    }

private:
    template <typename... Args>
    static void Item(std::string& list, const char* format, Args... args) {
        char buf[320];
        std::snprintf(buf, sizeof buf, format, args...);
        Append(list, buf);
    }
    static void Append(std::string& list, const char* item) {
        if (!list.empty()) list += ",";
        list += item;
    }
    std::string _cells, _obstacles, _crystals;
};

// FNV-1a over the bytes of each value.
class Hash {
public:
    void Add(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            _h ^= (v >> (8 * i)) & 0xFFu;
            _h *= 0x100000001B3ULL;
        }
    }
    void Add(float v) { Add(std::bit_cast<std::uint32_t>(v)); }
    void Add(Platform::Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(Platform::Quaternion q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    std::uint64_t Value() const { return _h; }

private:
    std::uint64_t _h = 0xCBF29CE484222325ULL;
};

// Every active rigid body of the game in hierarchy order: pose, velocities, and whether it sleeps or
// is kinematic.
SceneState StateOf(App::GameSession& session) {
    SceneState s;
    Hash h;
    for (const Platform::Rigidbody* body : session.Engine().FindObjectsOfType<Platform::Rigidbody>(false)) {
        h.Add(body->Position());
        h.Add(body->Rotation());
        h.Add(body->Velocity());
        h.Add(body->AngularVelocity());
        const bool sleeping = body->IsSleeping();
        h.Add((sleeping ? 1u : 0u) | (body->IsKinematic() ? 2u : 0u));
        ++s.bodies;
        s.awake += sleeping ? 0 : 1;
    }
    s.hash = h.Value();
    s.frames = static_cast<int>(session.Engine().GetTime().frameCount);
    return s;
}

} // namespace

std::string DominoScene::StageDocument(float nudge) {
    StageText stage;
    double z = -ROW_GAP * (ROWS - 1) / 2.0;
    for (int row = 0; row < ROWS; ++row) {
        // Even rows run away from the ball, odd ones back towards it.
        const bool away = row % 2 == 0;
        const int count = static_cast<int>(std::lround((NEAR_X - FAR_X) / SPACING));
        for (int i = row == 0 ? -LEAD_IN : 0; i <= count; ++i) {
            const double x = away ? NEAR_X - i * SPACING : FAR_X + i * SPACING;
            stage.Domino(row == 0 && i == -LEAD_IN ? x + nudge : x, z, 1.0, 0.0);
        }
        if (row + 1 == ROWS) break;
        // Half a circle to the next row, bulging beyond the row's end.
        const double r = ROW_GAP / 2.0, side = away ? -1.0 : 1.0, endX = away ? FAR_X : NEAR_X;
        const int steps = static_cast<int>(std::lround(std::numbers::pi * r / TURN_SPACING));
        for (int j = 1; j < steps; ++j) {
            const double t = std::numbers::pi * j / steps;
            stage.Domino(endX + side * std::sin(t) * r, z + r - std::cos(t) * r, side * std::cos(t),
                         std::sin(t));
        }
        z += ROW_GAP;
    }
    // Crystals beside the rows, picked up by dominoes falling past them.
    stage.Crystal(0.0, -2.7);
    stage.Crystal(-4.0, -0.7);
    stage.Crystal(2.0, 1.3);
    stage.Crystal(-6.0, 2.7);
    // The last domino sets the bomb off; the wall sweeps beyond the far turns, where the blast throws
    // the dominoes.
    stage.Obstacle("Bomb", FAR_X - 0.9, ROW_GAP * (ROWS - 1) / 2.0);
    stage.Obstacle("MovingWall", FAR_X - 1.1, 0.0);
    return stage.Text();
}

std::optional<SceneState> DominoScene::Run(const Settings& settings) {
    TestSupport::TempDataFolder data;
    App::Options options;
    options.headless = true;
    options.levels = true;
    options.seed = 1;
    options.dataDir = data.Path().string();
    options.remoteSettings = (data.Path() / "remote-settings.json").string(); // none: the defaults
    Levels::Level level;
    level.stages = {StageDocument(settings.nudge)};
    level.stageFiles = {"determinism.json"};
    level.scheme = "Default";
    App::GameSession session(options, {level}, false);
    Startup::GameSceneContext* scene =
        session.WaitForGameScene() ? session.Composition().GameScene() : nullptr;
    Levels::LevelService* levels = scene ? &scene->LevelService() : nullptr;
    if (!levels || !levels->CurrentGrid() || levels->CurrentGrid()->Cells().empty()) {
        std::fprintf(stderr, "krevolt-determinism: the game scene did not come up with the stage\n");
        return std::nullopt;
    }

    // The ball stands ready as long as the game's throws wait for it, then a finger drags it straight
    // away from the first domino.
    int ready = 0;
    for (int i = 0; i < READY_FRAMES && ready < App::ThrowPlay::SETTLE_FRAMES; ++i) {
        ready = App::ThrowPlay::Ready(session) ? ready + 1 : 0;
        if (ready < App::ThrowPlay::SETTLE_FRAMES) session.Frame();
    }
    if (ready < App::ThrowPlay::SETTLE_FRAMES) {
        std::fprintf(stderr, "krevolt-determinism: no ball stood ready to be thrown\n");
        return std::nullopt;
    }
    const Playfield::GameGrid& grid = *levels->CurrentGrid();
    const Platform::Vector3 ball = levels->CurrentBall()->StartPoint();
    Platform::Vector3 away = ball - grid.Cells().front()->GetTransform().Position();
    away.y = 0.0f;
    away = away.Normalized() * DRAG_LENGTH;
    App::ThrowPlay::Drag(session, App::Throw{away.x, away.z, 0.0f});

    for (int i = 1; i <= PLAY_FRAMES; ++i) {
        session.Frame();
        if (settings.traceEvery > 0 && i % settings.traceEvery == 0) {
            const SceneState s = StateOf(session);
            std::printf("frame %d: hash=0x%016llx awake=%d down=%d\n", s.frames,
                        static_cast<unsigned long long>(s.hash), s.awake, grid.FalledCount());
        }
    }
    SceneState s = StateOf(session);
    s.down = grid.FalledCount();
    s.dominoes = static_cast<int>(grid.Cells().size());
    return s;
}

} // namespace Determinism
