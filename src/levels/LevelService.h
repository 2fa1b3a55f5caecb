#pragma once

#include "ball/IBallStage.h"
#include "levels/Level.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "util/IInitializable.h"

#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
class Component;
class Engine;
class KeyValueStore;
class ObjectTemplate;
class TemplateRegistry;
class Transform;
} // namespace Platform
namespace Playfield {
class GameGrid;
class GameGridFactory;
} // namespace Playfield
namespace Ball {
class ClickBall;
class ClickBallFactory;
class DirectionIndicator;
class Trail;
} // namespace Ball
namespace Remote {
class RemoteSettingsHandler;
}
namespace Economy {
class BallItem;
class ShoppingService;
} // namespace Economy

namespace Levels {

class CameraService;
class SchemeLibrary;
class SchemeService;

// Owns the level catalogue and what is on the table: loads a level (one grid per stage, side by side
// along x), switches stages with a camera move, creates and clears the player's ball (of the kind the
// player selected in the shop, replaced at once when the selection changes), and answers questions
// about the current level.
class LevelService : public Util::IInitializable, public Ball::IBallStage {
public:
    struct Deps {
        Platform::Engine& engine;
        Playfield::GameGridFactory& gridFactory;
        Ball::ClickBallFactory& ballFactory;
        // The selected ball is thrown; its template is found by name, the plain ball standing in for
        // a name no template has.
        Economy::ShoppingService& shopping;
        const Platform::TemplateRegistry& ballTemplates;
        CameraService& cameraService;
        Ball::DirectionIndicator& indicator;
        Ball::Trail& trail; // follows each new ball
        const Remote::RemoteSettingsHandler& remoteSettings;
        Platform::KeyValueStore& store;
        Platform::Component& asyncProcessor; // runs the delayed ball creation
        // The look of each level and its table and obstacle variants.
        SchemeService& schemeService;
        const SchemeLibrary& schemes;
        bool loadAtStart = true; // off: the table stays empty until a level is asked for
    };

    static constexpr const char* LAST_LEVEL = "lastLevel";
    static constexpr const char* LEVELS_PASSED = "levelsPassed";
    static constexpr float BALL_SPAWN_DELAY = 0.3f;
    static constexpr float RESET_CAMERA_TIME = 1.0f;
    static constexpr int BONUS_TRY_COUNT = 3;

    // An empty catalogue is replaced by one level of an empty stage, so a level always loads.
    LevelService(const Deps& deps, std::vector<Level> levels);
    ~LevelService() override;
    LevelService(const LevelService&) = delete;
    LevelService& operator=(const LevelService&) = delete;

    void Initialize() override;
    void NextLevel(float delay);
    bool NextStage();
    void SwitchStage(int index);
    void ResetStage();
    void NextTry();
    bool IsNextStageAvailable() const { return _currentStage + 1 < StagesCount(); }
    Playfield::GameGrid* CurrentGrid() const;
    Platform::Transform* CurrentGridTransform() const override;
    // The template the next ball is made from.
    const Platform::ObjectTemplate* BallTemplate() const;
    void GoToLevel(int index);
    // The developer's test level, outside the catalogue: set it, then load it with guide paths.
    void SetTestLevel(Level level);
    void LoadSpecialLevel();
    void ClearKeys(bool keepRandomStage);
    void GodMode(bool isOn);
    void ConstraintToggle(bool isOn);
    void ResetData();

    int TryCount() const;
    int BallsFired() const;
    int StagesCount() const { return static_cast<int>(_grids.size()); }
    int LevelsCount() const { return static_cast<int>(_levels.size()); }
    int CurrentStage() const { return _currentStage; }
    int CurrentLevelIndex() const { return _currentLoadedLevelIndex; }
    bool IsBonusLevel() const { return _currentLevel && _currentLevel->isBonusLevel; }
    int LevelsToBonus() const;
    int LevelsFromBonus() const;
    const Level* CurrentLevel() const { return _currentLevel; }
    const std::vector<Level>& Levels() const { return _levels; }
    const std::vector<Playfield::GameGrid*>& Grids() const { return _grids; }
    const std::vector<Ball::ClickBall*>& Balls() const { return _balls; }
    Ball::ClickBall* CurrentBall() const { return _ball; }
    bool Trajectories() const { return _trajectories; }
    bool IsBallCreationPending() const { return _ballRoutine != 0; }

    Platform::Event<> OnBallFired;
    Platform::Event<> StageSwitched;
    // A level (or the test level) was built and its first stage stands ready.
    Platform::Event<> LevelLoaded;
    Platform::Event<Ball::ClickBall&> BallSetted;

private:
    void LoadLevel(int index, bool trajectories);
    void Load(Level& level, bool trajectories);
    void ClearGrids();
    void ClearBalls();
    void CancelPending();
    void CreateBall();
    Ball::ClickBall* MakeBall();
    void BallFired();
    Platform::Routine DelayedBallCreation();
    void StartDelayedBallCreation();
    void MoveCameraToStage(int index, std::function<void()> done);
    void GiveBallToIndicator();
    void UnsubscribeBall();
    // The shop's selection changed: the ball on the table becomes one of the new kind.
    void BallChanged(const Economy::BallItem& item);
    std::list<const Level*>::const_iterator QueueNode() const;

    Deps _deps;
    std::vector<Level> _levels;
    std::list<const Level*> _levelsQueue;
    Level _testLevel;
    std::vector<Playfield::GameGrid*> _grids;
    std::vector<Ball::ClickBall*> _balls;
    const Level* _currentLevel = nullptr;
    int _currentStage = 0;
    int _previousStage = 0;
    Ball::ClickBall* _ball = nullptr;
    bool _trajectories = true;
    bool _ballSpawnDelay = true;
    int _currentLoadedLevelIndex = -1;
    Platform::RoutineHandle _ballRoutine = 0;
    // The current ball's handlers (no other ball keeps any).
    Platform::Subscription _firedSubscription = 0;
    Platform::Subscription _outSubscription = 0;
    bool _outSubscribed = false;
    Platform::Subscription _ballChangedSubscription = 0;
    bool _ballChangedSubscribed = false;
};

} // namespace Levels
