#pragma once

#include "platform/core/ObjectTemplate.h"

#include <memory>

namespace Platform {
class Material;
class Mesh;
class PhysicsScene;
} // namespace Platform

namespace Ball {

// "GlassTunnel": a pane of glass across the whole table with a short tunnel through its middle. The
// glass stops dominoes and any ball, except a launched ball that went into the tunnel's mouth: inside
// the tunnel a ChangeBallLayer volume puts it in a layer the glass lets through, and takes it back out
// beyond the pane. The tunnel's walls are solid; its roof is only seen.
class TunnelTemplates {
public:
    static constexpr const char* GlassTunnel = "GlassTunnel";
    static constexpr int BallInTunnelLayer = 14;
    static constexpr int TunnelGateLayer = 15;
    // The pane: across the table (z), standing on it.
    static constexpr float PaneThickness = 0.3f;
    static constexpr float PaneHeight = 1.4f;
    static constexpr float PaneWidth = 8.0f;
    // The tunnel runs along x through the pane, from x = TunnelFront to x = TunnelBack (the ball comes
    // from larger x); the volume reaches VolumeMargin beyond both ends.
    static constexpr float TunnelFront = 1.8f;
    static constexpr float TunnelBack = -1.0f;
    static constexpr float TunnelHalfWidth = 0.8f;
    static constexpr float VolumeMargin = 0.8f;

    // "BallInTunnel" and "TunnelGate", which do not meet.
    static void RegisterLayers(Platform::PhysicsScene& physics);

    TunnelTemplates();
    void RegisterAll(Platform::TemplateRegistry& registry) const;

private:
    Platform::SceneObject& Build(Platform::Engine& e, Platform::SceneObject* parent) const;

    std::shared_ptr<Platform::Mesh> _block;
    std::shared_ptr<Platform::Material> _glass, _frame, _wall, _roof;
};

} // namespace Ball
