/*
 * Decides frame by frame whether the offer to remove advertisements is visible. Setup wires the
 * tap and hides the child panel, Init hands over the services, and Update does nothing until the
 * panel and both services are there. From then on it toggles the panel by network and purchase
 * state, or deactivates the whole object.
 */
#include "screens/controls/NoAdsButton.h"

#include "integration/AdsLocationChecker.h"
#include "integration/IAPManager.h"
#include "integration/IntegrationService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/services/IReachability.h"
#include "platform/ui/Button.h"

namespace Screens::Controls {

void NoAdsButton::Setup(Platform::Button& button, Platform::SceneObject& childPanel, std::string id,
                        Integration::IAPManager* iapManager, const Platform::IReachability* reachability) {
    _button = &button;
    _childPanel = &childPanel;
    productId = std::move(id);
    _iapManager = iapManager;
    _reachability = reachability;
    _button->AddListener([this] { PurchaseProduct(); });
    _childPanel->SetActive(false);
}

void NoAdsButton::Init(Integration::IntegrationService* integrationService,
                       Integration::AdsLocationChecker* adsLocationChecker) {
    _integrationService = integrationService;
    _adsLocationChecker = adsLocationChecker;
}

bool NoAdsButton::NoAds() const {
    return _integrationService && _integrationService->NoAds();
}

void NoAdsButton::Update() {
    if (!_integrationService || !_adsLocationChecker || !_childPanel) return;
    if (NoAds()) {
        Platform::Log::Warning("NO ADS");
        Object().SetActive(false);
        return;
    }
    // Without a network the panel is hidden; with one it appears once purchases are enabled.
    // Online but not yet enabled, it stays as it was.
    if (!_adsLocationChecker->Inited() || _adsLocationChecker->IAPEnabled()) {
        if (_reachability && !_reachability->IsReachable())
            _childPanel->SetActive(false);
        else if (_adsLocationChecker->IAPEnabled())
            _childPanel->SetActive(true);
    }
    // Waits for Inited(), since purchases that read as off before then are no final answer and the
    // button would vanish too early.
    if (_adsLocationChecker->Inited() && !_adsLocationChecker->IAPEnabled()) {
        Platform::Log::Warning("ADS DISABLED");
        Object().SetActive(false);
    }
}

void NoAdsButton::PurchaseProduct() {
    Platform::Log::Dev("IAPButton.PurchaseProduct() with product ID: " + productId);
    if (_iapManager) _iapManager->InitiatePurchase(productId);
}

void NoAdsButton::TurnNoAds() {
    if (_integrationService) _integrationService->TurnNoAds();
}

} // namespace Screens::Controls
