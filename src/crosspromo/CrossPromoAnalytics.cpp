/*
 * Passes each banner event to the event analytics and then to the attribution side. Only the first
 * gets the placement.
 */
#include "crosspromo/CrossPromoAnalytics.h"

namespace CrossPromo {

Platform::AnalyticsParameters CrossPromoAnalytics::Parameters(const CrossPromoBanner& banner,
                                                              const std::string& placement) {
    return {{"promo_type", std::string("square")}, {"recipient_app", banner.PackageName}, {"placement", placement}};
}

void CrossPromoAnalytics::TrackImpression(const CrossPromoBanner& banner, const std::string& placement) {
    _analytics.Track("cross_promo_impression", Parameters(banner, placement));
    _crossPromoAnalytics.TrackImpression(banner);
}

void CrossPromoAnalytics::TrackBannerClickedEvent(const CrossPromoBanner& banner, const std::string& placement) {
    _analytics.Track("cross_promo_click", Parameters(banner, placement));
    // Comes last because it also opens the store page; by then the click has been handed to the
    // event analytics.
    _crossPromoAnalytics.TrackClick(banner);
}

} // namespace CrossPromo
