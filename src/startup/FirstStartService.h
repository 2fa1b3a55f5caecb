#pragma once

#include "util/IInitializable.h"

namespace Platform {
class KeyValueStore;
}

namespace Economy {

// Tells whether this is the first start: "FirstRun" was absent when the service was made, with the
// application-wide group. The consent module stores the same key as the marker of its first check
// while that group is composed, before Initialize; what the store held before it is what counts, so a
// fresh installation is a first start and a player who has the key keeps it as it is.
class FirstStartService : public Util::IInitializable {
public:
    static constexpr const char* FIRST_RUN_KEY = "FirstRun";

    explicit FirstStartService(Platform::KeyValueStore& store);
    void Initialize() override;
    bool IsFirstStart() const { return _isFirstStart; }

private:
    Platform::KeyValueStore& _store;
    bool _markerFound = false;
    bool _isFirstStart = false;
};

} // namespace Economy
