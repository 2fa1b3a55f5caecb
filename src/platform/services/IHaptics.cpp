/*
 * Turns a haptic kind into its enumerator's name; a value outside the enum, possible through a
 * cast, leaves the switch and gives "Unknown".
 */
#include "platform/services/IHaptics.h"

namespace Platform {

std::string_view HapticKindName(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection:
        return "Selection";
    case HapticKind::LightImpact:
        return "LightImpact";
    case HapticKind::MediumImpact:
        return "MediumImpact";
    case HapticKind::HeavyImpact:
        return "HeavyImpact";
    case HapticKind::ErrorNotification:
        return "ErrorNotification";
    }
    return "Unknown";
}

} // namespace Platform
