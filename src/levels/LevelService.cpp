#include "levels/LevelService.h"

#include "ball/BallTemplates.h"
#include "ball/ClickBall.h"
#include "ball/ClickBallFactory.h"
#include "ball/DirectionIndicator.h"
#include "ball/Trail.h"
#include "economy/ShoppingService.h"
#include "levels/CameraService.h"
#include "levels/LevelCatalogue.h"
#include "levels/SchemeLibrary.h"
#include "levels/SchemeService.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "playfield/GameGridFactory.h"
#include "playfield/Key.h"
#include "playfield/LevelDocument.h"
#include "remote/RemoteSettingsHandler.h"

#include <iterator>

namespace Levels {

using Platform::Vector3;

namespace {
// Rotation about the vertical and depth axes frozen: the developer toggle's mask 96.
constexpr Platform::RigidbodyConstraints FROZEN_SPIN =
    Platform::RigidbodyConstraints::FreezeRotationY | Platform::RigidbodyConstraints::FreezeRotationZ;
static_assert(Platform::ConstraintsMask(FROZEN_SPIN) == 96);
} // namespace

LevelService::LevelService(const Deps& deps, std::vector<Level> levels)
    : _deps(deps), _levels(std::move(levels)) {
    if (_levels.empty()) {
        Platform::Log::Warning("level catalogue: no playable level; an empty table stands in");
        _levels.push_back(LevelCatalogue::Fallback());
    }
    for (const Level& level : _levels)
        _levelsQueue.push_back(&level);
}

LevelService::~LevelService() {
    if (_ballChangedSubscribed) _deps.shopping.onBallChanged.Unsubscribe(_ballChangedSubscription);
}

void LevelService::Initialize() {
    if (!_ballChangedSubscribed) {
        _ballChangedSubscribed = true;
        _ballChangedSubscription = _deps.shopping.onBallChanged.Subscribe(
            [this](const Economy::BallItem& item) { BallChanged(item); });
    }
    if (!_deps.loadAtStart) return;
    int index = _deps.store.GetCount(LEVELS_PASSED);
    if (index >= LevelsCount()) {
        _trajectories = false;
        index %= LevelsCount();
    }
    LoadLevel(index, _trajectories);
    GiveBallToIndicator();
}

void LevelService::LoadLevel(int index, bool trajectories) {
    _currentLoadedLevelIndex = index;
    Load(_levels[static_cast<std::size_t>(index)], trajectories);
}

namespace {
// Parses the stage documents not parsed yet, once: a catalogue reads them as text and leaves that to
// the first load of their level. A broken one stays unparsed and is reported by the load.
void ParseStages(Level& level) {
    level.parsedStages.resize(level.stages.size());
    for (std::size_t i = 0; i < level.stages.size(); ++i) {
        if (level.parsedStages[i]) continue;
        try {
            level.parsedStages[i] =
                std::make_shared<const Playfield::SerializedGrid>(Playfield::ParseLevelDocument(
                    level.stages[i], i < level.stageFiles.size() ? level.stageFiles[i] : "stage"));
        } catch (const Playfield::LevelDocumentError&) {
        }
    }
}
} // namespace

void LevelService::Load(Level& level, bool trajectories) {
    _deps.store.Flush();
    ParseStages(level);
    // A developer line naming the level being loaded (off in release builds, like every such line).
    Platform::Log::Dev(level.Name());
    _ballSpawnDelay = !level.isBonusLevel;
    const Scheme& scheme = _deps.schemes.Get(level.scheme);
    _deps.schemeService.SetScheme(scheme);
    const std::string tablePostfix = scheme.tablePostfix;
    const std::string obstaclesPostfix = scheme.obstaclesPostfix;
    _grids.clear();
    for (std::size_t i = 0; i < level.stages.size(); ++i) {
        Playfield::GameGrid& grid = _deps.gridFactory.Create();
        // Every stage is built hidden, so its dominoes never enter the physics world on the way; the first
        // shows once it is set up (below), every piece entering the world once, where it stands.
        grid.Object().SetActive(false);
        const std::string source = i < level.stageFiles.size() ? level.stageFiles[i] : "stage";
        try {
            // The catalogue's parsed copy when there is one: the text is not parsed again.
            if (const Playfield::SerializedGrid* parsed =
                    i < level.parsedStages.size() ? level.parsedStages[i].get() : nullptr)
                grid.Deserialize(*parsed, tablePostfix, obstaclesPostfix, trajectories, level.isBonusLevel,
                                 source);
            else
                grid.Deserialize(level.stages[i], tablePostfix, obstaclesPostfix, trajectories,
                                 level.isBonusLevel, source);
        } catch (const Playfield::LevelDocumentError& e) {
            Platform::Log::Warning(std::string("stage ") + source + " left out: " + e.what());
            _deps.engine.DestroyImmediate(grid.Object());
            continue;
        }
        Platform::Transform& t = grid.GetTransform();
        const Vector3 p = t.Position();
        t.SetPosition({p.x - level.stageSpacing * static_cast<float>(_grids.size()), p.y, p.z});
        if (level.isBonusLevel) grid.SetTryCount(BONUS_TRY_COUNT);
        _grids.push_back(&grid);
    }
    if (_grids.empty()) {
        // Every stage document was broken.
        Playfield::GameGrid& grid = _deps.gridFactory.Create();
        grid.Deserialize("{}", tablePostfix, obstaclesPostfix, false, level.isBonusLevel, "empty");
        _grids.push_back(&grid);
    }
    _currentLevel = &level;
    _currentStage = 0;
    _previousStage = 0;
    Playfield::GameGrid& first = *_grids.front();
    first.Reset();
    first.Object().SetActive(true);
    first.StartPlaying();
    CreateBall();
    if (first.Table()) _deps.cameraService.FitCamera(*first.Table());
    // Contacts built and the standing dominoes settled now, so the first step of play is an ordinary one.
    _deps.engine.Physics().Prewarm();
    LevelLoaded.Raise();
}

std::list<const Level*>::const_iterator LevelService::QueueNode() const {
    for (auto it = _levelsQueue.begin(); it != _levelsQueue.end(); ++it)
        if (*it == _currentLevel) return it;
    return _levelsQueue.end();
}

void LevelService::NextLevel(float) {
    auto node = QueueNode();
    const Level* next = nullptr;
    if (node != _levelsQueue.end() && std::next(node) != _levelsQueue.end()) {
        next = *std::next(node);
    } else {
        auto second = std::next(_levelsQueue.begin());
        next = second != _levelsQueue.end() ? *second : _levelsQueue.front();
        _trajectories = false;
    }
    _currentLoadedLevelIndex = static_cast<int>(next - _levels.data());
    _deps.store.SetInt(LAST_LEVEL, _currentLoadedLevelIndex);
    ClearGrids();
    ClearBalls();
    Load(_levels[static_cast<std::size_t>(_currentLoadedLevelIndex)], _trajectories);
    MoveCameraToStage(0, [this] { GiveBallToIndicator(); });
}

void LevelService::GoToLevel(int index) {
    if (index < 0 || index >= LevelsCount()) {
        Platform::Log::Warning("no level " + std::to_string(index) + " in the catalogue");
        return;
    }
    ClearGrids();
    ClearBalls();
    _currentLoadedLevelIndex = index;
    Load(_levels[static_cast<std::size_t>(index)], true);
    MoveCameraToStage(0, [this] { GiveBallToIndicator(); });
}

void LevelService::SetTestLevel(Level level) {
    // Parsed once when it first loads, like the catalogue's levels; a broken document is reported then.
    _testLevel = std::move(level);
}

void LevelService::LoadSpecialLevel() {
    ClearGrids();
    ClearBalls();
    _currentLoadedLevelIndex = -1;
    Load(_testLevel, true);
    MoveCameraToStage(0, [this] { GiveBallToIndicator(); });
}

void LevelService::ClearGrids() {
    CancelPending();
    for (Playfield::GameGrid* grid : _grids) {
        grid->Dispose();
        // Gone from the physics world at once rather than at the end of the frame: the next level's
        // first table stands in the same place, and its dominoes must not meet the old one.
        grid->Object().SetActive(false);
    }
    _grids.clear();
}

void LevelService::CancelPending() {
    if (_ballRoutine != 0) _deps.asyncProcessor.StopRoutine(_ballRoutine);
    _ballRoutine = 0;
    _deps.cameraService.StopMovement();
}

void LevelService::MoveCameraToStage(int index, std::function<void()> done) {
    Playfield::GameGrid* grid = _grids[static_cast<std::size_t>(index)];
    if (!grid->Table()) {
        if (done) done();
        return;
    }
    const float duration = _currentLevel ? _currentLevel->cameraMoveTime : 1.0f;
    _deps.cameraService.MoveTo(_deps.cameraService.TablePoint(*grid->Table()), duration,
                               Platform::Ease::InOutCubic, std::move(done));
}

void LevelService::SwitchStage(int index) {
    Platform::Log::Dev("switching stage");
    _previousStage = _currentStage;
    if (Playfield::GameGrid* current = CurrentGrid()) current->StopPlaying();
    Playfield::GameGrid& next = *_grids[static_cast<std::size_t>(index)];
    next.Object().SetActive(true);
    next.Reset();
    if (_ballRoutine != 0) _deps.asyncProcessor.StopRoutine(_ballRoutine);
    _ballRoutine = 0;
    ClearBalls();
    _currentStage = index;
    CreateBall();
    MoveCameraToStage(index, [this] {
        GiveBallToIndicator();
        if (Playfield::GameGrid* grid = CurrentGrid()) grid->StartPlaying();
        if (_currentStage != _previousStage && _previousStage >= 0 && _previousStage < StagesCount())
            _grids[static_cast<std::size_t>(_previousStage)]->Object().SetActive(false);
        StageSwitched.Raise();
    });
}

bool LevelService::NextStage() {
    if (_currentStage + 1 > StagesCount() - 1) return false;
    SwitchStage(_currentStage + 1);
    return true;
}

void LevelService::ResetStage() {
    if (_currentStage < 0 || _currentStage >= StagesCount()) _currentStage = 0;
    Playfield::GameGrid& grid = *_grids[static_cast<std::size_t>(_currentStage)];
    // The stage is played on (a paid replay), so a key already counted is kept and stays off the table:
    // the reset would put it back to be counted a second time. A restart of the level takes the keys back
    // and places them again.
    std::vector<Playfield::Obstacle*> taken;
    for (Playfield::Obstacle* o : grid.Obstacles())
        if (const auto* key = dynamic_cast<const Playfield::Key*>(o); key && key->IsCollected())
            taken.push_back(o);
    grid.Reset();
    for (Playfield::Obstacle* o : taken)
        o->Object().SetActive(false);
    if (_ballRoutine != 0) _deps.asyncProcessor.StopRoutine(_ballRoutine);
    _ballRoutine = 0;
    ClearBalls();
    CreateBall();
    if (grid.Table()) _deps.cameraService.ResetPos(*grid.Table(), RESET_CAMERA_TIME);
    StageSwitched.Raise();
}

void LevelService::NextTry() {
    if (!_ballSpawnDelay) {
        for (Ball::ClickBall* ball : _balls)
            if (ball != _ball) ball->Hide();
    }
    Playfield::GameGrid* grid = CurrentGrid();
    if (!grid || grid->IsLastTry()) return;
    if (!_ball || !_ball->IsFired()) return;
    _ball->Hide();
    if (grid->Table()) _deps.cameraService.ResetPos(*grid->Table(), RESET_CAMERA_TIME);
    if (_ballSpawnDelay) StartDelayedBallCreation();
}

const Platform::ObjectTemplate* LevelService::BallTemplate() const {
    const std::string& name = _deps.shopping.SelectedBallItem().Prefab();
    if (const Platform::ObjectTemplate* t = _deps.ballTemplates.Find(name)) return t;
    Platform::Log::Warning("no ball template \"" + name + "\"; the plain ball stands in");
    return _deps.ballTemplates.Find(Ball::BallTemplates::DefaultBall);
}

void LevelService::BallChanged(const Economy::BallItem&) {
    // Nothing on the table yet (the level comes later, or another owner plays the table).
    if (_grids.empty()) return;
    if (_ballRoutine != 0) _deps.asyncProcessor.StopRoutine(_ballRoutine);
    _ballRoutine = 0;
    ClearBalls();
    CreateBall();
}

Platform::Transform* LevelService::CurrentGridTransform() const {
    Playfield::GameGrid* grid = CurrentGrid();
    return grid ? &grid->GetTransform() : nullptr;
}

Playfield::GameGrid* LevelService::CurrentGrid() const {
    if (_currentStage < 0 || _currentStage >= StagesCount()) return nullptr;
    return _grids[static_cast<std::size_t>(_currentStage)];
}

Ball::ClickBall* LevelService::MakeBall() {
    Playfield::GameGrid* grid = CurrentGrid();
    if (!grid || !grid->Table()) return nullptr;
    Vector3 at = _deps.cameraService.BallTablePoint(*grid->Table());
    // The ball rests on the table's surface under that point.
    Platform::PhysicsHit ground;
    Platform::PhysicsScene& physics = _deps.engine.Physics();
    if (physics.Raycast(at + Vector3{0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f,
                        physics.Layers().LayerMask("Default"), ground))
        at.y = ground.point.y + Ball::BallTemplates::RADIUS;
    const Platform::ObjectTemplate* ballTemplate = BallTemplate();
    if (!ballTemplate) return nullptr;
    Ball::ClickBall* ball = _deps.ballFactory.Create(*ballTemplate, at, &grid->Object(), this);
    if (!ball) return nullptr;
    ball->SetForceMultiplier(_deps.remoteSettings.BallSpeed());
    return ball;
}

void LevelService::CreateBall() {
    Platform::Log::Dev("ball created");
    _ball = MakeBall();
    _balls.clear();
    if (!_ball) return;
    _firedSubscription =
        _ball->OnFired.Subscribe([this](Ball::ClickBall&, const Ball::FireArgs&) { BallFired(); });
    _outSubscription = _ball->OnOutTable.Subscribe([this](Ball::ClickBall&) {
        if (Playfield::GameGrid* grid = CurrentGrid()) grid->OutTable();
    });
    _outSubscribed = true;
    _balls.push_back(_ball);
    _ball->SetStartPoint();
    _deps.trail.SetBall(_ball);
    GiveBallToIndicator();
}

void LevelService::BallFired() {
    Playfield::GameGrid* grid = CurrentGrid();
    if (grid) grid->BallFired();
    if (!_ballSpawnDelay && grid && !grid->IsLastTry()) {
        Platform::Log::Dev("spawning ball with no delay");
        StartDelayedBallCreation();
    }
    OnBallFired.Raise();
}

void LevelService::StartDelayedBallCreation() {
    if (_ballRoutine != 0) _deps.asyncProcessor.StopRoutine(_ballRoutine);
    _ballRoutine = _deps.asyncProcessor.StartRoutine(DelayedBallCreation());
}

void LevelService::UnsubscribeBall() {
    if (!_ball) return;
    _ball->OnFired.Unsubscribe(_firedSubscription);
    if (_outSubscribed) _ball->OnOutTable.Unsubscribe(_outSubscription);
    _outSubscribed = false;
}

Platform::Routine LevelService::DelayedBallCreation() {
    UnsubscribeBall();
    co_await Platform::WaitForSeconds{BALL_SPAWN_DELAY};
    _ballRoutine = 0;
    Ball::ClickBall* ball = MakeBall();
    if (!ball) co_return;
    _ball = ball;
    _firedSubscription =
        ball->OnFired.Subscribe([this](Ball::ClickBall&, const Ball::FireArgs&) { BallFired(); });
    ball->SetStartPoint();
    _balls.push_back(ball);
    _deps.trail.SetBall(ball);
    GiveBallToIndicator();
    BallSetted.Raise(*ball);
}

void LevelService::ClearBalls() {
    for (Ball::ClickBall* ball : _balls) {
        if (ball == _ball) UnsubscribeBall();
        ball->KillAnim();
        _deps.engine.Tweens().KillTweensOf(ball);
        _deps.engine.Destroy(ball->Object());
    }
    _balls.clear();
    _ball = nullptr;
    _deps.indicator.SetBall(nullptr);
    _deps.trail.SetBall(nullptr);
}

void LevelService::GiveBallToIndicator() {
    _deps.indicator.SetBall(_ball);
}

void LevelService::ClearKeys(bool keepRandomStage) {
    const int r = _deps.engine.Random().Range(0, StagesCount());
    // The stages are not reset again here: this comes right after a load, whose first stage is reset and
    // settled, or before the restart's switch to the first stage, and every stage is reset as it is
    // switched to. Another reset would only unsettle the standing dominoes of the first.
    _grids[static_cast<std::size_t>(r)]->ActivateKeys();
    if (keepRandomStage) Platform::Log::Dev("keys kept on stage " + std::to_string(r + 1));
    for (int i = 0; i < StagesCount(); ++i)
        if (!(keepRandomStage && i == r)) _grids[static_cast<std::size_t>(i)]->ClearKeys();
}

void LevelService::GodMode(bool isOn) {
    for (Playfield::GameGrid* grid : _grids)
        grid->GodMode(isOn);
}

void LevelService::ConstraintToggle(bool isOn) {
    Playfield::GameGrid* grid = CurrentGrid();
    if (!grid) return;
    for (Playfield::Cell* cell : grid->Cells())
        if (Platform::Rigidbody* body = cell->GetRigidbody())
            body->SetConstraints(isOn ? FROZEN_SPIN : Platform::RigidbodyConstraints::None);
}

void LevelService::ResetData() {
    _deps.store.SetInt(LAST_LEVEL, 0);
}

int LevelService::TryCount() const {
    Playfield::GameGrid* grid = CurrentGrid();
    return grid ? grid->TryCount() : 0;
}

int LevelService::BallsFired() const {
    Playfield::GameGrid* grid = CurrentGrid();
    return grid ? grid->BallsFired() : 0;
}

int LevelService::LevelsToBonus() const {
    auto node = QueueNode();
    if (node == _levelsQueue.end()) return 0;
    int count = 0;
    while (!(*node)->isBonusLevel) {
        ++node;
        if (node == _levelsQueue.end()) node = std::next(_levelsQueue.begin());
        if (node == _levelsQueue.end()) return count; // a single level, not a bonus one
        ++count;
        if (count > LevelsCount() * 2) return 0; // no bonus level at all
    }
    return count;
}

int LevelService::LevelsFromBonus() const {
    auto node = QueueNode();
    if (node == _levelsQueue.end()) return 0;
    int count = 0;
    while (!(*node)->isBonusLevel) {
        if (node == _levelsQueue.begin()) node = _levelsQueue.end();
        --node;
        ++count;
        if (count > LevelsCount() * 2) return 0;
    }
    return count;
}

} // namespace Levels
