#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class CanvasGroup;
class Image;
} // namespace Platform

namespace Screens::Elements {

class UiBurst;

// One key slot of the keys indicator: a gold key when held, its dim outline when not.
class KeyElement : public Platform::Component {
public:
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr float PUNCH_SECONDS = 4.0f;

    struct Parts {
        Platform::CanvasGroup* activeImage = nullptr;
        Platform::CanvasGroup* inactiveImage = nullptr;
        UiBurst* particles = nullptr;      // when a key comes
        UiBurst* smokeParticles = nullptr; // when it goes
    };
    explicit KeyElement(Parts parts) : _parts(parts) {}

    // At once, without animation.
    void SetVis(bool shown);
    void Show();
    void Hide();
    bool IsShown() const { return _isShown; }

private:
    void Fade(Platform::CanvasGroup* group, float to, Platform::Tween& slot, bool hideAtEnd = false);

    Parts _parts;
    bool _isShown = false;
    Platform::Tween _activeFade, _inactiveFade, _punch;
};

} // namespace Screens::Elements
