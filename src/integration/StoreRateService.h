#pragma once

#include "integration/IStoreRateService.h"
#include "platform/core/Event.h"
#include "util/IInitializable.h"

#include <string>

namespace Platform {
class KeyValueStore;
}

namespace Integration {

// The rating kept under "rated" (a text boolean, "True" once rated). A desktop has no store app: the
// page's address (a setting) is announced through OnOpenPage for whoever can open it, and logged.
class StoreRateService : public IStoreRateService, public Util::IInitializable {
public:
    static constexpr const char* RATED = "rated";

    StoreRateService(Platform::KeyValueStore& store, std::string pageAddress);

    void Initialize() override;
    bool IsRated() const override { return _isRated; }
    void RateApp() override;
    const std::string& PageAddress() const { return _pageAddress; }

    Platform::Event<const std::string&> OnOpenPage;

private:
    Platform::KeyValueStore& _store;
    std::string _pageAddress;
    bool _isRated = false;
};

} // namespace Integration
