#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

// One parameter value of a reported event: a whole number, a decimal or a text.
using AnalyticsValue = std::variant<std::int32_t, double, std::string>;
// The parameters of an event, in the order they are reported.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// An event-analytics service. It is activated once with the game's key and reports named events with
// their parameters; while statistics sending is off (the state after activation) reports are dropped.
class IEventAnalytics {
public:
    virtual ~IEventAnalytics() = default;
    virtual void Activate(std::string_view apiKey) = 0;
    virtual void SetStatisticsSending(bool enabled) = 0;
    virtual void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
};

} // namespace Platform
