/*
 * Builds a table scene in the engine: camera, light, sky, slab, a path of coloured dominoes and,
 * if asked for, a few other pieces. BuildDemoScene is the entry. For each index DominoPlacement
 * gives the pose and Hsv the colour, while LitMaterial and TileTexture make the surfaces. The
 * returned struct holds plain pointers to components on the engine's objects, so it is of use only
 * while those objects live.
 */
#include "app/DemoScene.h"

#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Sky.h"
#include "playfield/PieceMeshes.h"

#include <algorithm>
#include <cmath>

namespace App {

using Platform::Camera;
using Platform::Color;
using Platform::Engine;
using Platform::Light;
using Platform::Material;
namespace Mathf = Platform::Mathf;
using Platform::MeshFactory;
using Platform::MeshRenderer;
using Platform::Quaternion;
using Platform::RenderSettings;
using Platform::SceneObject;
using Platform::ShaderKind;
using Platform::Sky;
using Platform::Texture;
using Platform::Vector3;
using Playfield::PieceMeshes;

namespace {

// The hue is a turn from 0 to 1 and wraps, so 1.25 equals 0.25. Each sixth of the turn picks one
// entry from the three tables: c is the strongest channel, x the one rising or falling, and m
// lifts all three to the wanted brightness. Hue 0 with s 0.72 and v 0.98 gives c 0.7056 and m
// 0.2744, hence red 0.98 and green and blue 0.2744.
Color Hsv(float h, float s, float v) {
    h = h - std::floor(h);
    const float c = v * s;
    const float x = c * (1.0f - std::fabs(std::fmod(h * 6.0f, 2.0f) - 1.0f));
    const float m = v - c;
    // The remainder keeps the index within the tables if rounding brings h * 6 up to 6.
    const int i = static_cast<int>(h * 6.0f) % 6;
    const float r[6] = {c, x, 0, 0, x, c}, g[6] = {x, c, c, x, 0, 0}, b[6] = {0, 0, x, c, c, x};
    return {r[i] + m, g[i] + m, b[i] + m, 1.0f};
}

std::shared_ptr<Material> LitMaterial(const char* name, Color c, float gloss, float specular) {
    auto m = std::make_shared<Material>(ShaderKind::Lit, name);
    m->SetColor(c);
    m->SetFloat("_Glossiness", gloss);
    m->SetFloat("_Specular", specular);
    return m;
}

// Position and heading (degrees about +y, 0 = along +x) of domino i on the demo path.
void DominoPlacement(int i, int count, Vector3& pos, float& heading) {
    if (count <= 60) {
        // A gentle S from near the ball's end towards the far end.
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        // x falls from 7.5 to -10.5 whatever the count, so fewer dominoes stand further apart.
        // Over the same stretch z makes one full sine wave, 2.2 to either side.
        const float x = 7.5f - t * 18.0f;
        const float z = 2.2f * std::sin(t * 2.0f * Mathf::PI);
        // The slope of the curve: the change of z with t divided by the change of x with t, which
        // is -18.
        const float dzdx = -2.2f * 2.0f * Mathf::PI * std::cos(t * 2.0f * Mathf::PI) / 18.0f;
        pos = {x, 0.0f, z};
        heading = std::atan2(-dzdx, -1.0f) * Mathf::RAD_TO_DEG;
        return;
    }
    // Serpentine rows down the table, 66 to a row.
    const int perRow = 66;
    const int row = i / perRow, col = i % perRow;
    // Odd rows count their columns backwards, so each row begins at the x where the last one
    // ended. Domino 65 closes row 0 at x = 10.7 - 65 * 0.33 = -10.75, and domino 66 opens row 1 at
    // the same x, 0.8 further along z.
    const float x = 10.7f - static_cast<float>(row % 2 == 0 ? col : perRow - 1 - col) * 0.33f;
    pos = {x, 0.0f, -3.3f + static_cast<float>(row) * 0.8f};
    heading = 0.0f;
}

// Soft square tiles with faint grout, tinted by the material colour.
std::shared_ptr<Texture> TileTexture() {
    const int n = 64;
    std::vector<std::uint8_t> px(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance from the pixel's centre to the nearer side, the same from both: columns 0
            // and 63 each give 0.5.
            const float ex =
                std::min(static_cast<float>(x) + 0.5f, static_cast<float>(n) - 0.5f - static_cast<float>(x));
            const float ey =
                std::min(static_cast<float>(y) + 0.5f, static_cast<float>(n) - 0.5f - static_cast<float>(y));
            // The grout fades out over 2.5 pixels. The outermost pixel has edge 0.2 and v 0.904,
            // stored as 230; from the third pixel inward edge is 1 and the value 255.
            const float edge = Mathf::Clamp01(std::min(ex, ey) / 2.5f);
            const float v = 0.9f + 0.1f * edge * edge;
            std::uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(v * 255.0f);
            p[3] = 255;
        }
    auto t = std::make_shared<Texture>(n, n, std::move(px));
    // The table's texture scale is above 1, so the single tile must repeat.
    t->SetWrap(Texture::Wrap::Repeat);
    return t;
}

} // namespace

DemoScene BuildDemoScene(Engine& engine, const DemoSceneOptions& options) {
    DemoScene scene;
    // Stays in force until the function returns, so it spans the creation of all the objects
    // below.
    Engine::InstantiationScope scope(engine);

    SceneObject& camObj = engine.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    const Vector3 eye{19.5f, 12.5f, 0.0f};
    const Vector3 look{2.5f, -0.5f, 0.0f};
    // The view direction is (-17, -13, 0): along the table towards negative x and about 37 degrees
    // downwards.
    camObj.GetTransform().SetPositionAndRotation(eye, Quaternion::LookRotation(look - eye));
    scene.camera = &camObj.AddComponent<Camera>();
    scene.camera->SetFieldOfView(50.0f);
    scene.camera->SetClipPlanes(0.3f, 200.0f);

    SceneObject& lightObj = engine.CreateObject("Directional Light");
    // From high up on the camera's left and a little ahead: shadows fall to the right and towards the camera.
    lightObj.GetTransform().SetRotation(Quaternion::LookRotation(Vector3{0.35f, -1.0f, -0.55f}));
    scene.light = &lightObj.AddComponent<Light>();
    scene.light->SetColor(Color::FromHex(0xFFF1DC));
    scene.light->SetIntensity(0.72f);
    scene.light->SetShadows(Light::Shadows::Soft);
    scene.light->SetShadowStrength(0.8f);
    engine.Rendering().settings.SetAmbientLight(Color::FromHex(0x7480A0));

    SceneObject& skyObj = engine.CreateObject("Sky");
    scene.sky = &skyObj.AddComponent<Sky>(
        Sky::CreateGradientMaterial({Color::FromHex(0x7CC4F4), Color::FromHex(0xB8E0F7),
                                     Color::FromHex(0xFBE3EC), Color::FromHex(0xFFEBD6)}));

    SceneObject& tableObj = engine.CreateObject("Table");
    tableObj.SetTag("table");
    tableObj.GetTransform().SetPosition({0.0f, -1.0f, 0.0f});
    auto tableMat = LitMaterial("Table", Color::FromHex(0xF2CFA0), 0.3f, 0.25f);
    tableMat->SetMainTexture(TileTexture());
    // Top-face uvs run across (u, along z) and along (v, along x) the table: 2-unit tiles.
    tableMat->SetTextureScale(Material::MainTexId(), {4.0f, 12.0f});
    scene.table = &tableObj.AddComponent<MeshRenderer>(
        PieceMeshes::TableSlab({24.0f, 1.0f, 8.0f}, 0.28f, 0.35f), tableMat);
    scene.table->SetCastShadows(false);

    // One mesh and one material serve all dominoes; what sets them apart is the colour given to
    // each renderer.
    auto dominoMesh = PieceMeshes::Domino();
    auto dominoMaterial = LitMaterial("Domino", Color::White(), 0.7f, 0.45f);
    SceneObject& grid = engine.CreateObject("Grid");
    // A negative count is taken as 0, because converted to size_t it would ask for an enormous
    // reservation. The loop then makes no domino either.
    scene.dominoes.reserve(static_cast<size_t>(options.dominoCount > 0 ? options.dominoCount : 0));
    for (int i = 0; i < options.dominoCount; ++i) {
        Vector3 pos;
        float heading = 0.0f;
        DominoPlacement(i, options.dominoCount, pos, heading);
        SceneObject& d = engine.CreateObject("Domino", &grid);
        d.SetTag("domino");
        d.GetTransform().SetPositionAndRotation(pos, Quaternion::AngleAxis(heading, Vector3::Up()));
        auto& r = d.AddComponent<MeshRenderer>(dominoMesh, dominoMaterial);
        // The hue goes once round in 60 dominoes, so number 60 has the colour of number 0 again.
        const float hue = static_cast<float>(i) / 60.0f;
        // The colour goes into the renderer's own property block; set on the shared material it
        // would recolour the whole path.
        r.PropertyBlock().SetColor(Material::ColorId(), Hsv(hue, 0.72f, 0.98f));
        scene.dominoes.push_back(&r);
    }

    // Only the ball is recorded in the scene struct. Crystal, key and bomb can be found through
    // their tags, and without this option scene.ball is not assigned.
    if (options.showPieces) {
        SceneObject& ball = engine.CreateObject("Ball");
        ball.SetTag("ball");
        // On a path of up to 60 dominoes the ball lies 2.7 before the first one, which stands at x
        // = 7.5.
        ball.GetTransform().SetPosition({10.2f, -0.05f, 0.0f});
        scene.ball = &ball.AddComponent<MeshRenderer>(
            MeshFactory::Sphere(0.45f, 24, 36), LitMaterial("Ball", Color::FromHex(0xFF5A6E), 0.9f, 0.8f));
        SceneObject& crystal = engine.CreateObject("Crystal");
        crystal.SetTag("crystal");
        crystal.GetTransform().SetPositionAndRotation({4.0f, 0.1f, -2.6f},
                                                      Quaternion::AngleAxis(20.0f, Vector3::Up()));
        auto crystalMat = LitMaterial("Crystal", Color::FromHex(0x7DE3FF), 0.95f, 0.9f);
        // The emission colour adds a glow of its own, so the crystal does not go fully dark on the
        // side away from the light; the key gets the same treatment.
        crystalMat->SetColor(Material::EmissionColorId(), Color::FromHex(0x1D4B66));
        crystal.AddComponent<MeshRenderer>(MeshFactory::Octahedron(0.35f, 0.9f), crystalMat);
        SceneObject& key = engine.CreateObject("Key");
        key.SetTag("key");
        key.GetTransform().SetPositionAndRotation({-2.0f, 0.0f, 2.9f},
                                                  Quaternion::AngleAxis(-60.0f, Vector3::Up()));
        auto keyMat = LitMaterial("Key", Color::FromHex(0xFFC83D), 0.85f, 0.9f);
        keyMat->SetColor(Material::EmissionColorId(), Color::FromHex(0x4A3000));
        key.AddComponent<MeshRenderer>(PieceMeshes::Key(1.0f), keyMat);
        SceneObject& bomb = engine.CreateObject("Bomb");
        bomb.SetTag("bomb");
        bomb.GetTransform().SetPosition({-6.5f, -0.1f, -2.7f});
        bomb.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
        bomb.AddComponent<MeshRenderer>(PieceMeshes::Bomb(0.5f),
                                        LitMaterial("Bomb", Color::FromHex(0x3A3F58), 0.8f, 0.7f));
    }
    return scene;
}

} // namespace App
