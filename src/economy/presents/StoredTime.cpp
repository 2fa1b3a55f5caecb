/*
 * Converts UTC moments to decimal text for the key-value store and back. Writing goes through
 * local time and reading returns to UTC, so callers handle UTC on both sides. A missing key gives
 * the caller's fallback silently, while unreadable text gives it with a warning.
 */
#include "economy/presents/StoredTime.h"

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

#include <charconv>

namespace Economy::Presents {

std::string StoredTime::ToText(Platform::DateTime utc) {
    return std::to_string(utc.ToLocalTime().ToBinary());
}

std::optional<Platform::DateTime> StoredTime::FromText(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so without the end check "12ab" would
    // pass as 12. A number too large for 64 bits is refused through ec.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return Platform::DateTime::FromBinary(value).ToUniversalTime();
}

Platform::DateTime StoredTime::Read(const Platform::KeyValueStore& store, std::string_view key,
                                    Platform::DateTime fallback) {
    if (!store.HasKey(key)) return fallback;
    const std::string text = store.GetString(key);
    if (const auto time = FromText(text)) return *time;
    Platform::Log::Warning("stored \"" + std::string(key) + "\" (\"" + text.substr(0, 40) +
                           "\") is not a time; counted from now");
    return fallback;
}

void StoredTime::Write(Platform::KeyValueStore& store, std::string_view key, Platform::DateTime utc) {
    store.SetString(key, ToText(utc));
}

} // namespace Economy::Presents
