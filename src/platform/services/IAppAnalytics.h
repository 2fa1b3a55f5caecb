#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

// One typed parameter of the app-analytics SDK.
using AppAnalyticsValue = std::variant<std::string, std::int32_t, std::int64_t, float, double>;
using AppAnalyticsParameters = std::vector<std::pair<std::string, AppAnalyticsValue>>;

// The app-analytics SDK: it checks its dependencies before it may log (the answer names a status,
// "available" when ready), logs typed events, and collects nothing while collection is off.
class IAppAnalytics {
public:
    static constexpr const char* Available = "available";
    virtual ~IAppAnalytics() = default;
    // The answer arrives later, on the main thread.
    virtual void CheckDependenciesAsync(std::function<void(const std::string& status)> done) = 0;
    virtual void LogEvent(std::string_view name, const AppAnalyticsParameters& parameters) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
};

} // namespace Platform
