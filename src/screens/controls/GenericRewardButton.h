#pragma once

#include "integration/AdReason.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {
class Button;
}
namespace Integration {
class IntegrationService;
struct AdsEventArgs;
} // namespace Integration

namespace Screens::Controls {

// A button that trades a rewarded advertisement of its placement for whatever its screen gives:
// OnResult tells whether the advertisement was watched. While one it asked for is pending, further
// taps do nothing; a closed advertisement answers nothing and the button is ready again.
class GenericRewardButton : public Platform::Component {
public:
    struct Parts {
        Platform::Button* button = nullptr;
        Integration::IntegrationService* adsService = nullptr;
        Integration::AdReason adReason = Integration::AdReason::BallForRewarded;
    };
    explicit GenericRewardButton(const Parts& parts) : _parts(parts) {}

    Platform::Event<bool> OnResult;

    void OnClick();
    bool IsWaiting() const { return _subscribed; }
    Integration::AdReason Reason() const { return _parts.adReason; }
    Platform::Button& GetButton() const { return *_parts.button; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Rewarded(const Integration::AdsEventArgs& result);
    void StopListening();

    Parts _parts;
    bool _subscribed = false;
    Platform::Subscription _watched = 0, _canceled = 0;
};

} // namespace Screens::Controls
