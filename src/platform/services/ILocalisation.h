#pragma once

#include "platform/core/Event.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Texts of the user interface in the player's language. A text may hold named placeholders such as
// "{LEVEL}"; they are filled from the registered parameter sources each time the text is fetched.
class ILocalisation {
public:
    // Answers a placeholder's name with its value, or nothing when it does not know the name.
    using ParameterSource = std::function<std::optional<std::string>(std::string_view name)>;
    using ParameterSourceId = std::uint64_t;

    // The language used when the one asked for has no table.
    static constexpr std::string_view FALLBACK_LANGUAGE = "English";

    virtual ~ILocalisation() = default;

    // The device's language as the name of a loaded table ("Russian"), or "English" when no table
    // matches it.
    virtual std::string DeviceLanguage() const = 0;
    virtual bool HasLanguage(std::string_view name) const = 0;
    // Switches to `name`, or to English when there is no such table, then raises OnLocalize.
    virtual void SetLanguage(std::string_view name) = 0;
    virtual const std::string& CurrentLanguage() const = 0;

    // The current language's text for `key`; else the English one; else the key itself.
    virtual std::string Get(std::string_view key) const = 0;

    // Sources are asked in registration order; the first answer wins. A placeholder nobody answers
    // stays in the text as written.
    virtual ParameterSourceId RegisterParameterSource(ParameterSource source) = 0;
    virtual void UnregisterParameterSource(ParameterSourceId id) = 0;

    // Asks every shown text to fetch itself again (after a language switch or a parameter change).
    virtual void LocaliseAll() = 0;
    virtual Event<>& OnLocalize() = 0;
};

} // namespace Platform
