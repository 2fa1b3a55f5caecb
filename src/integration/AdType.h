#pragma once

#include <string_view>

namespace Integration {

// The kind of advertisement a placement uses.
enum class AdType { Interstitial = 0, Rewarded = 1, Off = 2 };

// The name sent with analytics.
constexpr std::string_view AdTypeName(AdType type) {
    switch (type) {
    case AdType::Interstitial:
        return "Interstitial";
    case AdType::Rewarded:
        return "Rewarded";
    case AdType::Off:
        break;
    }
    return "Off";
}

} // namespace Integration
