#include "startup/GameSceneContext.h"

#include "ball/DirectionIndicator.h"
#include "levels/CameraMover.h"
#include "levels/CameraMoverTemplates.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"
#include "playfield/Bomb.h"
#include "playfield/Key.h"
#include "playfield/PrefabsHolder.h"
#include "playfield/trajectory/Trajectory.h"
#include "startup/GameSettings.h"
#include "startup/ProjectContext.h"

namespace Startup {

using Platform::Color;
using Platform::Quaternion;
using Platform::Vector3;

GameSceneContext::GameSceneContext(ProjectContext& project, const GameSettings& settings,
                                   Platform::Scene& scene) {
    Platform::Engine& engine = project.Engine();
    engine.StartSceneClock();
    Playfield::Trajectory::Trajectory::IsPlaying() = true;

    Playfield::PlayfieldTemplates::RegisterLayers(engine.Physics().Layers());
    _pieces = std::make_unique<Playfield::PlayfieldTemplates>(
        Playfield::PieceRecords::Load(Platform::AssetPaths::Resolve("records/templates.json"),
                                      Platform::AssetPaths::Resolve("records/domino_template.json")));
    _pieces->RegisterAll(_templates);
    _playPieces.RegisterAll(_templates);
    _ballTemplates.RegisterAll(_templates);
    Levels::CameraMoverTemplates::RegisterAll(_templates);
    _schemes = Levels::SchemeLibrary::Load(Platform::AssetPaths::Resolve("records/schemes"),
                                           Platform::AssetPaths::Resolve("textures"));
    _schemes.RegisterPlainVariants(_templates);
    _prefabs = std::make_unique<Playfield::ObstaclePrefabs>(_templates.All());

    BuildStage(scene);
    _indicator = &_ballTemplates.BuildIndicator(
        engine, scene, Ball::PowerCurve::Load(Platform::AssetPaths::Resolve("records/power_curve.json")));
    _worldRaycaster = std::make_unique<Ball::Helpers::WorldRaycaster>(engine.Physics(), _camera);
    auto& holder = engine.CreateObject("PrefabsHolder", nullptr, &scene)
                       .AddComponent<Playfield::PrefabsHolder>(_prefabs.get());

    _cameraService.Init(_camera);
    _schemeService.Init({&engine.Tweens(), _light, _indicator, _sky});
    _recordsService = std::make_unique<Levels::RecordsService>(
        Levels::RecordsSettings::Load(Platform::AssetPaths::Resolve("records/records.json")),
        engine.Random());
    const Platform::ObjectTemplate* domino = _templates.Find(settings.gridSettings.cellPrefab);
    const Platform::ObjectTemplate* crystal = _templates.Find(settings.gridSettings.crystalPrefab);
    if (!domino) domino = _templates.Find("Domino");
    if (!crystal) crystal = _templates.Find("Crystal");
    _cellFactory = std::make_unique<Playfield::CellFactory>(engine, *domino);
    _crystalFactory = std::make_unique<Playfield::CrystalFactory>(engine, *crystal);
    _obstacleFactory = std::make_unique<Playfield::ObstacleFactory>(engine, holder);
    _trajectoryFactory = std::make_unique<Playfield::Trajectory::TrajectoryFactory>(
        engine, *_templates.Find("Trajectory"), *_templates.Find("TrajectoryPoint"));
    Playfield::GameGridDeps deps;
    deps.holder = &holder;
    deps.settings = &settings.gridSettings;
    deps.commonSettings = &settings.commonSettings;
    deps.flowService = &_flowService;
    deps.crystalFactory = _crystalFactory.get();
    deps.colorMatcher = &_colorMatcher;
    deps.cellFactory = _cellFactory.get();
    deps.obstacleFactory = _obstacleFactory.get();
    deps.trajectoryFactory = _trajectoryFactory.get();
    deps.cameraService = &_cameraService;
    deps.keysService = &_keysService;
    deps.tutorialService = &_tutorialService;
    deps.ball = _indicator;
    _gridFactory = std::make_unique<Playfield::GameGridFactory>(engine, scene, deps);
    // The pools fill while the scene loads, not during play.
    _cellFactory->Pool().Prewarm();
    _crystalFactory->Pool().Prewarm();
}

void GameSceneContext::BindBall(const Remote::RemoteSettingsHandler& settings, Platform::IHaptics& haptics,
                                Sound::SoundManager* soundManager) {
    _indicator->Init(&settings, _camera);
    // Until a visual scheme gives its own, the aim wears the game's blue.
    _indicator->SetColor(Platform::Color::FromHex(0x4DABF7));
    Ball::ClickBallFactory::Deps deps;
    deps.indicator = _indicator;
    deps.camService = &_cameraService;
    deps.settings = &settings;
    deps.camera = _camera;
    deps.soundManager = soundManager;
    deps.haptics = &haptics;
    _ballFactory = std::make_unique<Ball::ClickBallFactory>(_indicator->GetEngine(), deps);
}

void GameSceneContext::BindLevels(std::vector<Levels::Level> catalogue,
                                  const Remote::RemoteSettingsHandler& settings,
                                  Platform::KeyValueStore& store, Platform::Component& asyncProcessor,
                                  bool loadAtStart) {
    Levels::LevelService::Deps deps;
    deps.engine = &_indicator->GetEngine();
    deps.gridFactory = _gridFactory.get();
    deps.ballFactory = _ballFactory.get();
    deps.ballTemplate = _templates.Find(Ball::BallTemplates::DefaultBall);
    deps.cameraService = &_cameraService;
    deps.indicator = _indicator;
    deps.remoteSettings = &settings;
    deps.store = &store;
    deps.asyncProcessor = &asyncProcessor;
    deps.schemeService = &_schemeService;
    deps.schemes = &_schemes;
    deps.loadAtStart = loadAtStart;
    _levelService = std::make_unique<Levels::LevelService>(deps, std::move(catalogue));
}

void GameSceneContext::BindPlayfield(Economy::CrystalService& crystals,
                                     const Remote::RemoteSettingsHandler& settings,
                                     Platform::IHaptics& haptics, Sound::SoundManager* soundManager) {
    Playfield::GameGridDeps& deps = _gridFactory->Deps();
    deps.crystalService = &crystals;
    deps.remoteSettings = &settings;
    deps.haptics = &haptics;
    deps.soundManager = soundManager;
    auto injectCrystal = [&crystals, soundManager](Playfield::Crystal& c) {
        c.Init(&crystals, soundManager);
    };
    if (Platform::SceneObject* pooled = _crystalFactory->Pool().Group())
        for (Playfield::Crystal* c : pooled->GetComponentsInChildren<Playfield::Crystal>(true))
            injectCrystal(*c);
    _crystalFactory->SetInjector(injectCrystal);
    Levels::CameraService* camera = &_cameraService;
    Economy::KeysService* keys = &_keysService;
    _obstacleFactory->SetInjector([this, camera, keys, soundManager, &haptics](Platform::SceneObject& o) {
        for (Levels::CameraMover* mover : o.GetComponentsInChildren<Levels::CameraMover>(true))
            mover->Init(camera, _levelService.get(), &_flowService);
        for (Playfield::Key* key : o.GetComponentsInChildren<Playfield::Key>(true))
            key->Init(keys, soundManager);
        for (Playfield::Bomb* bomb : o.GetComponentsInChildren<Playfield::Bomb>(true))
            bomb->Init(camera, soundManager, &haptics);
    });
}

void GameSceneContext::BuildStage(Platform::Scene& scene) {
    Platform::Engine& engine = scene.GetEngine();
    Platform::SceneObject& camObj = engine.CreateObject("Main Camera", nullptr, &scene);
    camObj.SetTag("MainCamera");
    const Vector3 eye{19.5f, 12.5f, 0.0f};
    const Vector3 look{2.5f, -0.5f, 0.0f};
    camObj.GetTransform().SetPositionAndRotation(eye, Quaternion::LookRotation(look - eye));
    _camera = &camObj.AddComponent<Platform::Camera>();
    _camera->SetFieldOfView(50.0f);
    _camera->SetClipPlanes(0.3f, 300.0f);

    Platform::SceneObject& lightObj = engine.CreateObject("Directional Light", nullptr, &scene);
    lightObj.GetTransform().SetRotation(Quaternion::LookRotation(Vector3{0.35f, -1.0f, -0.55f}));
    _light = &lightObj.AddComponent<Platform::Light>();
    _light->SetColor(Color::FromHex(0xFFF1DC));
    _light->SetIntensity(0.72f);
    _light->SetShadows(Platform::Light::Shadows::Soft);
    _light->SetShadowStrength(0.8f);
    Platform::RenderSettings::SetAmbientLight(Color::FromHex(0x7480A0));

    // Both slots start on the default sky, so the first level's scheme fades in from it.
    auto sky = std::make_shared<Platform::Material>(Platform::ShaderKind::Sky, "Sky");
    sky->SetTexture(Platform::Material::MainTexId(), _schemes.Default().background);
    sky->SetTexture(Platform::Material::SecondTexId(), _schemes.Default().background);
    sky->SetFloat(Platform::Material::FadeId(), 0.0f);
    _sky = &engine.CreateObject("Sky", nullptr, &scene).AddComponent<Platform::Sky>(std::move(sky));
}

} // namespace Startup
