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

constexpr float FLOAT_THRESHOLD = 0.001f;
constexpr float MUSIC_VOLUME_THRESHOLD = 0.01f;
constexpr float AD_TIMEOUT_THRESHOLD = 0.005f;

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
    _specPresentNLevels = D::SPEC_PRESENT_N_LEVELS;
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
        _store.GetInt("rewardCrystalsOnWatchInMarket", D::REWARD_CRYSTALS_ON_WATCH_IN_MARKET);
    _giftBallLevelsInterval = _store.GetInt("giftBallLevelsInterval", D::GIFT_BALL_LEVELS_INTERVAL);
    _abTestGroup = _store.GetString("ab_test_group", D::STORED_AB_TEST_GROUP);
    ad_ContinueType = _store.GetInt("ad_ContinueType", D::AD_CONTINUE_TYPE);
    ad_CrystalsMultType = _store.GetInt("ad_CrystalsMultType", D::AD_CRYSTALS_MULT_TYPE);
    ad_KeyRewardType = _store.GetInt("ad_KeyRewardType", D::AD_KEY_REWARD_TYPE);
    ad_EndLevelType = _store.GetInt("ad_EndLevelType", D::AD_END_LEVEL_TYPE);
    ad_InterTimeout = _store.GetFloat("ad_InterTimeout", D::AD_INTER_TIMEOUT);
    ad_RewardTimeout = _store.GetFloat("ad_RewardTimeout", D::AD_REWARD_TIMEOUT);
    ad_EndLevelStartFrom = _store.GetInt("ad_EndLevelStartFrom", D::AD_END_LEVEL_START_FROM);
    _ballSpeed = _store.GetFloat("ballSpeed", D::STORED_BALL_SPEED);
    _endLevelDelay = _store.GetFloat("endLevelDelay", D::END_LEVEL_DELAY);
    _ballSpawnDelay = StoredBool("ballSpawnDelay", D::BALL_SPAWN_DELAY);
    _interstageDelay = _store.GetFloat("interstageDelay", D::INTERSTAGE_DELAY);
    _endLevelTimer = _store.GetFloat("endLevelTimer", D::END_LEVEL_TIMER);
    _indicatorMinimum = _store.GetFloat("indicatorMinimum", D::INDICATOR_MINIMUM);
    _indicatorMaximum = _store.GetFloat("indicatorMaximum", D::INDICATOR_MAXIMUM);
    _payCrystalsAmount = _store.GetInt("payCrystalsAmount", D::PAY_CRYSTALS_AMOUNT);
    _trajectoryWidth = _store.GetFloat("trajectoryWidth", D::TRAJECTORY_WIDTH);
    _trajectoryLength = _store.GetFloat("trajectoryLength", D::TRAJECTORY_LENGTH);
    _ballMassZeroTimer = _store.GetFloat("ballMassZeroTimer", D::BALL_MASS_ZERO_TIMER);
    _dominosLeftCount = _store.GetInt("dominosLeftCount", D::DOMINOS_LEFT_COUNT);
    _payCrystalsOnLoose = StoredBool("payCrystalsOnLoose", D::PAY_CRYSTALS_ON_LOOSE);
    _ballOpenPrice = _store.GetInt("ballOpenPrice", D::BALL_OPEN_PRICE);
    _ballOpenPrices = StoredIntList("ballOpenPrices", D::BALL_OPEN_PRICES);
    _planetPrices = StoredIntList("planetPrices", D::PLANET_PRICES);
    _crystalsMultFactor = _store.GetInt("crystalsMultFactor", D::CRYSTALS_MULT_FACTOR);
    _crystalsMultFrom = _store.GetInt("crystalsMultFrom", D::CRYSTALS_MULT_FROM);
    _levelsWithRate = StoredIntList("levelsWithRate", D::STORED_LEVELS_WITH_RATE);
    _notifyHour = _store.GetInt("notify_Hour", D::NOTIFY_HOUR);
    _musicVolume = _store.GetFloat("musicVolume_2", D::MUSIC_VOLUME);
    _loc_news_headers = StoredTextList("loc_notification_news_headers", D::LOC_NEWS_HEADERS);
    _loc_news_texts = StoredTextList("loc_notification_news_texts", D::LOC_NEWS_TEXTS);
    _loc_daily_headers = StoredTextList("loc_notification_daily_headers", D::LOC_DAILY_HEADERS);
    _loc_daily_texts = StoredTextList("loc_notification_daily_texts", D::LOC_DAILY_TEXTS);
    _present_names = StoredTextList("present_names", D::PRESENT_NAMES);
    _spec_present_names = StoredTextList("spec_present_names", D::SPEC_PRESENT_NAMES);
    _present_minutes = StoredIntList("present_minutes", D::PRESENT_MINUTES);
    _reward_crystals = StoredIntList("reward_crystals", D::REWARD_CRYSTALS);
    _minLevelForRateUs = _store.GetInt("minLevelForRateUs", D::MIN_LEVEL_FOR_RATE_US);
}

void RemoteSettingsHandler::Updated() {
    Log::Dev("Remote settings updated!!!");
    ApplySilently(_rewardCrystalsOnWatchInMarket, "rewardCrystalsOnWatchInMarket",
                  D::REWARD_CRYSTALS_ON_WATCH_IN_MARKET);
    ApplySilently(_giftBallLevelsInterval, "giftBallLevelsInterval", D::GIFT_BALL_LEVELS_INTERVAL);
    // Read and dropped: the count of levels between special presents is fixed.
    (void)RemoteInt("specPresentNLevels", D::SPEC_PRESENT_N_LEVELS);

    ApplyIntList(_planetPrices, "planetPrices", D::PLANET_PRICES, "planet prices updated");
    ApplyIntList(_ballOpenPrices, "ballOpenPrices", D::BALL_OPEN_PRICES, "ball open prices updated!");
    ApplyABTestGroup();
    if (const auto speed =
            ApplyFloat(_ballSpeed, "ballSpeed", D::BALL_SPEED, FLOAT_THRESHOLD, "Ball speed updated! {0}"))
        BallSpeedChanged.Raise(*this, *speed);
    ApplyFloat(_endLevelDelay, "endLevelDelay", D::END_LEVEL_DELAY, FLOAT_THRESHOLD,
               "end level delay updated! {0}");
    ApplyBool(_ballSpawnDelay, "ballSpawnDelay", D::BALL_SPAWN_DELAY, "ball spawn delay updated! {0}");
    ApplyFloat(_interstageDelay, "interstageDelay", D::INTERSTAGE_DELAY, FLOAT_THRESHOLD,
               "interstage delay updated! {0}");
    ApplyFloat(_endLevelTimer, "endLevelTimer", D::END_LEVEL_TIMER, FLOAT_THRESHOLD,
               "end level timer updated! {0}");
    ApplyFloat(_indicatorMinimum, "indicatorMinimum", D::INDICATOR_MINIMUM, FLOAT_THRESHOLD,
               "indicator minimum updated! {0}");
    ApplyFloat(_indicatorMaximum, "indicatorMaximum", D::INDICATOR_MAXIMUM, FLOAT_THRESHOLD,
               "indicator maximum updated! {0}");
    // A remote 0 would make continuing free; it is never taken.
    ApplyInt(_payCrystalsAmount, "payCrystalsAmount", D::PAY_CRYSTALS_AMOUNT, "pay crystals updated! {0}",
             true);
    ApplyFloat(_trajectoryWidth, "trajectoryWidth", D::TRAJECTORY_WIDTH, FLOAT_THRESHOLD,
               "trajectory width changed! {0}");
    ApplyFloat(_musicVolume, "musicVolume_2", D::MUSIC_VOLUME, MUSIC_VOLUME_THRESHOLD,
               "music volume updated: {0}");
    ApplyFloat(_trajectoryLength, "trajectoryLength", D::TRAJECTORY_LENGTH, FLOAT_THRESHOLD,
               "trajectory length updated!");
    ApplyFloat(_ballMassZeroTimer, "ballMassZeroTimer", D::BALL_MASS_ZERO_TIMER, FLOAT_THRESHOLD,
               "ball mass zero timer updated! {0}");
    ApplyInt(_dominosLeftCount, "dominosLeftCount", D::DOMINOS_LEFT_COUNT, "dominos left count updated! {0}");
    ApplyInt(ad_ContinueType, "ad_ContinueType", D::AD_CONTINUE_TYPE, "continue ad type updated! {0}");
    ApplyInt(ad_EndLevelType, "ad_EndLevelType", D::AD_END_LEVEL_TYPE, "level end ad type updated! {0}");
    ApplyInt(ad_KeyRewardType, "ad_KeyRewardType", D::AD_KEY_REWARD_TYPE, "keys reward ad type updated! {0}");
    ApplyInt(ad_CrystalsMultType, "ad_CrystalsMultType", D::AD_CRYSTALS_MULT_TYPE,
             "crystals mult ad type updated! {0}");
    ApplyFloat(ad_InterTimeout, "ad_InterTimeout", D::AD_INTER_TIMEOUT, AD_TIMEOUT_THRESHOLD,
               "Inter timeout updated! {0}");
    ApplyFloat(ad_RewardTimeout, "ad_RewardTimeout", D::AD_REWARD_TIMEOUT, AD_TIMEOUT_THRESHOLD,
               "Reward timeout updated! {0}");
    ApplyInt(ad_EndLevelStartFrom, "ad_EndLevelStartFrom", D::AD_END_LEVEL_START_FROM,
             "AD level start from updated! {0}");
    ApplyBool(_payCrystalsOnLoose, "payCrystalsOnLoose", D::PAY_CRYSTALS_ON_LOOSE,
              "pay crystals on loose updated! {0}");
    ApplyInt(_ballOpenPrice, "ballOpenPrice", D::BALL_OPEN_PRICE, "Ball open price updated! {0}");
    ApplyInt(_crystalsMultFactor, "crystalsMultFactor", D::CRYSTALS_MULT_FACTOR,
             "Crystals mult factor updated! {0}");
    ApplyInt(_crystalsMultFrom, "crystalsMultFrom", D::CRYSTALS_MULT_FROM, "Crystals mult from updated! {0}");
    ApplyLevelsWithRate();
    ApplyInt(_notifyHour, "notify_Hour", D::NOTIFY_HOUR, "notify hour updated! {0}");
    ApplyInt(_minLevelForRateUs, "minLevelForRateUs", D::MIN_LEVEL_FOR_RATE_US, "min levels for rate us {0}");
    ApplyTextList(_present_names, "present_names", D::PRESENT_NAMES, "present names updated! {0}");
    ApplyTextList(_spec_present_names, "spec_present_names", D::SPEC_PRESENT_NAMES,
                  "special present names updated! {0}");
    ApplyIntList(_present_minutes, "present_minutes", D::PRESENT_MINUTES, "present minutes updated! {0}");
    ApplyIntList(_reward_crystals, "reward_crystals", D::REWARD_CRYSTALS, "reward crystals updated! {0}");
    ApplyTextList(_loc_news_headers, "loc_notification_news_headers", D::LOC_NEWS_HEADERS,
                  "news headers updated! {0}");
    ApplyTextList(_loc_news_texts, "loc_notification_news_texts", D::LOC_NEWS_TEXTS,
                  "news text updated! {0}");
    ApplyTextList(_loc_daily_headers, "loc_notification_daily_headers", D::LOC_DAILY_HEADERS,
                  "daily headers updated! {0}");
    ApplyTextList(_loc_daily_texts, "loc_notification_daily_texts", D::LOC_DAILY_TEXTS,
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
    const auto value = RemoteText("ab_test_group", D::AB_TEST_GROUP);
    if (!value || value->empty() || *value == _abTestGroup) return;
    if (_setImmediately) _abTestGroup = *value;
    _store.SetString("ab_test_group", *value);
}

void RemoteSettingsHandler::ApplyLevelsWithRate() {
    const auto text = RemoteText("levelsWithRate", D::LEVELS_WITH_RATE);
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
