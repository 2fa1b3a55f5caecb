/*
 * Turns the verdicts of thrown balls and the commands of the screens into calls on the level
 * service, events for listeners and reports to the integration service. Init must come before
 * Initialize, which loads the stored counters once the consent gate opens. A verdict only
 * announces what happened. The stage or level itself changes later, when a command such as
 * StartNextStage or TryAgain arrives. Progress is written to the store only after the counters
 * have been loaded, and pausing stops most effects of a verdict but not its count.
 */
#include "levels/GameFlowService.h"

#include "economy/CrystalService.h"
#include "integration/IntegrationService.h"
#include "levels/LevelService.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace Levels {

GameFlowService::GameFlowService() {
    // Always the first listener: a won level is finished before anyone else hears of it.
    OnLevelChanging.Subscribe([this](const LevelEventArgs& e) {
        // StageWin raises this event with IsWin set only when the won stage was the level's last,
        // so a win in the middle of a level does not count as a finished level.
        if (e.IsWin) OnLevelFinished.Raise();
    });
}

void GameFlowService::Init(const Deps& deps) {
    // Deps holds references and so cannot be assigned; emplace constructs it in place. Call this
    // once, because a second call would subscribe again and raise OnBallFired twice for each shot.
    _deps.emplace(deps);
    deps.levelService.OnBallFired.Subscribe([this] { OnBallFired.Raise(LevelEventArgs{}); });
}

void GameFlowService::Initialize() {
    // A gate that is already open loads the counters within this call; otherwise they arrive later
    // through the routine, and CountersLoaded stays false until then.
    Platform::Task<bool> gate = _deps->integration.WaitForGdpr();
    if (!gate.IsReady()) {
        _deps->asyncProcessor.StartRoutine(WaitForGate(std::move(gate)));
        return;
    }
    LoadCounters();
}

// The task is taken by value so that it lives in the routine's own frame while it waits. Its bool
// result is not looked at: the counters load whatever the answer was.
Platform::Routine GameFlowService::WaitForGate(Platform::Task<bool> gate) {
    co_await gate;
    LoadCounters();
}

void GameFlowService::LoadCounters() {
    Platform::KeyValueStore& store = _deps->store;
    // Written only while the key is absent: 0 on a first start, 1 for a player who was there
    // before the key. Later runs keep that first answer.
    if (!store.HasKey(IS_RATE_US_UPDATE_USER))
        store.SetInt(IS_RATE_US_UPDATE_USER, _deps->isFirstStart ? 0 : 1);
    _isRateUsUpdateUser = store.GetInt(IS_RATE_US_UPDATE_USER, 0) == 1;
    _levelsPassed = store.GetInt(LEVELS_PASSED, 0);
    _stepsPassed = store.GetInt(STEPS_PASSED, 0);
    _countersLoaded = true;
    // The one place that sets IsFirst, which lets listeners tell the opening of the game from a
    // move to another level.
    OnLevelChange.Raise(LevelEventArgs{true, false});
    const int coins = store.GetInt(COLLECTED, 0);
    _attempsCount = store.GetInt(ATTEMPTS_COUNT, 0);
    Platform::Log::Dev("game opened at level " + std::to_string(_levelsPassed + 1));
    Integration::IntegrationService& reports = _deps->integration;
    reports.OpenGame(coins, ReportedLevel());
    reports.LevelStart(ReportedLevel(), coins);
    reports.MiniLevelStart(ReportedLevel(), ReportedStage(), coins, _stepsPassed);
}

int GameFlowService::ReportedStage() const {
    return _deps->levelService.CurrentStage();
}

int GameFlowService::Coins() const {
    return _deps->crystals.CollectedCount();
}

void GameFlowService::ReportStageStart() {
    _deps->integration.MiniLevelStart(ReportedLevel(), ReportedStage(), Coins(), _stepsPassed);
}

float GameFlowService::Now() const {
    return _deps->engine.GetTime().SceneTime();
}

void GameFlowService::StageWin() {
    ++_wins;
    Platform::Log::Dev("stage win");
    OnStageWin.Raise();
    // Counted before the check below, so a win while paused still adds a step.
    ++_stepsPassed;
    if (_waitingForNextStage || _paused) return;
    // Held while the events go out: a second win raised by a listener is counted above but does
    // not announce or store the level again.
    _waitingForNextStage = true;
    // Decided once, before any listener can switch the stage, so the store, the events and the
    // reports follow the same answer.
    const bool lastStage = !_deps->levelService.IsNextStageAvailable();
    if (lastStage) {
        StoreWonLevel();
        OnLevelChanging.Raise(LevelEventArgs{false, true});
    } else {
        OnStageChanging.Raise(LevelEventArgs{false, true});
    }
    Integration::IntegrationService& reports = _deps->integration;
    reports.MiniLevelEnd(ReportedLevel(), ReportedStage(), _deps->crystals.CollectedOnStage(), _missShoot,
                         Now() - _stageStartTime, _stepsPassed);
    if (lastStage)
        reports.LevelEnd(ReportedLevel(), ReportedStage(), _deps->crystals.CollectedOnLevel(),
                         _attempsCount + 1, _missShootLevel, Now() - _levelStartTime, _stepsPassed);
    _waitingForNextStage = false;
}

// Leaves _levelsPassed itself alone. With 4 levels passed it stores 5, and StartNextLevel later
// raises the member to 5 and stores 5 again, so the level is not counted twice.
void GameFlowService::StoreWonLevel() {
    // Before the counters are loaded the stored progress is not known: writing would overwrite it.
    if (!_countersLoaded) return;
    // The counters as StartNextLevel will store them once the player moves on, and the level's
    // crystals: a run that ends on the victory screen (killed, power lost) keeps the level won.
    _deps->store.SetInt(LEVELS_PASSED, _levelsPassed + 1);
    // No + 1 here, since StageWin has already counted the step.
    _deps->store.SetInt(STEPS_PASSED, _stepsPassed);
    _deps->crystals.SaveBalance();
    _deps->store.Flush();
}

void GameFlowService::NextTry() {
    ++_nextTries;
    Platform::Log::Dev("next try");
    ++_missShoot;
    ++_missShootLevel;
    if (_paused) return;
    OnNextTry.Raise();
    // The next ball comes from a delayed routine of the level service, after this call has
    // returned; the one-time subscription passes it on then.
    _deps->levelService.BallSetted.SubscribeOnce([this](Ball::ClickBall& ball) { OnBallSetted.Raise(ball); });
    _deps->levelService.NextTry();
}

void GameFlowService::StageLoose() {
    ++_losses;
    Platform::Log::Dev("stage loose");
    OnStageLoose.Raise();
    if (_paused) return;
    // IsWin stays false, which sets this apart from the same event raised for a won stage.
    OnStageChanging.Raise(LevelEventArgs{});
    OnLoose.Raise(LevelEventArgs{});
    // Attempts are reported from 1: with no restart yet, _attempsCount is 0 and the report says 1.
    _deps->integration.GameOver(ReportedLevel(), ReportedStage(), _attempsCount + 1, _missShootLevel,
                                _deps->crystals.CollectedOnLevel(), _stepsPassed);
}

// Call this before the level service switches or resets the stage. ResetStage raises StageSwitched
// before it returns, so a later subscription would miss it.
void GameFlowService::RaiseStageChangeWhenSwitched() {
    _stageChangeWaits.push_back(
        _deps->levelService.StageSwitched.SubscribeOnce([this] { OnStageChange.Raise(LevelEventArgs{}); }));
}

void GameFlowService::DropStageChangeWaits() {
    // Waits that have fired are gone already; unsubscribing them again does nothing.
    for (Platform::Subscription wait : _stageChangeWaits)
        _deps->levelService.StageSwitched.Unsubscribe(wait);
    _stageChangeWaits.clear();
}

void GameFlowService::StartNextStage() {
    _stageStartTime = Now();
    _missShoot = 0;
    RaiseStageChangeWhenSwitched();
    _deps->levelService.NextStage();
    _deps->crystals.StageChanged();
    ReportStageStart();
}

void GameFlowService::StartNextLevel() {
    _levelStartTime = _stageStartTime = Now();
    _missShoot = _missShootLevel = _attempsCount = _realtimeAttempsCount = 0;
    // Loading a level stops the camera move that would have raised StageSwitched. A wait left
    // behind would fire on the next switch and raise OnStageChange twice.
    DropStageChangeWaits();
    _deps->levelService.NextLevel(Now());
    // Raised before OnLevelChange goes out, so its listeners already read the new level.
    ++_levelsPassed;
    // Before the counters are loaded the stored progress is not known: writing would overwrite it.
    if (_countersLoaded) {
        _deps->store.SetInt(LEVELS_PASSED, _levelsPassed);
        _deps->store.SetInt(STEPS_PASSED, _stepsPassed);
    }
    OnLevelChange.Raise(LevelEventArgs{});
    _deps->crystals.LevelChanged();
    // The level's load flushed before the counters moved on; the new level is where a killed run
    // resumes only once they are on disk too.
    _deps->store.Flush();
    Platform::Log::Dev("level start " + std::to_string(_levelsPassed + 1));
    _deps->integration.LevelStart(ReportedLevel(), Coins());
    ReportStageStart();
}

void GameFlowService::TryAgain() {
    OnTryAgain.Raise(LevelEventArgs{});
    ++_attempsCount;
    ++_realtimeAttempsCount;
    if (_countersLoaded) _deps->store.SetInt(ATTEMPTS_COUNT, _attempsCount);
    // Only the stage's misses start over. _missShootLevel and _levelStartTime run on, so the
    // report at the level's end covers all its attempts.
    _missShoot = 0;
    _stageStartTime = Now();
    RaiseStageChangeWhenSwitched();
    _deps->levelService.SwitchStage(0);
    _deps->integration.LevelStart(ReportedLevel(), Coins());
    ReportStageStart();
}

// Replays the current stage rather than going back to the first, and leaves _realtimeAttempsCount
// and the stage's miss count and start time as they are.
void GameFlowService::Retry() {
    ++_attempsCount;
    if (_countersLoaded) _deps->store.SetInt(ATTEMPTS_COUNT, _attempsCount);
    OnStageChanging.Raise(LevelEventArgs{});
    RaiseStageChangeWhenSwitched();
    _deps->levelService.ResetStage();
    ReportStageStart();
}

void GameFlowService::GoToLevel(int index) {
    DropStageChangeWaits();
    _deps->levelService.GoToLevel(index);
    OnLevelChange.Raise(LevelEventArgs{});
}

// Changes the stored value only; _levelsPassed in memory keeps its count.
void GameFlowService::ResetData() {
    _deps->store.SetInt(LEVELS_PASSED, 0);
}

} // namespace Levels
