/*
 * Runs one game from construction to its last frame: it builds the engine, starts the composition
 * on it and routes a scripted pointer through the interface. Callers drive it by calling Frame(),
 * and the wait methods are loops over Frame() that stop once a scene is in. A stage comes from
 * LoadStage() or a grid adopted from elsewhere, and PlaceBall() and TipFirstDomino() act on that
 * grid. Pointers to the grid and the ball are held without ownership.
 */
#include "app/GameSession.h"

#include "ball/BallTemplates.h"
#include "ball/ClickBall.h"
#include "ball/ClickBallFactory.h"
#include "ball/DirectionIndicator.h"
#include "ball/Trail.h"
#include "consent/GdprRoot.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContext.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "playfield/LevelDocument.h"
#include "remote/RemoteSettingsHandler.h"
#include "screens/GameFlowController.h"
#include "screens/PanelsController.h"
#include "screens/UiScene.h"
#include "startup/DevMenuController.h"
#include "startup/GameSceneContext.h"

#include <cstdio>

namespace App {

namespace {
// Copies the command line into the composition's options. The level list and the interface switch
// are left out, since the constructor below sets them from its own arguments.
Startup::GameComposition::Options CompositionOptions(const Options& o) {
    Startup::GameComposition::Options c;
    c.dataDir = o.dataDir.empty() ? Platform::DefaultDataDir() : std::filesystem::path(o.dataDir);
    c.remoteSettingsFile = o.remoteSettings;
    c.liveOpsUrl = o.liveOps;
    c.offline = o.offline;
    c.ads = o.ads;
    c.adFaults = o.adFaults;
    c.storeFaults = o.storeFaults;
    c.consentUrl = o.consentUrl;
    c.logging = o.log;
    c.headless = o.headless;
    c.playLevels = o.levels;
    c.catalogueFile = o.catalogue;
    c.ball = o.ball;
    c.clockOffsetMinutes = o.clockOffsetMinutes;
    return c;
}
} // namespace

// The game with its screens and no levels handed in, so the catalogue file named in the options
// still counts.
GameSession::GameSession(const Options& options) : GameSession(options, {}, true) {}

GameSession::GameSession(const Options& options, std::vector<Levels::Level> catalogue, bool interface)
    : _engine(Platform::Engine::Settings{0.02f, 4, options.seed}) {
    // The root has to be in place before the composition is built and started, or what they read
    // would be looked up elsewhere.
    if (!options.assetsDir.empty()) Platform::AssetPaths::SetRoot(options.assetsDir);
    Startup::GameComposition::Options composition = CompositionOptions(options);
    composition.catalogue = std::move(catalogue);
    composition.interface = interface;
    // A game without screens (the aiming bot's copies) has nothing to show advertisements on.
    composition.ads = composition.ads && interface;
    _composition = std::make_unique<Startup::GameComposition>(_engine, std::move(composition));
    _composition->Start();
    _ui = std::make_unique<Platform::UiSystem>(_engine);
    _interface = _ui.get();
    _events = std::make_unique<Platform::EventSystem>(_pointer, *_ui);
    // Kept as copies because the interface scene may come in many frames later;
    // OpenRequestedScreens() uses them up then.
    _screensToOpen = options.screens;
    _devActions = options.dev;
}

// Defined here because the header only forward-declares UiSystem and EventSystem, and unique_ptr
// needs the complete types to delete them.
GameSession::~GameSession() = default;

Platform::Transform* GameSession::CurrentGridTransform() const {
    return _grid ? &_grid->GetTransform() : nullptr;
}

Platform::SceneObject* GameSession::InterfaceAt(Platform::Vector2 screenPoint) {
    const Platform::Screen& screen = _engine.Rendering().screen;
    // Brought up to date with the current screen size first, so the answer does not depend on a
    // frame having run since a resize.
    _interface->Update(screen.Width(), screen.Height());
    return _interface->Raycast(screenPoint);
}

// `ui` is not owned and must outlive its use here. The event system is replaced, so a reference
// taken earlier from Events() is no longer valid; the world raycaster is set again by the next
// scripted Frame().
void GameSession::UseInterface(Platform::UiSystem& ui, float dpi) {
    _interface = &ui;
    _events = std::make_unique<Platform::EventSystem>(_pointer, ui);
    // A display that does not tell its density (a virtual one) keeps the default drag threshold.
    if (dpi > 0.0f) _events->SetScreenDpi(dpi);
}

void GameSession::Frame() {
    // With no script steps left the event system is not run here. Otherwise the layout comes
    // first, then the pointer's step, then its dispatch, all before the engine's frame, so that
    // frame already sees what the input did. The raycaster is set each time because the game scene
    // may appear between frames.
    if (!_script.Done()) {
        if (auto* scene = _composition->GameScene()) _events->SetWorldRaycaster(&scene->WorldRaycaster());
        const Platform::Screen& screen = _engine.Rendering().screen;
        _interface->Update(screen.Width(), screen.Height());
        _script.Advance();
        _events->Process();
    }
    _engine.RunFrame(FrameDelta());
    OpenRequestedScreens();
    if (_afterFrame) _afterFrame();
}

void GameSession::Back() {
    Screens::UiScene* ui = _composition->Ui();
    if (!ui || _events->PressActive()) return;
    ui->FlowController().Back();
}

void GameSession::OpenRequestedScreens() {
    // Does nothing until the interface is in, so it can be called every frame. Both lists are
    // cleared after use: each request is tried once, and an unknown screen name costs one warning.
    if ((_screensToOpen.empty() && _devActions.empty()) || !_composition->Ui()) return;
    for (const std::string& name : _screensToOpen)
        if (!OpenConsentScreen(name) && !_composition->Ui()->Panels().OpenByName(name))
            Platform::Log::Warning("--screen: the interface has no screen named " + name);
    _screensToOpen.clear();
    for (const std::string& action : _devActions)
        _composition->DevMenu().Apply(action);
    _devActions.clear();
}

// The consent module's views, by the names of their objects: "PrivacySettings" and its confirmation
// "PrivacyConfirmation"; "AdvertisingPartners" and "AnalyticsPartners" on the open consent dialog.
bool GameSession::OpenConsentScreen(const std::string& name) {
    Consent::GdprRoot* gdpr = _composition->Gdpr();
    if (!gdpr) return false;
    if (name == "PrivacySettings" || name == "PrivacyConfirmation") {
        gdpr->ShowPrivacySettings();
        // The confirmation is reached by saving with analytics switched off; the toggle is set
        // without notifying, so its listeners do not run.
        if (name == "PrivacyConfirmation" && gdpr->SettingsWindow()) {
            const Consent::PrivacySettingsWindowView& view = gdpr->SettingsWindow()->View();
            if (view.analyticsToggle) view.analyticsToggle->SetIsOnWithoutNotify(false);
            gdpr->SettingsWindow()->SaveMyChoices();
        }
        return true;
    }
    // Without an open consent dialog these names fall through to false, and the caller tries them
    // as ordinary panels.
    if ((name == "AdvertisingPartners" || name == "AnalyticsPartners") && gdpr->Dialog()) {
        gdpr->Dialog()->OpenPartners(name == "AdvertisingPartners");
        return true;
    }
    return false;
}

bool GameSession::WaitForUi(int maxFrames) {
    for (int i = 0; i < maxFrames && !_composition->Ui(); ++i)
        Frame();
    return _composition->Ui() != nullptr;
}

Ball::ClickBall* GameSession::PlaceBall() {
    Startup::GameSceneContext* scene = _composition->GameScene();
    if (!scene || !_grid || !_grid->Table()) {
        Platform::Log::Warning("no ball placed: no stage with a table is loaded");
        return nullptr;
    }
    // The ball the player selected, as the level service would throw it.
    const Platform::ObjectTemplate* ballTemplate = scene->LevelService().BallTemplate();
    if (!ballTemplate) return nullptr;
    // Hidden only once a template is found, so a failure before this leaves the old ball in view.
    if (_ball) _ball->Hide();
    Platform::Vector3 at = scene->CameraService().BallTablePoint(*_grid->Table());
    // The ball rests on the table's surface under that point, whatever the table's pivot.
    Platform::PhysicsHit ground;
    Platform::PhysicsScene& physics = _engine.Physics();
    // The ray starts 5 above the point and is 20 long, so it reaches 15 below it. A surface hit at
    // y = 0.3 puts the ball's centre at 0.3 + RADIUS; on a miss the camera service's height stays.
    if (physics.Raycast(at + Platform::Vector3{0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f,
                        physics.Layers().LayerMask("Default"), ground))
        at.y = ground.point.y + Ball::BallTemplates::RADIUS;
    Ball::ClickBall* ball = scene->BallFactory().Create(*ballTemplate, at, &_grid->Object(), this);
    if (!ball) return nullptr;
    ball->SetForceMultiplier(_composition->RemoteSettings().BallSpeed());
    ball->SetStartPoint();
    scene->Indicator().SetBall(ball);
    scene->Trail().SetBall(ball);
    // The handlers capture this grid, not the member, so a ball keeps reporting to the table it
    // was placed on even after another stage becomes current.
    Playfield::GameGrid* grid = _grid;
    ball->OnFired.Subscribe([grid](Ball::ClickBall&, const Ball::FireArgs&) { grid->BallFired(); });
    ball->OnOutTable.Subscribe([grid](Ball::ClickBall&) { grid->OutTable(); });
    _ball = ball;
    return ball;
}

bool GameSession::WaitForGameScene(int maxFrames) {
    for (int i = 0; i < maxFrames && !_composition->GameScene(); ++i)
        Frame();
    return _composition->GameScene() != nullptr;
}

bool GameSession::LoadStage(const std::string& file) {
    // Read before waiting for the scene, so a wrong path fails without running a frame.
    auto text = Platform::AssetPaths::ReadText(file);
    if (!text) {
        std::fprintf(stderr, "krevolt: cannot read the stage %s\n", file.c_str());
        return false;
    }
    if (!WaitForGameScene()) {
        std::fprintf(stderr, "krevolt: the game scene did not load\n");
        return false;
    }
    Playfield::GameGrid& grid = _composition->GameScene()->GridFactory().Create();
    try {
        grid.Deserialize(*text, "", "", true, false, std::filesystem::path(file).filename().string());
    } catch (const Playfield::LevelDocumentError& e) {
        std::fprintf(stderr, "krevolt: %s: not a stage document: %s\n", file.c_str(), e.what());
        // The grid exists before its document is parsed, so a rejected document must take it away
        // again. `_grid` is set only at the end, and a failed load leaves the earlier stage
        // current.
        _engine.DestroyImmediate(grid.Object());
        return false;
    }
    grid.Reset();
    _engine.Physics().Prewarm();
    _grid = &grid;
    return true;
}

void GameSession::TipFirstDomino() {
    if (!_grid || _grid->Cells().empty()) return;
    Playfield::Cell& first = *_grid->Cells().front();
    Platform::Rigidbody* body = first.GetRigidbody();
    if (!body) return;
    // A push near the top, towards smaller x (the way a ball is thrown).
    const Platform::Vector3 top = first.GetTransform().TransformPoint({0.0f, 0.4f, 0.0f});
    // Point and direction are both in the domino's own frame: one turned 180 degrees about y is
    // pushed towards larger world x.
    body->AddVelocityChangeAtPosition(first.GetTransform().TransformDirection({-1.5f, 0.0f, 0.0f}), top);
}

} // namespace App
