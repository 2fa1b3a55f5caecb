#pragma once

#include "platform/core/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class KeyValueStore;
}

namespace Economy::Presents {

// A moment kept in the store: the decimal text of the 64-bit binary form of a local time (the UTC
// moment with the top bit set, so the number is negative). Times are handled in UTC in memory, so a
// change of daylight saving never moves a present's wait.
struct StoredTime {
    static std::string ToText(Platform::DateTime utc);
    // Nothing when the text is not a whole 64-bit number.
    static std::optional<Platform::DateTime> FromText(std::string_view text);
    // The stored time of `key` in UTC; `fallback` when absent, and, with a warning naming the key and
    // the value, when it is not a time.
    static Platform::DateTime Read(const Platform::KeyValueStore& store, std::string_view key,
                                   Platform::DateTime fallback);
    static void Write(Platform::KeyValueStore& store, std::string_view key, Platform::DateTime utc);
};

} // namespace Economy::Presents
