/*
 * Turns a banner's impression and click into attribution events, both naming the promoted package
 * and this product, and sends the player on to the store after a click.
 */
#include "crosspromo/AttributionCrossPromoAnalytics.h"

#include "platform/core/Log.h"
#include "platform/services/IAttribution.h"
#include "platform/services/IBrowser.h"

namespace CrossPromo {

void AttributionCrossPromoAnalytics::TrackImpression(const CrossPromoBanner& banner) {
    if (_attribution.IsStopped()) return;
    _attribution.SendEvent("af_cross_promotion_impression",
                           {{"promoted_app", banner.PackageName}, {"campaign", _productName}});
}

void AttributionCrossPromoAnalytics::TrackClick(const CrossPromoBanner& banner) {
    // Only the event depends on the stopped check. An early return as in TrackImpression would
    // leave the player's tap without its store page.
    if (!_attribution.IsStopped())
        _attribution.SendEvent("af_cross_promotion_click", {{"promoted_app", banner.PackageName},
                                                            {"campaign", _productName},
                                                            {"af_adset", banner.CampaignId},
                                                            {"af_ad", banner.Ad}});
    Platform::Log::Dev("CrossPromo: opening the store page of [" + banner.PackageName + "]: " + banner.StoreUrl);
    _browser.OpenUrl(banner.StoreUrl);
}

} // namespace CrossPromo
