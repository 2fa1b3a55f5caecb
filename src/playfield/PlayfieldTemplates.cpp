/*
 * Turns the templates JSON and the domino record into piece values, then builds tables, obstacles,
 * crystals, dominoes and guide lines from them on request. Loading comes first: the file's values
 * are laid over built-in ones, and a JSON error falls back to the built-ins as a whole. The
 * constructor then makes the meshes and materials that copies of a piece share. Registration only
 * stores callbacks, and an object comes into being when one of them is called. Layers are looked
 * up by name while building, so they have to be registered before that.
 */
#include "playfield/PlayfieldTemplates.h"

#include "platform/assets/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiAnimator.h"
#include "playfield/Cell.h"
#include "playfield/CellMesh.h"
#include "playfield/Crystal.h"
#include "playfield/Obstacle.h"
#include "playfield/PieceMeshes.h"
#include "playfield/trajectory/Trajectory.h"
#include "playfield/trajectory/TrajectoryPoint.h"

namespace Playfield {

using Platform::Color;
using Platform::JsonReader;
using Platform::Vector3;

namespace {

// The fallback covers an absent member only; one that is present goes through the reader, whatever
// its form.
Vector3 ReadVectorOr(const JsonReader& r, std::string_view name, Vector3 fallback) {
    return r.Has(name) ? Platform::ReadVector3(r.Member(name)) : fallback;
}
Color ReadColorOr(const JsonReader& r, std::string_view name, Color fallback) {
    return r.Has(name) ? Platform::ReadColor(r.Member(name)) : fallback;
}
float ReadFloatOr(const JsonReader& r, std::string_view name, float fallback) {
    return r.Has(name) ? r.ReadFloat(name) : fallback;
}
// An unregistered name gives layer 0 instead of the negative result, so a piece built before
// RegisterLayers lands on layer 0 with no error from here.
int LayerOf(Platform::Engine& e, std::string_view name) {
    int layer = e.Physics().Layers().NameToLayer(name);
    return layer < 0 ? 0 : layer;
}

// Strict on each axis: zero fails, and so does NaN, since comparisons with it are false. {24, 0,
// 8} is refused.
bool Positive(Vector3 v) {
    return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f;
}

// Overwrites the values in `out`, which must already hold the defaults, because an absent optional
// member leaves its value as it was. Tables and obstacles are replaced as whole lists, not merged
// with what was there. An error partway leaves `out` half filled, which is why Parse hands in a
// copy.
void ReadTemplates(PieceRecords& out, std::string_view text, const std::string& source) {
    Platform::OrderedJson doc = Platform::ParseJson(text, source);
    JsonReader root(doc, source);
    JsonReader crystal = root.Member("crystal");
    out.crystal.radius = ReadFloatOr(crystal, "radius", out.crystal.radius);
    out.crystal.height = ReadFloatOr(crystal, "height", out.crystal.height);
    out.crystal.triggerRadius = ReadFloatOr(crystal, "triggerRadius", out.crystal.triggerRadius);
    out.crystal.color = ReadColorOr(crystal, "color", out.crystal.color);
    out.tables = root.ReadList<PieceRecords::Table>("tables", [&](const JsonReader& t) {
        PieceRecords::Table table;
        table.name = t.ReadString("name");
        table.size = ReadVectorOr(t, "size", table.size);
        table.color = ReadColorOr(t, "color", table.color);
        table.borderColor = ReadColorOr(t, "borderColor", table.borderColor);
        if (table.name.empty()) t.Fail("a table needs a name");
        // The default size is positive, so this can trip only on a size the file gave, and
        // Member("size") is there to report against.
        if (!Positive(table.size)) t.Member("size").Fail("must be positive");
        return table;
    });
    out.obstacles = root.ReadList<PieceRecords::Block>("obstacles", [&](const JsonReader& b) {
        PieceRecords::Block block;
        block.name = b.ReadString("name");
        if (b.Has("tag")) block.tag = b.ReadString("tag");
        block.size = ReadVectorOr(b, "size", block.size);
        block.color = ReadColorOr(b, "color", block.color);
        if (block.name.empty()) b.Fail("an obstacle needs a name");
        if (!Positive(block.size)) b.Member("size").Fail("must be positive");
        return block;
    });
}

} // namespace

PieceRecords PieceRecords::Load(const std::filesystem::path& templatesFile,
                                const std::filesystem::path& dominoFile) {
    PieceRecords r;
    if (auto text = Platform::AssetPaths::ReadText(templatesFile))
        r = Parse(*text, templatesFile.filename().string());
    else
        r.tables.push_back({"TableMain"});
    // Set after the templates because Parse returns a whole record whose domino holds built-in
    // values and would overwrite one loaded earlier.
    r.domino = DominoTemplate::Load(dominoFile.string());
    return r;
}

PieceRecords PieceRecords::Parse(std::string_view templatesText, const std::string& source) {
    PieceRecords r;
    r.tables.push_back({"TableMain"});
    // Reading goes into a copy that replaces `r` only on success. If the third obstacle is bad,
    // the crystal and tables already read are dropped too, and the result is the lone TableMain
    // with no obstacles.
    PieceRecords read = r;
    try {
        ReadTemplates(read, templatesText, source);
        r = std::move(read);
    } catch (const Platform::JsonError& e) {
        Platform::Log::Warning(std::string(e.what()) + "; the built-in pieces are used");
    }
    return r;
}

PlayfieldTemplates::PlayfieldTemplates(PieceRecords records) : _records(std::move(records)) {
    using Platform::MeshFactory;
    // Half extents become full side lengths. BuildDomino doubles them the same way for the
    // collider, so the visible box and the physical one agree.
    const Vector3 s = _records.domino.halfExtents * 2.0f;
    // The rounding follows the shortest side so that it stays in proportion on a thin domino:
    // sides of 0.2, 1.0 and 0.5 give a radius of 0.036.
    _dominoMesh = MeshFactory::RoundedBox(s, std::min({s.x, s.y, s.z}) * 0.18f, 3);
    _crystalMesh = MeshFactory::Octahedron(_records.crystal.radius, _records.crystal.height);
    _shadowMesh = MeshFactory::Quad(1.0f, 1.0f);
    // One unit cube serves the obstacles, and BuildBlock scales it to size. Its 0.06 rounding
    // stretches along: a 0.4 x 1.2 x 3.0 block gets 0.024, 0.072 and 0.18 along its axes.
    _blockMesh = MeshFactory::RoundedBox({1, 1, 1}, 0.06f, 2);
    _dominoMaterial = std::make_shared<Platform::Material>(Platform::ShaderKind::Lit, "Domino");
    _dominoMaterial->SetFloat("_Glossiness", 0.7f);
    _crystalMaterial = std::make_shared<Platform::Material>(Platform::ShaderKind::Lit, "Crystal");
    _crystalMaterial->SetColor(_records.crystal.color);
    // The resting glow. The shine in BuildCrystal starts from the same 0.35 share of the colour,
    // so the two must change together or the glow jumps when the shine begins.
    _crystalMaterial->SetColor(Platform::Material::EmissionColorId(), _records.crystal.color * 0.35f);
    _shadowMaterial = std::make_shared<Platform::Material>(Platform::ShaderKind::Unlit, "CrystalShadow");
    _shadowMaterial->SetBlend(Platform::BlendMode::Alpha);
    _shadowMaterial->SetColor({0.1f, 0.15f, 0.3f, 0.25f});
    _lineMaterial = std::make_shared<Platform::Material>(Platform::ShaderKind::Line, "GuidePath");
    _lineMaterial->SetBlend(Platform::BlendMode::Alpha);
}

// Physics sits on the root and the visible mesh on a child. Cell comes last because SetParts takes
// pointers to the body, collider and renderer, which must exist by then.
Platform::SceneObject& PlayfieldTemplates::BuildDomino(Platform::Engine& e,
                                                       Platform::SceneObject* parent) const {
    Platform::SceneObject& o = e.CreateObject("Domino", parent);
    o.SetTag("domino");
    o.SetLayer(LayerOf(e, "Domino"));
    auto& body = o.AddComponent<Platform::Rigidbody>();
    body.SetMass(_records.domino.mass);
    body.SetDrag(_records.domino.linearDamping);
    body.SetAngularDrag(_records.domino.angularDamping);
    auto& collider = o.AddComponent<Platform::BoxCollider>(_records.domino.halfExtents * 2.0f);
    collider.SetMaterial({"Domino", _records.domino.friction, _records.domino.restitution});
    Platform::SceneObject& mesh = e.CreateObject("Mesh", &o);
    mesh.AddComponent<CellMesh>();
    auto& renderer = mesh.AddComponent<Platform::MeshRenderer>(_dominoMesh, _dominoMaterial);
    auto& cell = o.AddComponent<Cell>();
    cell.SetParts(&body, &collider, &renderer);
    return o;
}

Platform::SceneObject& PlayfieldTemplates::BuildCrystal(Platform::Engine& e,
                                                        Platform::SceneObject* parent) const {
    Platform::SceneObject& o = e.CreateObject("Crystal", parent);
    o.SetTag("crystal");
    o.SetLayer(LayerOf(e, "Crystal"));
    auto& trigger = o.AddComponent<Platform::SphereCollider>(_records.crystal.triggerRadius);
    trigger.SetIsTrigger(true);
    Platform::SceneObject& mesh = e.CreateObject("Mesh", &o);
    auto& renderer = mesh.AddComponent<Platform::MeshRenderer>(_crystalMesh, _crystalMaterial);
    Platform::SceneObject& shadow = e.CreateObject("Shadow", &o);
    // For a crystal at height 0 this is 0.01 above the table top at -0.5; at the same height the
    // two surfaces would flicker against each other. The turn below lays the upright quad flat.
    shadow.GetTransform().SetLocalPosition({0.0f, -0.49f, 0.0f});
    shadow.GetTransform().SetLocalRotation(Platform::Quaternion::AngleAxis(-90.0f, Vector3::Right()));
    shadow.GetTransform().SetLocalScale({0.6f, 0.6f, 1.0f});
    auto& shadowRenderer = shadow.AddComponent<Platform::MeshRenderer>(_shadowMesh, _shadowMaterial);
    shadowRenderer.SetCastShadows(false);
    Platform::SceneObject& light = e.CreateObject("Light", &o);
    // The pick-up sparkle: one burst when collected.
    Platform::ParticleSystem::Settings burst;
    burst.looping = false;
    burst.playOnAwake = false;
    burst.duration = 0.6f;
    // No steady emission, so the 20 particles of the burst added below are the whole effect.
    burst.rateOverTime = 0.0f;
    burst.startLifetimeMin = 0.3f;
    burst.startLifetimeMax = 0.6f;
    burst.startSpeedMin = 1.5f;
    burst.startSpeedMax = 3.0f;
    burst.startSizeMin = 0.06f;
    burst.startSizeMax = 0.14f;
    burst.startColorA = _records.crystal.color;
    burst.shape = Platform::ParticleSystem::Shape::Sphere;
    burst.shapeRadius = 0.2f;
    auto& sparkle = o.AddComponent<Platform::ParticleSystem>(burst);
    sparkle.AddBurst({0.0f, 20});
    // The shine: the crystal's glow swells and fades, from the point in its cycle the crystal picks.
    auto& animator = mesh.AddComponent<Platform::UiAnimator>();
    const Color glow = _records.crystal.color * 0.35f;
    // Fades the emission between one and two times the resting glow, 0.35 to 0.7 of the crystal's
    // colour. Each leg takes 1.2 seconds, so a full swell and fade takes 2.4. The colour goes into
    // this renderer's property block because the material is shared, and changing that would make
    // the crystals pulse together.
    animator.OnState(Crystal::ShineState, [&renderer, glow](float normalizedTime) {
        constexpr float period = 1.2f;
        const int id = Platform::Material::EmissionColorId();
        // The tween loops without end, so entering the state again would stack a second one
        // fighting over the same colour. The renderer is the key here and in SetTarget below; both
        // must name the same object.
        renderer.GetEngine().Tweens().KillTweensOf(&renderer);
        renderer.GetEngine()
            .Tweens()
            .Float(
                0.0f, 1.0f, period,
                [&renderer, glow, id](float v) { renderer.PropertyBlock().SetColor(id, glow * (1.0f + v)); })
            .SetEase(Platform::Ease::InOutSine)
            .SetLoops(-1, Platform::LoopType::Yoyo)
            .SetDelay(normalizedTime * period)
            .SetTarget(&renderer);
    });
    auto& crystal = o.AddComponent<Crystal>();
    crystal.SetParts(&renderer, &shadowRenderer, &light, &sparkle);
    return o;
}

// Makes a mesh and a material of its own on each call, unlike the pieces that share theirs, since
// both depend on the table's record.
Platform::SceneObject& PlayfieldTemplates::BuildTable(Platform::Engine& e, Platform::SceneObject* parent,
                                                      const PieceRecords::Table& t) const {
    // The table's pivot stands 0.35 below the balls' centres (where the ball start is measured from);
    // its top surface is 0.15 lower, at y = -0.5. Renderer and collider sit on the pivot object, so
    // the table's position is the one the camera frames.
    Platform::SceneObject& o = e.CreateObject(t.name, parent);
    o.SetTag("table");
    o.GetTransform().SetLocalPosition({0.0f, -0.35f, 0.0f});
    // Half the thickness below the top surface, in pivot space. A thickness of 1 gives -0.65, so
    // the slab spans -0.15 to -1.15 here and -0.5 to -1.5 with the pivot at -0.35. A thicker table
    // grows downwards and its top stays put.
    const Vector3 slabCentre{0.0f, -0.15f - t.size.y * 0.5f, 0.0f};
    auto mesh = PieceMeshes::TableSlab(t.size, 0.25f, 0.3f);
    for (Vector3& v : mesh->vertices)
        v += slabCentre;
    // The vertices have just been shifted, so bounds taken before that no longer fit the mesh.
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    auto material = std::make_shared<Platform::Material>(Platform::ShaderKind::Lit, t.name);
    material->SetColor(t.color);
    auto& renderer = o.AddComponent<Platform::MeshRenderer>(std::move(mesh), material);
    renderer.SetCastShadows(false);
    auto& collider = o.AddComponent<Platform::BoxCollider>(t.size);
    collider.SetCenter(slabCentre);
    // The surface values come from the domino record, so dominoes and table are tuned in one
    // place.
    collider.SetMaterial({"GroundPlane", _records.domino.tableFriction, _records.domino.tableRestitution});
    return o;
}

Platform::SceneObject& PlayfieldTemplates::BuildBlock(Platform::Engine& e, Platform::SceneObject* parent,
                                                      const PieceRecords::Block& b) const {
    Platform::SceneObject& o = e.CreateObject(b.name, parent);
    o.SetTag(b.tag);
    auto material = std::make_shared<Platform::Material>(Platform::ShaderKind::Lit, b.name);
    material->SetColor(b.color);
    Platform::SceneObject& mesh = e.CreateObject("Mesh", &o);
    // Only the mesh child is scaled. The collider on the root takes the full size itself, and a
    // scale on the root would reach the child mesh as well.
    mesh.GetTransform().SetLocalScale(b.size);
    mesh.AddComponent<Platform::MeshRenderer>(_blockMesh, material);
    auto& collider = o.AddComponent<Platform::BoxCollider>(b.size);
    collider.SetMaterial({"Wall", 0.4f, 0.3f});
    auto& obstacle = o.AddComponent<Obstacle>();
    obstacle.origin = &o;
    return o;
}

// The names must match those the builders pass to LayerOf, or the piece falls back to layer 0.
void PlayfieldTemplates::RegisterLayers(Platform::PhysicsLayers& layers) {
    layers.Register("Domino", DOMINO_LAYER);
    layers.Register("Crystal", CRYSTAL_LAYER);
    layers.Register("Ball", BALL_LAYER);
    layers.Register("Table", TABLE_LAYER);
    layers.Register("Obstacle", OBSTACLE_LAYER);
    layers.Register("Wall", WALL_LAYER);
}

// The callbacks for pieces keep `this`, so this object must stay alive and in place for as long as
// the registry may call them.
void PlayfieldTemplates::RegisterAll(Platform::TemplateRegistry& registry) {
    registry.Register(
        {"Domino", [this](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
             return BuildDomino(e, p);
         }});
    registry.Register(
        {"Crystal", [this](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
             return BuildCrystal(e, p);
         }});
    // Each callback refers to its element inside the records, here and for the obstacles below.
    // Adding to or replacing those lists after registration would leave the references dangling.
    for (const auto& t : _records.tables)
        registry.Register(
            {t.name, [this, &t](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
                 return BuildTable(e, p, t);
             }});
    for (const auto& b : _records.obstacles)
        registry.Register(
            {b.name, [this, &b](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
                 return BuildBlock(e, p, b);
             }});
    // A shared pointer copied into both line callbacks keeps the material alive without need of
    // this object.
    auto line = _lineMaterial;
    registry.Register(
        {"Trajectory", [line](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
             Platform::SceneObject& o = e.CreateObject("Trajectory", p);
             auto& r = o.AddComponent<Platform::LineRenderer>();
             r.SetSharedMaterial(line);
             r.SetUseWorldSpace(false); // on the grid, wherever the level places it
             o.AddComponent<Trajectory::Trajectory>().SetRenderer(&r);
             return o;
         }});
    registry.Register(
        {"TrajectoryPoint", [line](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
             Platform::SceneObject& o = e.CreateObject("TrajectoryPoint", p);
             auto& r = o.AddComponent<Platform::LineRenderer>();
             r.SetSharedMaterial(line);
             r.SetUseWorldSpace(false);
             r.SetWidth(0.12f);
             // The 0.8 alpha shows through only because the constructor gave the line material
             // alpha blending.
             r.SetStartColor({1, 1, 1, 0.8f});
             r.SetEndColor({1, 1, 1, 0.8f});
             o.AddComponent<Trajectory::TrajectoryPoint>();
             return o;
         }});
}

} // namespace Playfield
