#pragma once

#include "levels/LevelEventArgs.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "playfield/IStageFlow.h"
#include "util/IInitializable.h"
#include "util/ILevelProgress.h"

#include <optional>
#include <vector>

namespace Platform {
class Component;
class Engine;
class KeyValueStore;
} // namespace Platform
namespace Ball {
class ClickBall;
}
namespace Economy {
class CrystalService;
}
namespace Integration {
class IntegrationService;
}

namespace Levels {

class LevelService;

// The game flow: keeps the progress counters and turns the grid's verdicts and the screens' commands
// into calls on the level service and into events.
class GameFlowService : public Util::IInitializable,
                        public Playfield::IStageFlow,
                        public Util::ILevelProgress,
                        public Util::IGameStatsProvider {
public:
    static constexpr const char* LEVELS_PASSED = "levelsPassed";
    static constexpr const char* STEPS_PASSED = "stepsPassed";
    static constexpr const char* ATTEMPTS_COUNT = "attemptsCount";
    static constexpr const char* IS_RATE_US_UPDATE_USER = "IsRateUsUpdateUser";
    static constexpr const char* COLLECTED = "collected";

    struct Deps {
        Platform::Engine& engine;
        LevelService& levelService;
        Economy::CrystalService& crystals;
        Platform::KeyValueStore& store;
        Platform::Component& asyncProcessor; // waits for the consent gate
        bool isFirstStart = false;
        // The consent gate and the reports of every level and stage.
        Integration::IntegrationService& integration;
    };

    GameFlowService();
    GameFlowService(const GameFlowService&) = delete;
    GameFlowService& operator=(const GameFlowService&) = delete;

    // Collaborators, once they exist: the play field is built with the flow before the level service
    // it drives, so they follow, before anything is played.
    void Init(const Deps& deps);
    // Waits for the consent gate, then loads the counters and announces the level.
    void Initialize() override;

    // The verdicts of a judged throw.
    void StageWin() override;
    void NextTry() override;
    void StageLoose() override;
    // The screens' commands.
    void StartNextStage();
    void StartNextLevel();
    void TryAgain();
    void Retry();
    void GoToLevel(int index);
    void PauseGameFlow() { _paused = true; }
    void UnpauseGameFlow() { _paused = false; }
    void ResetData();

    // Every verdict as it arrives (also while paused), in the order the grid judged them.
    Platform::Event<> OnStageWin;
    Platform::Event<> OnStageLoose;
    // The player's turn ended and another ball follows (not while paused).
    Platform::Event<> OnNextTry;

    Platform::Event<const LevelEventArgs&> OnLevelChanging;
    Platform::Event<const LevelEventArgs&> OnStageChanging;
    Platform::Event<const LevelEventArgs&> OnLevelChange;
    Platform::Event<const LevelEventArgs&> OnStageChange;
    Platform::Event<const LevelEventArgs&> OnLoose;
    Platform::Event<const LevelEventArgs&> OnTryAgain;
    Platform::Event<Ball::ClickBall&> OnBallSetted;
    Platform::Event<const LevelEventArgs&> OnBallFired;
    // OnLevelFinished (ILevelProgress): a level won.

    int StageWins() const { return _wins; }
    int NextTries() const { return _nextTries; }
    int StageLosses() const { return _losses; }

    int LevelsPassed() const { return _levelsPassed; }
    // The developer level list sets it before going to a level (not stored).
    void SetLevelsPassed(int n) { _levelsPassed = n; }
    int StepsPassed() const { return _stepsPassed; }
    int AttempsCount() const { return _attempsCount; }
    int MissShoot() const { return _missShoot; }
    int MissShootLevel() const { return _missShootLevel; }
    bool IsPaused() const { return _paused; }
    int RealtimeAttempsCount() const { return _realtimeAttempsCount; }
    bool IsRateUsUpdateUser() const { return _isRateUsUpdateUser; }
    int LastCompletedLevel() const override { return _levelsPassed; }
    // The counters come from the store once the consent gate has opened; until then nothing is stored.
    bool CountersLoaded() const { return _countersLoaded; }
    float LevelStartTime() const { return _levelStartTime; }
    float StageStartTime() const { return _stageStartTime; }

private:
    Platform::Routine WaitForGate(Platform::Task<bool> gate);
    void LoadCounters();
    // Stores the counters and the balance of a level just won, and flushes them.
    void StoreWonLevel();
    float Now() const;
    void RaiseStageChangeWhenSwitched();
    // A level load cancels the stage switch still under way: its arrival will never come.
    void DropStageChangeWaits();
    // Level and stage numbers of the reports: the level shown to the player, the stage from 0.
    int ReportedLevel() const { return _levelsPassed + 1; }
    int ReportedStage() const;
    int Coins() const;
    void ReportStageStart();

    std::optional<Deps> _deps;
    bool _waitingForNextStage = false;
    int _levelsPassed = 0;
    int _stepsPassed = 0;
    int _attempsCount = 0;
    int _missShoot = 0;
    int _missShootLevel = 0;
    bool _isRateUsUpdateUser = false;
    float _levelStartTime = 0.0f;
    float _stageStartTime = 0.0f;
    bool _paused = false;
    int _realtimeAttempsCount = 0;
    bool _countersLoaded = false;
    std::vector<Platform::Subscription> _stageChangeWaits;
    int _wins = 0;
    int _nextTries = 0;
    int _losses = 0;
};

} // namespace Levels
