#pragma once

#include "integration/IStoreRateService.h"
#include "util/IInitializable.h"

namespace Platform {
class KeyValueStore;
}

namespace Integration {

// The rating on iOS: the system's own prompt does the asking, so RateApp only remembers it under "rated".
class IOsRateService : public IStoreRateService, public Util::IInitializable {
public:
    explicit IOsRateService(Platform::KeyValueStore& store) : _store(store) {}

    void Initialize() override;
    bool IsRated() const override { return _isRated; }
    void RateApp() override;

private:
    Platform::KeyValueStore& _store;
    bool _isRated = false;
};

} // namespace Integration
