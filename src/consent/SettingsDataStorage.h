#pragma once

#include "consent/IDataStorage.h"

namespace Platform {
class KeyValueStore;
}

namespace Consent {

// The consent answers in the stored settings: bools as int 1 or 0, read as true only for 1. Each
// answer is flushed at once, so a choice the player made survives a crash right after it.
class SettingsDataStorage final : public IDataStorage {
public:
    explicit SettingsDataStorage(Platform::KeyValueStore& store) : _store(store) {}

    bool HasKey(std::string_view key) const override;
    void SetBool(std::string_view key, bool value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool GetBool(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;

private:
    Platform::KeyValueStore& _store;
};

} // namespace Consent
