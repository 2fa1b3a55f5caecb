/*
 * Keeps a purchase offer out of sight: Init deactivates the offer it is handed, and OnEnable
 * switches the component's own object off again each time.
 */
#include "screens/controls/IAPsChecker.h"

#include "platform/core/SceneObject.h"

namespace Screens::Controls {

void IAPsChecker::Init(Integration::IntegrationService* integrationService,
                       Integration::AdsLocationChecker* adsLocationChecker, Platform::SceneObject& offer) {
    _integrationService = integrationService;
    _adsLocationChecker = adsLocationChecker;
    child = &offer;
    child->SetActive(false);
}

void IAPsChecker::OnEnable() {
    Object().SetActive(false);
}

} // namespace Screens::Controls
