/*
 * Builds the playable scene once, in the constructor, and wires its services to each other by
 * hand. Records and templates come first, then the camera, light and sky, then the factories that
 * make pieces, and last the level, flow, reward and key services that use those factories. Most
 * steps dereference what an earlier step made, so the order of the constructor is the order of
 * dependence. Where two parts need each other, one gets a callback or a later Init that reads the
 * other once it exists. Afterwards the services mostly reach each other through the flow's events,
 * to which the trail and the key count subscribe here.
 */
#include "startup/GameSceneContext.h"

#include "ball/DirectionIndicator.h"
#include "ball/Trail.h"
#include "economy/BallItemRecords.h"
#include "economy/RewardRecords.h"
#include "levels/CameraMover.h"
#include "levels/CameraMoverTemplates.h"
#include "levels/SplatSpawner.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Sky.h"
#include "playfield/Bomb.h"
#include "playfield/Key.h"
#include "playfield/PrefabsHolder.h"
#include "playfield/trajectory/Trajectory.h"
#include "sound/ISoundManager.h"
#include "startup/AsyncProcessor.h"
#include "startup/GameSettings.h"
#include "startup/ProjectContext.h"

namespace Startup {

using Platform::Color;
using Platform::Quaternion;
using Platform::Vector3;

// The collaborators are kept by reference or pointer in the factories and services built here, so
// they have to outlive this object. Only the level catalogue is taken over by value.
GameSceneContext::GameSceneContext(ProjectContext& project, const GameSettings& settings,
                                   Platform::Scene& scene, Collaborators with) {
    Platform::Engine& engine = project.Engine();
    engine.StartSceneClock();
    engine.SetPlaying(true);

    // Layers are registered before the templates, and so before the first scene object of this
    // constructor exists.
    Playfield::PlayfieldTemplates::RegisterLayers(engine.Physics().Layers());
    Ball::TunnelTemplates::RegisterLayers(engine.Physics());
    _pieces = std::make_unique<Playfield::PlayfieldTemplates>(
        Playfield::PieceRecords::Load(Platform::AssetPaths::Resolve("records/templates.json"),
                                      Platform::AssetPaths::Resolve("records/domino_template.json")));
    _pieces->RegisterAll(_templates);
    _playPieces.RegisterAll(_templates);
    _ballTemplates.RegisterAll(_templates);
    _ballCollection = std::make_unique<Ball::BallCollection>(Ball::BallCollection::Load(
        Platform::AssetPaths::Resolve("records/ball_looks"), Platform::AssetPaths::Resolve("textures")));
    _ballCollection->RegisterAll(_templates);
    _tunnelTemplates.RegisterAll(_templates);
    Levels::CameraMoverTemplates::RegisterAll(_templates);
    // The schemes have to be loaded before BuildStage runs, because the sky takes its first
    // background from the default scheme.
    _schemes = Levels::SchemeLibrary::Load(Platform::AssetPaths::Resolve("records/schemes"),
                                           Platform::AssetPaths::Resolve("textures"));
    _schemes.RegisterPlainVariants(_templates);
    // Taken after the last RegisterAll call. A new group of templates belongs above this line, or
    // the obstacle prefabs are built from a list without it.
    _prefabs = std::make_unique<Playfield::ObstaclePrefabs>(_templates.All());

    // Sets _camera, _light and _sky. The raycaster, the camera service, the scheme service and the
    // indicator below take these pointers, which would otherwise not be set yet.
    BuildStage(scene);
    _indicator = &_ballTemplates.BuildIndicator(
        engine, scene, Ball::PowerCurve::Load(Platform::AssetPaths::Resolve("records/power_curve.json")));
    _trail = &_ballTemplates.BuildTrail(engine, scene);
    // Subscribing needs only the flow's event members, so it can come before the flow's own Init.
    // It also puts the trail's handlers on the level and stage events ahead of those for the keys.
    FollowFlowChanges(*_trail);
    _worldRaycaster = std::make_unique<Ball::Helpers::WorldRaycaster>(engine.Physics(), _camera);
    // The holder component keeps to the prefabs by plain pointer; _prefabs stays the owner.
    auto& holder = engine.CreateObject("PrefabsHolder", nullptr, &scene)
                       .AddComponent<Playfield::PrefabsHolder>(_prefabs.get());

    _cameraService.Init(_camera);
    _schemeService.Init({&engine.Tweens(), _light, _indicator, _sky, &engine.Rendering().settings});
    _recordsService = std::make_unique<Levels::RecordsService>(
        Levels::RecordsSettings::Load(Platform::AssetPaths::Resolve("records/records.json")),
        engine.Random());

    // The pieces get their collaborators as their factories make them; the services outlive the
    // scene.
    Economy::CrystalService* crystals = &with.crystals;
    // Built early because the obstacle callback hands it to keys on the table. It is completed in
    // ComposeKeys, once the level service it depends on exists.
    _keysService = std::make_unique<Economy::KeysService>(project.Store(), engine.Random(), with.crystals);
    Sound::ISoundManager* sound = &with.sound;
    Platform::IHaptics* haptics = &with.haptics;
    // The settings may name other pieces for the cells and crystals. A name with no template falls
    // back to the stock piece: an unknown cellPrefab gives "Domino". One of the two has to be
    // registered, since the factories take a reference.
    const Platform::ObjectTemplate* domino = _templates.Find(settings.gridSettings.cellPrefab);
    const Platform::ObjectTemplate* crystal = _templates.Find(settings.gridSettings.crystalPrefab);
    if (!domino) domino = _templates.Find("Domino");
    if (!crystal) crystal = _templates.Find("Crystal");
    _cellFactory = std::make_unique<Playfield::CellFactory>(engine, *domino);
    // The callback copies the pointers, not the locals holding them, so it still works after the
    // constructor has returned.
    _crystalFactory = std::make_unique<Playfield::CrystalFactory>(
        engine, *crystal, [crystals, sound](Playfield::Crystal& c) { c.Init(*crystals, *sound); });
    // Captures this instead of the level service, which is built further down: _levelService.get()
    // is read when an obstacle is made. Captured by value here it would stay null for good. For
    // the same reason no obstacle with a camera mover should be made before the level service
    // exists.
    _obstacleFactory = std::make_unique<Playfield::ObstacleFactory>(
        engine, holder, [this, sound, haptics](Platform::SceneObject& o) {
            for (Levels::CameraMover* mover : o.GetComponentsInChildren<Levels::CameraMover>(true))
                mover->Init(&_cameraService, _levelService.get(), &_flowService);
            for (Playfield::Key* key : o.GetComponentsInChildren<Playfield::Key>(true))
                key->Init(*_keysService, *sound);
            for (Playfield::Bomb* bomb : o.GetComponentsInChildren<Playfield::Bomb>(true))
                bomb->Init(_cameraService, *sound, *haptics);
        });
    _trajectoryFactory = std::make_unique<Playfield::Trajectory::TrajectoryFactory>(
        engine, *_templates.Find("Trajectory"), *_templates.Find("TrajectoryPoint"));
    // The flow and tutorial services are members, so they can be handed over here although the
    // flow's Init has not run yet.
    _gridPlay.emplace(Playfield::GridPlay{.commonSettings = settings.commonSettings,
                                          .remoteSettings = with.remoteSettings,
                                          .colorMatcher = _colorMatcher,
                                          .cellFactory = *_cellFactory,
                                          .crystalFactory = *_crystalFactory,
                                          .obstacleFactory = *_obstacleFactory,
                                          .trajectoryFactory = *_trajectoryFactory,
                                          .flow = _flowService,
                                          .tutorial = _tutorialService,
                                          .camera = _cameraService,
                                          .ball = *_indicator,
                                          .sound = *sound,
                                          .haptics = *haptics});
    // The grid factory gets the address of the value inside _gridPlay, so _gridPlay must not be
    // emplaced again or reset while the factory is in use.
    _gridFactory = std::make_unique<Playfield::GameGridFactory>(
        engine, scene, Playfield::GameGridDeps{holder, settings.gridSettings, &*_gridPlay});
    // The pools fill while the scene loads, not during play.
    _cellFactory->Pool().Prewarm();
    _crystalFactory->Pool().Prewarm();

    _indicator->Init(&with.remoteSettings, _camera);
    // Until a visual scheme gives its own, the aim wears the game's blue.
    _indicator->SetColor(Platform::Color::FromHex(0x4DABF7));
    _ballFactory = std::make_unique<Ball::ClickBallFactory>(
        engine, Ball::ClickBallFactory::Deps{.indicator = *_indicator,
                                             .camService = _cameraService,
                                             .settings = with.remoteSettings,
                                             .camera = *_camera,
                                             .soundManager = *sound,
                                             .haptics = *haptics});

    // Has to come before the shopping service: LoadBallItems, called in that service's arguments,
    // copies this pointer into each item's image source.
    _ballIcons = std::make_unique<Ball::BallIcons>(engine, _templates);
    _shopping = std::make_unique<Economy::ShoppingService>(with.remoteSettings, LoadBallItems(), *crystals,
                                                           project.Store(), engine.Random());

    // Takes the catalogue by move, so with.catalogue is not to be read after this. The level
    // service in turn has to exist before the splats, the flow and the keys, which dereference it.
    _levelService = std::make_unique<Levels::LevelService>(
        Levels::LevelService::Deps{.engine = engine,
                                   .gridFactory = *_gridFactory,
                                   .ballFactory = *_ballFactory,
                                   .shopping = *_shopping,
                                   .ballTemplates = _templates,
                                   .cameraService = _cameraService,
                                   .indicator = *_indicator,
                                   .trail = *_trail,
                                   .remoteSettings = with.remoteSettings,
                                   .store = project.Store(),
                                   .asyncProcessor = project.Async(),
                                   .schemeService = _schemeService,
                                   .schemes = _schemes,
                                   .loadAtStart = with.loadAtStart},
        std::move(with.catalogue));

    _splats = &Levels::SplatSpawner::Create(engine, scene);
    _splats->Init(*_levelService);

    // Runs once the level service is there to be driven; the flow's address was already given to
    // the grid and to the obstacle callback.
    _flowService.Init({.engine = engine,
                       .levelService = *_levelService,
                       .crystals = *crystals,
                       .store = project.Store(),
                       .asyncProcessor = project.Async(),
                       .isFirstStart = project.FirstStart().IsFirstStart(),
                       .integration = with.integration});
    // The reward records refer to the shopping service, so both that service and its ball items
    // have to be loaded first.
    _rewardService = std::make_unique<Economy::RewardService>(
        Economy::RewardRecords::Load(Platform::AssetPaths::Resolve("records/rewards"), with.crystals,
                                     *_shopping),
        with.crystals, *_shopping, project.Store(), engine.Random());
    ComposeKeys(with.integration);
}

// Finishes the keys service and ties it to the flow: a level change clears the keys, with the
// event telling whether it is the first level, a retry loses them, and a stage change counts as a
// step.
void GameSceneContext::ComposeKeys(Integration::IntegrationService& integration) {
    _keysPlay = std::make_unique<KeysPlay>(_flowService, *_levelService, integration);
    // A capture of this reference binds to the service itself, not to the local name, so the
    // handlers stay valid after this function returns.
    Economy::KeysService& keys = *_keysService;
    keys.Init(*_keysPlay);
    _flowService.OnLevelChange.Subscribe(
        [&keys](const Levels::LevelEventArgs& e) { keys.ClearKeys(e.IsFirst); });
    _flowService.OnTryAgain.Subscribe([&keys](const Levels::LevelEventArgs&) { keys.LooseKeys(); });
    _flowService.OnStageChange.Subscribe([&keys](const Levels::LevelEventArgs&) { keys.StepChange(); });
}

// Gives the shop its balls: reads the records, drops those that cannot be built, and gives the
// rest an icon source. It needs the ball templates registered and _ballIcons built. With records
// for three balls and templates for two, the result has two items and the log one warning.
std::vector<Economy::BallItem> GameSceneContext::LoadBallItems() {
    std::vector<Economy::BallItem> items = Economy::BallItemRecords::Load(
        Platform::AssetPaths::Resolve("records/balls"), Platform::AssetPaths::Resolve("textures"));
    std::erase_if(items, [this](const Economy::BallItem& item) {
        if (_templates.Find(item.Prefab())) return false;
        Platform::Log::Warning("ball record " + item.AssetName() + ": no ball template \"" + item.Prefab() +
                               "\"; left out");
        return true;
    });
    // The icon is requested when the source is called, not here. The lambda owns a copy of the
    // prefab name, so the items can be moved about, but it holds the icon maker by plain pointer.
    for (Economy::BallItem& item : items)
        item.SetImageSource(
            [icons = _ballIcons.get(), prefab = item.Prefab()] { return icons->Icon(prefab); });
    return items;
}

// Tells the trail about both halves of a change, before and after, with one handler for each half
// shared by the stage and level events. The trail is captured by reference, so the lifetime token
// is checked before it is touched.
void GameSceneContext::FollowFlowChanges(Ball::Trail& trail) {
    // The flow outlives the scene's objects only while the game is torn down; a gone trail hears nothing.
    auto changing = [&trail, alive = trail.Object().Lifetime()](const Levels::LevelEventArgs&) {
        if (!alive.expired()) trail.OnChanging();
    };
    auto changed = [&trail, alive = trail.Object().Lifetime()](const Levels::LevelEventArgs&) {
        if (!alive.expired()) trail.OnChanged();
    };
    _flowService.OnStageChanging.Subscribe(changing);
    _flowService.OnLevelChanging.Subscribe(changing);
    _flowService.OnStageChange.Subscribe(changed);
    _flowService.OnLevelChange.Subscribe(changed);
}

// Creates the camera, light and sky in the given scene and stores plain pointers to their
// components; the scene's objects own them.
void GameSceneContext::BuildStage(Platform::Scene& scene) {
    Platform::Engine& engine = scene.GetEngine();
    Platform::SceneObject& camObj = engine.CreateObject("Main Camera", nullptr, &scene);
    camObj.SetTag("MainCamera");
    // The view direction is look minus eye, (-17, -13, 0): the camera looks along minus x and
    // about 37 degrees down, with no sideways turn. Moving both points by the same amount shifts
    // the view without tilting it.
    const Vector3 eye{19.5f, 12.5f, 0.0f};
    const Vector3 look{2.5f, -0.5f, 0.0f};
    camObj.GetTransform().SetPositionAndRotation(eye, Quaternion::LookRotation(look - eye));
    _camera = &camObj.AddComponent<Platform::Camera>();
    _camera->SetFieldOfView(50.0f);
    _camera->SetClipPlanes(0.3f, 300.0f);

    // On level ground the direction below gives a piece one unit high a shadow 0.85 units long:
    // 0.4 along minus x and 0.75 along minus z.
    Platform::SceneObject& lightObj = engine.CreateObject("Directional Light", nullptr, &scene);
    // A key light from over the camera's shoulder: the faces the player sees are lit, and the shadows fall
    // away and aside, off the next domino of a row.
    lightObj.GetTransform().SetRotation(Quaternion::LookRotation(Vector3{-0.4f, -1.0f, -0.75f}));
    _light = &lightObj.AddComponent<Platform::Light>();
    _light->SetColor(Color::FromHex(0xFFF1DC));
    _light->SetIntensity(0.72f);
    _light->SetShadows(Platform::Light::Shadows::Soft);
    _light->SetShadowStrength(0.8f);
    // Ambient light belongs to the engine's render settings, not to a scene object. The scheme
    // service is given the same settings object.
    engine.Rendering().settings.SetAmbientLight(Color::FromHex(0x7480A0));

    // Both slots start on the default sky, so the first level's scheme fades in from it.
    auto sky = std::make_shared<Platform::Material>(Platform::ShaderKind::Sky, "Sky");
    sky->SetTexture(Platform::Material::MainTexId(), _schemes.Default().background);
    sky->SetTexture(Platform::Material::SecondTexId(), _schemes.Default().background);
    sky->SetFloat(Platform::Material::FadeId(), 0.0f);
    _sky = &engine.CreateObject("Sky", nullptr, &scene).AddComponent<Platform::Sky>(std::move(sky));
}

} // namespace Startup
