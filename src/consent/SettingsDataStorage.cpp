/*
 * Backs IDataStorage with the platform's key-value store, flushing after each write so an answer
 * doesn't wait for a later one.
 */
#include "consent/SettingsDataStorage.h"

#include "platform/store/KeyValueStore.h"

namespace Consent {

bool SettingsDataStorage::HasKey(std::string_view key) const {
    return _store.HasKey(key);
}

void SettingsDataStorage::SetBool(std::string_view key, bool value) {
    _store.SetInt(key, value ? 1 : 0);
    _store.Flush();
}

void SettingsDataStorage::SetString(std::string_view key, std::string_view value) {
    _store.SetString(key, value);
    _store.Flush();
}

bool SettingsDataStorage::GetBool(std::string_view key) const {
    // Only 1 reads as true; a key that was not stored falls back to 0, so an unanswered question
    // counts as no.
    return _store.GetInt(key, 0) == 1;
}

std::string SettingsDataStorage::GetString(std::string_view key) const {
    return _store.GetString(key);
}

} // namespace Consent
