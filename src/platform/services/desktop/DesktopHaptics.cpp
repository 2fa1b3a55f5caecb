#include "platform/services/desktop/DesktopHaptics.h"

#include "platform/core/Log.h"

#include <cstdint>
#include <string>

namespace Platform {
namespace {

struct Pulse {
    std::uint16_t low;
    std::uint16_t high;
    std::uint32_t milliseconds;
};

// Roughly the feel of a phone's feedback generator: ticks are short and high-pitched, impacts grow
// heavier on the low motor, the error is a longer buzz on both.
Pulse PulseFor(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection:
        return {0, 0x3000, 15};
    case HapticKind::LightImpact:
        return {0x2000, 0x4000, 30};
    case HapticKind::MediumImpact:
        return {0x5000, 0x6000, 45};
    case HapticKind::HeavyImpact:
        return {0xA000, 0x8000, 70};
    case HapticKind::ErrorNotification:
        return {0x8000, 0xC000, 150};
    }
    return {0, 0, 0};
}

} // namespace

void DesktopHaptics::Perform(HapticKind kind) {
    // Built only when someone reads it: a chain ticks once per domino.
    if (Log::DevEnabled()) Log::Dev(std::string("haptic: ") + std::string(HapticKindName(kind)));
    const Pulse pulse = PulseFor(kind);
    _rumble.Rumble(pulse.low, pulse.high, pulse.milliseconds);
}

} // namespace Platform
