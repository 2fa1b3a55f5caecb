#pragma once

#include "app/GameSession.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// Small stage documents for the play tests (named apart from the ball tests' StageText: both are inline
// classes of one test program): dominoes in a row along -x (the way a ball goes), plus
// whatever pieces a test adds.
class PlayStageText {
public:
    PlayStageText& Domino(float x, float z = 0.0f, float angle = 0.0f, const char* color = "1,0.5,0.2,1",
                          const char* emission = "0,0,0,0", bool colorAfterFall = false) {
        float c[4], e[4];
        std::sscanf(color, "%f,%f,%f,%f", &c[0], &c[1], &c[2], &c[3]);
        std::sscanf(emission, "%f,%f,%f,%f", &e[0], &e[1], &e[2], &e[3]);
        char buf[400];
        std::snprintf(buf, sizeof buf,
                      R"({"coords":{"x":%g,"y":%g,"z":0},"color":{"r":%g,"g":%g,"b":%g,"a":%g},)"
                      R"("emission":{"r":%g,"g":%g,"b":%g,"a":%g},"angle":%g,"colorAfterFall":%s})",
                      x, z, c[0], c[1], c[2], c[3], e[0], e[1], e[2], e[3], angle,
                      colorAfterFall ? "true" : "false");
        Add(_cells, buf);
        return *this;
    }
    PlayStageText& Row(int n, float firstX = 4.0f, float spacing = 0.5f, float z = 0.0f) {
        for (int i = 0; i < n; ++i)
            Domino(firstX - spacing * static_cast<float>(i), z);
        return *this;
    }
    PlayStageText& Crystal(float x, float z) {
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      R"({"position":{"x":%g,"y":0.1,"z":%g},"color":{"r":0.4,"g":0.85,"b":0.9,"a":1}})", x,
                      z);
        Add(_crystals, buf);
        return *this;
    }
    PlayStageText& Obstacle(const char* name, float x, float y, float z) {
        char buf[400];
        std::snprintf(
            buf, sizeof buf,
            R"({"position":{"x":%g,"y":%g,"z":%g},"scale":{"x":1,"y":1,"z":1},)"
            R"("rotation":{"x":0,"y":0,"z":0,"w":1},"color":{"r":0,"g":0,"b":0,"a":0},"time":3,"prefabName":"%s"})",
            x, y, z, name);
        Add(_obstacles, buf);
        return *this;
    }
    PlayStageText& Tries(int n) {
        _tries = n;
        return *this;
    }
    std::string Text() const {
        return R"({"cells":[)" + _cells + R"(],"obstacles":[)" + _obstacles + R"(],"crystals":[)" +
               _crystals + R"(],"trajectories":[],"tryCount":)" + std::to_string(_tries) +
               R"(,"tablePrefab":"TableMain"})";
    }

private:
    static void Add(std::string& list, const char* item) {
        if (!list.empty()) list += ",";
        list += item;
    }
    std::string _cells, _obstacles, _crystals;
    int _tries = 3;
};

// The real game, headless, with a remote-settings document of its own, and a stage made ready to be
// played the way the level service does it: reset, settled into the broadphase, listened to.
class PlayStage {
public:
    explicit PlayStage(const std::string& remoteSettings = "{}", std::uint64_t seed = 1) {
        _data.Write("remote-settings.json", remoteSettings);
        App::Options o;
        o.headless = true;
        o.dataDir = _data.Path().string();
        o.remoteSettings = (_data.Path() / "remote-settings.json").string();
        o.seed = seed;
        _session = std::make_unique<App::GameSession>(o);
        if (!_session->WaitForGameScene()) ADD_FAILURE() << "the game scene did not load";
        Flow().OnStageWin.Subscribe([this] { _verdicts.push_back({'W', Now()}); });
        Flow().OnNextTry.Subscribe([this] { _verdicts.push_back({'N', Now()}); });
        Flow().OnStageLoose.Subscribe([this] { _verdicts.push_back({'L', Now()}); });
    }
    ~PlayStage() {
        // The flow service outlives nothing here: drop the handlers that point at this object.
        Flow().OnStageWin.Clear();
        Flow().OnNextTry.Clear();
        Flow().OnStageLoose.Clear();
    }

    Playfield::GameGrid& Load(const PlayStageText& stage, bool bonus = false) {
        Playfield::GameGrid& grid = Scene().GridFactory().Create();
        grid.Deserialize(stage.Text(), "", "", false, bonus, "test-stage.json");
        _grid = &grid;
        Restart();
        return grid;
    }
    void Restart() {
        _grid->Reset();
        Engine().Physics().Prewarm();
        _grid->StartPlaying();
    }
    // A push near the top of a domino, towards smaller x, as a ball would give it.
    void Push(Playfield::Cell& cell, float speed = 1.5f) {
        const Platform::Vector3 top = cell.GetTransform().TransformPoint({0.0f, 0.4f, 0.0f});
        cell.GetRigidbody()->AddVelocityChangeAtPosition({-speed, 0.0f, 0.0f}, top);
    }
    void Throw(bool push = true) {
        _grid->BallFired();
        if (push) Push(*_grid->Cells().front());
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            _session->Frame();
    }
    // Frames until a verdict arrives (or the time is up); true when one did.
    bool RunUntilVerdict(float maxSeconds) {
        const size_t before = _verdicts.size();
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f) && _verdicts.size() == before; ++i)
            _session->Frame();
        return _verdicts.size() > before;
    }
    std::string Verdicts() const {
        std::string s;
        for (const auto& v : _verdicts)
            s += v.kind;
        return s;
    }
    float VerdictTime(size_t i) const { return _verdicts.at(i).time; }
    float Now() { return Engine().GetTime().SceneTime(); }

    App::GameSession& Session() { return *_session; }
    Platform::Engine& Engine() { return _session->Engine(); }
    Startup::GameSceneContext& Scene() { return *_session->Composition().GameScene(); }
    Levels::GameFlowService& Flow() { return Scene().FlowService(); }
    Playfield::GameGrid& Grid() { return *_grid; }

private:
    struct Verdict {
        char kind;
        float time;
    };
    TempDataFolder _data;
    std::unique_ptr<App::GameSession> _session;
    Playfield::GameGrid* _grid = nullptr;
    std::vector<Verdict> _verdicts;
};

} // namespace TestSupport
