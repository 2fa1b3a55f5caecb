#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "playfield/FallEventArgs.h"
#include "playfield/FallenCells.h"
#include "playfield/GridSettings.h"
#include "playfield/SerializedGrid.h"
#include "util/CommonSettings.h"

#include <string>
#include <vector>

namespace Platform {
class MeshRenderer;
class ObjectTemplate;
} // namespace Platform

namespace Platform {
class IHaptics;
}
namespace Remote {
class RemoteSettingsHandler;
}
namespace Sound {
class ISoundManager;
}

namespace Playfield {

class Cell;
class Crystal;
class Obstacle;
class PrefabsHolder;
class ColorMatcher;
class CellFactory;
class CrystalFactory;
class ObstacleFactory;
class IStageBall;
class IStageCamera;
class IStageFlow;
class IStageTutorial;
namespace Trajectory {
class Trajectory;
class TrajectoryFactory;
} // namespace Trajectory

// What a grid at play talks to, wired by the composition: the pieces' factories, the tuning, the
// sound and the vibration, and the stage's neighbours above the play field through the interfaces the
// play field declares for them.
struct GridPlay {
    const Util::CommonSettings& commonSettings;
    const Remote::RemoteSettingsHandler& remoteSettings;
    const ColorMatcher& colorMatcher;
    CellFactory& cellFactory;
    CrystalFactory& crystalFactory;
    ObstacleFactory& obstacleFactory;
    Trajectory::TrajectoryFactory& trajectoryFactory;
    IStageFlow& flow;
    IStageTutorial& tutorial;
    IStageCamera& camera;
    IStageBall& ball;
    Sound::ISoundManager& sound;
    Platform::IHaptics& haptics;
};

// What a grid is built with. A grid of the editing tool is built, edited and written back but never
// played: it has no `play`, and keeps its dominoes where they are placed.
struct GameGridDeps {
    PrefabsHolder& holder;
    const GridSettings& settings;
    const GridPlay* play = nullptr; // outlives the grid
};

// What the grid last asked of the fall sound (the sound manager may drop a request when it is busy).
struct FallSound {
    float pan = 0.0f;
    float volume = 0.0f;
    float pitch = 0.0f;
};

// One stage: turns its level document into live pieces under its own object, puts them back to their
// start state, and (in the editing tool) writes them back into a document.
class GameGrid : public Platform::Component {
public:
    explicit GameGrid(const GameGridDeps& deps);

    // --- play
    // Loads a document. Throws Playfield::LevelDocumentError (naming `source`) before anything changes
    // when the text is not a level document.
    void Deserialize(const std::string& json, const std::string& tablePostfix,
                     const std::string& obstaclePostfix, bool trajectories, bool isBonus,
                     const std::string& source = "stage");
    // The same from a document already parsed (a level load uses the catalogue's copy).
    void Deserialize(const SerializedGrid& grid, const std::string& tablePostfix,
                     const std::string& obstaclePostfix, bool trajectories, bool isBonus,
                     const std::string& source = "stage");
    void ReInit();
    void Reset();
    void Dispose();

    // Listening to the dominoes while the stage is played.
    void StartPlaying();
    void StopPlaying();
    // A ball was thrown: a throw begins.
    void BallFired();
    // The ball has left the table.
    void OutTable();
    bool IsLastTry() const { return _ballsFired >= _tryCount; }
    // 10000 tries while on; the file's try count when off.
    void GodMode(bool isOn);
    void ClearKeys();
    void ActivateKeys();
    void UpdateColors();
    int IndexOf(const Cell* cell) const;
    // A domino's fall report.
    void CellFalled(Cell* sender, const FallEventArgs& args);

    static constexpr float CHAIN_MASS_STEP = 0.024f;
    static constexpr float CHAIN_MASS_MAX = 4.7f;
    static constexpr float THROW_COOL_OFF = 2.5f;
    static constexpr float FALL_COOL_OFF = 1.0f;
    static constexpr int GOD_TRY_COUNT = 10000;

    // Play state, for the screens and tests.
    bool IsCellsFalling() const { return _isCellsFalling; }
    int FalledCount() const { return _falledCells.Count(); }
    bool IsFalled(const Cell* cell) const;
    Cell* PreviousFall() const { return _previousFall; }
    float StartFallTime() const { return _startFallTime; }
    float LastFallTime() const { return _lastFallTime; }
    const FallSound& LastFallSound() const { return _lastFallSound; }
    int FallSoundsPlayed() const { return _fallSounds; }
    const GameGridDeps& Deps() const { return _deps; }

    // --- editing tool
    std::string Serialize();
    void DeserializeEditor(const std::string& json, const std::string& tablePostfix,
                           const std::string& obstaclePostfix, const std::string& source = "stage");
    Cell& AddDomino(Platform::Vector3 position, float angle);
    Cell& AddDomino(Cell& domino);
    Crystal& AddCrystal(Platform::Vector3 position, Platform::Color color);
    bool IsIntersecting(const Cell& cursorCell) const;
    void RemoveCell(Cell& cell);
    void RemoveImmediate(Cell& cell);

    const std::vector<Cell*>& Cells() const { return _cells; }
    const std::vector<Obstacle*>& Obstacles() const { return _obstacles; }
    const std::vector<Crystal*>& Crystals() const { return _crystals; }
    const std::vector<Trajectory::Trajectory*>& Trajectories() const { return _trajectories; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    int TryCount() const { return _tryCount; }
    void SetTryCount(int n) { _tryCount = n; }
    int BallsFired() const { return _ballsFired; }
    float MinZ() const { return _minZ; }
    float MaxZ() const { return _maxZ; }
    Platform::MeshRenderer* Table() const { return _table; }
    const Platform::ObjectTemplate* TablePrefab() const { return tablePrefab; }
    bool IsBonusLevel() const { return _bonusLevel; }
    bool IsOutTable() const { return _outtable; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Only a grid at play reaches here.
    const GridPlay& Play() const { return *_deps.play; }
    void LoadTable(const SerializedGrid& grid, const std::string& tablePostfix);
    void DestroyListed(bool onlyExisting);
    // The end of a throw, once its falls have quieted down or its time is up.
    void CheckLooseConditions();
    void CountFall(Cell& cell);
    void IndexCells();
    void ForgetCell(Cell& cell);

    GameGridDeps _deps;
    std::string cellPrefab;
    const Platform::ObjectTemplate* tablePrefab = nullptr;
    std::string crystalPrefab;
    int _width = 0;
    int _height = 0;
    std::vector<Cell*> _cells;
    std::vector<Obstacle*> _obstacles;
    std::vector<Crystal*> _crystals;
    std::vector<Trajectory::Trajectory*> _trajectories;
    int _tryCount = 0;
    // Play state (judged throws live with the play behaviour).
    bool _isCellsFalling = false;
    float _lastFallTime = 0.0f;
    float _fallCoolofTime = 1.5f;
    float _maxFalltime = 20.0f;
    float _startFallTime = 0.0f;
    FallenCells _falledCells;
    int _ballsFired = 0;
    int _oldTryCount = 0;
    Cell* _previousFall = nullptr;
    bool _outtable = false;
    bool _bonusLevel = false;
    float _minZ = 0.0f;
    float _maxZ = 0.0f;
    Platform::MeshRenderer* _table = nullptr;
    std::vector<Platform::Subscription> _fallSubscriptions; // one per domino while playing
    FallSound _lastFallSound;
    int _fallSounds = 0;
};

} // namespace Playfield
