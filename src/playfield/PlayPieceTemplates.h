#pragma once

#include "platform/core/ObjectTemplate.h"

#include <memory>

namespace Platform {
class Material;
class Mesh;
class ParticleSystem;
} // namespace Platform

namespace Playfield {

// Registers the pieces that act in play: "Key", "Bomb" and the moving wall "MovingWall" (tagged
// "movingWall", moved by an ObstacleMover between two marks across the table).
class PlayPieceTemplates {
public:
    // Tuned so that the blast, applied as a force over one physics step, tips the dominoes near it.
    static constexpr float BOMB_RADIUS = 4.0f;
    static constexpr float BOMB_POWER = 600.0f;
    static constexpr float KEY_TRIGGER_RADIUS = 0.6f;
    static constexpr float BOMB_TRIGGER_RADIUS = 0.55f;
    static constexpr float MOVING_WALL_TRAVEL = 1.5f; // each side of its placement, along z

    PlayPieceTemplates();
    void RegisterAll(Platform::TemplateRegistry& registry);

    Platform::SceneObject& BuildKey(Platform::Engine& e, Platform::SceneObject* parent) const;
    Platform::SceneObject& BuildBomb(Platform::Engine& e, Platform::SceneObject* parent) const;
    Platform::SceneObject& BuildMovingWall(Platform::Engine& e, Platform::SceneObject* parent) const;

private:
    std::shared_ptr<Platform::Mesh> _keyMesh, _bombMesh, _glowMesh, _wallMesh;
    std::shared_ptr<Platform::Material> _keyMaterial, _glowMaterial, _bombMaterial, _bombGlowMaterial,
        _wallMaterial;
};

} // namespace Playfield
