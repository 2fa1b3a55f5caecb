#pragma once

#include "crosspromo/CrossPromoAnalytics.h"

#include <string>

namespace Platform {
class IAttribution;
class IBrowser;
} // namespace Platform

namespace CrossPromo {

// The banner's reports to the attribution service: an impression names the promoted game and this
// game as the campaign; a click carries the campaign's ad set and ad, then opens the store page. The
// attribution service here generates no link of its own, so the store page opens as it is, the same
// whether the service runs or is stopped (no analytics consent). Only http and https store pages open.
class AttributionCrossPromoAnalytics final : public ICrossPromoAnalytics {
public:
    AttributionCrossPromoAnalytics(Platform::IAttribution& attribution, Platform::IBrowser& browser,
                                   std::string productName)
        : _attribution(attribution), _browser(browser), _productName(std::move(productName)) {}

    void TrackImpression(const CrossPromoBanner& banner) override;
    void TrackClick(const CrossPromoBanner& banner) override;

private:
    Platform::IAttribution& _attribution;
    Platform::IBrowser& _browser;
    std::string _productName;
};

} // namespace CrossPromo
