#include "app/LevelAutoplay.h"

#include "app/BallDrag.h"
#include "app/GameSession.h"
#include "ball/ClickBall.h"
#include "levels/CameraService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"

#include <cstdio>

namespace App {

namespace {
// Frames a new ball stands before it is thrown (its drag collider grows on its first frames).
constexpr int SettleFrames = 10;
// How far behind the ball the finger lets go: long enough for a full-speed throw.
constexpr float DragLength = 0.9f;
// Frames between a won stage and the next one, as the between-stages screen would wait.
constexpr int InterstageFrames = 30;
} // namespace

LevelAutoplay::LevelAutoplay(GameSession& session) : _session(session) {
    Levels::GameFlowService& flow = _session.Composition().GameScene()->FlowService();
    _stageChanging = flow.OnStageChanging.Subscribe([this](const Levels::LevelEventArgs& e) {
        if (e.IsWin) _stageWon = true;
    });
    _levelChanging = flow.OnLevelChanging.Subscribe([this](const Levels::LevelEventArgs& e) {
        if (e.IsWin) _levelWon = true;
    });
    _loose = flow.OnLoose.Subscribe([this](const Levels::LevelEventArgs&) { _levelLost = true; });
}

LevelAutoplay::~LevelAutoplay() {
    if (Installers::GameSceneContext* scene = _session.Composition().GameScene()) {
        scene->FlowService().OnStageChanging.Unsubscribe(_stageChanging);
        scene->FlowService().OnLevelChanging.Unsubscribe(_levelChanging);
        scene->FlowService().OnLoose.Unsubscribe(_loose);
    }
}

bool LevelAutoplay::ReadyToThrow() const {
    Installers::GameSceneContext& scene = *_session.Composition().GameScene();
    const Levels::LevelService& levels = *scene.LevelService();
    const Ball::ClickBall* ball = levels.CurrentBall();
    Grid::GameGrid* grid = levels.CurrentGrid();
    if (!ball || ball->IsFired() || ball->IsHiding() || !grid || grid->Cells().empty()) return false;
    if (scene.CameraService().IsMoving() || !_session.Script().Done()) return false;
    return !_session.InterfaceCovers(BallDrag(*scene.Camera()).ScreenOf(ball->StartPoint()));
}

void LevelAutoplay::Throw() {
    Installers::GameSceneContext& scene = *_session.Composition().GameScene();
    const Levels::LevelService& levels = *scene.LevelService();
    const Ball::ClickBall& ball = *levels.CurrentBall();
    const Platform::Vector3 from = ball.StartPoint();
    Platform::Vector3 away = from - levels.CurrentGrid()->Cells().front()->GetTransform().Position();
    away.y = 0.0f;
    away = away.Magnitude() > 0.001f ? away.Normalized() : Platform::Vector3{1.0f, 0.0f, 0.0f};
    BallDrag(*scene.Camera()).Script(_session.Script(), from, from + away * DragLength, 12);
}

LevelAutoplay::Result LevelAutoplay::PlayLevel() {
    Installers::GameSceneContext& scene = *_session.Composition().GameScene();
    Levels::LevelService& levels = *scene.LevelService();
    Levels::GameFlowService& flow = scene.FlowService();
    Result r;
    r.levelIndex = levels.CurrentLevelIndex();
    r.name = levels.CurrentLevel() ? levels.CurrentLevel()->Name() : std::string();
    r.stages = levels.StagesCount();
    _stageWon = _levelWon = _levelLost = false;
    _readyFrames = 0;
    int interstage = 0;
    for (; r.frames < MaxFramesPerLevel && !_levelWon && !_levelLost; ++r.frames) {
        if (_stageWon) {
            if (++interstage >= InterstageFrames) {
                _stageWon = false;
                interstage = 0;
                flow.StartNextStage();
            }
        } else if (ReadyToThrow()) {
            if (++_readyFrames >= SettleFrames) {
                _readyFrames = 0;
                Throw();
                ++r.throws;
            }
        } else {
            _readyFrames = 0;
        }
        _session.Frame();
    }
    r.won = _levelWon;
    flow.StartNextLevel();
    return r;
}

std::string LevelAutoplay::ToString(const Result& r) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "level=%d name=%s stages=%d throws=%d result=%s frames=%d",
                  r.levelIndex + 1, r.name.c_str(), r.stages, r.throws, r.won ? "won" : "lost", r.frames);
    return buf;
}

} // namespace App
