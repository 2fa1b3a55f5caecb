#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {
class Button;
class CanvasGroup;
} // namespace Platform
namespace Integration {
class IntegrationService;
struct AdsEventArgs;
} // namespace Integration

namespace Screens {
struct ScreenServices;
}

namespace Screens::Controls {

// The top bar's skip: after a restart of the level, a watched rewarded advertisement moves on to the
// next level, with the start screen before it. Shown softly a second after it is activated.
class SkipByRewardedButton : public Platform::Component {
public:
    static constexpr float SHOW_DELAY = 1.0f;
    static constexpr float FADE_SECONDS = 0.3f;

    struct Parts {
        Platform::Button* button = nullptr;
        Platform::CanvasGroup* group = nullptr; // fades the button in
    };
    // The flow, the panels and the advertising come from `services` when the button is used.
    SkipByRewardedButton(ScreenServices& services, const Parts& parts) : _services(services), _parts(parts) {}

    // Shows (softly, after SHOW_DELAY) or hides the button; a pending advertisement is forgotten.
    void Activate(bool on);
    void OnClick();
    bool IsWaiting() const { return _subscribed; }
    bool IsActive() const { return _active; }
    Platform::Button& GetButton() const { return *_parts.button; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Rewarded(const Integration::AdsEventArgs& result);
    void StopListening();

    ScreenServices& _services;
    Parts _parts;
    bool _subscribed = false;
    bool _active = false;
    float _shownFor = 0.0f;
    Platform::Subscription _watched = 0, _canceled = 0;
};

} // namespace Screens::Controls
