/*
 * Checks request text before anything else uses it: identifiers by length and alphabet, and event
 * batches member by member. A batch passes through a nesting scan, the JSON parser, the envelope
 * checks and then a check of each event. An envelope problem sets the error and ends the parse,
 * while a bad event goes to the rejected list and the rest carry on. Events that pass come out as
 * store records, in the order sent.
 */
#include "liveops/RequestRules.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace LiveOps {
namespace {

using nlohmann::json;

constexpr std::size_t MAX_PARAMETERS = 32;
constexpr std::size_t MAX_PARAMETER_NAME = 64;
constexpr std::size_t MAX_PARAMETER_TEXT = 4096;
// 2^53 - 1 = 9007199254740991: up to here a double holds each whole number exactly, so clients
// that keep numbers as doubles lose nothing.
constexpr std::int64_t MAX_SEQ = (std::int64_t{1} << 53) - 1;
// The starts of 2000 and 2100 in UTC; the second is exclusive, so CheckEvent passes it less 1.
constexpr std::int64_t YEAR2000_MS = 946684800000;
constexpr std::int64_t YEAR2100_MS = 4102444800000;
// The body, its events array, an event and its parameters take four levels; the others leave room
// for members that are ignored.
constexpr int MAX_DEPTH = 8;

// Lengths count bytes. A byte of a non-ASCII character is in none of the ranges, so it is refused
// unless `extra` lists it.
bool Word(std::string_view text, std::size_t min, std::size_t max, std::string_view extra) {
    if (text.size() < min || text.size() > max) return false;
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain && extra.find(c) == std::string_view::npos) return false;
    }
    return true;
}

// An integer member within [min, max]; nothing when absent, of another type or out of range.
std::optional<std::int64_t> Integer(const json& value, std::int64_t min, std::int64_t max) {
    // Unsigned must be asked first, because nlohmann's is_number_integer is true for unsigned
    // values as well. Comparing before the cast keeps a value above the signed range from turning
    // negative. `max` must not be negative, since it is cast to unsigned here.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(max)) return std::nullopt;
        const auto s = static_cast<std::int64_t>(v);
        return s < min ? std::nullopt : std::optional(s);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        return v < min || v > max ? std::nullopt : std::optional(v);
    }
    // Floating-point values end here even when whole: 5 passes, 5.0 does not.
    return std::nullopt;
}

// Checks one event; fills `record` or says what is wrong.
std::string CheckEvent(const json& event, Store::EventRecord& record) {
    // The record is filled as the checks go, so after a message it may be half filled and the
    // caller drops it.
    if (!event.is_object()) return "an event must be an object";
    // Members this version does not know are ignored, so that a newer client loses nothing here.
    if (!event.contains("name") || !event["name"].is_string() ||
        !IsEventName(event["name"].get_ref<const std::string&>()))
        return "\"name\" must be 1 to 64 of A-Z a-z 0-9 _ . -";
    record.name = event["name"].get<std::string>();
    const auto time =
        event.contains("time") ? Integer(event["time"], YEAR2000_MS, YEAR2100_MS - 1) : std::nullopt;
    if (!time) return "\"time\" must be whole milliseconds since 1970 in the years 2000 to 2099";
    record.timeMs = *time;
    const auto session = event.contains("session") ? Integer(event["session"], 0, INT32_MAX) : std::nullopt;
    if (!session) return "\"session\" must be a whole number from 0 to 2147483647";
    record.session = static_cast<std::int32_t>(*session);

    // Starting from an empty object means an event without parameters is stored as "{}".
    json parameters = json::object();
    if (event.contains("parameters")) {
        const json& given = event["parameters"];
        if (!given.is_object()) return "\"parameters\" must be an object";
        if (given.size() > MAX_PARAMETERS) return "more than 32 parameters";
        for (const auto& [key, value] : given.items()) {
            if (key.empty() || key.size() > MAX_PARAMETER_NAME)
                return "a parameter name must be 1 to 64 characters";
            for (unsigned char c : key)
                if (c < 0x20 || c > 0x7e) return "parameter names are printable ASCII";
            const std::string where = "parameter \"" + key + "\": ";
            if (value.is_string()) {
                if (value.get_ref<const std::string&>().size() > MAX_PARAMETER_TEXT)
                    return where + "a text longer than 4096 bytes";
            } else if (value.is_number_float()) {
                if (!std::isfinite(value.get<double>())) return where + "not a finite number";
            } else if (value.is_number_unsigned()) {
                // nlohmann keeps non-negative integers as unsigned, so 9223372036854775808, one
                // above the signed maximum, would otherwise get through.
                if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
                    return where + "larger than 64 bits signed";
            } else if (!value.is_number_integer() && !value.is_boolean()) {
                // Null, arrays and objects land here, which keeps the parameters flat.
                return where + "must be a text, a number or a boolean";
            }
        }
        parameters = given;
    }
    // A level that is no 32-bit whole number does not reject the event: it stays in the JSON text,
    // and the record's level members are left untouched.
    if (parameters.contains("level")) {
        if (const auto level = Integer(parameters["level"], INT32_MIN, INT32_MAX)) {
            record.hasLevel = true;
            record.level = *level;
        }
    }
    record.parametersJson = parameters.dump();
    return {};
}

} // namespace

bool IsDeviceId(std::string_view text) {
    return Word(text, 4, 64, "._-");
}
bool IsGroupName(std::string_view text) {
    return Word(text, 1, 32, "_-");
}
bool IsStreamId(std::string_view text) {
    return Word(text, 8, 64, "_-");
}
bool IsEventName(std::string_view text) {
    return Word(text, 1, 64, "_.-");
}

// Brackets inside strings do not count, and a backslash shields the next character, so \" does not
// end a string. With a limit of 1, "[[1]]" is refused at its second bracket, where the depth
// reaches 2. Whether brackets balance is left to the parser.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}

ParsedBatch ParseEventBatch(std::string_view body, const BatchLimits& limits) {
    ParsedBatch parsed;
    // Runs before the parser, so a deeply nested body is refused without a document being built
    // for it.
    if (NestsDeeperThan(body, MAX_DEPTH)) {
        parsed.error = "nested deeper than the protocol allows";
        return parsed;
    }
    json document;
    try {
        document = json::parse(body);
    } catch (const json::parse_error& error) {
        // Set in this branch alone, so a caller can tell text that is not JSON from JSON of the
        // wrong shape.
        parsed.badJson = true;
        parsed.error = std::string("not JSON: ") + error.what();
        return parsed;
    }
    if (!document.is_object()) {
        parsed.error = "the body must be an object";
        return parsed;
    }
    if (!document.contains("stream") || !document["stream"].is_string() ||
        !IsStreamId(document["stream"].get_ref<const std::string&>())) {
        parsed.error = "\"stream\" must be 8 to 64 of A-Z a-z 0-9 _ -";
        return parsed;
    }
    parsed.stream = document["stream"].get<std::string>();
    if (!document.contains("events") || !document["events"].is_array() || document["events"].empty()) {
        parsed.error = "\"events\" must be an array of at least one event";
        return parsed;
    }
    const json& events = document["events"];
    if (events.size() > limits.maxEvents) {
        parsed.error = "more than " + std::to_string(limits.maxEvents) + " events in one batch";
        return parsed;
    }
    for (const json& event : events) {
        // Read before the other members so that a later rejection can name its event; without a
        // valid number the entry carries none. Repeated numbers are not looked for here.
        std::optional<std::int64_t> seq;
        if (event.is_object() && event.contains("seq")) seq = Integer(event["seq"], 0, MAX_SEQ);
        if (!seq) {
            parsed.rejected.push_back({std::nullopt, "\"seq\" must be a whole number from 0 to 2^53 - 1"});
            continue;
        }
        Store::EventRecord record;
        record.seq = *seq;
        if (std::string problem = CheckEvent(event, record); !problem.empty()) {
            parsed.rejected.push_back({seq, std::move(problem)});
            continue;
        }
        parsed.events.push_back(std::move(record));
    }
    return parsed;
}

} // namespace LiveOps
