#pragma once

#include "platform/core/Color.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Vector3.h"
#include "playfield/DominoTemplate.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class PhysicsLayers;
class Material;
class Mesh;
} // namespace Platform

namespace Playfield {

// The look and physics of the play-field pieces, from assets/records/templates.json.
struct PieceRecords {
    // The domino's body values and the table's surface (the tuned physics record).
    DominoTemplate domino;
    struct Crystal {
        float radius = 0.3f;
        float height = 0.7f;
        float triggerRadius = 0.45f;
        Platform::Color color{0.35f, 0.85f, 1.0f, 1.0f};
    } crystal;
    struct Table {
        std::string name;
        Platform::Vector3 size{24.0f, 1.0f, 8.0f};
        Platform::Color color{0.93f, 0.95f, 0.98f, 1.0f};
        Platform::Color borderColor{0.55f, 0.62f, 0.78f, 1.0f};
    };
    std::vector<Table> tables;
    struct Block {
        std::string name;
        std::string tag = "wall";
        Platform::Vector3 size{0.4f, 1.2f, 3.0f};
        Platform::Color color{0.95f, 0.55f, 0.4f, 1.0f};
    };
    std::vector<Block> obstacles;

    // Missing or broken files are reported by file and member; built-in values stand in.
    static PieceRecords Load(const std::filesystem::path& templatesFile,
                             const std::filesystem::path& dominoFile);
    // The pieces of templates.json's text (the domino keeps its built-in values); `source` names it.
    static PieceRecords Parse(std::string_view templatesText, const std::string& source);
};

// Registers the play-field templates: "Domino", "Crystal", the tables, the plain obstacles,
// "Trajectory" and "TrajectoryPoint".
class PlayfieldTemplates {
public:
    static constexpr int DOMINO_LAYER = 8;
    static constexpr int CRYSTAL_LAYER = 9;
    static constexpr int BALL_LAYER = 10;
    static constexpr int TABLE_LAYER = 11;
    static constexpr int OBSTACLE_LAYER = 12;
    static constexpr int WALL_LAYER = 13;
    // The game's physics layers, by name; the engine knows only "Default". Each composition (the game
    // scene's, the editing tool's) registers them before any piece is built.
    static void RegisterLayers(Platform::PhysicsLayers& layers);

    explicit PlayfieldTemplates(PieceRecords records);
    void RegisterAll(Platform::TemplateRegistry& registry);
    const PieceRecords& Records() const { return _records; }

private:
    Platform::SceneObject& BuildDomino(Platform::Engine& e, Platform::SceneObject* parent) const;
    Platform::SceneObject& BuildCrystal(Platform::Engine& e, Platform::SceneObject* parent) const;
    Platform::SceneObject& BuildTable(Platform::Engine& e, Platform::SceneObject* parent,
                                      const PieceRecords::Table& t) const;
    Platform::SceneObject& BuildBlock(Platform::Engine& e, Platform::SceneObject* parent,
                                      const PieceRecords::Block& b) const;

    PieceRecords _records;
    std::shared_ptr<Platform::Mesh> _dominoMesh, _crystalMesh, _shadowMesh, _blockMesh;
    std::shared_ptr<Platform::Material> _dominoMaterial, _crystalMaterial, _shadowMaterial, _lineMaterial;
};

} // namespace Playfield
