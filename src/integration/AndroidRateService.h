#pragma once

#include "integration/IStoreRateService.h"
#include "util/IInitializable.h"

#include <string>

namespace Platform {
class IBrowser;
class KeyValueStore;
} // namespace Platform

namespace Integration {

// The rating kept under "rated" (a text boolean, "True" once rated); RateApp opens the game's page in the
// store (a setting) through the system browser, where a desktop reaches the store.
class AndroidRateService : public IStoreRateService, public Util::IInitializable {
public:
    AndroidRateService(Platform::KeyValueStore& store, Platform::IBrowser& browser, std::string storePage);

    void Initialize() override;
    bool IsRated() const override { return _isRated; }
    void RateApp() override;

private:
    Platform::KeyValueStore& _store;
    Platform::IBrowser& _browser;
    std::string _storePage;
    bool _isRated = false;
};

} // namespace Integration
