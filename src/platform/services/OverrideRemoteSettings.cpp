/*
 * Answers settings lookups from a map of developer texts first, and from the wrapped service when
 * the key has no entry there. The typed lookups parse the stored text on each call; text that does
 * not fit the kind asked for gives nullopt, not the wrapped service's value. Changes to the map
 * raise this object's own update event, and the wrapped service's two events are raised again
 * through this object.
 */
#include "platform/services/OverrideRemoteSettings.h"

#include "platform/core/Log.h"

#include <charconv>
#include <cmath>

namespace Platform {

// Only a reference is kept, so the wrapped service must outlive this object: the destructor still
// unsubscribes from it. Without that step its events would call lambdas holding a dangling this.
OverrideRemoteSettings::OverrideRemoteSettings(IRemoteSettings& inner) : _inner(inner) {
    _innerUpdated = _inner.OnUpdated().Subscribe([this] { _onUpdated.Raise(); });
    _innerCompleted = _inner.OnCompleted().Subscribe(
        [this](bool fromServer, bool changed, int code) { _onCompleted.Raise(fromServer, changed, code); });
}

OverrideRemoteSettings::~OverrideRemoteSettings() {
    _inner.OnUpdated().Unsubscribe(_innerUpdated);
    _inner.OnCompleted().Unsubscribe(_innerCompleted);
}

void OverrideRemoteSettings::Set(std::string_view key, std::string_view text) {
    if (key.empty()) return;
    _values.insert_or_assign(std::string(key), std::string(text));
    Log::Dev("remote settings: developer value " + std::string(key) + " = " + std::string(text));
    // Raised after the map has changed, so a listener that reads the key sees the new text.
    // Setting the same text again raises it too.
    _onUpdated.Raise();
}

void OverrideRemoteSettings::Drop(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _onUpdated.Raise();
}

void OverrideRemoteSettings::DropAll() {
    if (_values.empty()) return;
    _values.clear();
    _onUpdated.Raise();
}

bool OverrideRemoteSettings::IsSet(std::string_view key) const {
    return Find(key) != nullptr;
}

const std::string* OverrideRemoteSettings::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void OverrideRemoteSettings::WrongKind(std::string_view key, std::string_view wanted) const {
    Log::Warning("remote settings: the developer value of \"" + std::string(key) + "\" is not " +
                 std::string(wanted) + "; the game keeps its own");
}

bool OverrideRemoteSettings::HasKey(std::string_view key) const {
    return Find(key) || _inner.HasKey(key);
}

std::optional<std::int32_t> OverrideRemoteSettings::FindInt(std::string_view key) const {
    const std::string* text = Find(key);
    if (!text) return _inner.FindInt(key);
    std::int32_t value = 0;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // The whole text must be used up: "12" gives 12, while "12abc", " 12", "+12", "" and
    // "3000000000" (beyond 32 bits signed) are refused.
    if (ec != std::errc() || ptr != end) {
        WrongKind(key, "an int");
        return std::nullopt;
    }
    return value;
}

std::optional<float> OverrideRemoteSettings::FindFloat(std::string_view key) const {
    const std::string* text = Find(key);
    if (!text) return _inner.FindFloat(key);
    float value = 0.0f;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // from_chars also reads "inf" and "nan", so those are turned away here.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        WrongKind(key, "a number");
        return std::nullopt;
    }
    return value;
}

std::optional<bool> OverrideRemoteSettings::FindBool(std::string_view key) const {
    const std::string* text = Find(key);
    if (!text) return _inner.FindBool(key);
    if (*text == "true") return true;
    if (*text == "false") return false;
    WrongKind(key, "true or false");
    return std::nullopt;
}

std::optional<std::string> OverrideRemoteSettings::FindString(std::string_view key) const {
    const std::string* text = Find(key);
    if (!text) return _inner.FindString(key);
    return *text;
}

} // namespace Platform
