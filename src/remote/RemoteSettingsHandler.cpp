#include "remote/RemoteSettingsHandler.h"

#include "platform/core/Log.h"
#include "platform/services/IRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteDefaults.h"
#include "util/BoolText.h"
#include "util/ListText.h"

#include <charconv>
#include <cmath>

namespace Remote {
namespace D = RemoteDefaults;
using Platform::Log;

namespace {

constexpr float FloatThreshold = 0.001f;
constexpr float MusicVolumeThreshold = 0.01f;
constexpr float AdTimeoutThreshold = 0.005f;

std::string ToText(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}
std::string ToText(std::int32_t value) {
    return std::to_string(value);
}

std::string Format(std::string_view message, std::string_view value) {
    std::string line(message);
    if (const auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, value);
    return line;
}

} // namespace

RemoteSettingsHandler::RemoteSettingsHandler(Platform::IRemoteSettings& remote,
                                             Platform::KeyValueStore& store)
    : _remote(remote), _store(store) {
    _setImmediately = true;
    _updatedSubscription = _remote.OnUpdated().Subscribe([this] { OnServiceUpdated(); });
    _completedSubscription =
        _remote.OnCompleted().Subscribe([this](bool fromServer, bool changed, int response) {
            OnServiceCompleted(fromServer, changed, response);
        });
    LoadStored();
    _specPresentNLevels = D::SpecPresentNLevels;
    Log::Dev("remote settings inited");
    Updated();
}

RemoteSettingsHandler::~RemoteSettingsHandler() {
    _remote.OnUpdated().Unsubscribe(_updatedSubscription);
    _remote.OnCompleted().Unsubscribe(_completedSubscription);
}

void RemoteSettingsHandler::OnServiceUpdated() {
    Log::Dev("RemoteSettings.Updated");
    Updated();
}

void RemoteSettingsHandler::OnServiceCompleted(bool fromServer, bool, int) {
    if (!fromServer) return;
    Log::Dev("RemoteSettings.Completed");
    Updated();
}

void RemoteSettingsHandler::LoadStored() {
    _rewardCrystalsOnWatchInMarket =
        _store.GetInt("rewardCrystalsOnWatchInMarket", D::RewardCrystalsOnWatchInMarket);
    _giftBallLevelsInterval = _store.GetInt("giftBallLevelsInterval", D::GiftBallLevelsInterval);
    _abTestGroup = _store.GetString("ab_test_group", D::StoredABTestGroup);
    ad_ContinueType = _store.GetInt("ad_ContinueType", D::AdContinueType);
    ad_CrystalsMultType = _store.GetInt("ad_CrystalsMultType", D::AdCrystalsMultType);
    ad_KeyRewardType = _store.GetInt("ad_KeyRewardType", D::AdKeyRewardType);
    ad_EndLevelType = _store.GetInt("ad_EndLevelType", D::AdEndLevelType);
    ad_InterTimeout = _store.GetFloat("ad_InterTimeout", D::AdInterTimeout);
    ad_RewardTimeout = _store.GetFloat("ad_RewardTimeout", D::AdRewardTimeout);
    ad_EndLevelStartFrom = _store.GetInt("ad_EndLevelStartFrom", D::AdEndLevelStartFrom);
    _ballSpeed = _store.GetFloat("ballSpeed", D::StoredBallSpeed);
    _endLevelDelay = _store.GetFloat("endLevelDelay", D::EndLevelDelay);
    _ballSpawnDelay = StoredBool("ballSpawnDelay", D::BallSpawnDelay);
    _interstageDelay = _store.GetFloat("interstageDelay", D::InterstageDelay);
    _endLevelTimer = _store.GetFloat("endLevelTimer", D::EndLevelTimer);
    _indicatorMinimum = _store.GetFloat("indicatorMinimum", D::IndicatorMinimum);
    _indicatorMaximum = _store.GetFloat("indicatorMaximum", D::IndicatorMaximum);
    _payCrystalsAmount = _store.GetInt("payCrystalsAmount", D::PayCrystalsAmount);
    _trajectoryWidth = _store.GetFloat("trajectoryWidth", D::TrajectoryWidth);
    _trajectoryLength = _store.GetFloat("trajectoryLength", D::TrajectoryLength);
    _ballMassZeroTimer = _store.GetFloat("ballMassZeroTimer", D::BallMassZeroTimer);
    _dominosLeftCount = _store.GetInt("dominosLeftCount", D::DominosLeftCount);
    _payCrystalsOnLoose = StoredBool("payCrystalsOnLoose", D::PayCrystalsOnLoose);
    _ballOpenPrice = _store.GetInt("ballOpenPrice", D::BallOpenPrice);
    _ballOpenPrices = StoredIntList("ballOpenPrices", D::BallOpenPrices);
    _planetPrices = StoredIntList("planetPrices", D::PlanetPrices);
    _crystalsMultFactor = _store.GetInt("crystalsMultFactor", D::CrystalsMultFactor);
    _crystalsMultFrom = _store.GetInt("crystalsMultFrom", D::CrystalsMultFrom);
    _levelsWithRate = StoredIntList("levelsWithRate", D::StoredLevelsWithRate);
    _notifyHour = _store.GetInt("notify_Hour", D::NotifyHour);
    _musicVolume = _store.GetFloat("musicVolume_2", D::MusicVolume);
    _loc_news_headers = StoredTextList("loc_notification_news_headers", D::LocNewsHeaders);
    _loc_news_texts = StoredTextList("loc_notification_news_texts", D::LocNewsTexts);
    _loc_daily_headers = StoredTextList("loc_notification_daily_headers", D::LocDailyHeaders);
    _loc_daily_texts = StoredTextList("loc_notification_daily_texts", D::LocDailyTexts);
    _present_names = StoredTextList("present_names", D::PresentNames);
    _spec_present_names = StoredTextList("spec_present_names", D::SpecPresentNames);
    _present_minutes = StoredIntList("present_minutes", D::PresentMinutes);
    _reward_crystals = StoredIntList("reward_crystals", D::RewardCrystals);
    _minLevelForRateUs = _store.GetInt("minLevelForRateUs", D::MinLevelForRateUs);
}

void RemoteSettingsHandler::Updated() {
    Log::Dev("Remote settings updated!!!");
    ApplySilently(_rewardCrystalsOnWatchInMarket, "rewardCrystalsOnWatchInMarket",
                  D::RewardCrystalsOnWatchInMarket);
    ApplySilently(_giftBallLevelsInterval, "giftBallLevelsInterval", D::GiftBallLevelsInterval);
    // Read and dropped: the count of levels between special presents is fixed.
    (void)RemoteInt("specPresentNLevels", D::SpecPresentNLevels);

    ApplyIntList(_planetPrices, "planetPrices", D::PlanetPrices, "planet prices updated");
    ApplyIntList(_ballOpenPrices, "ballOpenPrices", D::BallOpenPrices, "ball open prices updated!");
    ApplyABTestGroup();
    if (const auto speed =
            ApplyFloat(_ballSpeed, "ballSpeed", D::BallSpeed, FloatThreshold, "Ball speed updated! {0}"))
        BallSpeedChanged.Raise(*this, *speed);
    ApplyFloat(_endLevelDelay, "endLevelDelay", D::EndLevelDelay, FloatThreshold,
               "end level delay updated! {0}");
    ApplyBool(_ballSpawnDelay, "ballSpawnDelay", D::BallSpawnDelay, "ball spawn delay updated! {0}");
    ApplyFloat(_interstageDelay, "interstageDelay", D::InterstageDelay, FloatThreshold,
               "interstage delay updated! {0}");
    ApplyFloat(_endLevelTimer, "endLevelTimer", D::EndLevelTimer, FloatThreshold,
               "end level timer updated! {0}");
    ApplyFloat(_indicatorMinimum, "indicatorMinimum", D::IndicatorMinimum, FloatThreshold,
               "indicator minimum updated! {0}");
    ApplyFloat(_indicatorMaximum, "indicatorMaximum", D::IndicatorMaximum, FloatThreshold,
               "indicator maximum updated! {0}");
    // A remote 0 would make continuing free; it is never taken.
    ApplyInt(_payCrystalsAmount, "payCrystalsAmount", D::PayCrystalsAmount, "pay crystals updated! {0}",
             true);
    ApplyFloat(_trajectoryWidth, "trajectoryWidth", D::TrajectoryWidth, FloatThreshold,
               "trajectory width changed! {0}");
    ApplyFloat(_musicVolume, "musicVolume_2", D::MusicVolume, MusicVolumeThreshold,
               "music volume updated: {0}");
    ApplyFloat(_trajectoryLength, "trajectoryLength", D::TrajectoryLength, FloatThreshold,
               "trajectory length updated!");
    ApplyFloat(_ballMassZeroTimer, "ballMassZeroTimer", D::BallMassZeroTimer, FloatThreshold,
               "ball mass zero timer updated! {0}");
    ApplyInt(_dominosLeftCount, "dominosLeftCount", D::DominosLeftCount, "dominos left count updated! {0}");
    ApplyInt(ad_ContinueType, "ad_ContinueType", D::AdContinueType, "continue ad type updated! {0}");
    ApplyInt(ad_EndLevelType, "ad_EndLevelType", D::AdEndLevelType, "level end ad type updated! {0}");
    ApplyInt(ad_KeyRewardType, "ad_KeyRewardType", D::AdKeyRewardType, "keys reward ad type updated! {0}");
    ApplyInt(ad_CrystalsMultType, "ad_CrystalsMultType", D::AdCrystalsMultType,
             "crystals mult ad type updated! {0}");
    ApplyFloat(ad_InterTimeout, "ad_InterTimeout", D::AdInterTimeout, AdTimeoutThreshold,
               "Inter timeout updated! {0}");
    ApplyFloat(ad_RewardTimeout, "ad_RewardTimeout", D::AdRewardTimeout, AdTimeoutThreshold,
               "Reward timeout updated! {0}");
    ApplyInt(ad_EndLevelStartFrom, "ad_EndLevelStartFrom", D::AdEndLevelStartFrom,
             "AD level start from updated! {0}");
    ApplyBool(_payCrystalsOnLoose, "payCrystalsOnLoose", D::PayCrystalsOnLoose,
              "pay crystals on loose updated! {0}");
    ApplyInt(_ballOpenPrice, "ballOpenPrice", D::BallOpenPrice, "Ball open price updated! {0}");
    ApplyInt(_crystalsMultFactor, "crystalsMultFactor", D::CrystalsMultFactor,
             "Crystals mult factor updated! {0}");
    ApplyInt(_crystalsMultFrom, "crystalsMultFrom", D::CrystalsMultFrom, "Crystals mult from updated! {0}");
    ApplyLevelsWithRate();
    ApplyInt(_notifyHour, "notify_Hour", D::NotifyHour, "notify hour updated! {0}");
    ApplyInt(_minLevelForRateUs, "minLevelForRateUs", D::MinLevelForRateUs, "min levels for rate us {0}");
    ApplyTextList(_present_names, "present_names", D::PresentNames, "present names updated! {0}");
    ApplyTextList(_spec_present_names, "spec_present_names", D::SpecPresentNames,
                  "special present names updated! {0}");
    ApplyIntList(_present_minutes, "present_minutes", D::PresentMinutes, "present minutes updated! {0}");
    ApplyIntList(_reward_crystals, "reward_crystals", D::RewardCrystals, "reward crystals updated! {0}");
    ApplyTextList(_loc_news_headers, "loc_notification_news_headers", D::LocNewsHeaders,
                  "news headers updated! {0}");
    ApplyTextList(_loc_news_texts, "loc_notification_news_texts", D::LocNewsTexts, "news text updated! {0}");
    ApplyTextList(_loc_daily_headers, "loc_notification_daily_headers", D::LocDailyHeaders,
                  "daily headers updated! {0}");
    ApplyTextList(_loc_daily_texts, "loc_notification_daily_texts", D::LocDailyTexts,
                  "daily texts updated! {0}");

    OnUpdate.Raise();
    _store.Flush();
}

// --- reads of the service ---

std::optional<std::int32_t> RemoteSettingsHandler::RemoteInt(std::string_view key,
                                                             std::int32_t remoteDefault) const {
    if (!_remote.HasKey(key)) return remoteDefault;
    return _remote.FindInt(key);
}

std::optional<float> RemoteSettingsHandler::RemoteFloat(std::string_view key, float remoteDefault) const {
    if (!_remote.HasKey(key)) return remoteDefault;
    return _remote.FindFloat(key);
}

std::optional<bool> RemoteSettingsHandler::RemoteBool(std::string_view key, bool remoteDefault) const {
    if (!_remote.HasKey(key)) return remoteDefault;
    return _remote.FindBool(key);
}

std::optional<std::string> RemoteSettingsHandler::RemoteText(std::string_view key,
                                                             std::string_view remoteDefault) const {
    if (!_remote.HasKey(key)) return std::string(remoteDefault);
    return _remote.FindString(key);
}

std::optional<RemoteSettingsHandler::IntList>
RemoteSettingsHandler::RemoteIntList(std::string_view key, std::string_view text) const {
    std::string badItem;
    auto list = Util::ListText::ParseInts(text, &badItem);
    if (!list)
        Log::Warning("remote settings: \"" + std::string(key) + "\": item \"" + badItem +
                     "\" is not a decimal int; keeping the previous list");
    return list;
}

// --- change tests ---

void RemoteSettingsHandler::ApplyInt(std::int32_t& field, std::string_view key, std::int32_t remoteDefault,
                                     std::string_view message, bool zeroIgnored) {
    const auto value = RemoteInt(key, remoteDefault);
    if (!value || *value == field || (zeroIgnored && *value == 0)) return;
    Log::Dev(Format(message, ToText(*value)));
    if (_setImmediately) field = *value;
    _store.SetInt(key, *value);
}

std::optional<float> RemoteSettingsHandler::ApplyFloat(float& field, std::string_view key,
                                                       float remoteDefault, float threshold,
                                                       std::string_view message) {
    const auto value = RemoteFloat(key, remoteDefault);
    // A difference equal to the threshold is no change.
    if (!value || !(std::fabs(*value - field) > threshold)) return std::nullopt;
    Log::Dev(Format(message, ToText(*value)));
    if (_setImmediately) field = *value;
    _store.SetFloat(key, *value);
    return value;
}

void RemoteSettingsHandler::ApplyBool(bool& field, std::string_view key, bool remoteDefault,
                                      std::string_view message) {
    const auto value = RemoteBool(key, remoteDefault);
    if (!value || *value == field) return;
    Log::Dev(Format(message, Util::BoolText::ToText(*value)));
    if (_setImmediately) field = *value;
    _store.SetString(key, Util::BoolText::ToText(*value));
}

void RemoteSettingsHandler::ApplyIntList(IntList& field, std::string_view key, std::string_view remoteDefault,
                                         std::string_view message) {
    const auto text = RemoteText(key, remoteDefault);
    if (!text) return;
    auto list = RemoteIntList(key, *text);
    if (!list || *list == field) return;
    const std::string joined = Util::ListText::Join(*list);
    Log::Dev(Format(message, joined));
    _store.SetString(key, joined);
    if (_setImmediately) field = std::move(*list);
}

void RemoteSettingsHandler::ApplyTextList(TextList& field, std::string_view key,
                                          std::string_view remoteDefault, std::string_view message) {
    const auto text = RemoteText(key, remoteDefault);
    if (!text) return;
    auto list = Util::ListText::Split(*text);
    if (list == field) return;
    const std::string joined = Util::ListText::Join(list);
    Log::Dev(Format(message, joined));
    _store.SetString(key, joined);
    if (_setImmediately) field = std::move(list);
}

void RemoteSettingsHandler::ApplyABTestGroup() {
    const auto value = RemoteText("ab_test_group", D::ABTestGroup);
    if (!value || value->empty() || *value == _abTestGroup) return;
    if (_setImmediately) _abTestGroup = *value;
    _store.SetString("ab_test_group", *value);
}

void RemoteSettingsHandler::ApplyLevelsWithRate() {
    const auto text = RemoteText("levelsWithRate", D::LevelsWithRate);
    if (!text) return;
    auto list = RemoteIntList("levelsWithRate", *text);
    if (!list || *list == _levelsWithRate) return;
    Log::Dev("levels with rate updated! " + *text);
    // Stored exactly as received.
    _store.SetString("levelsWithRate", *text);
    if (_setImmediately) _levelsWithRate = std::move(*list);
}

void RemoteSettingsHandler::ApplySilently(std::int32_t& field, std::string_view key,
                                          std::int32_t remoteDefault) {
    const auto value = RemoteInt(key, remoteDefault);
    if (!value || *value == field) return;
    field = *value;
    _store.SetInt(key, *value);
}

// --- stored copies ---

bool RemoteSettingsHandler::StoredBool(std::string_view key, bool storedDefault) const {
    return Util::BoolText::Parse(_store.GetString(key, Util::BoolText::ToText(storedDefault)));
}

RemoteSettingsHandler::IntList RemoteSettingsHandler::StoredIntList(std::string_view key,
                                                                    std::string_view storedDefault) const {
    const std::string text = _store.GetString(key, storedDefault);
    std::string badItem;
    if (auto list = Util::ListText::ParseInts(text, &badItem)) return std::move(*list);
    Log::Warning("stored settings: \"" + std::string(key) + "\": item \"" + badItem +
                 "\" is not a decimal int; using the built-in list");
    return *Util::ListText::ParseInts(storedDefault);
}

RemoteSettingsHandler::TextList RemoteSettingsHandler::StoredTextList(std::string_view key,
                                                                      std::string_view storedDefault) const {
    return Util::ListText::Split(_store.GetString(key, storedDefault));
}

} // namespace Remote
