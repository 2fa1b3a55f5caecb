#pragma once

#include "platform/core/ObjectTemplate.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "playfield/GridSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Engine;
}

namespace Playfield {
class GameGrid;
class ObstaclePrefabs;
class PlayfieldTemplates;
class PlayPieceTemplates;
class PrefabsHolder;
} // namespace Playfield

namespace Playfield::Generation {

// The level editor's world: an engine with the play-field templates and a template registry, and
// grids without game flow, built and written with the editing operations.
class EditingSession {
public:
    EditingSession();
    ~EditingSession();
    EditingSession(const EditingSession&) = delete;
    EditingSession& operator=(const EditingSession&) = delete;

    // An empty stage on the main table.
    GameGrid& NewGrid(int tryCount);
    // A stage read from a document for editing; throws LevelDocumentError naming `source`.
    GameGrid& LoadGrid(const std::string& json, const std::string& source);

    // An obstacle by template name (any letter case) at a world placement; false when no template has
    // that name. A scale of zero keeps the template's own.
    bool AddObstacle(GameGrid& grid, const std::string& name, Platform::Vector3 position,
                     Platform::Quaternion rotation, Platform::Vector3 scale = {});
    // A guide path through world points; false when there is no guide-path template.
    bool AddGuide(GameGrid& grid, const std::vector<Platform::Vector3>& points);

    Platform::Engine& Engine() { return *_engine; }
    PrefabsHolder& Holder() { return *_holder; }
    const PlayfieldTemplates& Pieces() const { return *_pieces; }
    const GridSettings& Settings() const { return _settings; }

private:
    GameGrid& CreateGrid();

    std::unique_ptr<Platform::Engine> _engine;
    Platform::TemplateRegistry _templates;
    std::unique_ptr<PlayfieldTemplates> _pieces;
    std::unique_ptr<PlayPieceTemplates> _playPieces;
    std::unique_ptr<ObstaclePrefabs> _prefabs;
    GridSettings _settings;
    PrefabsHolder* _holder = nullptr;
};

} // namespace Playfield::Generation
