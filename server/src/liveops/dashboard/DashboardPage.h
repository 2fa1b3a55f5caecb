#pragma once

#include "liveops/store/EventRecord.h"

#include <string>

namespace LiveOps::Dashboard {

// The dashboard as one HTML page with its charts drawn in: players and sessions per day, the level
// funnel, the loss rate per level, the players per A/B group and the events per name.
std::string RenderDashboard(const Store::DashboardData& data, const std::string& storeKind,
                            const std::string& experiment);

// The page that asks for the admin token (`failed`: the last try was wrong).
std::string RenderLogin(bool failed);

} // namespace LiveOps::Dashboard
