#pragma once

#include "liveops/store/IEventStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace LiveOps::Store {

// The reads both stores share: the same statements of Schema.h, run through the dialect's `Query`.
class SqlEventStore : public IEventStore {
public:
    EventCounts ReadCounts() override;
    DashboardData ReadDashboard() override;

protected:
    using Row = std::vector<std::string>; // every column as text; NULL as ""
    // Runs a read-only statement without parameters and returns its rows.
    virtual std::vector<Row> Query(std::string_view sql) = 0;
};

} // namespace LiveOps::Store
