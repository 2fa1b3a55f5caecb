/*
 * Forwards a milestone's title to its SDK without the parameters; a reporter that has not had Init
 * ignores the event.
 */
#include "analytics/AnalyticReporters.h"

#include "platform/services/IAttribution.h"

namespace Analytics {

void AttributionAnalyticReporter::SendEvent(std::string_view title, const Platform::AnalyticsParameters&) {
    if (_attribution) _attribution->SendEvent(title, {});
}

void AppAnalyticsReporter::SendEvent(std::string_view title, const Platform::AnalyticsParameters&) {
    if (_network) _network->Track(title, {});
}

} // namespace Analytics
