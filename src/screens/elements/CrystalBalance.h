#pragma once

namespace Platform {
class Engine;
class SceneObject;
class Text;
class UiAnimator;
class RectTransform;
} // namespace Platform

namespace Screens::Elements {

// The crystal balance as the bars and the start screen show it: a dark pill with the crystal icon
// and the count. The icon bounces on the "Collected" trigger of `animator`.
struct CrystalBalance {
    static constexpr float WIDTH = 320.0f;
    static constexpr float HEIGHT = 120.0f;

    Platform::RectTransform* root = nullptr;
    Platform::Text* count = nullptr;
    Platform::UiAnimator* animator = nullptr;

    // Anchored to the parent's top-right corner, `inset` in from both edges. Draws only.
    static CrystalBalance Create(Platform::Engine& engine, Platform::SceneObject& parent, float inset);
};

} // namespace Screens::Elements
