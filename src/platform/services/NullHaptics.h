#pragma once

#include "platform/services/IHaptics.h"

#include <vector>

namespace Platform {

// No device behind it: keeps the requests that got past the switch, in order, for tests to check.
class NullHaptics final : public IHaptics {
public:
    const std::vector<HapticKind>& Played() const { return _played; }
    void Clear() { _played.clear(); }

protected:
    void Perform(HapticKind kind) override { _played.push_back(kind); }

private:
    std::vector<HapticKind> _played;
};

} // namespace Platform
