#pragma once

#include "ball/PowerCurve.h"
#include "platform/core/ObjectTemplate.h"

#include <memory>

namespace Platform {
class Material;
class Mesh;
class Scene;
class Texture;
} // namespace Platform

namespace Ball {

class DirectionIndicator;
class Trail;

// The default ball ("Ball": a sphere of radius 0.5 with its material, sparks and body), the scene's
// aim indicator with its path preview, and the scene's trail that follows the ball in play.
class BallTemplates {
public:
    static constexpr const char* DefaultBall = "Ball";
    static constexpr float RADIUS = 0.5f;
    static constexpr float MASS = 1.0f;
    // Drawing order: the aim band and the trail come after the table and the pieces and before the
    // ball, so the ball always shows whole over them.
    static constexpr int UNDER_BALL_QUEUE = 2400;
    static constexpr int BALL_QUEUE = 2450;
    // Height of the aim band, 20 units in front of the camera, where the ball starts it.
    static constexpr float BAND_THICKNESS = 0.26f;

    BallTemplates();
    void RegisterAll(Platform::TemplateRegistry& registry);
    // The indicator lives in the game scene from the start; one for the whole game.
    DirectionIndicator& BuildIndicator(Platform::Engine& engine, Platform::Scene& scene,
                                       PowerCurve curve) const;
    // The scene's trail ("Trail"); one for the whole game, given each new ball by the level service.
    Trail& BuildTrail(Platform::Engine& engine, Platform::Scene& scene) const;

private:
    Platform::SceneObject& BuildBall(Platform::Engine& e, Platform::SceneObject* parent) const;
    DirectionIndicator& AssembleIndicator(Platform::Engine& e, Platform::Scene& scene,
                                          PowerCurve curve) const;

    std::shared_ptr<Platform::Mesh> _sphere;
    std::shared_ptr<Platform::Material> _ballMaterial, _trailMaterial, _lineMaterial;
    std::shared_ptr<Platform::Material> _bandMaterial, _bandEndMaterial;
    std::shared_ptr<Platform::Texture> _disc, _ring;
};

} // namespace Ball
