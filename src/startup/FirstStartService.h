#pragma once

#include "util/IInitializable.h"

namespace Platform {
class KeyValueStore;
}

namespace Services {

// Tells whether this is the first start: "FirstRun" was absent when Initialize ran.
class FirstStartService : public Utils::IInitializable {
public:
    explicit FirstStartService(Platform::KeyValueStore& store) : _store(store) {}
    void Initialize() override;
    bool IsFirstStart() const { return _isFirstStart; }

private:
    Platform::KeyValueStore& _store;
    bool _isFirstStart = false;
};

} // namespace Services
