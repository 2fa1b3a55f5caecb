// The advertising readers of outside input: the live-ops server's answer to an ad request (and the
// impression data made from it, which must stay one valid JSON object however odd its texts), the ads
// library's configuration and the creatives of our own network, each from the same text.
#include "FuzzSupport.h"

#include "ads/AdsConfig.h"
#include "ads/mediation/MediationImpressionObject.h"
#include "platform/services/desktop/AdCreatives.h"
#include "platform/services/liveops/AdFillAnswer.h"

#include <nlohmann/json.hpp>

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    std::string problem;
    const Platform::AdFill fill = Platform::LiveOps::ParseAdFillAnswer(text, problem);
    if (!std::isfinite(fill.latencySeconds) || fill.latencySeconds < 0 || fill.latencySeconds > 120)
        Fuzz::Broken("an ad fill's latency out of range");
    if (!std::isfinite(fill.revenue) || fill.revenue < 0 || fill.revenue > 1000)
        Fuzz::Broken("an ad fill's revenue out of range");
    if (!problem.empty() && fill.filled) Fuzz::Broken("a refused answer that fills");
    if (!fill.filled && fill.error.empty()) Fuzz::Broken("no fill without a reason");

    Platform::AdImpressionData impression;
    impression.currency = fill.currency;
    impression.precision = fill.precision;
    impression.networkPlacementId = fill.creativeId;
    impression.publisherRevenue = fill.revenue;
    const std::string line = Ads::Mediation::MediationImpressionObject::From(impression).ToJson();
    if (!nlohmann::json::accept(line)) Fuzz::Broken("impression data that is not JSON: " + line);

    (void)Ads::AdsConfig::Parse(text, "fuzz-ads.json");
    const std::filesystem::path& dir = Fuzz::FreshScratch();
    Fuzz::WriteFile(dir / "creatives.json", text);
    for (const Platform::AdCreative& creative : Platform::LoadAdCreatives(dir / "creatives.json"))
        if (!std::isfinite(creative.closeAfterSeconds) || !std::isfinite(creative.durationSeconds))
            Fuzz::Broken("a creative with a time that is no number");
    return 0;
}
