/*
 * Paints small white textures pixel by pixel, makes materials from them, and assembles the ball,
 * the aim indicator and the scene trail out of engine components. The constructor prepares the
 * mesh, textures and materials once, and the builders hand the same ones to whatever they build,
 * so a change to one of these materials reaches all its users. The ball is built on demand through
 * the template registry, while the trail and the indicator are built directly into a given scene.
 * Those two are put together inside an instantiation scope, which holds back component hooks until
 * the parts have been wired to each other.
 */
#include "ball/BallTemplates.h"

#include "ball/BallParticles.h"
#include "ball/ClickBall.h"
#include "ball/DirectionIndicator.h"
#include "ball/Trail.h"
#include "ball/TrajectorySimulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Ball {

using Platform::Color;
using Platform::Vector3;

namespace {
// A white ring with soft edges: the mark round the ball while aiming.
std::shared_ptr<Platform::Texture> RingTexture(int size = 64) {
    // Filling with 255 makes each pixel opaque white, so the loop only has to write the fourth
    // byte, alpha.
    std::vector<std::uint8_t> px(static_cast<size_t>(size * size * 4), 255);
    const float c = (static_cast<float>(size) - 1.0f) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre as a share of the half size: 0 in the middle, 1 at the edge
            // midpoints and about 1.41 in the corners.
            const float r = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / c;
            // Alpha peaks at r = 0.8 and reaches 0 at 0.68 and 0.92. At r = 0.86 it is 1 - 0.06 /
            // 0.12 = 0.5. The clamp keeps the far corners and the centre at 0 instead of negative.
            const float a = std::clamp(1.0f - std::fabs(r - 0.8f) / 0.12f, 0.0f, 1.0f);
            px[static_cast<size_t>((y * size + x) * 4 + 3)] = static_cast<std::uint8_t>(a * 255.0f);
        }
    return Platform::Texture::FromPixels(size, size, px.data());
}

// 0 at edge0, 1 at edge1, smooth in between (edge0 may lie above edge1).
float SmoothStep(float edge0, float edge1, float x) {
    // With the edges reversed both differences turn negative and the quotient still runs from 0 to
    // 1: edges 1.0 and 0.15 with x = 0.575 give -0.425 / -0.85 = 0.5. The two edges must differ,
    // or this divides by zero.
    const float t = Platform::Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Turns an alpha of 0 to 1 into a byte. The clamp comes first because converting an out-of-range
// float to an 8-bit integer is undefined, and the added 0.5 rounds to nearest, so 0.5 becomes 128.
std::uint8_t Byte(float a) {
    return static_cast<std::uint8_t>(Platform::Mathf::Clamp01(a) * 255.0f + 0.5f);
}

// The aim band, white: soft along its edges and tapering from the ball (u = 0) to the finger (u = 1).
std::shared_ptr<Platform::Texture> BandTexture(int width = 128, int height = 32) {
    std::vector<std::uint8_t> px(static_cast<size_t>(width * height * 4), 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Sampled at pixel centres, so u stays strictly between 0 and 1 and the picture is
            // symmetric across its height.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float across =
                std::fabs((static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f);
            // Half the visible width, as a share of the texture's half height. Near the ball alpha
            // is full up to 0.38 and gone at 0.95; near the finger those limits shrink to 0.18 and
            // 0.45.
            const float half = Platform::Mathf::Lerp(0.95f, 0.45f, u);
            const float a = SmoothStep(half, half * 0.4f, across);
            px[static_cast<size_t>((y * width + x) * 4 + 3)] = Byte(a);
        }
    return Platform::Texture::FromPixels(width, height, px.data());
}

// A trail's ribbon runs from the ball (u = 0) to its tail (u = 1): opaque in the middle of its width (v),
// fading out at both edges and over the last stretch of its length, so even a trail just begun ends softly.
std::shared_ptr<Platform::Texture> TrailTexture(int width = 32, int height = 32) {
    std::vector<std::uint8_t> px(static_cast<size_t>(width * height * 4), 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float across =
                std::fabs((static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f);
            // The two fades are multiplied, so either one alone can bring alpha to 0. Across the
            // width it is full within 0.15 of the middle line; along the length it is full up to u
            // = 0.55 and falls from there to the tail.
            const float a = SmoothStep(1.0f, 0.15f, across) * SmoothStep(1.0f, 0.55f, u);
            px[static_cast<size_t>((y * width + x) * 4 + 3)] = Byte(a);
        }
    return Platform::Texture::FromPixels(width, height, px.data());
}

// Makes an alpha-blended material in the queue just before the ball's, 2400 against 2450. Anything
// meant to pass beneath the ball should get its material here, or the drawing order has to be set
// by hand.
std::shared_ptr<Platform::Material> UnderBall(const char* name, Platform::ShaderKind kind,
                                              std::shared_ptr<Platform::Texture> texture) {
    auto m = std::make_shared<Platform::Material>(kind, name);
    m->SetBlend(Platform::BlendMode::Alpha);
    m->SetMainTexture(std::move(texture));
    m->SetRenderQueue(BallTemplates::UNDER_BALL_QUEUE);
    return m;
}

// Adds a child object holding one square sprite and returns its transform, which is what the
// indicator's parts keep. With no material given, the sprite stays on the one it came with and so
// gets no under-ball queue.
Platform::Transform& Sprite(Platform::Engine& e, Platform::SceneObject& parent, const char* name,
                            std::shared_ptr<Platform::Texture> texture, float size,
                            std::shared_ptr<Platform::Material> material = nullptr) {
    Platform::SceneObject& o = e.CreateObject(name, &parent);
    auto& sprite =
        o.AddComponent<Platform::SpriteRenderer>(std::move(texture), Platform::Vector2{size, size});
    sprite.SetCastShadows(false);
    if (material) sprite.SetSharedMaterial(std::move(material));
    return o.GetTransform();
}

// Both preview lines are made here with the same material, so a change to that material shows on
// the two of them.
Platform::LineRenderer& Line(Platform::Engine& e, Platform::SceneObject& parent, const char* name,
                             const std::shared_ptr<Platform::Material>& material) {
    Platform::SceneObject& o = e.CreateObject(name, &parent);
    auto& line = o.AddComponent<Platform::LineRenderer>();
    line.SetSharedMaterial(material);
    line.SetCastShadows(false);
    line.SetPositionCount(2);
    return line;
}
} // namespace

BallTemplates::BallTemplates()
    : _sphere(Platform::MeshFactory::Sphere(RADIUS, 20, 28)),
      _ballMaterial(std::make_shared<Platform::Material>(Platform::ShaderKind::Lit, "Ball")),
      _trailMaterial(std::make_shared<Platform::Material>(Platform::ShaderKind::Line, "BallTrail")),
      _lineMaterial(std::make_shared<Platform::Material>(Platform::ShaderKind::Line, "AimPath")),
      _disc(Platform::Texture::SoftDisc(64)), _ring(RingTexture()) {
    _ballMaterial->SetColor(Color::FromHex(0xF25C54));
    _ballMaterial->SetFloat("_Glossiness", 0.8f);
    _ballMaterial->SetFloat("_Specular", 0.6f);
    _ballMaterial->SetRenderQueue(BALL_QUEUE);
    _trailMaterial = UnderBall("BallTrail", Platform::ShaderKind::Line, TrailTexture());
    _lineMaterial->SetBlend(Platform::BlendMode::Alpha);
    _bandMaterial = UnderBall("AimBand", Platform::ShaderKind::Unlit, BandTexture());
    // Made in the body because _disc is declared after the materials: members are initialised in
    // declaration order, so the disc would still be empty in the initialiser list at that point.
    _bandEndMaterial = UnderBall("AimBandEnd", Platform::ShaderKind::Unlit, _disc);
}

void BallTemplates::RegisterAll(Platform::TemplateRegistry& registry) {
    // The stored function keeps a raw pointer to this object, so the BallTemplates must outlive
    // every use of the registered template.
    registry.Register(
        {DefaultBall, [this](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
             return BuildBall(e, p);
         }});
}

Platform::SceneObject& BallTemplates::BuildBall(Platform::Engine& e, Platform::SceneObject* parent) const {
    Platform::SceneObject& o = e.CreateObject(DefaultBall, parent);
    o.SetTag("ball");
    const int layer = e.Physics().Layers().NameToLayer("Ball");
    // A negative number means there is no such layer to set, and the object then stays on the one
    // it was created with.
    if (layer >= 0) o.SetLayer(layer);

    auto& body = o.AddComponent<Platform::Rigidbody>();
    body.SetMass(MASS);
    body.SetKinematic(true); // until it is launched
    body.SetAngularDrag(0.3f);
    // ClickBall reads this radius in Awake as the true size, widens it for dragging and restores
    // it on launch, so it has to match the mesh from the start.
    auto& collider = o.AddComponent<Platform::SphereCollider>(RADIUS);
    collider.SetMaterial({"Ball", 0.4f, 0.2f});

    Platform::SceneObject& mesh = e.CreateObject("Mesh", &o);
    auto& renderer = mesh.AddComponent<Platform::MeshRenderer>(_sphere, _ballMaterial);

    Platform::SceneObject& sparksObject = e.CreateObject("Sparks", &o);
    Platform::ParticleSystem::Settings sparks;
    // BallParticles starts the system when the ball fires; playing on awake would show sparks
    // round a ball still waiting to be aimed.
    sparks.playOnAwake = false;
    // Ample room: 30 sparks a second living at most 0.4 seconds means about 12 alive at once.
    sparks.maxParticles = 64;
    sparks.rateOverTime = 30.0f;
    sparks.startLifetimeMin = 0.2f, sparks.startLifetimeMax = 0.4f;
    sparks.startSpeedMin = 0.3f, sparks.startSpeedMax = 1.0f;
    sparks.startSizeMin = 0.12f, sparks.startSizeMax = 0.25f;
    sparks.startColorA = Color{1.0f, 0.9f, 0.7f, 0.9f};
    sparks.startColorB = Color{1.0f, 0.6f, 0.4f, 0.9f};
    sparks.shape = Platform::ParticleSystem::Shape::Sphere;
    sparks.shapeRadius = RADIUS;
    auto& system = sparksObject.AddComponent<Platform::ParticleSystem>(sparks);
    system.SetCastShadows(false);

    // The scene's trail wears these colours behind this ball: its own red, strong enough to read on
    // every table, fading to nothing.
    Platform::Gradient colors;
    const Platform::Gradient::Key keys[] = {{0.0f, Color{1.0f, 0.4f, 0.36f, 0.9f}},
                                            {0.45f, Color{1.0f, 0.5f, 0.42f, 0.55f}},
                                            {1.0f, Color{1.0f, 0.62f, 0.5f, 0.0f}}};
    colors.SetKeys(keys, 3);
    auto& ball = o.AddComponent<ClickBall>();
    // No trails and no helpers: this ball's ribbon is the scene's trail, so the ball's own trail
    // switching has nothing to act on.
    ball.SetParts(&renderer, {}, {});
    ball.SetTrailColor(colors);
    // BallParticles subscribes in its Awake and only if both pointers are set, so its hooks must
    // not run before this call.
    sparksObject.AddComponent<BallParticles>().SetParts(&ball, &system);
    return o;
}

Trail& BallTemplates::BuildTrail(Platform::Engine& e, Platform::Scene& scene) const {
    Trail* built = nullptr;
    {
        // The block closes the scope before the function returns, which is why the result is
        // carried out through a pointer.
        Platform::Engine::InstantiationScope scope(e);
        Platform::SceneObject& o = e.CreateObject("Trail", nullptr, &scene);
        // Added first: it moves the object onto the ball before the renderer takes the frame's point.
        built = &o.AddComponent<Trail>();
        auto& trail = o.AddComponent<Platform::TrailRenderer>();
        trail.SetSharedMaterial(_trailMaterial);
        trail.SetTime(0.4f);
        // Narrower than the ball's diameter of 1, so the ribbon's start is hidden behind the ball
        // that draws over it.
        trail.SetStartWidth(0.85f);
        trail.SetEndWidth(0.25f);
        trail.SetMinVertexDistance(0.15f);
        trail.SetCastShadows(false);
        trail.SetEnabled(false);
    }
    return *built;
}

DirectionIndicator& BallTemplates::BuildIndicator(Platform::Engine& e, Platform::Scene& scene,
                                                  PowerCurve curve) const {
    DirectionIndicator* built = nullptr;
    {
        // Hooks wait until every part is set.
        Platform::Engine::InstantiationScope scope(e);
        built = &AssembleIndicator(e, scene, std::move(curve));
    }
    return *built;
}

// Expects the caller to hold an instantiation scope: the indicator and the path simulation point
// at each other, so for part of this method one of them is still incomplete.
DirectionIndicator& BallTemplates::AssembleIndicator(Platform::Engine& e, Platform::Scene& scene,
                                                     PowerCurve curve) const {
    Platform::SceneObject& root = e.CreateObject("DirectionIndicator", nullptr, &scene);
    auto& own = root.AddComponent<Platform::LineRenderer>();
    own.SetEnabled(false);

    DirectionIndicator::Parts parts;
    parts.indicatorSprite = &Sprite(e, root, "IndicatorSprite", _ring, 1.6f);
    // The band and its ends draw under the ball; the ring round it stays on top.
    parts.startSprite = &Sprite(e, root, "StartSprite", _disc, 0.45f, _bandEndMaterial);
    // The sprite takes its texture from the material itself, so the two cannot differ.
    parts.middleSprite = &Sprite(e, root, "MiddleSprite", _bandMaterial->MainTexture(), 1.0f, _bandMaterial);
    // Leaves a quad 1 unit long and 0.26 high, so scaling x sets the band's length directly.
    parts.middleSprite->SetLocalScale({1.0f, BAND_THICKNESS, 1.0f});
    parts.endSprite = &Sprite(e, root, "EndSprite", _disc, 0.42f, _bandEndMaterial);
    Platform::SceneObject& maskObject = e.CreateObject("Mask", &root);
    auto& mask = maskObject.AddComponent<Platform::SpriteRenderer>(nullptr, Platform::Vector2{1.0f, 1.0f});
    mask.SetEnabled(false); // only its size matters: the band's unit length

    Platform::SceneObject& preview = e.CreateObject("Trajectory", &root);
    auto& simulation = preview.AddComponent<TrajectorySimulation>();
    parts.trajectory = &simulation;
    parts.mask = &mask;

    // Added after the simulation because the parts need the simulation's address; the simulation
    // in turn gets the indicator's address below.
    auto& indicator = root.AddComponent<DirectionIndicator>();
    indicator.SetParts(parts);
    simulation.SetParts(&Line(e, preview, "FirstLine", _lineMaterial),
                        &Line(e, preview, "SecondLine", _lineMaterial), &indicator, std::move(curve));
    return indicator;
}

} // namespace Ball
