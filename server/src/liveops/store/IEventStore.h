#pragma once

#include "liveops/store/EventRecord.h"

#include <span>
#include <string>
#include <vector>

namespace LiveOps::Store {

// Where the collector's events live. Implementations share one schema (Schema.h) and one behaviour:
// an event is identified by (device, stream, seq) and stored at most once. Every write goes through
// prepared statements. Failures throw StoreError.
//
// Writes come from one thread at a time (the ingest queue's writer); reads may come from any thread
// and may run beside a write.
class IEventStore {
public:
    virtual ~IEventStore() = default;

    // "sqlite" or "postgresql", for log lines.
    virtual std::string Kind() const = 0;

    // Stores the batches in one transaction and tells, per batch, how many events were new. On failure
    // nothing of the call is stored.
    virtual std::vector<BatchOutcome> WriteBatches(std::span<const EventBatch* const> batches) = 0;

    virtual EventCounts ReadCounts() = 0;
    virtual DashboardData ReadDashboard() = 0;
};

} // namespace LiveOps::Store
