#include "app/GameSession.h"

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "playfield/LevelDocument.h"
#include "startup/GameSceneContext.h"

#include <cstdio>

namespace App {

namespace {
Installers::GameComposition::Options CompositionOptions(const Options& o) {
    Installers::GameComposition::Options c;
    c.dataDir = o.dataDir.empty() ? Platform::DefaultDataDir() : std::filesystem::path(o.dataDir);
    c.remoteSettingsFile = o.remoteSettings;
    c.logging = o.log;
    c.headless = o.headless;
    return c;
}
} // namespace

GameSession::GameSession(const Options& options)
    : _engine(Platform::Engine::Settings{0.02f, 4, options.seed}) {
    if (!options.assetsDir.empty()) Platform::AssetPaths::SetRoot(options.assetsDir);
    _composition = std::make_unique<Installers::GameComposition>(_engine, CompositionOptions(options));
    _composition->Start();
}

void GameSession::Frame() {
    _engine.RunFrame(FrameDelta());
}

bool GameSession::WaitForGameScene(int maxFrames) {
    for (int i = 0; i < maxFrames && !_composition->GameScene(); ++i)
        Frame();
    return _composition->GameScene() != nullptr;
}

bool GameSession::LoadStage(const std::string& file) {
    auto text = Platform::AssetPaths::ReadText(file);
    if (!text) {
        std::fprintf(stderr, "krevolt: cannot read the stage %s\n", file.c_str());
        return false;
    }
    if (!WaitForGameScene()) {
        std::fprintf(stderr, "krevolt: the game scene did not load\n");
        return false;
    }
    Grid::GameGrid& grid = _composition->GameScene()->GridFactory().Create();
    try {
        grid.Deserialize(*text, "", "", true, false, std::filesystem::path(file).filename().string());
    } catch (const Grid::LevelDocumentError& e) {
        std::fprintf(stderr, "krevolt: %s: not a stage document: %s\n", file.c_str(), e.what());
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
    Grid::Cell& first = *_grid->Cells().front();
    Platform::Rigidbody* body = first.GetRigidbody();
    if (!body) return;
    // A push near the top, towards smaller x (the way a ball is thrown).
    const Platform::Vector3 top = first.GetTransform().TransformPoint({0.0f, 0.4f, 0.0f});
    body->AddVelocityChangeAtPosition(first.GetTransform().TransformDirection({-1.5f, 0.0f, 0.0f}), top);
}

} // namespace App
