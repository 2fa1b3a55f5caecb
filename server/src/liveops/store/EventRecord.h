#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace LiveOps::Store {

// One analytics event as it is stored: the identity (device, stream, seq) and its contents.
struct EventRecord {
    std::int64_t seq = 0;
    std::string name;
    std::int64_t timeMs = 0; // the device's clock, milliseconds since the Unix epoch
    std::int32_t session = 0;
    std::string parametersJson = "{}"; // a JSON object, already validated
    // The "level" parameter when it is an integer: kept in its own column for the dashboard's queries.
    bool hasLevel = false;
    std::int64_t level = 0;
};

// The events of one request of one device, with what the server knows of the device.
struct EventBatch {
    std::string device;
    std::string stream;
    std::string group;           // the device's A/B group when the batch arrived
    std::int64_t receivedMs = 0; // the server's clock
    std::vector<EventRecord> events;
};

// What storing one batch did.
struct BatchOutcome {
    int stored = 0;     // events new to the store
    int duplicates = 0; // events it already held
};

// Totals for `stats` and the admin endpoint.
struct EventCounts {
    std::int64_t events = 0;
    std::int64_t devices = 0;
    std::vector<std::pair<std::string, std::int64_t>> byName; // ordered by name
};

// What the dashboard draws, read in one go.
struct DashboardData {
    struct Day {
        std::int64_t day = 0; // days since the Unix epoch (UTC)
        std::int64_t players = 0;
        std::int64_t sessions = 0;
    };
    struct Level {
        std::int64_t level = 0;
        std::int64_t players = 0; // devices whose highest reported level is at least this one
        std::int64_t wins = 0;    // "Level_End" events
        std::int64_t losses = 0;  // "Game_over" events
    };
    std::vector<Day> days;
    std::vector<Level> levels;
    std::vector<std::pair<std::string, std::int64_t>> groups; // devices per A/B group
    EventCounts counts;
};

} // namespace LiveOps::Store
