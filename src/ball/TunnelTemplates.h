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
    static constexpr int BALL_IN_TUNNEL_LAYER = 14;
    static constexpr int TUNNEL_GATE_LAYER = 15;
    // The pane: across the table (z), standing on it.
    static constexpr float PANE_THICKNESS = 0.3f;
    static constexpr float PANE_HEIGHT = 1.4f;
    static constexpr float PANE_WIDTH = 8.0f;
    // The tunnel runs along x through the pane, from x = TUNNEL_FRONT to x = TunnelBack (the ball comes
    // from larger x); the volume reaches VOLUME_MARGIN beyond both ends.
    static constexpr float TUNNEL_FRONT = 1.8f;
    static constexpr float TUNNEL_BACK = -1.0f;
    static constexpr float TUNNEL_HALF_WIDTH = 0.8f;
    static constexpr float VOLUME_MARGIN = 0.8f;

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
