/*
 * Names the advertising placements and turns each into fixed text without allocating, usable in
 * constant expressions too.
 */
#pragma once

#include <string_view>

namespace Integration {

// The game's advertising placements.
enum class AdReason {
    // The numbers are written out so that a placement keeps its value wherever it stands in the
    // list.
    CrystalsReward = 0,
    LoseSkip = 1,
    GameScreenSkip = 2,
    MarketCrystalsReward = 3,
    LevelStart = 4,
    KeysReward = 5,
    SpecialPresent = 6,
    BallForRewarded = 7,
};

// The name sent with analytics; a value outside the placements has none.
constexpr std::string_view AdReasonName(AdReason reason) {
    // There is no default label, so compilers that check enum switches can point out a placement
    // left without a name.
    switch (reason) {
    case AdReason::CrystalsReward:
        return "CrystalsReward";
    case AdReason::LoseSkip:
        return "LoseSkip";
    case AdReason::GameScreenSkip:
        return "GameScreenSkip";
    case AdReason::MarketCrystalsReward:
        return "MarketCrystalsReward";
    case AdReason::LevelStart:
        return "LevelStart";
    case AdReason::KeysReward:
        return "KeysReward";
    case AdReason::SpecialPresent:
        return "SpecialPresent";
    case AdReason::BallForRewarded:
        return "BallForRewarded";
    }
    return "";
}

} // namespace Integration
