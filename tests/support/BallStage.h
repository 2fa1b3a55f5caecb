#pragma once

#include "app/BallDrag.h"
#include "app/GameSession.h"
#include "ball/ClickBall.h"
#include "platform/core/Color.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameRig.h"

#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

// Small stage documents for the ball's tests, written the way the level files are.
struct StageText {
    struct Domino {
        float x, z, angle = 0.0f;
        Platform::Color color{1.0f, 0.4f, 0.3f, 1.0f};
    };
    struct Block {
        std::string prefab;
        Platform::Vector3 position;
        float yaw = 0.0f;
    };
    std::vector<Domino> dominoes;
    std::vector<Block> obstacles;

    // Dominoes in a line along -x from `x`, `count` of them, 0.5 apart.
    StageText& Row(float x, float z, int count) {
        for (int i = 0; i < count; ++i)
            dominoes.push_back({x - 0.5f * static_cast<float>(i), z});
        return *this;
    }
    // Dominoes side by side across the table at `x`, from z0 to z1.
    StageText& Fence(float x, float z0, float z1) {
        for (float z = z0; z <= z1 + 1e-3f; z += 0.5f)
            dominoes.push_back({x, z});
        return *this;
    }
    std::string Json() const {
        std::ostringstream o;
        o << R"({"cells":[)";
        for (size_t i = 0; i < dominoes.size(); ++i)
            o << (i ? "," : "") << R"({"coords":{"x":)" << dominoes[i].x << R"(,"y":)" << dominoes[i].z
              << R"(,"z":0},"color":{"r":)" << dominoes[i].color.r << R"(,"g":)" << dominoes[i].color.g
              << R"(,"b":)" << dominoes[i].color.b << R"(,"a":1},"angle":)" << dominoes[i].angle << "}";
        o << R"(],"obstacles":[)";
        for (size_t i = 0; i < obstacles.size(); ++i) {
            const auto& b = obstacles[i];
            const Platform::Quaternion q = Platform::Quaternion::Euler(0.0f, b.yaw, 0.0f);
            o << (i ? "," : "") << R"({"prefabName":")" << b.prefab << R"(","position":{"x":)" << b.position.x
              << R"(,"y":)" << b.position.y << R"(,"z":)" << b.position.z
              << R"(},"scale":{"x":0,"y":0,"z":0},)"
              << R"("rotation":{"x":)" << q.x << R"(,"y":)" << q.y << R"(,"z":)" << q.z << R"(,"w":)" << q.w
              << "}}";
        }
        o << R"(],"crystals":[],"trajectories":[],"tryCount":3,"tablePrefab":"TableMain"})";
        return o.str();
    }
};

// A rig with a stage and a ball on it, and drags scripted as a finger would make them.
class BallRig {
public:
    explicit BallRig(const StageText& stage, std::uint64_t seed = 1) : _rig(seed) {
        App::GameSession& s = _rig.Session();
        _grid = &_rig.Load(stage.Json());
        _grid->Reset();
        s.Engine().Physics().Prewarm();
        s.AdoptGrid(*_grid);
        _ball = s.PlaceBall();
        _rig.Run(0.1f); // the ball's first frame: its drag collider grows
        // A finger can only reach the ball once the splash has gone.
        const Platform::Vector2 at = Drag().ScreenOf(_ball->StartPoint());
        for (int i = 0; i < 900 && s.InterfaceCovers(at); ++i)
            s.Frame();
    }
    GameRig& Rig() { return _rig; }
    App::GameSession& Session() { return _rig.Session(); }
    Playfield::GameGrid& Grid() { return *_grid; }
    Ball::ClickBall& Ball() { return *_ball; }
    App::BallDrag Drag() { return App::BallDrag(*_rig.Scene().Camera()); }
    // Drags from the ball to a point `offset` from it on the table (the ball flies the other way),
    // and plays the script to its end.
    void DragBy(Platform::Vector3 offset, int frames = 12) {
        Drag().Script(Session().Script(), _ball->StartPoint(), _ball->StartPoint() + offset, frames);
        PlayScript();
    }
    void PlayScript() {
        while (!Session().Script().Done())
            Session().Frame();
    }
    // Frames until the script has moved but not released: the drag is in progress.
    void PlayUntilRelease() {
        while (Session().Script().RemainingFrames() > 1)
            Session().Frame();
    }

private:
    GameRig _rig;
    Playfield::GameGrid* _grid = nullptr;
    ::Ball::ClickBall* _ball = nullptr;
};

} // namespace TestSupport
