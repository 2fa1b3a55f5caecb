#pragma once

#include "platform/core/Component.h"

#include <string>

namespace Platform {
class Button;
class IReachability;
class SceneObject;
} // namespace Platform
namespace Integration {
class AdsLocationChecker;
class IAPManager;
class IntegrationService;
} // namespace Integration

namespace Screens::Controls {

// The start screen's button that buys the removal of advertisements. Its visible part shows while
// purchases are offered and the network is there; the whole button goes for good once advertisements
// are removed, or once the offer gate has settled with purchases off.
class NoAdsButton : public Platform::Component {
public:
    // The set-up: the tap buys; the visible part waits hidden.
    void Setup(Platform::Button& button, Platform::SceneObject& childPanel, std::string productId,
               Integration::IAPManager* iapManager, const Platform::IReachability* reachability);
    // Injection.
    void Init(Integration::IntegrationService* integrationService,
              Integration::AdsLocationChecker* adsLocationChecker);

    void Update() override;
    void PurchaseProduct();
    // The product's reaction.
    void TurnNoAds();
    bool NoAds() const;

    const std::string& IapName() const { return _iapName; }
    Platform::Button& GetButton() const { return *_button; }
    Platform::SceneObject& ChildPanel() const { return *_childPanel; }

private:
    std::string _iapName = "NoAds";
    Platform::Button* _button = nullptr;
    Platform::SceneObject* _childPanel = nullptr;
    std::string productId;
    Integration::IntegrationService* _integrationService = nullptr;
    Integration::AdsLocationChecker* _adsLocationChecker = nullptr;
    Integration::IAPManager* _iapManager = nullptr;
    const Platform::IReachability* _reachability = nullptr;
};

} // namespace Screens::Controls
