#pragma once

#include "platform/core/Event.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Tuning values served by a remote key/value service. Values are ints, floats, booleans or texts
// (lists travel as text). Main thread only; the events are raised there.
class IRemoteSettings {
public:
    virtual ~IRemoteSettings() = default;

    // Whether the service holds a value of any kind under `key`.
    virtual bool HasKey(std::string_view key) const = 0;

    // The value under `key` when it is of the asked kind. Nothing for an absent key; nothing for a value
    // of another kind either, after a warning that names the document and the key.
    virtual std::optional<std::int32_t> FindInt(std::string_view key) const = 0;
    virtual std::optional<float> FindFloat(std::string_view key) const = 0;
    virtual std::optional<bool> FindBool(std::string_view key) const = 0;
    virtual std::optional<std::string> FindString(std::string_view key) const = 0;

    // Typed reads with a default, returned when the service has no usable value for the key.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const {
        return FindInt(key).value_or(defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const {
        return FindFloat(key).value_or(defaultValue);
    }
    bool GetBool(std::string_view key, bool defaultValue) const {
        return FindBool(key).value_or(defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const {
        if (auto value = FindString(key)) return std::move(*value);
        return std::string(defaultValue);
    }

    // Whether the values now held came from the server's latest answer.
    virtual bool WasLastUpdatedFromServer() const = 0;
    // Asks for a fresh copy; the answer arrives later through the events.
    virtual void UpdateNow() = 0;

    // Raised when new values have been taken in.
    virtual Event<>& OnUpdated() = 0;
    // Raised after every fetch: (values came from the server, any value changed, server response code).
    virtual Event<bool, bool, int>& OnCompleted() = 0;
};

} // namespace Platform
