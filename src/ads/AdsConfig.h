#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Ads {

// Allowed placement names of one format.
struct AdPlacements {
    std::vector<std::string> value;
    // Exact, case-sensitive.
    bool HasPlacement(std::string_view placement) const;
};

// The advertising library's configuration (assets/records/ads.json): which formats are allowed,
// the pauses before an interstitial, the placements of each format and the interstitial counts that
// get an analytics event of their own. A default configuration allows nothing.
struct AdsConfig {
    bool isRewardedEnable = false;
    bool isInterEnabled = false;
    bool isBannerEnabled = false;
    double interTimeoutAfterInter = 0.0;
    double interTimeoutAfterReward = 0.0;
    double interTimeoutAfterOpenApp = 0.0;
    // Each {"value": ["name", ...]}; empty by default.
    std::string rewardPlacements;
    std::string interPlacements;
    std::string bannerPlacements;
    std::vector<int> interPerformSteps;

    AdPlacements RewardedPlacements;
    AdPlacements InterPlacements;
    AdPlacements BannerPlacements;

    // Parses the three placement texts into their lists (the asset being enabled). A text that is not
    // a placement list leaves its list empty, with a warning naming `source`.
    void OnEnable(std::string_view source = "ads config");

    // Reads the record from JSON text; anything wrong is a warning naming `source`, and what could not
    // be read keeps its default. Never throws.
    static AdsConfig Parse(std::string_view text, std::string_view source);
    static AdsConfig Load(const std::filesystem::path& file);
};

// One placement list {"value": [...]}; nothing for an empty text; `problem` when it is not one.
AdPlacements ParsePlacements(std::string_view text, std::string& problem);

} // namespace Ads
