#pragma once

#include "liveops/store/EventRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace LiveOps {

// The shapes the protocol allows (docs/liveops-protocol.md).
bool IsDeviceId(std::string_view text);  // 4 to 64 of A-Z a-z 0-9 . _ -
bool IsGroupName(std::string_view text); // 1 to 32 of A-Z a-z 0-9 _ -
bool IsStreamId(std::string_view text);  // 8 to 64 of A-Z a-z 0-9 _ -
bool IsEventName(std::string_view text); // 1 to 64 of A-Z a-z 0-9 _ . -

// Whether JSON text nests arrays and objects deeper than `limit`, found by a scan that parses nothing.
bool NestsDeeperThan(std::string_view text, int limit);

// A request body of POST /v1/events, checked member by member.
struct ParsedBatch {
    struct Rejected {
        std::optional<std::int64_t> seq;
        std::string message;
    };
    // Set when the envelope is wrong: the whole batch is refused with this message.
    std::string error;
    bool badJson = false;
    std::string stream;
    std::vector<Store::EventRecord> events; // the events that pass
    std::vector<Rejected> rejected;         // the events that do not, in the order sent
};

struct BatchLimits {
    std::size_t maxEvents = 200;
};

ParsedBatch ParseEventBatch(std::string_view body, const BatchLimits& limits);

} // namespace LiveOps
