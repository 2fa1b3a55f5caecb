/*
 * Builds the key, the bomb and the moving wall in code as object hierarchies. The constructor
 * makes the meshes and materials once, and each build hands out the same shared ones, so a piece
 * costs only its objects and components. RegisterAll stores a build function under each name; the
 * builders create the children first, then give the piece's main component pointers to them.
 */
#include "playfield/PlayPieceTemplates.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Ease.h"
#include "playfield/Bomb.h"
#include "playfield/Key.h"
#include "playfield/ObstacleMover.h"
#include "playfield/ParticleStarter.h"
#include "playfield/PieceMeshes.h"

namespace Playfield {

using Platform::Color;
using Platform::ParticleSystem;
using Platform::Vector3;

namespace {
// Used for both the visible block and its collider, so that what is seen and what is hit stay the
// same size.
const Vector3 WALL_SIZE{0.4f, 1.2f, 1.5f};

// Settings for a one-shot effect. Each particle's life and speed vary below the values given:
// speed 6 and lifetime 0.6 give 3 to 6 and 0.36 to 0.6 seconds.
ParticleSystem::Settings Burst(Color a, Color b, float speed, float lifetime) {
    ParticleSystem::Settings s;
    s.looping = false;
    s.playOnAwake = false;
    s.duration = lifetime;
    // Nothing is emitted over time, so the caller must add a burst or the effect stays empty.
    s.rateOverTime = 0.0f;
    s.startLifetimeMin = lifetime * 0.6f;
    s.startLifetimeMax = lifetime;
    s.startSpeedMin = speed * 0.5f;
    s.startSpeedMax = speed;
    s.startSizeMin = 0.08f;
    s.startSizeMax = 0.2f;
    s.startColorA = a;
    s.startColorB = b;
    s.shape = ParticleSystem::Shape::Sphere;
    s.shapeRadius = 0.2f;
    s.drag = 0.5f;
    return s;
}

// Settings for a steady effect that repeats until stopped. With lives of 0.5 to 1 second, a rate
// of 6 keeps about 4 or 5 particles alive, and 25 about 19.
ParticleSystem::Settings Sparkle(Color a, Color b, float rate) {
    ParticleSystem::Settings s;
    s.looping = true;
    // Looping doesn't start it: the piece that is handed the system has to play it.
    s.playOnAwake = false;
    s.rateOverTime = rate;
    s.startLifetimeMin = 0.5f;
    s.startLifetimeMax = 1.0f;
    s.startSpeedMin = 0.2f;
    s.startSpeedMax = 0.6f;
    s.startSizeMin = 0.04f;
    s.startSizeMax = 0.1f;
    s.startColorA = a;
    s.startColorB = b;
    s.shape = ParticleSystem::Shape::Sphere;
    s.shapeRadius = 0.3f;
    return s;
}
} // namespace

PlayPieceTemplates::PlayPieceTemplates() {
    using Platform::MeshFactory;
    using Platform::ShaderKind;
    _keyMesh = PieceMeshes::Key(0.9f);
    _bombMesh = PieceMeshes::Bomb(0.4f);
    // One sphere serves the key's glow and both of the bomb's; only the material differs.
    _glowMesh = MeshFactory::Sphere(0.55f, 10, 14);
    // A unit box, to be scaled to the wall's size by the object that shows it.
    _wallMesh = MeshFactory::RoundedBox({1, 1, 1}, 0.06f, 2);
    _keyMaterial = std::make_shared<Platform::Material>(ShaderKind::Lit, "Key");
    _keyMaterial->SetColor({1.0f, 0.82f, 0.25f, 1.0f});
    _keyMaterial->SetColor(Platform::Material::EmissionColorId(), Color{0.45f, 0.32f, 0.05f, 1.0f});
    _keyMaterial->SetFloat("_Glossiness", 0.85f);
    _glowMaterial = std::make_shared<Platform::Material>(ShaderKind::Unlit, "KeyGlow");
    _glowMaterial->SetBlend(Platform::BlendMode::Additive);
    _glowMaterial->SetColor({1.0f, 0.9f, 0.45f, 0.5f});
    _bombMaterial = std::make_shared<Platform::Material>(ShaderKind::Lit, "Bomb");
    _bombMaterial->SetColor({0.16f, 0.16f, 0.2f, 1.0f});
    _bombMaterial->SetFloat("_Glossiness", 0.6f);
    _bombGlowMaterial = std::make_shared<Platform::Material>(ShaderKind::Unlit, "BombGlow");
    _bombGlowMaterial->SetBlend(Platform::BlendMode::Additive);
    // A pale gold glow round a dark body: never the player's red ball.
    _bombGlowMaterial->SetColor({1.0f, 0.82f, 0.35f, 0.12f});
    _wallMaterial = std::make_shared<Platform::Material>(ShaderKind::Lit, "MovingWall");
    _wallMaterial->SetColor({0.35f, 0.75f, 0.95f, 1.0f});
}

Platform::SceneObject& PlayPieceTemplates::BuildKey(Platform::Engine& e,
                                                    Platform::SceneObject* parent) const {
    Platform::SceneObject& o = e.CreateObject("Key", parent);
    o.SetTag("key");
    // A trigger reports the touch without pushing the ball back. It sits on the root, so moving or
    // hiding the mesh child leaves it alone.
    o.AddComponent<Platform::SphereCollider>(KEY_TRIGGER_RADIUS).SetIsTrigger(true);
    Platform::SceneObject& mesh = e.CreateObject("Mesh", &o);
    auto& renderer = mesh.AddComponent<Platform::MeshRenderer>(_keyMesh, _keyMaterial);
    Platform::SceneObject& glow = e.CreateObject("Glow", &o);
    auto& glowRenderer = glow.AddComponent<Platform::MeshRenderer>(_glowMesh, _glowMaterial);
    // The glow is an additive shell of light, so a shadow from it would darken the table wrongly.
    glowRenderer.SetCastShadows(false);
    Platform::SceneObject& burst = e.CreateObject("CollectParticles", &o);
    auto& collect = burst.AddComponent<ParticleSystem>(
        Burst({1.0f, 0.9f, 0.3f, 1.0f}, {1.0f, 1.0f, 0.8f, 1.0f}, 3.0f, 0.8f));
    // All 30 particles come at time 0, the moment the effect is played.
    collect.AddBurst({0.0f, 30});
    Platform::SceneObject& idle = e.CreateObject("Particles", &o);
    auto& sparkle =
        idle.AddComponent<ParticleSystem>(Sparkle({1.0f, 0.95f, 0.5f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 6.0f));
    auto& key = o.AddComponent<Key>();
    // The root's name holds "Key", the text that Obstacle::IsKey searches for through the origin;
    // renaming the object would change that answer.
    key.origin = &o;
    key.SetParts(&mesh.GetTransform(), &renderer, &glowRenderer, &collect, &sparkle);
    return o;
}

Platform::SceneObject& PlayPieceTemplates::BuildBomb(Platform::Engine& e,
                                                     Platform::SceneObject* parent) const {
    Platform::SceneObject& o = e.CreateObject("Bomb", parent);
    o.SetTag("bomb");
    o.AddComponent<Platform::SphereCollider>(BOMB_TRIGGER_RADIUS).SetIsTrigger(true);
    Platform::SceneObject& body = e.CreateObject("Mesh", &o);
    auto& renderer = body.AddComponent<Platform::MeshRenderer>(_bombMesh, _bombMaterial);
    Platform::SceneObject& glow = e.CreateObject("Glow", &o);
    auto& glowRenderer = glow.AddComponent<Platform::MeshRenderer>(_glowMesh, _bombGlowMaterial);
    glowRenderer.SetCastShadows(false);
    Platform::SceneObject& glow2 = e.CreateObject("SecondGlow", &o);
    // Scaled by 1.4, the sphere of 0.55 reaches 0.77, outside the first glow, which itself
    // surrounds a body of 0.4.
    glow2.GetTransform().SetLocalScale({1.4f, 1.4f, 1.4f});
    auto& secondGlow = glow2.AddComponent<Platform::MeshRenderer>(_glowMesh, _bombGlowMaterial);
    secondGlow.SetCastShadows(false);
    Platform::SceneObject& fuse = e.CreateObject("Sparks", &o);
    // For the bomb mesh of radius 0.4, this height lies between the cap's top at about 0.45 and
    // the fuse's tip at about 0.6. A change of that radius needs a change here.
    fuse.GetTransform().SetLocalPosition({0.0f, 0.55f, 0.0f});
    auto& sparks =
        fuse.AddComponent<ParticleSystem>(Sparkle({1.0f, 0.8f, 0.2f, 1.0f}, {1.0f, 0.4f, 0.1f, 1.0f}, 25.0f));
    // Left at the root's own position, so the transform passed to the bomb below marks its middle.
    Platform::SceneObject& centre = e.CreateObject("ExplosionCenter", &o);
    Platform::SceneObject& blast = e.CreateObject("Explosion", &o);
    auto& starter = blast.AddComponent<ParticleStarter>();
    Platform::SceneObject& fire = e.CreateObject("Fire", &blast);
    auto& fireBurst = fire.AddComponent<ParticleSystem>(
        Burst({1.0f, 0.6f, 0.1f, 1.0f}, {1.0f, 0.25f, 0.05f, 1.0f}, 6.0f, 0.6f));
    fireBurst.AddBurst({0.0f, 60});
    Platform::SceneObject& smoke = e.CreateObject("Smoke", &blast);
    auto& smokeBurst = smoke.AddComponent<ParticleSystem>(
        Burst({0.35f, 0.35f, 0.38f, 0.8f}, {0.6f, 0.6f, 0.62f, 0.6f}, 2.0f, 1.4f));
    smokeBurst.AddBurst({0.0f, 25});
    // Fire and smoke are joined in one starter, so the bomb needs a single call for both. The
    // effect counts as playing until the slower smoke, up to 1.4 seconds, has gone.
    starter.Add(fireBurst);
    starter.Add(smokeBurst);
    auto& bomb = o.AddComponent<Bomb>();
    bomb.origin = &o;
    bomb.explosionRadius = BOMB_RADIUS;
    bomb.power = BOMB_POWER;
    bomb.SetParts({&starter, &renderer, &glowRenderer, &secondGlow, &sparks, &centre.GetTransform()});
    return o;
}

// The Obstacle goes on the root, where ObstacleFactory looks for it, while the body, collider and
// mover go on the block. The marks are the block's siblings: as its children they would move along
// with it, and it would chase its own targets.
Platform::SceneObject& PlayPieceTemplates::BuildMovingWall(Platform::Engine& e,
                                                           Platform::SceneObject* parent) const {
    // The marks stay with the placement; only the block moves between them.
    Platform::SceneObject& o = e.CreateObject("MovingWall", parent);
    o.SetTag("movingWall");
    Platform::SceneObject& left = e.CreateObject("TargetLeft", &o);
    // The offsets are local, so the path turns with the placement's rotation. The block swings
    // twice MOVING_WALL_TRAVEL from end to end.
    left.GetTransform().SetLocalPosition({0.0f, 0.0f, -MOVING_WALL_TRAVEL});
    Platform::SceneObject& right = e.CreateObject("TargetRight", &o);
    right.GetTransform().SetLocalPosition({0.0f, 0.0f, MOVING_WALL_TRAVEL});
    Platform::SceneObject& block = e.CreateObject("Block", &o);
    // The tag is repeated here because this object, not the root, carries the collider.
    block.SetTag("movingWall");
    Platform::SceneObject& mesh = e.CreateObject("Mesh", &block);
    // Only the mesh child is scaled. Scaling the block instead would also scale its collider,
    // which already has the full size.
    mesh.GetTransform().SetLocalScale(WALL_SIZE);
    mesh.AddComponent<Platform::MeshRenderer>(_wallMesh, _wallMaterial);
    auto& body = block.AddComponent<Platform::Rigidbody>();
    // Kinematic, so that the mover alone decides where the block is and collisions don't push it
    // off its path.
    body.SetKinematic(true);
    block.AddComponent<Platform::BoxCollider>(WALL_SIZE).SetMaterial({"Wall", 0.4f, 0.3f});
    // The default frequency of 1 makes a crossing last one second, there and back two. The curve
    // slows the block near both marks: a quarter of the way through the time it has covered only
    // about 0.15 of the distance.
    block.AddComponent<ObstacleMover>().Setup(
        &body, &left.GetTransform(), &right.GetTransform(),
        [](float t) { return Platform::EaseFunction(Platform::Ease::InOutSine, t); });
    // The plain Obstacle is enough: its Activate and Reset do nothing, and the motion runs on its
    // own clock.
    auto& obstacle = o.AddComponent<Obstacle>();
    obstacle.origin = &o;
    return o;
}

// Nothing is built here; each function runs when its template is instantiated. The functions hold
// `this`, so this object must live as long as the registry can call them.
void PlayPieceTemplates::RegisterAll(Platform::TemplateRegistry& registry) {
    registry.Register(
        {"Key", [this](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
             return BuildKey(e, p);
         }});
    registry.Register(
        {"Bomb", [this](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
             return BuildBomb(e, p);
         }});
    registry.Register(
        {"MovingWall", [this](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
             return BuildMovingWall(e, p);
         }});
}

} // namespace Playfield
