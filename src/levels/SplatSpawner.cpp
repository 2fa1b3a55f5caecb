/*
 * Keeps a fixed pool of paint marks and lays them one at a time under a ball in flight. Create
 * builds the objects, Init subscribes to the level service and fills the free list, and Update
 * then decides by time and distance when PlaceMark may take a mark out. Marks come back only all
 * together, through TakeBack, on a stage switch or a level load.
 */
#include "levels/SplatSpawner.h"

#include "ball/ClickBall.h"
#include "levels/LevelService.h"
#include "levels/Splat.h"
#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Levels {

namespace {
constexpr float RAY_LENGTH = 5.0f;
constexpr int PICTURE_SIZE = 128;
// Drawn with the table and its pieces, before the aim band and the ball.
constexpr int SPLAT_QUEUE = 2300;

// A paint splash of our own: a lumpy blot with a few drops round it, white with a soft edge (the mark's
// colour tints it).
std::shared_ptr<Platform::Texture> SplashPicture() {
    // A fixed seed gives the same blot on every run.
    Platform::SeededRandom seeded(0x5eed5a1a7ULL);
    Platform::IRandom& random = seeded;
    constexpr int LOBES = 9;
    float lobe[LOBES];
    float phase[LOBES];
    for (int i = 0; i < LOBES; ++i) {
        lobe[i] = random.Range(0.04f, 0.12f);
        phase[i] = random.Range(0.0f, 6.2831853f);
    }
    struct Drop {
        float x, y, r;
    };
    Drop drops[6];
    for (Drop& d : drops) {
        // Distances are in picture widths, so the drops lie outside the blot's base radius of
        // 0.26.
        const float a = random.Range(0.0f, 6.2831853f), dist = random.Range(0.36f, 0.46f);
        d = {std::cos(a) * dist, std::sin(a) * dist, random.Range(0.025f, 0.05f)};
    }
    std::vector<std::uint8_t> rgba(static_cast<size_t>(PICTURE_SIZE * PICTURE_SIZE * 4), 255);
    for (int y = 0; y < PICTURE_SIZE; ++y)
        for (int x = 0; x < PICTURE_SIZE; ++x) {
            // The pixel's centre measured from the picture's middle: x = 0 gives 0.5 / 128 - 0.5,
            // about -0.496, and x = 127 gives about 0.496.
            const float u = (static_cast<float>(x) + 0.5f) / PICTURE_SIZE - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / PICTURE_SIZE - 0.5f;
            const float r = std::sqrt(u * u + v * v), a = std::atan2(v, u);
            float edge = 0.26f;
            // Each lobe makes a whole number of waves round the circle (2 to 10), so the outline
            // closes without a step where atan2 jumps from pi to -pi. Finer waves count for less:
            // the last is divided by 4.2.
            for (int i = 0; i < LOBES; ++i)
                edge +=
                    lobe[i] * 0.5f * std::cos(a * static_cast<float>(i + 2) + phase[i]) / (1.0f + i * 0.4f);
            // The soft edge is 1/60 of the width, about two pixels of 128.
            float alpha = std::clamp((edge - r) * 60.0f, 0.0f, 1.0f);
            for (const Drop& d : drops) {
                const float dr = std::sqrt((u - d.x) * (u - d.x) + (v - d.y) * (v - d.y));
                // Taking the larger value, not the sum, merges a drop with the blot and keeps
                // alpha within 1.
                alpha = std::max(alpha, std::clamp((d.r - dr) * 60.0f, 0.0f, 1.0f));
            }
            // A wetter rim: the middle a shade lighter than the edge.
            const float shade = 0.86f + 0.14f * std::clamp(1.0f - r / std::max(edge, 0.01f), 0.0f, 1.0f);
            std::uint8_t* p = &rgba[static_cast<size_t>((y * PICTURE_SIZE + x) * 4)];
            // The shade runs from 0.86 to 1, so the byte stays between 219 and 255.
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(255.0f * shade);
            p[3] = static_cast<std::uint8_t>(255.0f * alpha);
        }
    return Platform::Texture::FromPixels(PICTURE_SIZE, PICTURE_SIZE, rgba.data());
}
} // namespace

SplatSpawner& SplatSpawner::Create(Platform::Engine& engine, Platform::Scene& scene, int count) {
    Platform::SceneObject& root = engine.CreateObject("SplatSpawner", nullptr, &scene);
    auto mesh = Platform::MeshFactory::Quad(MARK_SIZE, MARK_SIZE);
    auto material = std::make_shared<Platform::Material>(Platform::ShaderKind::Unlit, "Splat");
    material->SetBlend(Platform::BlendMode::Alpha);
    material->SetRenderQueue(SPLAT_QUEUE);
    // One picture for every game of the process (the aiming bot's stage copies make spawners too); it
    // is never changed once made.
    static const std::shared_ptr<Platform::Texture> picture = SplashPicture();
    material->SetMainTexture(picture);
    std::vector<Splat*> splats;
    // A negative count would turn into a huge size in the cast; clamped to 0 it reserves nothing,
    // and the loop makes no marks.
    splats.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Platform::SceneObject& o = engine.CreateObject("Splat", &root);
        auto& renderer = o.AddComponent<Platform::MeshRenderer>(mesh, material);
        renderer.SetCastShadows(false);
        splats.push_back(&o.AddComponent<Splat>(renderer));
    }
    return root.AddComponent<SplatSpawner>(std::move(splats));
}

SplatSpawner::SplatSpawner(std::vector<Splat*> splats_, std::uint64_t seed)
    : splats(std::move(splats_)), _random(seed ^ 0x9e3779b97f4a7c15ULL) {
    // Only room is reserved here; the marks enter the list with the first TakeBack, called from
    // Init.
    _free.reserve(splats.size());
}

void SplatSpawner::OnDestroy() {
    // Both handlers capture this spawner, so they must not outlive it.
    if (_levelService) {
        _levelService->StageSwitched.Unsubscribe(_stageSwitched);
        _levelService->LevelLoaded.Unsubscribe(_levelLoaded);
    }
    _levelService = nullptr;
}

void SplatSpawner::Init(LevelService& levelService) {
    _levelService = &levelService;
    Platform::PhysicsLayers& layers = GetEngine().Physics().Layers();
    // The ray starts at the ball's own position, so the ball's layer is masked out to keep the
    // ball from blocking it.
    _mask = layers.NameToLayer("Ball") >= 0 ? layers.AllBut("Ball") : Platform::PhysicsLayers::ALL_LAYERS;
    _stageSwitched = levelService.StageSwitched.Subscribe([this] { TakeBack(); });
    _levelLoaded = levelService.LevelLoaded.Subscribe([this] { TakeBack(); });
    TakeBack();
}

void SplatSpawner::TakeBack() {
    // Emptying the list first keeps a mark that was never placed from being listed twice.
    _free.clear();
    for (Splat* splat : splats) {
        splat->Object().SetActive(false);
        _free.push_back(splat);
    }
    time = 0.0f;
}

void SplatSpawner::Update() {
    if (!_levelService) return;
    const Ball::ClickBall* ball = _levelService->CurrentBall();
    if (!ball || !ball->IsFired()) {
        // Held at zero until the shot, so the first mark waits a full interval after it.
        time = 0.0f;
        return;
    }
    // The frame's time is added after this test: with frames of 0.1 s the timer reads 0, 0.1, then
    // 0.2, and the third frame passes. While the ball is still too near, the timer runs on and the
    // mark comes as soon as the distance is reached.
    if (time >= spawnEverySec &&
        Platform::Vector3::Distance(ball->GetTransform().Position(), _lastSpawnPos) > _minDistance) {
        // Reset even when PlaceMark lays nothing, so a failed try also waits for the next
        // interval.
        time = 0.0f;
        PlaceMark();
    }
    time += GetEngine().GetTime().deltaTime;
}

void SplatSpawner::PlaceMark() {
    const Ball::ClickBall* ball = _levelService->CurrentBall();
    if (_free.empty() || !ball || ball->IsHiding()) return;
    const Platform::Vector3 from = ball->GetTransform().Position();
    Platform::PhysicsHit hit;
    if (!GetEngine().Physics().Raycast(from, Platform::Vector3::Down(), RAY_LENGTH, _mask, hit)) return;
    // Leaving before the pick means a miss uses up no mark.
    if (!hit.collider || !hit.collider->Object().CompareTag("table")) return;
    const size_t pick = static_cast<size_t>(_random.Range(0, static_cast<int>(_free.size())));
    Splat* splat = _free[pick];
    // The last free mark fills the gap, which avoids shifting the rest: with four free and pick 1,
    // slot 3 moves into slot 1 and three remain.
    _free[pick] = _free.back();
    _free.pop_back();
    Platform::Transform& t = splat->GetTransform();
    t.SetPosition(hit.point + Platform::Vector3::Up() * LIFT);
    t.SetRotation(Platform::Quaternion::Euler(90.0f, 0.0f, 180.0f * _random.Value()));
    splat->SetPaint(ball->TrailColor().Evaluate(0.0f).WithAlpha(1.0f));
    // Activation comes last because it starts the mark's fade, which reads the paint set above.
    splat->Object().SetActive(true);
    _lastSpawnPos = from;
}

} // namespace Levels
