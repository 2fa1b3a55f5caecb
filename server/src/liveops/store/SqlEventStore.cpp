/*
 * Turns the text rows of the shared SQL statements into the event counts and the dashboard's data.
 * Each read goes through the virtual `Query` of the derived store, and numeric columns pass
 * through `ToInt`, so one malformed number aborts the whole read with a StoreError.
 * `ReadDashboard` builds on `ReadCounts` and joins two per-level results in memory.
 */
#include "liveops/store/SqlEventStore.h"

#include "liveops/store/Schema.h"
#include "liveops/store/StoreError.h"

#include <algorithm>
#include <charconv>

namespace LiveOps::Store {
namespace {

std::int64_t ToInt(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12a" stops early and throws, as does "", which is how a
    // NULL column arrives.
    if (error != std::errc() || end != text.data() + text.size())
        throw StoreError("store: expected a whole number, read \"" + text + "\"");
    return value;
}

} // namespace

EventCounts SqlEventStore::ReadCounts() {
    EventCounts counts;
    for (const Row& row : Query(Schema::COUNT_EVENTS))
        counts.events = ToInt(row.at(0));
    for (const Row& row : Query(Schema::COUNT_DEVICES))
        counts.devices = ToInt(row.at(0));
    for (const Row& row : Query(Schema::COUNT_BY_NAME))
        counts.byName.emplace_back(row.at(0), ToInt(row.at(1)));
    return counts;
}

DashboardData SqlEventStore::ReadDashboard() {
    DashboardData data;
    data.counts = ReadCounts();
    for (const Row& row : Query(Schema::PLAYERS_AND_SESSIONS_PER_DAY))
        data.days.push_back({ToInt(row.at(0)), ToInt(row.at(1)), ToInt(row.at(2))});

    // Players who reached each level: those whose highest level is that one or above.
    std::vector<std::pair<std::int64_t, std::int64_t>> tops;
    for (const Row& row : Query(Schema::HIGHEST_LEVEL_PER_DEVICE))
        tops.emplace_back(ToInt(row.at(0)), ToInt(row.at(1)));
    std::vector<std::pair<std::int64_t, std::pair<std::int64_t, std::int64_t>>> outcomes;
    for (const Row& row : Query(Schema::OUTCOMES_PER_LEVEL))
        outcomes.push_back({ToInt(row.at(0)), {ToInt(row.at(1)), ToInt(row.at(2))}});

    bool any = false;
    std::int64_t lowest = 0, highest = 0;
    // The first level sets both bounds, so their initial zeros never count: levels 5 and 8 give 5
    // to 8, not 0 to 8.
    const auto widen = [&](std::int64_t level) {
        lowest = any ? std::min(lowest, level) : level;
        highest = any ? std::max(highest, level) : level;
        any = true;
    };
    for (const auto& top : tops)
        widen(top.first);
    for (const auto& outcome : outcomes)
        widen(outcome.first);
    // A level number far off the played range (a client fault) must not make the page huge.
    constexpr std::int64_t MaxLevels = 500;
    // Both ends are included, so 1 to 9000 becomes 1 to 500.
    if (any && highest - lowest >= MaxLevels) highest = lowest + MaxLevels - 1;
    // Without `any`, empty results would still list a level 0.
    for (std::int64_t level = lowest; any && level <= highest; ++level) {
        DashboardData::Level entry;
        entry.level = level;
        // With tops (3, 10) and (5, 4), level 3 gets 14 players, levels 4 and 5 get 4.
        for (const auto& [top, count] : tops)
            if (top >= level) entry.players += count;
        for (const auto& [at, wl] : outcomes)
            if (at == level) {
                entry.wins = wl.first;
                entry.losses = wl.second;
            }
        data.levels.push_back(entry);
    }
    for (const Row& row : Query(Schema::DEVICES_PER_GROUP))
        data.groups.emplace_back(row.at(0), ToInt(row.at(1)));
    return data;
}

} // namespace LiveOps::Store
