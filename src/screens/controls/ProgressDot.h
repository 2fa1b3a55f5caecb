#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Engine;
class Image;
class SceneObject;
} // namespace Platform

namespace Screens::Controls {

// One stage on the top bar's progress row: a plain dot with a highlight (`selection`) drawn over it
// while its stage is the one being played.
class ProgressDot : public Platform::Component {
public:
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr float SIZE = 56.0f;

    explicit ProgressDot(Platform::Image& selection) : _selection(&selection) {}
    // A dot with its highlight under `parent`, highlight off.
    static ProgressDot& Create(Platform::Engine& engine, Platform::SceneObject& parent);

    void Awake() override;
    // Highlight on; with fade it comes in from transparent.
    void Select(bool fade);
    // Highlight off; with fade (only when it is on) it fades out first.
    void Unselect(bool fade);
    bool IsSelected() const;
    Platform::Image& Selection() const { return *_selection; }

private:
    Platform::Image* _selection;
    Platform::Tween _fade;
};

} // namespace Screens::Controls
