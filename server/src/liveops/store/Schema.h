#pragma once

#include <string_view>

// The one schema of both stores, in the SQL both dialects read. Statements are run one at a time.
namespace LiveOps::Store::Schema {

inline constexpr int VERSION = 1;

inline constexpr std::string_view TABLES[] = {
    "CREATE TABLE IF NOT EXISTS events ("
    " device_id TEXT NOT NULL,"
    " stream TEXT NOT NULL,"
    " seq BIGINT NOT NULL,"
    " name TEXT NOT NULL,"
    " event_time BIGINT NOT NULL,"
    " received_time BIGINT NOT NULL,"
    " session_id INTEGER NOT NULL,"
    " level BIGINT,"
    " ab_group TEXT NOT NULL,"
    " parameters TEXT NOT NULL,"
    " PRIMARY KEY (device_id, stream, seq))",
    "CREATE INDEX IF NOT EXISTS events_by_name ON events (name)",
    "CREATE TABLE IF NOT EXISTS devices ("
    " device_id TEXT PRIMARY KEY,"
    " ab_group TEXT NOT NULL,"
    " first_seen BIGINT NOT NULL,"
    " last_seen BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)",
};

// Parameters: device, stream, seq, name, event time, received time, session, level (or null), group,
// parameters. A row that is already there is left alone: that is the collector's idempotency.
inline constexpr std::string_view INSERT_EVENT_SQLITE =
    "INSERT INTO events (device_id, stream, seq, name, event_time, received_time, session_id, level,"
    " ab_group, parameters) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"
    " ON CONFLICT (device_id, stream, seq) DO NOTHING";
inline constexpr std::string_view INSERT_EVENT_POSTGRES =
    "INSERT INTO events (device_id, stream, seq, name, event_time, received_time, session_id, level,"
    " ab_group, parameters) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"
    " ON CONFLICT (device_id, stream, seq) DO NOTHING";

// Parameters: device, group, received time. The device's group follows the latest batch.
inline constexpr std::string_view UPSERT_DEVICE_SQLITE =
    "INSERT INTO devices (device_id, ab_group, first_seen, last_seen) VALUES (?1, ?2, ?3, ?3)"
    " ON CONFLICT (device_id) DO UPDATE SET ab_group = excluded.ab_group,"
    " last_seen = MAX(devices.last_seen, excluded.last_seen)";
inline constexpr std::string_view UPSERT_DEVICE_POSTGRES =
    "INSERT INTO devices (device_id, ab_group, first_seen, last_seen) VALUES ($1, $2, $3, $3)"
    " ON CONFLICT (device_id) DO UPDATE SET ab_group = excluded.ab_group,"
    " last_seen = GREATEST(devices.last_seen, excluded.last_seen)";

// The reads, the same text for both.
inline constexpr std::string_view COUNT_EVENTS = "SELECT COUNT(*) FROM events";
inline constexpr std::string_view COUNT_DEVICES = "SELECT COUNT(*) FROM devices";
inline constexpr std::string_view COUNT_BY_NAME =
    "SELECT name, COUNT(*) FROM events GROUP BY name ORDER BY name";
inline constexpr std::string_view PLAYERS_AND_SESSIONS_PER_DAY =
    "SELECT day, COUNT(DISTINCT device_id), COUNT(*) FROM"
    " (SELECT DISTINCT event_time / 86400000 AS day, device_id, stream, session_id FROM events) AS s"
    " GROUP BY day ORDER BY day";
inline constexpr std::string_view HIGHEST_LEVEL_PER_DEVICE =
    "SELECT top, COUNT(*) FROM"
    " (SELECT device_id, MAX(level) AS top FROM events WHERE level IS NOT NULL GROUP BY device_id) AS d"
    " GROUP BY top ORDER BY top";
inline constexpr std::string_view OUTCOMES_PER_LEVEL =
    "SELECT level, SUM(CASE WHEN name = 'Level_End' THEN 1 ELSE 0 END),"
    " SUM(CASE WHEN name = 'Game_over' THEN 1 ELSE 0 END) FROM events"
    " WHERE level IS NOT NULL AND name IN ('Level_End', 'Game_over') GROUP BY level ORDER BY level";
inline constexpr std::string_view DEVICES_PER_GROUP =
    "SELECT ab_group, COUNT(*) FROM devices GROUP BY ab_group ORDER BY ab_group";

} // namespace LiveOps::Store::Schema
