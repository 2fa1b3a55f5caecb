/*
 * Builds a glass pane with a tunnel through it out of boxes, and sets up the two physics layers
 * that let a ball pass. RegisterLayers switches off contact between a ball in the tunnel and the
 * pane, the constructor prepares one mesh and four materials for all tunnels, and RegisterAll
 * enters Build as the template's maker. Build puts the blocks under one root, then adds a trigger
 * volume whose ChangeBallLayer moves a launched ball between layers. The pane has no hole, so
 * passing it depends on that layer change.
 */
#include "ball/TunnelTemplates.h"

#include "ball/behaviours/ChangeBallLayer.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/Obstacle.h"
#include "playfield/PlayfieldTemplates.h"

namespace Ball {

using Platform::Color;
using Platform::Vector3;

namespace {
// The balls' centres stand at y = 0 and the table's top at y = -0.5.
constexpr float TABLE_TOP = -0.5f;
} // namespace

void TunnelTemplates::RegisterLayers(Platform::PhysicsScene& physics) {
    Platform::PhysicsLayers& layers = physics.Layers();
    layers.Register("BallInTunnel", BALL_IN_TUNNEL_LAYER);
    layers.Register("TunnelGate", TUNNEL_GATE_LAYER);
    // Only this pair is switched off here; the tunnel's walls are in WALL_LAYER, so their contact
    // with the ball is left as it was.
    physics.World().SetLayerCollision(BALL_IN_TUNNEL_LAYER, TUNNEL_GATE_LAYER, false);
}

// The box is one unit on each side, so a block's size can serve directly as its mesh's scale.
TunnelTemplates::TunnelTemplates()
    : _block(Platform::MeshFactory::RoundedBox({1, 1, 1}, 0.04f, 2)),
      _glass(std::make_shared<Platform::Material>(Platform::ShaderKind::Lit, "TunnelGlass")),
      _frame(std::make_shared<Platform::Material>(Platform::ShaderKind::Lit, "TunnelFrame")),
      _wall(std::make_shared<Platform::Material>(Platform::ShaderKind::Lit, "TunnelWall")),
      _roof(std::make_shared<Platform::Material>(Platform::ShaderKind::Lit, "TunnelRoof")) {
    _glass->SetColor(Color{0.45f, 0.8f, 1.0f, 0.42f});
    _glass->SetColor(Platform::Material::EmissionColorId(), Color{0.06f, 0.12f, 0.18f, 1.0f});
    _glass->SetBlend(Platform::BlendMode::Alpha);
    _glass->SetFloat("_Glossiness", 0.95f);
    _glass->SetFloat("_Specular", 1.2f);
    _frame->SetColor(Color::FromHex(0x5C6BC0));
    _frame->SetFloat("_Glossiness", 0.6f);
    _frame->SetFloat("_Specular", 0.5f);
    _wall->SetColor(Color::FromHex(0x7986CB));
    _roof->SetColor(Color{0.7f, 0.8f, 1.0f, 0.38f});
    _roof->SetBlend(Platform::BlendMode::Alpha);
    _roof->SetFloat("_Glossiness", 0.9f);
    _roof->SetFloat("_Specular", 0.9f);
}

void TunnelTemplates::RegisterAll(Platform::TemplateRegistry& registry) const {
    // The maker captures this, so this object must outlive the registry's use of it.
    registry.Register(
        {GlassTunnel, [this](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
             return Build(e, p);
         }});
}

Platform::SceneObject& TunnelTemplates::Build(Platform::Engine& e, Platform::SceneObject* parent) const {
    Platform::SceneObject& o = e.CreateObject(GlassTunnel, parent);
    auto& obstacle = o.AddComponent<Playfield::Obstacle>();
    obstacle.origin = &o;
    // Makes one block as an unscaled holder with the mesh as a scaled child. The collider sits on
    // the holder and takes the size itself, so it is not scaled twice. A layer of -1 and a null
    // tag leave the holder's own values as they are.
    auto block = [&](const char* name, Vector3 centre, Vector3 size,
                     const std::shared_ptr<Platform::Material>& m, bool solid, int layer,
                     const char* tag) -> Platform::SceneObject& {
        Platform::SceneObject& b = e.CreateObject(name, &o);
        b.GetTransform().SetLocalPosition(centre);
        if (tag) b.SetTag(tag);
        if (layer >= 0) b.SetLayer(layer);
        Platform::SceneObject& mesh = e.CreateObject("Mesh", &b);
        mesh.GetTransform().SetLocalScale(size);
        auto& r = mesh.AddComponent<Platform::MeshRenderer>(_block, m);
        if (m->IsTransparent()) r.SetCastShadows(false);
        if (solid) b.AddComponent<Platform::BoxCollider>(size).SetMaterial({"Wall", 0.4f, 0.3f});
        return b;
    };
    // Half the pane's height above the table: -0.5 + 0.7 = 0.2, so the pane spans y from -0.5 to
    // 0.9.
    const float paneY = TABLE_TOP + PANE_HEIGHT * 0.5f;
    block("Pane", {0.0f, paneY, 0.0f}, {PANE_THICKNESS, PANE_HEIGHT, PANE_WIDTH}, _glass, true, TUNNEL_GATE_LAYER,
          "wall");
    // A frame along the pane's top edge, so the glass reads as a wall.
    block("PaneFrame", {0.0f, TABLE_TOP + PANE_HEIGHT + 0.06f, 0.0f}, {PANE_THICKNESS + 0.1f, 0.12f, PANE_WIDTH},
          _frame, false, -1, nullptr);
    // Posts at z = -4, -1, 1 and 4: the pane's two ends and the outer faces of the tunnel's walls.
    for (const float z :
         {-PANE_WIDTH * 0.5f, -TUNNEL_HALF_WIDTH - 0.2f, TUNNEL_HALF_WIDTH + 0.2f, PANE_WIDTH * 0.5f})
        block("Post", {0.0f, TABLE_TOP + (PANE_HEIGHT + 0.12f) * 0.5f, z},
              {PANE_THICKNESS + 0.12f, PANE_HEIGHT + 0.12f, 0.14f}, _frame, false, -1, nullptr);
    const float length = TUNNEL_FRONT - TUNNEL_BACK, middle = (TUNNEL_FRONT + TUNNEL_BACK) * 0.5f;
    const float wallHeight = 1.0f, wallThickness = 0.2f;
    for (const float side : {-1.0f, 1.0f})
        block(side < 0 ? "WallLeft" : "WallRight",
              {middle, TABLE_TOP + wallHeight * 0.5f, side * (TUNNEL_HALF_WIDTH + wallThickness * 0.5f)},
              {length, wallHeight, wallThickness}, _wall, true, Playfield::PlayfieldTemplates::WALL_LAYER,
              "wall");
    // Rests on the walls, from y = 0.5 to 0.6, and covers them out to z = -1 and 1.
    block("Roof", {middle, TABLE_TOP + wallHeight + 0.05f, 0.0f},
          {length, 0.1f, TUNNEL_HALF_WIDTH * 2.0f + 0.4f}, _roof, false, -1, nullptr);

    // The volume: the tunnel's inside and a margin beyond each end.
    Platform::SceneObject& volume = e.CreateObject("LayerVolume", &o);
    // Reaches from x = 2.6 to -1.8, so a ball from the front changes layer before it meets the
    // pane at x = 0 and changes back only when past it. The width of 1.5 stays 0.05 inside each
    // wall.
    const float front = TUNNEL_FRONT + VOLUME_MARGIN, back = TUNNEL_BACK - VOLUME_MARGIN;
    volume.GetTransform().SetLocalPosition({(front + back) * 0.5f, TABLE_TOP + 0.55f, 0.0f});
    auto& trigger = volume.AddComponent<Platform::BoxCollider>(
        Vector3{front - back, 1.1f, TUNNEL_HALF_WIDTH * 2.0f - 0.1f});
    trigger.SetIsTrigger(true);
    volume.AddComponent<Behaviours::ChangeBallLayer>(BALL_IN_TUNNEL_LAYER,
                                                     Playfield::PlayfieldTemplates::BALL_LAYER);
    return o;
}

} // namespace Ball
