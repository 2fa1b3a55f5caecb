#pragma once

#include "util/IInitializable.h"

namespace Platform {
class KeyValueStore;
}

namespace Economy {

// Tells whether this is the first start: "FirstRun" was absent when Initialize ran.
class FirstStartService : public Util::IInitializable {
public:
    explicit FirstStartService(Platform::KeyValueStore& store) : _store(store) {}
    void Initialize() override;
    bool IsFirstStart() const { return _isFirstStart; }

private:
    Platform::KeyValueStore& _store;
    bool _isFirstStart = false;
};

} // namespace Economy
