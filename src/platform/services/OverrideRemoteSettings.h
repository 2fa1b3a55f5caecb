#pragma once

#include "platform/services/IRemoteSettings.h"

#include <map>
#include <string>

namespace Platform {

// A remote-settings service with the developer's own values laid over another's: a key set here answers
// from here, every other key from the service below. Setting or dropping a value raises OnUpdated, so
// the game takes it in as it takes a new remote document. Events of the service below pass through.
class OverrideRemoteSettings final : public IRemoteSettings {
public:
    explicit OverrideRemoteSettings(IRemoteSettings& inner);
    ~OverrideRemoteSettings() override;
    OverrideRemoteSettings(const OverrideRemoteSettings&) = delete;
    OverrideRemoteSettings& operator=(const OverrideRemoteSettings&) = delete;

    // The value as text, read as the kind asked for ("true"/"false" for booleans; lists as their text).
    void Set(std::string_view key, std::string_view text);
    void Drop(std::string_view key);
    void DropAll();
    bool IsSet(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& Overrides() const { return _values; }

    bool HasKey(std::string_view key) const override;
    std::optional<std::int32_t> FindInt(std::string_view key) const override;
    std::optional<float> FindFloat(std::string_view key) const override;
    std::optional<bool> FindBool(std::string_view key) const override;
    std::optional<std::string> FindString(std::string_view key) const override;
    bool WasLastUpdatedFromServer() const override { return _inner.WasLastUpdatedFromServer(); }
    void UpdateNow() override { _inner.UpdateNow(); }
    Event<>& OnUpdated() override { return _onUpdated; }
    Event<bool, bool, int>& OnCompleted() override { return _onCompleted; }

private:
    const std::string* Find(std::string_view key) const;
    void WrongKind(std::string_view key, std::string_view wanted) const;

    IRemoteSettings& _inner;
    std::map<std::string, std::string, std::less<>> _values;
    Event<> _onUpdated;
    Event<bool, bool, int> _onCompleted;
    Subscription _innerUpdated = 0;
    Subscription _innerCompleted = 0;
};

} // namespace Platform
