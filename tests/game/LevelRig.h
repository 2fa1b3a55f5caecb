#pragma once

#include "app/BallDrag.h"
#include "app/GameSession.h"
#include "ball/ClickBall.h"
#include "integration/IntegrationService.h"
#include "levels/CameraService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "screens/GameFlowController.h"
#include "screens/UiScene.h"
#include "startup/AsyncProcessor.h"
#include "startup/GameSceneContext.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace TestSupport {

// The real game, headless, playing the level catalogue; `prepare` may write stored progress first,
// `beforeScene` acts on the session before its game scene loads (to hold the consent gate, say).
class LevelRig {
public:
    explicit LevelRig(const std::function<void(const std::filesystem::path&)>& prepare = {},
                      std::uint64_t seed = 1,
                      const std::function<void(App::GameSession&)>& beforeScene = {}) {
        if (prepare) prepare(_data.Path());
        App::Options& o = _options;
        o.headless = true;
        o.levels = true;
        o.dataDir = _data.Path().string();
        o.seed = seed;
        _session = std::make_unique<App::GameSession>(o);
        if (beforeScene) beforeScene(*_session);
        if (!_session->WaitForGameScene()) ADD_FAILURE() << "the game scene did not load";
    }
    App::GameSession& Session() { return *_session; }
    const App::Options& GameOptions() const { return _options; }
    Platform::Engine& Engine() { return _session->Engine(); }
    Startup::GameSceneContext& Scene() { return *_session->Composition().GameScene(); }
    Levels::LevelService& Levels() { return Scene().LevelService(); }
    Levels::GameFlowService& Flow() { return Scene().FlowService(); }
    Levels::CameraService& Camera() { return Scene().CameraService(); }
    Platform::KeyValueStore& Store() { return _session->Composition().Project().Store(); }
    Integration::IntegrationService& Integration() { return _session->Composition().Integration(); }
    const std::filesystem::path& DataFolder() const { return _data.Path(); }
    Platform::Vector3 CameraPosition() { return Scene().Camera()->GetTransform().Position(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            _session->Frame();
    }
    // Frames until the splash no longer covers the ball, so a finger can reach it.
    void WaitForBallReachable() {
        Frames(6);
        for (int i = 0; i < 900 && Ball() && _session->InterfaceCovers(ScreenOfBall()); ++i)
            _session->Frame();
    }
    // Once the interface is in, no screen answers the flow's verdicts any more (the between-stages screen
    // would start the next stage, the loss screen pause the flow, the victory screen catch the pointer):
    // for tests that drive the flow and the throws themselves.
    void WithoutScreenFlow() {
        if (!_session->WaitForUi()) ADD_FAILURE() << "the interface did not load";
        if (auto* ui = _session->Composition().Ui()) ui->FlowController().Object().SetActive(false);
    }
    Ball::ClickBall* Ball() { return Levels().CurrentBall(); }
    Platform::Vector2 ScreenOfBall() {
        return App::BallDrag(*Scene().Camera()).ScreenOf(Ball()->StartPoint());
    }
    // Throws the current ball straight at the stage's first domino and plays the drag to its end.
    void ThrowAtFirstDomino() {
        const Platform::Vector3 from = Ball()->StartPoint();
        Platform::Vector3 away = from - Levels().CurrentGrid()->Cells().front()->GetTransform().Position();
        away.y = 0.0f;
        App::BallDrag(*Scene().Camera())
            .Script(_session->Script(), from, from + away.Normalized() * 0.9f, 12);
        while (!_session->Script().Done())
            _session->Frame();
    }

private:
    TempDataFolder _data;
    App::Options _options;
    std::unique_ptr<App::GameSession> _session;
};

} // namespace TestSupport
