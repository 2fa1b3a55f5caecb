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

// The default ball ("Ball": a sphere of radius 0.5 with its material, trail, sparks and body) and the
// scene's aim indicator with its path preview.
class BallTemplates {
public:
    static constexpr const char* DefaultBall = "Ball";
    static constexpr float Radius = 0.5f;
    static constexpr float Mass = 1.0f;

    BallTemplates();
    void RegisterAll(Platform::TemplateRegistry& registry);
    // The indicator lives in the game scene from the start; one for the whole game.
    DirectionIndicator& BuildIndicator(Platform::Engine& engine, Platform::Scene& scene,
                                       PowerCurve curve) const;

private:
    Platform::SceneObject& BuildBall(Platform::Engine& e, Platform::SceneObject* parent) const;
    DirectionIndicator& AssembleIndicator(Platform::Engine& e, Platform::Scene& scene,
                                          PowerCurve curve) const;

    std::shared_ptr<Platform::Mesh> _sphere;
    std::shared_ptr<Platform::Material> _ballMaterial, _trailMaterial, _lineMaterial;
    std::shared_ptr<Platform::Texture> _disc, _ring;
};

} // namespace Ball
