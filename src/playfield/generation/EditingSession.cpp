#include "playfield/generation/EditingSession.h"

#include "levels/CameraMoverTemplates.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsScene.h"
#include "playfield/GameGrid.h"
#include "playfield/ObstaclePrefabs.h"
#include "playfield/PlayPieceTemplates.h"
#include "playfield/PlayfieldTemplates.h"
#include "playfield/PrefabsHolder.h"
#include "playfield/trajectory/Trajectory.h"

namespace Playfield::Generation {

namespace {

// The editor's world is built and written, never stepped: it needs no broadphase pairs, which a row
// laid closer than a domino's thickness would have by the dozen for every domino.
Platform::Engine::Settings EditorEngine() {
    Platform::Engine::Settings settings;
    settings.physics.findPairs = false;
    return settings;
}

} // namespace

EditingSession::EditingSession() : _engine(std::make_unique<Platform::Engine>(EditorEngine())) {
    // An engine plays no game until told: its trajectories stay editable.
    PlayfieldTemplates::RegisterLayers(_engine->Physics().Layers());
    _pieces = std::make_unique<PlayfieldTemplates>(
        PieceRecords::Load(Platform::AssetPaths::Resolve("records/templates.json"),
                           Platform::AssetPaths::Resolve("records/domino_template.json")));
    _pieces->RegisterAll(_templates);
    // Keys, bombs, moving walls and camera movers are placed by name like any obstacle.
    _playPieces = std::make_unique<PlayPieceTemplates>();
    _playPieces->RegisterAll(_templates);
    Levels::CameraMoverTemplates::RegisterAll(_templates);
    _prefabs = std::make_unique<ObstaclePrefabs>(_templates.All());
    _holder = &_engine->CreateObject("PrefabsHolder").AddComponent<PrefabsHolder>(_prefabs.get());
}

EditingSession::~EditingSession() {
    // The objects go before the templates and registries their components point into.
    _engine->DestroyAllScenes();
}

GameGrid& EditingSession::CreateGrid() {
    // Never played: no play collaborators.
    return _engine->CreateObject("GameGrid").AddComponent<GameGrid>(GameGridDeps{*_holder, _settings});
}

GameGrid& EditingSession::NewGrid(int tryCount) {
    GameGrid& grid = CreateGrid();
    grid.SetTryCount(tryCount);
    grid.DeserializeEditor(R"({"cells":[],"tryCount":)" + std::to_string(tryCount) + "}", "", "",
                           "new stage");
    return grid;
}

GameGrid& EditingSession::LoadGrid(const std::string& json, const std::string& source) {
    GameGrid& grid = CreateGrid();
    try {
        grid.DeserializeEditor(json, "", "", source);
    } catch (...) {
        _engine->DestroyImmediate(grid.Object());
        throw;
    }
    return grid;
}

bool EditingSession::AddObstacle(GameGrid& grid, const std::string& name, Platform::Vector3 position,
                                 Platform::Quaternion rotation, Platform::Vector3 scale) {
    const Platform::ObjectTemplate* t = _holder->PrefabByName(name);
    if (!t) return false;
    Platform::SceneObject& o = t->Instantiate(*_engine, &grid.Object());
    o.GetTransform().SetPositionAndRotation(position, rotation);
    if (scale.SqrMagnitude() > 0.0f) o.GetTransform().SetLocalScale(scale);
    return true;
}

bool EditingSession::AddGuide(GameGrid& grid, const std::vector<Platform::Vector3>& points) {
    const Platform::ObjectTemplate* t = _holder->PrefabByName("Trajectory");
    if (!t) return false;
    Platform::SceneObject& o = t->Instantiate(*_engine, &grid.Object());
    SerializedTrajectory record;
    for (Platform::Vector3 p : points)
        record.points.push_back({p});
    o.GetComponent<Trajectory::Trajectory>()->DeserializeEditor(record);
    return true;
}

} // namespace Playfield::Generation
