#pragma once

#include "platform/services/IEventAnalytics.h"

namespace Platform {

// No analytics service behind it: every report is dropped (a run or a test that reports nowhere).
class NullEventAnalytics final : public IEventAnalytics {
public:
    void Activate(std::string_view) override {}
    void SetStatisticsSending(bool) override {}
    void ReportEvent(std::string_view, const AnalyticsParameters&) override {}
};

} // namespace Platform
