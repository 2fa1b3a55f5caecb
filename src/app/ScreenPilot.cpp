#include "app/ScreenPilot.h"

#include "app/GameSession.h"
#include "levels/CameraService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "startup/GameSceneContext.h"

namespace App {

ScreenPilot::ScreenPilot(GameSession& session) : _session(session) {
    Levels::GameFlowService& flow = _session.Composition().GameScene()->FlowService();
    _stageChanging = flow.OnStageChanging.Subscribe([this](const Levels::LevelEventArgs& e) {
        if (e.IsWin) Await(Step::AfterStageWin);
    });
    _levelChanging = flow.OnLevelChanging.Subscribe([this](const Levels::LevelEventArgs& e) {
        if (e.IsWin) Await(Step::AfterLevelWin);
    });
    _loose = flow.OnLoose.Subscribe([this](const Levels::LevelEventArgs&) { Await(Step::AfterLoss); });
    auto changed = [this](const Levels::LevelEventArgs&) { _changed = true; };
    _stageChange = flow.OnStageChange.Subscribe(changed);
    _levelChange = flow.OnLevelChange.Subscribe(changed);
}

ScreenPilot::~ScreenPilot() {
    if (Installers::GameSceneContext* scene = _session.Composition().GameScene()) {
        Levels::GameFlowService& flow = scene->FlowService();
        flow.OnStageChanging.Unsubscribe(_stageChanging);
        flow.OnLevelChanging.Unsubscribe(_levelChanging);
        flow.OnLoose.Unsubscribe(_loose);
        flow.OnStageChange.Unsubscribe(_stageChange);
        flow.OnLevelChange.Unsubscribe(_levelChange);
    }
}

float ScreenPilot::Now() const {
    return _session.Engine().GetTime().SceneTime();
}

void ScreenPilot::Await(Step step) {
    const Levels::LevelService& levels = *_session.Composition().GameScene()->LevelService();
    _step = step;
    _since = Now();
    _stage = levels.CurrentStage();
    _level = levels.CurrentLevel();
    _changed = false;
}

bool ScreenPilot::MovedOn() const {
    const Levels::LevelService& levels = *_session.Composition().GameScene()->LevelService();
    return _changed || levels.CurrentStage() != _stage || levels.CurrentLevel() != _level;
}

void ScreenPilot::Frame() {
    if (_step == Step::Idle) return;
    Installers::GameSceneContext& scene = *_session.Composition().GameScene();
    Levels::GameFlowService& flow = scene.FlowService();
    const float waited = Now() - _since;
    switch (_step) {
    case Step::AfterStageWin:
    case Step::AfterLevelWin:
        if (MovedOn()) {
            // Something else started the change: wait for it to finish like our own.
            _step = _changed && !scene.CameraService().IsMoving() ? Step::Idle : Step::Changing;
            _since = Now();
        } else if (waited >= MoveOnWait) {
            const Step step = _step;
            _step = Step::Changing;
            _since = Now();
            if (step == Step::AfterStageWin)
                flow.StartNextStage();
            else
                flow.StartNextLevel();
        }
        break;
    case Step::AfterLoss:
        if (waited >= RetryWait) {
            _step = Step::Changing;
            _since = Now();
            flow.TryAgain();
        }
        break;
    case Step::Changing:
        // A level change announces itself at once but its camera still travels to the first stage.
        if (_changed && !scene.CameraService().IsMoving()) _step = Step::Idle;
        if (waited >= ChangeTimeout) _step = Step::Idle;
        break;
    case Step::Idle:
        break;
    }
}

} // namespace App
