/*
 * Turns the ball look records into templates that a registry can make balls from. The costly parts
 * of a look (materials, textures, the ring's mesh, the trail's colours) are made once, when the
 * collection is constructed, and kept in a list parallel to the looks: entry i of one belongs to
 * entry i of the other. Registering hands out one callback per look, and a callback that runs puts
 * a new object tree together from those shared parts. The callbacks point back into the
 * collection, so it must outlive their use and stay where it is once they are registered.
 */
#include "ball/BallCollection.h"

#include "ball/BallParticles.h"
#include "ball/BallTemplates.h"
#include "ball/ClickBall.h"
#include "ball/behaviours/BallMover.h"
#include "ball/behaviours/JumpAtStart.h"
#include "ball/behaviours/JupiterHelper.h"
#include "ball/behaviours/LooseMoon.h"
#include "ball/behaviours/MysticHelper.h"
#include "ball/behaviours/PlaneController.h"
#include "ball/behaviours/Rotator.h"
#include "ball/behaviours/Rubber.h"
#include "ball/behaviours/SunHelper.h"
#include "ball/behaviours/TennisRot.h"
#include "ball/behaviours/TrailTimeAtStart.h"
#include "ball/behaviours/VolleyJumper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

namespace Ball {

using Platform::Color;
using Platform::Vector3;

namespace {

constexpr float RADIUS = BallTemplates::RADIUS;

// Exact, case-sensitive match. A look may list a name that nothing here asks for; it is then
// passed over without a warning.
bool Has(const BallLook& look, std::string_view behaviour) {
    return std::find(look.behaviours.begin(), look.behaviours.end(), behaviour) != look.behaviours.end();
}

// A flat ring in the xz plane, both faces, u round it and v from the inner edge to the outer one.
std::shared_ptr<Platform::Mesh> Annulus(float inner, float outer, int segments = 72) {
    // Each face has its own vertices, since the two need opposite normals. With 72 segments that
    // is 73 inner and outer pairs a face: 292 vertices and 288 triangles in all.
    auto mesh = std::make_shared<Platform::Mesh>();
    for (int face = 0; face < 2; ++face) {
        const Vector3 normal{0.0f, face == 0 ? 1.0f : -1.0f, 0.0f};
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        // Runs one past the last segment: the closing pair lies where the first one does but has u
        // = 1 instead of 0. Sharing the first pair would squeeze the whole texture backwards into
        // the last segment.
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * Platform::Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            mesh->AddVertex({c * inner, 0.0f, s * inner}, normal, {u, 0.0f});
            mesh->AddVertex({c * outer, 0.0f, s * outer}, normal, {u, 1.0f});
        }
        for (int i = 0; i < segments; ++i) {
            // Vertices come in pairs, so a and a + 1 are the inner and outer points of this step
            // and a + 2 and a + 3 those of the next. For i = 3 on the second face, base is 146 and
            // a is 152. Both faces use the same corner order; the normal passed along is what
            // differs.
            const std::uint32_t a = base + static_cast<std::uint32_t>(i) * 2;
            mesh->AddTriangle(a, a + 1, a + 3, normal);
            mesh->AddTriangle(a, a + 3, a + 2, normal);
        }
    }
    mesh->Finish();
    return mesh;
}

// With no keys the gradient runs from the fallback colour to the same colour at zero alpha, so a
// look without trail colours still gets a trail that fades out.
Platform::Gradient GradientOf(const std::vector<Platform::Gradient::Key>& keys, Color fallback) {
    Platform::Gradient g;
    if (keys.empty()) {
        Color end = fallback;
        end.a = 0.0f;
        const Platform::Gradient::Key k[] = {{0.0f, fallback}, {1.0f, end}};
        g.SetKeys(k, 2);
        return g;
    }
    g.SetKeys(keys.data(), static_cast<int>(keys.size()));
    return g;
}

// A trail's ribbon texture: opaque down its middle, soft at both edges and over its tail.
std::shared_ptr<Platform::Texture> RibbonTexture(int size = 32) {
    // Filled with 255, so every texel is white and the loop writes nothing but alpha.
    std::vector<std::uint8_t> px(static_cast<size_t>(size * size * 4), 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at texel centres: u runs along the ribbon, while across is 0 on the middle
            // line and nears 1 at either edge.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float across =
                std::fabs((static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f);
            // Fully opaque while across is at most 0.375 and u at most about 0.545, then falling
            // off in a straight line. At size 32 the corner texel x = 0, y = 0 has across 0.96875,
            // so its alpha is 0.03125 * 1.6 = 0.05, stored as 13.
            const float a = Platform::Mathf::Clamp01((1.0f - across) * 1.6f) *
                            Platform::Mathf::Clamp01((1.0f - u) * 2.2f);
            // The fourth byte of the texel is its alpha; adding 0.5 rounds to the nearest value
            // instead of down.
            px[static_cast<size_t>((y * size + x) * 4 + 3)] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
    return Platform::Texture::FromPixels(size, size, px.data());
}

} // namespace

// What a look's template shares between every ball made from it.
struct BallCollection::Built {
    // A null material means the look has no such part, and Build tests for that before making it.
    // The surface is the exception: it is made for every look and used untested.
    std::shared_ptr<Platform::Material> surface, core, clouds, atmosphere, ring, moon, moonTrail, shine,
        ownTrail;
    // Set together with the ring material, so testing that one covers both.
    std::shared_ptr<Platform::Mesh> ringMesh;
    Platform::Gradient trail;
};

namespace {
// Null for an empty name, which is a look that wants no texture and so gives no warning, and also
// for a file that is missing or unreadable, which does. Callers go on without a texture in either
// case.
std::shared_ptr<Platform::Texture> LoadTexture(const std::filesystem::path& folder, const std::string& file,
                                               const std::string& look) {
    if (file.empty()) return nullptr;
    const std::filesystem::path path = folder / file;
    std::error_code ec;
    // The error_code form makes a bad path count as no file instead of throwing, so one broken
    // look does not stop the others from loading.
    std::shared_ptr<Platform::Texture> t =
        std::filesystem::is_regular_file(path, ec) ? Platform::Texture::LoadPng(path.string()) : nullptr;
    if (!t)
        Platform::Log::Warning("ball look " + look + ": texture " + path.string() +
                               " cannot be read; a plain colour stands in");
    return t;
}

// Makes the lit material for one layer of a ball. Depth writing is left as it is even for a
// transparent surface; the caller turns it off where the layer needs that.
std::shared_ptr<Platform::Material> SurfaceMaterial(const BallLook::Surface& s,
                                                    const std::filesystem::path& folder,
                                                    const std::string& look, int queue) {
    auto m = std::make_shared<Platform::Material>(Platform::ShaderKind::Lit, look);
    m->SetColor(s.color);
    // With all three channels at zero the property is not set at all and the material keeps its
    // default.
    if (s.emission.r > 0 || s.emission.g > 0 || s.emission.b > 0)
        m->SetColor(Platform::Material::EmissionColorId(), s.emission);
    m->SetFloat("_Glossiness", s.glossiness);
    m->SetFloat("_Specular", s.specular);
    if (auto t = LoadTexture(folder, s.texture, look)) {
        t->SetWrap(Platform::Texture::Wrap::Repeat);
        m->SetMainTexture(std::move(t));
    }
    if (s.transparent) m->SetBlend(Platform::BlendMode::Alpha);
    m->SetRenderQueue(queue);
    return m;
}
} // namespace

// Textures are read here too, through the constructor, so a missing picture is reported at loading
// time and not when a ball is made.
BallCollection BallCollection::Load(const std::filesystem::path& looksFolder,
                                    const std::filesystem::path& texturesFolder) {
    return BallCollection(BallLookRecords::Load(looksFolder), texturesFolder);
}

BallCollection::BallCollection(std::vector<BallLook> looks, std::filesystem::path texturesFolder)
    : _looks(std::move(looks)), _textures(std::move(texturesFolder)),
      _sphere(Platform::MeshFactory::Sphere(RADIUS, 24, 36)) {
    // The ball draws after the aim and trail (BallQueue); its see-through parts after its solid ones,
    // the haze last.
    const int q = BallTemplates::BALL_QUEUE;
    // Adds exactly one entry for each look, in order, even for a look with no extras; RegisterAll
    // relies on the matching indices.
    for (const BallLook& look : _looks) {
        auto b = std::make_unique<Built>();
        // Queue offsets, back to front: solid core, solid surface and moon at 0, a transparent
        // surface at 2, clouds at 3, ring at 4, atmosphere at 5, shine at 6. A new layer has to
        // find its place in this order.
        b->core = look.core.on ? SurfaceMaterial(look.core, _textures, look.name + "Core", q) : nullptr;
        b->surface =
            SurfaceMaterial(look.surface, _textures, look.name, look.surface.transparent ? q + 2 : q);
        // If a see-through surface wrote depth, layers drawn later but lying behind it, such as
        // the far half of the ring, would fail the depth test and vanish. The same holds for the
        // clouds, ring and atmosphere below.
        if (look.surface.transparent) b->surface->SetDepthWrite(false);
        b->clouds =
            look.clouds.on ? SurfaceMaterial(look.clouds, _textures, look.name + "Clouds", q + 3) : nullptr;
        if (b->clouds) b->clouds->SetDepthWrite(false);
        b->atmosphere = look.atmosphere.on
                            ? SurfaceMaterial(look.atmosphere, _textures, look.name + "Atmosphere", q + 5)
                            : nullptr;
        if (b->atmosphere) b->atmosphere->SetDepthWrite(false);
        if (look.ring.on) {
            // The look gives a ring just a texture and a colour, so a full surface is filled in
            // here to go through the same material code as the other layers.
            BallLook::Surface ring;
            ring.on = ring.transparent = true;
            ring.texture = look.ring.texture;
            ring.color = look.ring.color;
            ring.glossiness = 0.2f, ring.specular = 0.1f;
            b->ring = SurfaceMaterial(ring, _textures, look.name + "Ring", q + 4);
            b->ring->SetDepthWrite(false);
            // The look states both edges in ball radii: 1.5 and 2 would give a band half a radius
            // wide, starting half a radius above the surface.
            b->ringMesh = Annulus(look.ring.inner * RADIUS, look.ring.outer * RADIUS);
        }
        // These materials alone put no moon on the ball: Build also wants LooseMoon among the
        // look's behaviours.
        if (look.moon.on) {
            BallLook::Surface moon;
            moon.on = true;
            moon.texture = look.moon.texture;
            moon.color = look.moon.color;
            moon.glossiness = 0.2f, moon.specular = 0.1f;
            b->moon = SurfaceMaterial(moon, _textures, look.name + "Moon", q);
            b->moonTrail =
                std::make_shared<Platform::Material>(Platform::ShaderKind::Line, look.name + "MoonTrail");
            b->moonTrail->SetBlend(Platform::BlendMode::Additive);
            b->moonTrail->SetMainTexture(RibbonTexture());
            b->moonTrail->SetRenderQueue(BallTemplates::UNDER_BALL_QUEUE);
        }
        if (look.shine.on) {
            b->shine = std::make_shared<Platform::Material>(Platform::ShaderKind::Unlit, look.name + "Shine");
            b->shine->SetBlend(Platform::BlendMode::Additive);
            b->shine->SetMainTexture(Platform::Texture::SoftDisc(64));
            b->shine->SetColor(look.shine.color);
            b->shine->SetRenderQueue(q + 6);
        }
        if (look.ownTrail.on) {
            b->ownTrail =
                std::make_shared<Platform::Material>(Platform::ShaderKind::Line, look.name + "OwnTrail");
            b->ownTrail->SetBlend(Platform::BlendMode::Additive);
            b->ownTrail->SetMainTexture(RibbonTexture());
            b->ownTrail->SetRenderQueue(BallTemplates::UNDER_BALL_QUEUE);
        }
        b->trail = GradientOf(look.trail, Color{1.0f, 1.0f, 1.0f, 0.7f});
        _built.push_back(std::move(b));
    }
}

// Defaulted here and not in the class, because Built is a complete type in this file and
// destroying the owned entries needs that.
BallCollection::BallCollection(BallCollection&&) noexcept = default;
BallCollection& BallCollection::operator=(BallCollection&&) noexcept = default;
BallCollection::~BallCollection() = default;

// Each callback keeps this and pointers to its look and its Built. Moving the collection after
// this call would leave the callbacks with an emptied object that no longer holds the sphere mesh,
// so register from its final place.
void BallCollection::RegisterAll(Platform::TemplateRegistry& registry) const {
    for (std::size_t i = 0; i < _looks.size(); ++i) {
        const BallLook* look = &_looks[i];
        const Built* built = _built[i].get();
        registry.Register(
            {look->name,
             [this, look, built](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
                 return Build(e, p, *look, *built);
             }});
    }
}

// The root carries the body, the collider and the behaviours; what is seen hangs below it. Core,
// clouds and ring go under Mesh and follow its scale and turn, while atmosphere, sparks, trail and
// shine sit beside it. The ball component is created before the helpers that point to it, and gets
// its lists at the very end, when they are complete.
Platform::SceneObject& BallCollection::Build(Platform::Engine& e, Platform::SceneObject* parent,
                                             const BallLook& look, const Built& built) const {
    const std::shared_ptr<Platform::Mesh>& sphere = _sphere;
    Platform::SceneObject& o = e.CreateObject(look.name, parent);
    o.SetTag("ball");
    // A project without a layer of this name gives a negative index; the ball then keeps its
    // default layer.
    if (const int layer = e.Physics().Layers().NameToLayer("Ball"); layer >= 0) o.SetLayer(layer);
    auto& body = o.AddComponent<Platform::Rigidbody>();
    body.SetMass(BallTemplates::MASS);
    body.SetKinematic(true); // until it is launched
    body.SetAngularDrag(0.3f);
    o.AddComponent<Platform::SphereCollider>(RADIUS).SetMaterial({"Ball", 0.4f, 0.2f});

    Platform::SceneObject& meshObject = e.CreateObject("Mesh", &o);
    auto& renderer = meshObject.AddComponent<Platform::MeshRenderer>(sphere, built.surface);
    // Renderers of the extra layers, gathered for SetLookParts. The main one is not among them, as
    // it goes to the ball through SetParts.
    std::vector<Platform::MeshRenderer*> lookParts;
    // Every shell reuses the one ball-sized sphere, so its scale is relative to the ball: 1.05
    // lies five percent outside the surface. Shells cast no shadow, which leaves that to the main
    // mesh.
    auto shell = [&](const char* name, Platform::SceneObject& under, const BallLook::Surface& s,
                     const std::shared_ptr<Platform::Material>& m) -> Platform::SceneObject& {
        Platform::SceneObject& part = e.CreateObject(name, &under);
        part.GetTransform().SetLocalScale(Vector3{s.scale, s.scale, s.scale});
        auto& r = part.AddComponent<Platform::MeshRenderer>(sphere, m);
        r.SetCastShadows(false);
        lookParts.push_back(&r);
        // A shell with zero speed gets no Rotator, sparing a component that would do nothing.
        if (s.rotateSpeed != 0.0f) part.AddComponent<Behaviours::Rotator>(s.rotateSpeed);
        return part;
    };
    if (built.core) shell("Core", meshObject, look.core, built.core);
    if (built.clouds) shell("Clouds", meshObject, look.clouds, built.clouds);
    if (built.ring) {
        // Not made through shell, since it has a mesh of its own, already at its final size, and a
        // tilt instead of a scale.
        Platform::SceneObject& ring = e.CreateObject("Ring", &meshObject);
        ring.GetTransform().SetLocalRotation(Platform::Quaternion::Euler(look.ring.tilt));
        auto& r = ring.AddComponent<Platform::MeshRenderer>(built.ringMesh, built.ring);
        r.SetCastShadows(false);
        lookParts.push_back(&r);
    }
    // Beside the mesh, not under it: the giant's entrance scales both alike.
    Platform::SceneObject* atmosphere =
        built.atmosphere ? &shell("Atmosphere", o, look.atmosphere, built.atmosphere) : nullptr;

    // Sparks while it flies.
    Platform::SceneObject& sparksObject = e.CreateObject("Sparks", &o);
    Platform::ParticleSystem::Settings sparks;
    // Does not start by itself; BallParticles, added once the ball component exists, is given both
    // the ball and this system.
    sparks.playOnAwake = false;
    sparks.maxParticles = 64;
    // At 30 a second, living 0.4 seconds at most, about 12 sparks exist at once, far below the
    // limit of 64.
    sparks.rateOverTime = 30.0f;
    sparks.startLifetimeMin = 0.2f, sparks.startLifetimeMax = 0.4f;
    sparks.startSpeedMin = 0.3f, sparks.startSpeedMax = 1.0f;
    sparks.startSizeMin = 0.12f, sparks.startSizeMax = 0.25f;
    sparks.startColorA = look.sparksA;
    sparks.startColorB = look.sparksB;
    sparks.shape = Platform::ParticleSystem::Shape::Sphere;
    sparks.shapeRadius = RADIUS;
    auto& sparkSystem = sparksObject.AddComponent<Platform::ParticleSystem>(sparks);
    sparkSystem.SetCastShadows(false);

    // Trails listed here are handed to the ball. One with TrailTimeAtStart is left out, so that
    // behaviour alone has charge of it.
    std::vector<Platform::TrailRenderer*> trails;
    if (built.ownTrail) {
        Platform::SceneObject& trailObject = e.CreateObject("OwnTrail", &o);
        auto& trail = trailObject.AddComponent<Platform::TrailRenderer>();
        trail.SetSharedMaterial(built.ownTrail);
        trail.SetTime(look.ownTrail.time);
        trail.SetStartWidth(look.ownTrail.width);
        trail.SetEndWidth(look.ownTrail.width * 0.2f);
        trail.SetMinVertexDistance(0.1f);
        trail.SetCastShadows(false);
        trail.SetColorGradient(GradientOf(look.ownTrail.colors, Color{1.0f, 0.7f, 0.3f, 0.9f}));
        // A trail that grows in is on from the moment the ball is placed (it grows in so the jump to
        // the start point draws no streak); any other is one of the ball's trails, on from its launch.
        if (Has(look, "TrailTimeAtStart"))
            trailObject.AddComponent<Behaviours::TrailTimeAtStart>(&trail);
        else
            trails.push_back(&trail);
    }

    auto& ball = o.AddComponent<ClickBall>();
    ball.SetTrailColor(built.trail);
    sparksObject.AddComponent<BallParticles>().SetParts(&ball, &sparkSystem);

    std::vector<BallHelper*> helpers;
    // Shared by every helper that goes through fadeIn: the mesh's transform, the ball and its main
    // renderer.
    const Behaviours::FadeInHelper::Parts fade{&meshObject.GetTransform(), &ball, &renderer};
    // Returns the helper as its own type, not as the base, so that a setter of that type can be
    // chained to the call. Helpers reach the ball in the order of the tests below.
    auto fadeIn = [&]<class T>(T& helper) -> T& {
        helper.SetParts(fade);
        helpers.push_back(&helper);
        return helper;
    };
    if (Has(look, "JumpAtStart")) fadeIn(o.AddComponent<Behaviours::JumpAtStart>());
    // A look may have this behaviour without an atmosphere; the helper is then given null for it.
    if (Has(look, "JupiterHelper"))
        fadeIn(o.AddComponent<Behaviours::JupiterHelper>())
            .SetAtmosphere(atmosphere ? &atmosphere->GetTransform() : nullptr);
    if (Has(look, "Rubber")) fadeIn(o.AddComponent<Behaviours::Rubber>());
    if (Has(look, "TennisRot")) fadeIn(o.AddComponent<Behaviours::TennisRot>());
    if (Has(look, "VolleyJumper"))
        fadeIn(o.AddComponent<Behaviours::VolleyJumper>())
            .SetStartPosition(meshObject.GetTransform().LocalPosition());
    if (Has(look, "MysticHelper")) {
        Platform::SceneObject& splashObject = e.CreateObject("Splash", &o);
        Platform::ParticleSystem::Settings splash;
        splash.playOnAwake = false;
        splash.looping = false;
        splash.duration = 1.0f;
        splash.maxParticles = 96;
        // No steady stream: all particles come from the single burst of 60 at time zero, which
        // fits under the limit of 96.
        splash.rateOverTime = 0.0f;
        splash.startLifetimeMin = 0.5f, splash.startLifetimeMax = 1.1f;
        splash.startSpeedMin = 1.5f, splash.startSpeedMax = 4.0f;
        splash.startSizeMin = 0.15f, splash.startSizeMax = 0.4f;
        splash.startColorA = look.splashA;
        splash.startColorB = look.splashB;
        splash.gravityModifier = 0.3f;
        splash.drag = 1.5f;
        splash.shape = Platform::ParticleSystem::Shape::Sphere;
        splash.shapeRadius = RADIUS * 0.8f;
        splash.endSizeMultiplier = 0.2f;
        auto& system = splashObject.AddComponent<Platform::ParticleSystem>(splash);
        system.AddBurst({0.0f, 60});
        system.SetCastShadows(false);
        fadeIn(o.AddComponent<Behaviours::MysticHelper>()).SetSplash(&system);
    }
    // Needs both the behaviour and the moon material; with either missing the ball has no moon,
    // and no helper for one.
    if (Has(look, "LooseMoon") && built.moon) {
        // An empty pivot at the ball's centre. Turning it carries the moon round, since the moon
        // is its child and stands off to the side.
        Platform::SceneObject& center = e.CreateObject("MoonCenter", &o);
        auto& rotator = center.AddComponent<Behaviours::Rotator>(look.moon.rotateSpeed);
        Platform::SceneObject& moon = e.CreateObject("Moon", &center);
        moon.GetTransform().SetLocalPosition({look.moon.distance, look.moon.height, 0.0f});
        auto& moonBody = moon.AddComponent<Platform::Rigidbody>();
        moonBody.SetMass(0.05f);
        // While it circles, the pivot moves the moon, not the physics, and the disabled collider
        // keeps it from touching anything. LooseMoon is given the body, the collider and the
        // rotator, which are what must change to set it free.
        moonBody.SetKinematic(true);
        auto& moonCollider = moon.AddComponent<Platform::SphereCollider>(look.moon.radius);
        moonCollider.SetMaterial({"Moon", 0.5f, 0.3f});
        moonCollider.SetEnabled(false);
        Platform::SceneObject& moonMesh = e.CreateObject("MoonMesh", &moon);
        // The sphere mesh has the ball's radius, so the ratio brings it to the moon's: a moon a
        // quarter as large gets scale 0.25. The scale sits on this child and not on the moon
        // itself, whose collider already has its true radius.
        moonMesh.GetTransform().SetLocalScale(Vector3{1, 1, 1} * (look.moon.radius / RADIUS));
        auto& moonRenderer = moonMesh.AddComponent<Platform::MeshRenderer>(sphere, built.moon);
        Platform::SceneObject& moonTrailObject = e.CreateObject("MoonTrail", &moon);
        auto& moonTrail = moonTrailObject.AddComponent<Platform::TrailRenderer>();
        moonTrail.SetSharedMaterial(built.moonTrail);
        moonTrail.SetTime(0.45f);
        moonTrail.SetStartWidth(look.moon.radius * 1.4f);
        moonTrail.SetEndWidth(0.0f);
        moonTrail.SetMinVertexDistance(0.04f);
        moonTrail.SetCastShadows(false);
        // Same colour at zero alpha, so the trail fades out without changing hue.
        Color tail = look.moon.trailColor;
        tail.a = 0.0f;
        moonTrail.SetColors(look.moon.trailColor, tail);
        auto& loose = o.AddComponent<Behaviours::LooseMoon>();
        loose.SetParts(
            {&center.GetTransform(), &moonBody, &moonRenderer, &moonCollider, &rotator, {&moonTrail}});
        // Added by hand, because this helper takes the moon's parts and not the shared ones that
        // fadeIn sets.
        helpers.push_back(&loose);
    }
    // PlaneController and SunHelper are looked for inside this block, so a look that lists them
    // without a shine gets neither.
    if (built.shine) {
        Platform::SceneObject& shine = e.CreateObject("Shine", &o);
        auto& sprite = shine.AddComponent<Platform::SpriteRenderer>(
            built.shine->MainTexture(), Platform::Vector2{look.shine.size, look.shine.size});
        sprite.SetSharedMaterial(built.shine);
        sprite.SetCastShadows(false);
        sprite.SetReceiveShadows(false);
        if (Has(look, "PlaneController")) {
            // Turned to the camera about the line across the table through the ball.
            Platform::SceneObject& axis = e.CreateObject("ShineAxis", &o);
            // One unit along z from the ball's centre. Together with the ball's own position it
            // gives the two points that fix the line, and as a child of the ball it moves along
            // with it.
            axis.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
            auto& plane = shine.AddComponent<Behaviours::PlaneController>();
            plane.SetPoints(&o.GetTransform(), &axis.GetTransform());
            plane.SetPlaceOnAxis(false);
        }
        if (Has(look, "SunHelper")) {
            auto& sun = o.AddComponent<Behaviours::SunHelper>();
            sun.SetParts({&shine.GetTransform(), &o.GetTransform(), &ball, &sprite, nullptr});
            helpers.push_back(&sun);
        }
    }
    // Takes no parts and is not listed among the helpers, so the ball is not told of it here.
    if (Has(look, "BallMover")) o.AddComponent<Behaviours::BallMover>();

    // Must come after all the tests above: the lists are moved out, so a trail or helper added
    // later would never reach the ball.
    ball.SetParts(&renderer, std::move(trails), std::move(helpers));
    ball.SetLookParts(std::move(lookParts));
    return o;
}

} // namespace Ball
