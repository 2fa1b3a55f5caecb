#pragma once

#include "ball/BallCollection.h"
#include "ball/BallIcons.h"
#include "ball/BallTemplates.h"
#include "ball/ClickBallFactory.h"
#include "ball/TunnelTemplates.h"
#include "ball/helpers/WorldRaycaster.h"
#include "economy/KeysService.h"
#include "economy/RewardService.h"
#include "economy/ShoppingService.h"
#include "levels/CameraService.h"
#include "levels/GameFlowService.h"
#include "levels/Level.h"
#include "levels/LevelService.h"
#include "levels/RecordsService.h"
#include "levels/SchemeLibrary.h"
#include "levels/SchemeService.h"
#include "levels/TutorialService.h"
#include "platform/core/ObjectTemplate.h"
#include "playfield/CellFactory.h"
#include "playfield/ColorMatcher.h"
#include "playfield/CrystalFactory.h"
#include "playfield/GameGridFactory.h"
#include "playfield/ObstacleFactory.h"
#include "playfield/ObstaclePrefabs.h"
#include "playfield/PlayPieceTemplates.h"
#include "playfield/PlayfieldTemplates.h"
#include "playfield/trajectory/TrajectoryFactory.h"
#include "startup/KeysPlay.h"

#include <memory>
#include <optional>
#include <vector>

namespace Platform {
class Camera;
class Light;
class Scene;
class Sky;
} // namespace Platform

namespace Platform {
class IHaptics;
} // namespace Platform
namespace Remote {
class RemoteSettingsHandler;
}
namespace Sound {
class ISoundManager;
}
namespace Ball {
class DirectionIndicator;
class Trail;
} // namespace Ball
namespace Levels {
class SplatSpawner;
}
namespace Economy {
class CrystalService;
}
namespace Integration {
class IntegrationService;
}

namespace Startup {

class ProjectContext;
struct GameSettings;

// The game-scene group: the camera, the light and the sky, the template registry and the piece
// factories, and the play services, in binding order. Built when "GameScene" loads, after the groups
// it talks to, and wired whole in its constructor.
class GameSceneContext {
public:
    // What the group is built with from the other groups (the store, the routines and the first-start
    // marker come from the project).
    struct Collaborators {
        Economy::CrystalService& crystals;
        Remote::RemoteSettingsHandler& remoteSettings;
        Platform::IHaptics& haptics;
        Sound::ISoundManager& sound;
        // The consent gate and the reports of every level and stage.
        Integration::IntegrationService& integration;
        std::vector<Levels::Level> catalogue;
        bool loadAtStart = true; // off: the table stays empty until a level is asked for
    };

    GameSceneContext(ProjectContext& project, const GameSettings& settings, Platform::Scene& scene,
                     Collaborators collaborators);
    GameSceneContext(const GameSceneContext&) = delete;
    GameSceneContext& operator=(const GameSceneContext&) = delete;

    Playfield::GameGridFactory& GridFactory() { return *_gridFactory; }
    Playfield::CellFactory& Cells() { return *_cellFactory; }
    Playfield::CrystalFactory& Crystals() { return *_crystalFactory; }
    Platform::TemplateRegistry& Templates() { return _templates; }
    Levels::CameraService& CameraService() { return _cameraService; }
    Platform::Camera* Camera() const { return _camera; }
    Levels::GameFlowService& FlowService() { return _flowService; }
    Levels::TutorialService& Tutorial() { return _tutorialService; }
    Levels::SchemeService& Schemes() { return _schemeService; }
    const Levels::SchemeLibrary& SchemeLibrary() const { return _schemes; }
    Levels::RecordsService& Records() { return *_recordsService; }
    Platform::Light* Light() const { return _light; }
    Economy::KeysService& Keys() { return *_keysService; }
    // The reward chest's prizes (assets/records/rewards/).
    Economy::RewardService& Rewards() { return *_rewardService; }
    Economy::ShoppingService& Shopping() { return *_shopping; }
    // The shop pictures, drawn from the balls' templates when first shown.
    Ball::BallIcons& BallIcons() { return *_ballIcons; }
    Playfield::ObstacleFactory& Obstacles() { return *_obstacleFactory; }

    Ball::DirectionIndicator& Indicator() { return *_indicator; }
    Ball::Trail& Trail() { return *_trail; }
    Ball::ClickBallFactory& BallFactory() { return *_ballFactory; }
    // The event system's way into the scene (the ball is dragged through it).
    Ball::Helpers::WorldRaycaster& WorldRaycaster() { return *_worldRaycaster; }
    Levels::LevelService& LevelService() { return *_levelService; }
    Levels::SplatSpawner& Splats() { return *_splats; }

private:
    void BuildStage(Platform::Scene& scene);
    // The trail hides while the flow changes stage or level and comes back a second after.
    void FollowFlowChanges(Ball::Trail& trail);
    // The keys follow the level starts, the retries and the stage changes.
    void ComposeKeys(Integration::IntegrationService& integration);
    // The ball records whose templates exist, each with its picture source.
    std::vector<Economy::BallItem> LoadBallItems();

    Platform::TemplateRegistry _templates;
    std::unique_ptr<Playfield::PlayfieldTemplates> _pieces;
    std::unique_ptr<Playfield::ObstaclePrefabs> _prefabs;
    Playfield::ColorMatcher _colorMatcher;
    Levels::CameraService _cameraService;
    Levels::GameFlowService _flowService;
    Levels::TutorialService _tutorialService;
    Levels::SchemeLibrary _schemes;
    Levels::SchemeService _schemeService;
    std::unique_ptr<Levels::RecordsService> _recordsService;
    std::unique_ptr<Economy::KeysService> _keysService;
    Playfield::PlayPieceTemplates _playPieces;
    Platform::Camera* _camera = nullptr;
    Platform::Light* _light = nullptr;
    Platform::Sky* _sky = nullptr;
    Ball::BallTemplates _ballTemplates;
    std::unique_ptr<Ball::BallCollection> _ballCollection;
    Ball::TunnelTemplates _tunnelTemplates;
    std::unique_ptr<Ball::BallIcons> _ballIcons;
    std::unique_ptr<Economy::ShoppingService> _shopping; // before the level service, which follows it
    Ball::DirectionIndicator* _indicator = nullptr;
    Ball::Trail* _trail = nullptr;
    std::unique_ptr<Ball::ClickBallFactory> _ballFactory;
    std::unique_ptr<Ball::Helpers::WorldRaycaster> _worldRaycaster;
    std::unique_ptr<Playfield::CellFactory> _cellFactory;
    std::unique_ptr<Playfield::CrystalFactory> _crystalFactory;
    std::unique_ptr<Playfield::ObstacleFactory> _obstacleFactory;
    std::unique_ptr<Playfield::Trajectory::TrajectoryFactory> _trajectoryFactory;
    std::optional<Playfield::GridPlay> _gridPlay;
    std::unique_ptr<Playfield::GameGridFactory> _gridFactory;
    std::unique_ptr<Levels::LevelService> _levelService;
    Levels::SplatSpawner* _splats = nullptr;
    std::unique_ptr<KeysPlay> _keysPlay;
    std::unique_ptr<Economy::RewardService> _rewardService;
};

} // namespace Startup
