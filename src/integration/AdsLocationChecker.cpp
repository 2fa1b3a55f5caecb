/*
 * Settles whether purchases are offered by combining the looked-up country with the device's
 * language. Initialize asks the geolocation manager, and its callback fills in the flags that the
 * getters return. Until then both flags are false, so callers need Inited to tell "not known yet"
 * from "refused".
 */
#include "integration/AdsLocationChecker.h"

#include "integration/GeolocationManager.h"
#include "platform/core/Log.h"
#include "platform/services/IDeviceInfo.h"

#include <algorithm>
#include <cctype>

namespace Integration {
namespace {

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts keep tolower defined for negative char values.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

AdsLocationChecker::AdsLocationChecker(GeolocationManager& geolocationManager,
                                       const Platform::IDeviceInfo& device)
    : _geolocationManager(geolocationManager), _device(device) {}

void AdsLocationChecker::Initialize() {
    if (_asked) return;
    _asked = true;
    Platform::Log::Dev("debug-iap inited started");
    // The callback may run before Request returns, when the answer is already known. It holds this
    // object's address, so the checker must still exist when a later answer comes.
    _geolocationManager.Request([this](const std::optional<GeolocationManager::GeoData>& data) {
        // Set before the failure check: it means the lookup has settled, not that it succeeded.
        _inited = true;
        if (!data) {
            // The one line of a lookup that failed; purchases stay off for the run.
            Platform::Log::Warning("debug-iap no connection: " + _geolocationManager.Problem() +
                                   "; purchases are off for this run");
            return;
        }
        const Platform::SystemLanguage language = _device.Language();
        Platform::Log::Dev("debug-iap location: " + data->Country + " (" + data->CountryCode +
                           "), language: " + Platform::ToString(language));
        const bool country =
            std::any_of(_countryCodeList.begin(), _countryCodeList.end(),
                        [&](const std::string& code) { return SameLetters(code, data->CountryCode); });
        const bool listedLanguage =
            std::find(_languageList.begin(), _languageList.end(), language) != _languageList.end();
        // Either match is enough to refuse. "CN" from the lookup equals the listed "cn", so
        // purchases stay off in any language; "DE" on an English device turns them on.
        _iapEnabled = !country && !listedLanguage;
        Platform::Log::Dev(std::string("debug-iap enaabled:") + (_iapEnabled ? "True" : "False"));
    });
}

} // namespace Integration
