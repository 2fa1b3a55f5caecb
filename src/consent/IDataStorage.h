/*
 * Key-value interface through which GdprModel reads and writes its answers, so the model doesn't
 * depend on the store that SettingsDataStorage puts behind it.
 */
#pragma once

#include <string>
#include <string_view>

namespace Consent {

// Where the consent module keeps its answers.
class IDataStorage {
public:
    virtual ~IDataStorage() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool GetBool(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
};

} // namespace Consent
