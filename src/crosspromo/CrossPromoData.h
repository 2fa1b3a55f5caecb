#pragma once

#include <cstdint>
#include <string>

namespace CrossPromo {

// One promoted game as this player sees it: the entry's texts and video for the player's segment, the
// weight it is drawn with and the limits of its feature.
struct CrossPromoData {
    std::string PackageName;
    float Weight = 0.0f;
    std::string Header, Footer, PlayButton, StoreUrl, BannerUrl, CampaignId, Ad;
    std::int32_t MinLevelNumber = 0;
    std::int32_t ImpressionLimit = 0;
    std::int32_t ClickLimit = 0;
    std::int32_t Repeat = 0;
};

// What a view shows: the data with BannerUrl the local path of the cached video.
struct CrossPromoBanner {
    std::string PackageName, CampaignId, Ad, Header, Footer, PlayButton, StoreUrl, BannerUrl;
};

} // namespace CrossPromo
