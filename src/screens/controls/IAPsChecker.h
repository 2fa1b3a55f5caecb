#pragma once

#include "platform/core/Component.h"

namespace Platform {
class SceneObject;
}
namespace Integration {
class AdsLocationChecker;
class IntegrationService;
} // namespace Integration

namespace Screens::Controls {

// Holds a purchase offer that stays hidden: at creation it hides the offer, and whenever it is enabled
// it deactivates its own object.
class IAPsChecker : public Platform::Component {
public:
    void Init(Integration::IntegrationService* integrationService,
              Integration::AdsLocationChecker* adsLocationChecker, Platform::SceneObject& child);
    void OnEnable() override;

private:
    Integration::IntegrationService* _integrationService = nullptr;
    Integration::AdsLocationChecker* _adsLocationChecker = nullptr;
    Platform::SceneObject* child = nullptr;
};

} // namespace Screens::Controls
