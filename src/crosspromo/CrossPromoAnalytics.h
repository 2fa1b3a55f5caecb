#pragma once

#include "crosspromo/CrossPromoData.h"
#include "platform/services/IEventAnalytics.h"

#include <string>
#include <string_view>

namespace CrossPromo {

// An event to the event analytics (behind the player's analytics consent).
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void Track(std::string_view eventName, const Platform::AnalyticsParameters& parameters) = 0;
};

// The attribution side of a banner's impressions and clicks; a click also opens the store page.
class ICrossPromoAnalytics {
public:
    virtual ~ICrossPromoAnalytics() = default;
    virtual void TrackImpression(const CrossPromoBanner& banner) = 0;
    virtual void TrackClick(const CrossPromoBanner& banner) = 0;
};

// A banner's impression and click, to the event analytics ("cross_promo_impression",
// "cross_promo_click") and then to the attribution.
class CrossPromoAnalytics {
public:
    CrossPromoAnalytics(IAnalytics& analytics, ICrossPromoAnalytics& crossPromoAnalytics)
        : _analytics(analytics), _crossPromoAnalytics(crossPromoAnalytics) {}

    void TrackImpression(const CrossPromoBanner& banner, const std::string& placement);
    void TrackBannerClickedEvent(const CrossPromoBanner& banner, const std::string& placement);

private:
    static Platform::AnalyticsParameters Parameters(const CrossPromoBanner& banner, const std::string& placement);

    IAnalytics& _analytics;
    ICrossPromoAnalytics& _crossPromoAnalytics;
};

} // namespace CrossPromo
