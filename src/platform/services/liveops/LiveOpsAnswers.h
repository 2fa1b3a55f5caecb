#pragma once

#include "platform/json/JsonReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::LiveOps {

// Readers of the live-ops server's answers, each on the raw bytes of a body so that fuzz targets and
// tests reach them without a server. None throws; each reports what is wrong in `problem`.

// A document answer ("remote-settings": `values`; "remote-config": `fields`): the members object of
// scalar values (number, boolean, text) and the group. Members of other kinds are left out and named in
// `skipped`.
struct DocumentAnswer {
    std::optional<OrderedJson> members;
    std::string group;
    std::string skipped; // "a, b": members left out, for one log line
    std::string problem;
};
DocumentAnswer ParseDocumentAnswer(std::string_view body, std::string_view membersName);

// The collector's answer to a batch: {"stored": n, "duplicates": n, "rejected": [...]}.
struct EventsAnswer {
    bool ok = false;
    std::int64_t stored = 0;
    std::int64_t duplicates = 0;
    std::int64_t rejected = 0;
    std::string firstRejection; // the first rejected event's message, for one log line
    std::string problem;
};
EventsAnswer ParseEventsAnswer(std::string_view body);

// An error answer {"error": {"code", "message"}}: "code: message", or nothing for any other body.
std::optional<std::string> ParseErrorAnswer(std::string_view body);

// Whether a Content-Type header names JSON in UTF-8 (a charset other than utf-8 is refused).
bool IsJsonContentType(std::string_view contentType);

// Parses JSON of at most `maxDepth` levels of nesting; nothing (with `problem` set) otherwise.
std::optional<OrderedJson> ParseLimited(std::string_view body, std::string& problem, int maxDepth = 16);

} // namespace Platform::LiveOps
