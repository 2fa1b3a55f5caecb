#pragma once

#include "platform/services/SystemLanguage.h"
#include "util/IInitializable.h"

#include <string>
#include <vector>

namespace Platform {
class IDeviceInfo;
}

namespace Integration {

class GeolocationManager;

// Decides once per run whether purchases are offered: not in the listed countries (by the player's
// address) nor on a device set to the listed languages. Until the lookup settles nothing is offered;
// a lookup that fails leaves purchases off for the run, with one warning, and the game plays on.
class AdsLocationChecker : public Util::IInitializable {
public:
    AdsLocationChecker(GeolocationManager& geolocationManager, const Platform::IDeviceInfo& device);

    void Initialize() override;
    bool IAPEnabled() const { return _iapEnabled; }
    bool Inited() const { return _inited; }

    const std::vector<std::string>& CountryCodes() const { return _countryCodeList; }
    const std::vector<Platform::SystemLanguage>& Languages() const { return _languageList; }

private:
    GeolocationManager& _geolocationManager;
    const Platform::IDeviceInfo& _device;
    std::vector<std::string> _countryCodeList = {"cn"};
    std::vector<Platform::SystemLanguage> _languageList = {Platform::SystemLanguage::Chinese,
                                                           Platform::SystemLanguage::ChineseSimplified,
                                                           Platform::SystemLanguage::ChineseTraditional};
    bool _iapEnabled = false;
    bool _inited = false;
    bool _asked = false;
};

} // namespace Integration
