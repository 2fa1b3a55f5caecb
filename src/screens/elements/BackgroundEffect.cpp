/*
 * Draws a set of ray textures pixel by pixel and plays them as a turning animation, with a
 * separate glow image. OnEnable makes the textures once and hides the glow; Update then advances
 * the angle and swaps the texture when the next step is reached. The rays repeat every 30 degrees,
 * so pictures covering one ray's turn serve the whole circle. ShowGlow belongs after OnEnable,
 * which resets the glow.
 */
#include "screens/elements/BackgroundEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Screens::Elements {

namespace {

constexpr float PI = 3.14159265f;
constexpr float RAY_TURN = 360.0f / BackgroundEffect::RAYS;

// Soft-edged rays from the centre, turned by `turn` degrees, fading out towards the rim.
std::shared_ptr<const Platform::Texture> RaysPicture(float turn) {
    constexpr int N = BackgroundEffect::SIZE;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(N * N * 4));
    const float half = N * 0.5f;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Measured from the pixel's centre and scaled so that the middle of each edge is at
            // distance 1; the corners lie further out and become transparent.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            float a = std::atan2(dy, dx) * 180.0f / PI - turn;
            // The second fmod brings negative angles into range: -10 becomes 20, or 0.67 of a
            // 30-degree sector.
            a = std::fmod(std::fmod(a, RAY_TURN) + RAY_TURN, RAY_TURN) / RAY_TURN; // 0..1 across a ray
            // Full at the middle of the sector and zero from a quarter away, so half of it stays
            // dark: 0.4 gives 0.6.
            const float ray = std::clamp(1.0f - std::abs(a - 0.5f) * 4.0f, 0.0f, 1.0f);
            // The second factor softens the centre and reaches 1 at a sixth of the radius; at r
            // 0.5 the product is 0.5.
            const float fade = std::clamp(1.0f - r, 0.0f, 1.0f) * std::clamp(r * 6.0f, 0.0f, 1.0f);
            const auto i = static_cast<std::size_t>((y * N + x) * 4);
            // White pixels leave the colour to the image's tint; only alpha carries the shape.
            px[i] = px[i + 1] = px[i + 2] = 255;
            px[i + 3] = static_cast<std::uint8_t>(std::clamp(ray * fade, 0.0f, 1.0f) * 255.0f);
        }
    return Platform::Texture::FromPixels(N, N, px.data());
}

Platform::RawImage& Picture(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                            float size, Platform::Color color) {
    Platform::RectTransform& node = Platform::UiFactory::CreateNode(engine, name, parent);
    node.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    node.SetPivot({0.5f, 0.5f});
    node.SetSizeDelta({size, size});
    auto& image = node.Object().AddComponent<Platform::RawImage>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

} // namespace

BackgroundEffect::BackgroundEffect(Platform::RawImage& rays, Platform::RawImage& glow)
    : _rays(rays), _glow(glow) {}

BackgroundEffect& BackgroundEffect::Create(Platform::Engine& engine, Platform::SceneObject& parent,
                                           float raysSize, float glowSize) {
    Platform::RectTransform& root = Platform::UiFactory::CreateNode(engine, "BackgroundEffect", parent);
    root.Stretch();
    Platform::RawImage& rays =
        Picture(engine, "Rays", root.Object(), raysSize, Platform::Color(1.0f, 0.93f, 0.6f, 0.22f));
    Platform::RawImage& glow =
        Picture(engine, "Glow", root.Object(), glowSize, Platform::Color(1.0f, 0.9f, 0.55f, 0.0f));
    glow.SetTexture(Platform::Texture::SoftDisc(128));
    return root.Object().AddComponent<BackgroundEffect>(rays, glow);
}

void BackgroundEffect::OnEnable() {
    // Drawn the first time a reward screen shows, not while the game starts.
    if (_phases.empty()) {
        _phases.reserve(PHASES);
        // Each picture is 30 / 15 = 2 degrees further round than the one before.
        for (int i = 0; i < PHASES; ++i)
            _phases.push_back(RaysPicture(RAY_TURN * static_cast<float>(i) / PHASES));
        _shown = -1;
    }
    if (_shown < 0) {
        _shown = 0;
        _rays.SetTexture(_phases.front());
    }
    // A fade still running would raise the alpha again after the reset.
    _glowFade.Kill();
    _glow.SetAlpha(0.0f);
}

void BackgroundEffect::Update() {
    // Clockwise, as the screen sees it.
    _angle = std::fmod(_angle - GetEngine().GetTime().deltaTime * _rotationSpeed + 360.0f, 360.0f);
    if (_phases.empty()) return;
    const float inRay = std::fmod(_angle, RAY_TURN) / RAY_TURN;
    // At 357 degrees, 27 / 30 = 0.9 and 0.9 * 15 = 13.5, so picture 13 shows; the clamp keeps the
    // index inside the list.
    const int phase = std::clamp(static_cast<int>(inRay * PHASES), 0, PHASES - 1);
    if (phase == _shown) return;
    _shown = phase;
    _rays.SetTexture(_phases[static_cast<std::size_t>(phase)]);
}

void BackgroundEffect::ShowGlow() {
    _glowFade.Kill();
    Platform::RawImage* glow = &_glow;
    _glowFade = GetEngine()
                    .Tweens()
                    .To<float>([glow] { return glow->GetColor().a; }, [glow](float a) { glow->SetAlpha(a); },
                               1.0f, GLOW_SECONDS)
                    .SetTarget(Platform::TweenTarget{glow, glow->Object().Lifetime()});
}

float BackgroundEffect::GlowAlpha() const {
    return _glow.GetColor().a;
}

} // namespace Screens::Elements
