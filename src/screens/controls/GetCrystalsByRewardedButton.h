#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {
class Button;
class KeyValueStore;
class Text;
} // namespace Platform
namespace Economy {
class CrystalService;
}
namespace Integration {
class IntegrationService;
struct AdsEventArgs;
} // namespace Integration
namespace Levels {
class GameFlowService;
}
namespace Remote {
class RemoteSettingsHandler;
}

namespace Screens::Controls {

// Crystals for a rewarded advertisement: the label tells how many (remote
// "rewardCrystalsOnWatchInMarket"); a tap asks the integration service for the advertisement of the
// shop's crystals placement, and a watched one pays them and stores the balance at once. While an
// advertisement it asked for is pending, further taps do nothing.
class GetCrystalsByRewardedButton : public Platform::Component {
public:
    struct Parts {
        Platform::Button* button = nullptr;
        Platform::Text* text = nullptr;
        Levels::GameFlowService* gameFlowService = nullptr;
        Economy::CrystalService* crystalService = nullptr;
        Remote::RemoteSettingsHandler* remoteSettingsHandler = nullptr;
        Integration::IntegrationService* adsService = nullptr;
        Platform::KeyValueStore* store = nullptr; // flushed after a reward
    };
    explicit GetCrystalsByRewardedButton(const Parts& parts) : _parts(parts) {}

    void UpdateText();
    void OnClick();
    bool IsWaiting() const { return _subscribed; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Rewarded(const Integration::AdsEventArgs& result);
    void StopListening();

    Parts _parts;
    bool _subscribed = false;
    Platform::Subscription _watched = 0, _canceled = 0, _updated = 0;
    bool _updateSubscribed = false;
};

} // namespace Screens::Controls
