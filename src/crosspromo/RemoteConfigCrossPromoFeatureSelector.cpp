/*
 * Chooses configuration keys by a fixed prefix and a postfix worked out from the remote variant.
 * Callers of Initialize wait in a list until a server update arrives or Tick has counted enough
 * time, and Answer then releases them all with true. Later server updates still rework the
 * postfix, so key matches can change after the answer.
 */
#include "crosspromo/RemoteConfigCrossPromoFeatureSelector.h"

#include "platform/core/Log.h"
#include "remote/GameRemoteConfig.h"

namespace CrossPromo {

RemoteConfigCrossPromoFeatureSelector::RemoteConfigCrossPromoFeatureSelector(Remote::GameRemoteConfig& config,
                                                                             std::string featurePrefix)
    : _config(config), _prefix(std::move(featurePrefix)) {
    _updated = _config.OnUpdated.Subscribe([this](bool fromServer) {
        // Before the first answer, an update that is not from the server leaves the postfix empty;
        // once a postfix exists, any update refreshes it.
        if (!_postfix.empty() || fromServer) WorkOutPostfix();
        if (fromServer) Answer();
    });
    if (_config.Initialized()) {
        WorkOutPostfix();
        _ready = true;
    }
}

RemoteConfigCrossPromoFeatureSelector::~RemoteConfigCrossPromoFeatureSelector() {
    _config.OnUpdated.Unsubscribe(_updated);
}

// An empty variant gives "android", and variant "b" gives "android_b".
void RemoteConfigCrossPromoFeatureSelector::WorkOutPostfix() {
    const std::string& variant = _config.CrossPromoFeature();
    _postfix = variant.empty() ? std::string(BASE_POSTFIX) : std::string(BASE_POSTFIX) + "_" + variant;
}

void RemoteConfigCrossPromoFeatureSelector::Initialize(std::function<void(bool)> done) {
    if (_ready) {
        done(true);
        return;
    }
    _waiting.push_back(std::move(done));
}

void RemoteConfigCrossPromoFeatureSelector::Answer() {
    if (_ready) return;
    if (_postfix.empty()) WorkOutPostfix();
    _ready = true;
    // The list is moved out and _ready set before the calls, so a callback that calls Initialize
    // again is answered at once and does not alter the list being walked.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& done : waiting)
        done(true);
}

void RemoteConfigCrossPromoFeatureSelector::Tick(double deltaSeconds) {
    // Time counts only while someone waits; with steps of 0.5 seconds the sixth reaches 3.0 and
    // answers.
    if (_ready || _waiting.empty()) return;
    _waited += deltaSeconds;
    if (_waited < WAIT_SECONDS) return;
    Platform::Log::Dev("CrossPromo: no remote configuration from the server yet; choosing features with "
                       "the values held (\"CrossPromoFeature\" = \"" +
                       _config.CrossPromoFeature() + "\")");
    Answer();
}

bool RemoteConfigCrossPromoFeatureSelector::IsCrossPromo(std::string_view key) const {
    // Matching the end separates variants: "promo_soccer_android_b" does not match the plain
    // "android" postfix. An empty postfix matches nothing here, although every string ends with
    // it.
    return !_postfix.empty() && key.starts_with(_prefix) && key.ends_with(_postfix);
}

std::string RemoteConfigCrossPromoFeatureSelector::CrossPromoName(std::string_view key) const {
    return NameBetween(key, _prefix, _postfix);
}

std::string RemoteConfigCrossPromoFeatureSelector::NameBetween(std::string_view key, std::string_view prefix,
                                                              std::string_view postfix) {
    if (key == prefix) return std::string(key);
    // Two separators around the name: a key shorter than prefix + postfix + 2 has no name (a negative
    // length otherwise).
    const std::size_t around = prefix.size() + postfix.size() + 2;
    if (key.size() < around) return {};
    // With prefix "promo" and postfix "android", around is 5 + 7 + 2 = 14, so the 20 characters of
    // "promo_soccer_android" leave 6 from index 6: "soccer".
    return std::string(key.substr(prefix.size() + 1, key.size() - around));
}

} // namespace CrossPromo
