#pragma once

#include "platform/core/Task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A remote-configuration service: named fields fetched from a server and taken into use by Activate.
// Reads see the activated values only. Main thread only.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    // The keys the activated values hold.
    virtual std::vector<std::string> Keys() const = 0;
    // The value under `key` read as the asked kind; nothing when the key is absent or its value does not
    // read as that kind (the service warns once about such a value).
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual std::optional<std::int64_t> GetLong(std::string_view key) const = 0;
    virtual std::optional<double> GetDouble(std::string_view key) const = 0;
    virtual std::optional<bool> GetBool(std::string_view key) const = 0;

    // Asks for a fresh copy (`cacheExpirySeconds` 0: always the server's). The task completes on the main
    // thread: true when a copy was fetched, false on a fault. A fetch asked for while one is running
    // shares its task.
    virtual Task<bool> FetchAsync(double cacheExpirySeconds) = 0;
    // Takes the fetched copy into use; true when that changed a value.
    virtual bool Activate() = 0;
};

} // namespace Platform
