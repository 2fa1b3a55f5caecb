#include "remote/RemoteSettingsHandler.h"

#include "platform/core/Log.h"
#include "platform/services/IRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteDefaults.h"
#include "util/BoolText.h"
#include "util/ListText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Remote {
namespace D = RemoteDefaults;
using Platform::Log;

namespace {

using IntRange = RemoteSettingsHandler::IntRange;
using FloatRange = RemoteSettingsHandler::FloatRange;

constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();
// Prices, amounts and level numbers: never below 0.
constexpr IntRange AMOUNT{0, INT_MAX32};
// Counted in levels, and used to count levels: at least 1.
constexpr IntRange INTERVAL{1, INT_MAX32};
// What the level's crystals are multiplied by: below 1 the offer takes crystals away.
constexpr IntRange MULT_FACTOR{1, 1000};
constexpr IntRange HOUR{0, 23};
// Dominoes a stage may leave standing: no stage holds more pieces.
constexpr IntRange DOMINOES{0, 50000};
// Minutes until a present: up to a year.
constexpr IntRange PRESENT_MINUTES{0, 525600};
// Seconds of a pause in play (the victory screen, the next stage, the ball's weight).
constexpr FloatRange DELAY{0.0f, 60.0f};
// Seconds of a countdown or an advertisement's wait.
constexpr FloatRange DURATION{0.0f, 600.0f};
constexpr FloatRange INDICATOR_MINIMUM{0.0f, 10.0f};
constexpr FloatRange INDICATOR_MAXIMUM{0.01f, 10.0f};
constexpr FloatRange TRAJECTORY_WIDTH{0.0f, 10.0f};
constexpr FloatRange TRAJECTORY_LENGTH{0.0f, 100.0f};
constexpr FloatRange BALL_SPEED{0.0f, 1000.0f};
constexpr FloatRange VOLUME{0.0f, 1.0f};
// An advertisement's kind: 0 and 1 name one, every other value turns it off.
constexpr IntRange ANY{std::numeric_limits<std::int32_t>::min(), INT_MAX32};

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
        StoredInt("rewardCrystalsOnWatchInMarket", D::REWARD_CRYSTALS_ON_WATCH_IN_MARKET, AMOUNT);
    _giftBallLevelsInterval = StoredInt("giftBallLevelsInterval", D::GIFT_BALL_LEVELS_INTERVAL, INTERVAL);
    _abTestGroup = _store.GetString("ab_test_group", D::STORED_AB_TEST_GROUP);
    ad_ContinueType = _store.GetInt("ad_ContinueType", D::AD_CONTINUE_TYPE);
    ad_CrystalsMultType = _store.GetInt("ad_CrystalsMultType", D::AD_CRYSTALS_MULT_TYPE);
    ad_KeyRewardType = _store.GetInt("ad_KeyRewardType", D::AD_KEY_REWARD_TYPE);
    ad_EndLevelType = _store.GetInt("ad_EndLevelType", D::AD_END_LEVEL_TYPE);
    ad_InterTimeout = StoredFloat("ad_InterTimeout", D::AD_INTER_TIMEOUT, DURATION);
    ad_RewardTimeout = StoredFloat("ad_RewardTimeout", D::AD_REWARD_TIMEOUT, DURATION);
    ad_EndLevelStartFrom = StoredInt("ad_EndLevelStartFrom", D::AD_END_LEVEL_START_FROM, AMOUNT);
    _ballSpeed = StoredFloat("ballSpeed", D::STORED_BALL_SPEED, BALL_SPEED);
    _endLevelDelay = StoredFloat("endLevelDelay", D::END_LEVEL_DELAY, DELAY);
    _ballSpawnDelay = StoredBool("ballSpawnDelay", D::BALL_SPAWN_DELAY);
    _interstageDelay = StoredFloat("interstageDelay", D::INTERSTAGE_DELAY, DELAY);
    _endLevelTimer = StoredFloat("endLevelTimer", D::END_LEVEL_TIMER, DURATION);
    _indicatorMinimum = StoredFloat("indicatorMinimum", D::INDICATOR_MINIMUM, INDICATOR_MINIMUM);
    _indicatorMaximum = StoredFloat("indicatorMaximum", D::INDICATOR_MAXIMUM, INDICATOR_MAXIMUM);
    _payCrystalsAmount = StoredInt("payCrystalsAmount", D::PAY_CRYSTALS_AMOUNT, AMOUNT);
    _trajectoryWidth = StoredFloat("trajectoryWidth", D::TRAJECTORY_WIDTH, TRAJECTORY_WIDTH);
    _trajectoryLength = StoredFloat("trajectoryLength", D::TRAJECTORY_LENGTH, TRAJECTORY_LENGTH);
    _ballMassZeroTimer = StoredFloat("ballMassZeroTimer", D::BALL_MASS_ZERO_TIMER, DELAY);
    _dominosLeftCount = StoredInt("dominosLeftCount", D::DOMINOS_LEFT_COUNT, DOMINOES);
    _payCrystalsOnLoose = StoredBool("payCrystalsOnLoose", D::PAY_CRYSTALS_ON_LOOSE);
    _ballOpenPrice = StoredInt("ballOpenPrice", D::BALL_OPEN_PRICE, AMOUNT);
    _ballOpenPrices = StoredIntList("ballOpenPrices", D::BALL_OPEN_PRICES, AMOUNT);
    _planetPrices = StoredIntList("planetPrices", D::PLANET_PRICES, AMOUNT);
    _crystalsMultFactor = StoredInt("crystalsMultFactor", D::CRYSTALS_MULT_FACTOR, MULT_FACTOR);
    _crystalsMultFrom = StoredInt("crystalsMultFrom", D::CRYSTALS_MULT_FROM, AMOUNT);
    _levelsWithRate = StoredIntList("levelsWithRate", D::STORED_LEVELS_WITH_RATE, AMOUNT);
    _notifyHour = StoredInt("notify_Hour", D::NOTIFY_HOUR, HOUR);
    _musicVolume = StoredFloat("musicVolume_2", D::MUSIC_VOLUME, VOLUME);
    _loc_news_headers = StoredTextList("loc_notification_news_headers", D::LOC_NEWS_HEADERS);
    _loc_news_texts = StoredTextList("loc_notification_news_texts", D::LOC_NEWS_TEXTS);
    _loc_daily_headers = StoredTextList("loc_notification_daily_headers", D::LOC_DAILY_HEADERS);
    _loc_daily_texts = StoredTextList("loc_notification_daily_texts", D::LOC_DAILY_TEXTS);
    _present_names = StoredTextList("present_names", D::PRESENT_NAMES);
    _spec_present_names = StoredTextList("spec_present_names", D::SPEC_PRESENT_NAMES);
    _present_minutes = StoredIntList("present_minutes", D::PRESENT_MINUTES, PRESENT_MINUTES);
    _reward_crystals = StoredIntList("reward_crystals", D::REWARD_CRYSTALS, AMOUNT);
    _minLevelForRateUs = StoredInt("minLevelForRateUs", D::MIN_LEVEL_FOR_RATE_US, AMOUNT);
    if (_indicatorMinimum > _indicatorMaximum) {
        Log::Warning("stored settings: \"indicatorMinimum\" " + ToText(_indicatorMinimum) +
                     " is above \"indicatorMaximum\" " + ToText(_indicatorMaximum) + "; using the built-in " +
                     ToText(D::INDICATOR_MINIMUM) + " and " + ToText(D::INDICATOR_MAXIMUM));
        _indicatorMinimum = D::INDICATOR_MINIMUM;
        _indicatorMaximum = D::INDICATOR_MAXIMUM;
    }
}

void RemoteSettingsHandler::Updated() {
    Log::Dev("Remote settings updated!!!");
    ApplySilently(_rewardCrystalsOnWatchInMarket, "rewardCrystalsOnWatchInMarket",
                  D::REWARD_CRYSTALS_ON_WATCH_IN_MARKET, AMOUNT);
    ApplySilently(_giftBallLevelsInterval, "giftBallLevelsInterval", D::GIFT_BALL_LEVELS_INTERVAL, INTERVAL);
    // Read and dropped: the count of levels between special presents is fixed.
    (void)RemoteInt("specPresentNLevels", D::SPEC_PRESENT_N_LEVELS);

    ApplyIntList(_planetPrices, "planetPrices", D::PLANET_PRICES, AMOUNT, "planet prices updated");
    ApplyIntList(_ballOpenPrices, "ballOpenPrices", D::BALL_OPEN_PRICES, AMOUNT, "ball open prices updated!");
    ApplyABTestGroup();
    if (const auto speed = ApplyFloat(_ballSpeed, "ballSpeed", D::BALL_SPEED, BALL_SPEED, FLOAT_THRESHOLD,
                                      "Ball speed updated! {0}"))
        BallSpeedChanged.Raise(*this, *speed);
    ApplyFloat(_endLevelDelay, "endLevelDelay", D::END_LEVEL_DELAY, DELAY, FLOAT_THRESHOLD,
               "end level delay updated! {0}");
    ApplyBool(_ballSpawnDelay, "ballSpawnDelay", D::BALL_SPAWN_DELAY, "ball spawn delay updated! {0}");
    ApplyFloat(_interstageDelay, "interstageDelay", D::INTERSTAGE_DELAY, DELAY, FLOAT_THRESHOLD,
               "interstage delay updated! {0}");
    ApplyFloat(_endLevelTimer, "endLevelTimer", D::END_LEVEL_TIMER, DURATION, FLOAT_THRESHOLD,
               "end level timer updated! {0}");
    ApplyIndicatorRange();
    // A remote 0 would make continuing free; it is never taken.
    ApplyInt(_payCrystalsAmount, "payCrystalsAmount", D::PAY_CRYSTALS_AMOUNT, AMOUNT,
             "pay crystals updated! {0}", true);
    ApplyFloat(_trajectoryWidth, "trajectoryWidth", D::TRAJECTORY_WIDTH, TRAJECTORY_WIDTH, FLOAT_THRESHOLD,
               "trajectory width changed! {0}");
    ApplyFloat(_musicVolume, "musicVolume_2", D::MUSIC_VOLUME, VOLUME, MUSIC_VOLUME_THRESHOLD,
               "music volume updated: {0}");
    ApplyFloat(_trajectoryLength, "trajectoryLength", D::TRAJECTORY_LENGTH, TRAJECTORY_LENGTH,
               FLOAT_THRESHOLD, "trajectory length updated!");
    ApplyFloat(_ballMassZeroTimer, "ballMassZeroTimer", D::BALL_MASS_ZERO_TIMER, DELAY, FLOAT_THRESHOLD,
               "ball mass zero timer updated! {0}");
    ApplyInt(_dominosLeftCount, "dominosLeftCount", D::DOMINOS_LEFT_COUNT, DOMINOES,
             "dominos left count updated! {0}");
    ApplyInt(ad_ContinueType, "ad_ContinueType", D::AD_CONTINUE_TYPE, ANY, "continue ad type updated! {0}");
    ApplyInt(ad_EndLevelType, "ad_EndLevelType", D::AD_END_LEVEL_TYPE, ANY, "level end ad type updated! {0}");
    ApplyInt(ad_KeyRewardType, "ad_KeyRewardType", D::AD_KEY_REWARD_TYPE, ANY,
             "keys reward ad type updated! {0}");
    ApplyInt(ad_CrystalsMultType, "ad_CrystalsMultType", D::AD_CRYSTALS_MULT_TYPE, ANY,
             "crystals mult ad type updated! {0}");
    ApplyFloat(ad_InterTimeout, "ad_InterTimeout", D::AD_INTER_TIMEOUT, DURATION, AD_TIMEOUT_THRESHOLD,
               "Inter timeout updated! {0}");
    ApplyFloat(ad_RewardTimeout, "ad_RewardTimeout", D::AD_REWARD_TIMEOUT, DURATION, AD_TIMEOUT_THRESHOLD,
               "Reward timeout updated! {0}");
    ApplyInt(ad_EndLevelStartFrom, "ad_EndLevelStartFrom", D::AD_END_LEVEL_START_FROM, AMOUNT,
             "AD level start from updated! {0}");
    ApplyBool(_payCrystalsOnLoose, "payCrystalsOnLoose", D::PAY_CRYSTALS_ON_LOOSE,
              "pay crystals on loose updated! {0}");
    ApplyInt(_ballOpenPrice, "ballOpenPrice", D::BALL_OPEN_PRICE, AMOUNT, "Ball open price updated! {0}");
    ApplyInt(_crystalsMultFactor, "crystalsMultFactor", D::CRYSTALS_MULT_FACTOR, MULT_FACTOR,
             "Crystals mult factor updated! {0}");
    ApplyInt(_crystalsMultFrom, "crystalsMultFrom", D::CRYSTALS_MULT_FROM, AMOUNT,
             "Crystals mult from updated! {0}");
    ApplyLevelsWithRate();
    ApplyInt(_notifyHour, "notify_Hour", D::NOTIFY_HOUR, HOUR, "notify hour updated! {0}");
    ApplyInt(_minLevelForRateUs, "minLevelForRateUs", D::MIN_LEVEL_FOR_RATE_US, AMOUNT,
             "min levels for rate us {0}");
    ApplyTextList(_present_names, "present_names", D::PRESENT_NAMES, "present names updated! {0}");
    ApplyTextList(_spec_present_names, "spec_present_names", D::SPEC_PRESENT_NAMES,
                  "special present names updated! {0}");
    ApplyIntList(_present_minutes, "present_minutes", D::PRESENT_MINUTES, PRESENT_MINUTES,
                 "present minutes updated! {0}");
    ApplyIntList(_reward_crystals, "reward_crystals", D::REWARD_CRYSTALS, AMOUNT,
                 "reward crystals updated! {0}");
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

void RemoteSettingsHandler::WarnOnce(const std::string& source, std::string_view key,
                                     const std::string& value, const std::string& why,
                                     const std::string& kept) const {
    if (!_warned.insert(std::string(key) + "=" + value).second) return;
    Log::Warning(source + ": \"" + std::string(key) + "\" " + value + " " + why + "; using " + kept);
}

std::optional<std::int32_t> RemoteSettingsHandler::RangedInt(std::string_view key, std::int32_t remoteDefault,
                                                             IntRange range) const {
    const auto value = RemoteInt(key, remoteDefault);
    if (!value || range.Holds(*value)) return value;
    WarnOnce("remote settings", key, ToText(*value),
             "is outside " + ToText(range.min) + ".." + ToText(range.max),
             "the default " + ToText(remoteDefault));
    return remoteDefault;
}

std::optional<float> RemoteSettingsHandler::RangedFloat(std::string_view key, float remoteDefault,
                                                        FloatRange range) const {
    const auto value = RemoteFloat(key, remoteDefault);
    if (!value || range.Holds(*value)) return value;
    WarnOnce("remote settings", key, ToText(*value),
             "is outside " + ToText(range.min) + ".." + ToText(range.max),
             "the default " + ToText(remoteDefault));
    return remoteDefault;
}

void RemoteSettingsHandler::ApplyInt(std::int32_t& field, std::string_view key, std::int32_t remoteDefault,
                                     IntRange range, std::string_view message, bool zeroIgnored) {
    const auto value = RangedInt(key, remoteDefault, range);
    if (!value || *value == field || (zeroIgnored && *value == 0)) return;
    Log::Dev(Format(message, ToText(*value)));
    if (_setImmediately) field = *value;
    _store.SetInt(key, *value);
}

std::optional<float> RemoteSettingsHandler::ApplyFloat(float& field, std::string_view key,
                                                       float remoteDefault, FloatRange range, float threshold,
                                                       std::string_view message) {
    return SetFloat(field, key, RangedFloat(key, remoteDefault, range), threshold, message);
}

std::optional<float> RemoteSettingsHandler::SetFloat(float& field, std::string_view key,
                                                     std::optional<float> value, float threshold,
                                                     std::string_view message) {
    // A difference equal to the threshold is no change.
    if (!value || !(std::fabs(*value - field) > threshold)) return std::nullopt;
    Log::Dev(Format(message, ToText(*value)));
    if (_setImmediately) field = *value;
    _store.SetFloat(key, *value);
    return value;
}

void RemoteSettingsHandler::ApplyIndicatorRange() {
    std::optional<float> minimum = RangedFloat("indicatorMinimum", D::INDICATOR_MINIMUM, INDICATOR_MINIMUM);
    std::optional<float> maximum = RangedFloat("indicatorMaximum", D::INDICATOR_MAXIMUM, INDICATOR_MAXIMUM);
    // A minimum above the maximum leaves no throw the ball can make: both go back to the defaults.
    if (minimum.value_or(_indicatorMinimum) > maximum.value_or(_indicatorMaximum)) {
        WarnOnce("remote settings", "indicatorMinimum", ToText(minimum.value_or(_indicatorMinimum)),
                 "is above \"indicatorMaximum\" " + ToText(maximum.value_or(_indicatorMaximum)),
                 "the defaults " + ToText(D::INDICATOR_MINIMUM) + " and " + ToText(D::INDICATOR_MAXIMUM));
        minimum = D::INDICATOR_MINIMUM;
        maximum = D::INDICATOR_MAXIMUM;
    }
    SetFloat(_indicatorMinimum, "indicatorMinimum", minimum, FLOAT_THRESHOLD,
             "indicator minimum updated! {0}");
    SetFloat(_indicatorMaximum, "indicatorMaximum", maximum, FLOAT_THRESHOLD,
             "indicator maximum updated! {0}");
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
                                         IntRange items, std::string_view message) {
    const auto text = RemoteText(key, remoteDefault);
    if (!text) return;
    auto list = RemoteIntList(key, *text);
    if (list) {
        const auto bad =
            std::find_if(list->begin(), list->end(), [&](std::int32_t v) { return !items.Holds(v); });
        if (bad != list->end()) {
            WarnOnce("remote settings", key, "\"" + *text + "\"",
                     "has an item outside " + ToText(items.min) + ".." + ToText(items.max),
                     "the default \"" + std::string(remoteDefault) + "\"");
            list = Util::ListText::ParseInts(remoteDefault);
        }
    }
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
    if (list && std::any_of(list->begin(), list->end(), [](std::int32_t v) { return !AMOUNT.Holds(v); })) {
        WarnOnce("remote settings", "levelsWithRate", "\"" + *text + "\"", "has a level below 0",
                 "the previous list");
        return;
    }
    if (!list || *list == _levelsWithRate) return;
    Log::Dev("levels with rate updated! " + *text);
    // Stored exactly as received.
    _store.SetString("levelsWithRate", *text);
    if (_setImmediately) _levelsWithRate = std::move(*list);
}

void RemoteSettingsHandler::ApplySilently(std::int32_t& field, std::string_view key,
                                          std::int32_t remoteDefault, IntRange range) {
    const auto value = RangedInt(key, remoteDefault, range);
    if (!value || *value == field) return;
    field = *value;
    _store.SetInt(key, *value);
}

// --- stored copies ---

bool RemoteSettingsHandler::StoredBool(std::string_view key, bool storedDefault) const {
    return Util::BoolText::Parse(_store.GetString(key, Util::BoolText::ToText(storedDefault)));
}

std::int32_t RemoteSettingsHandler::StoredInt(std::string_view key, std::int32_t storedDefault,
                                              IntRange range) const {
    const std::int32_t value = _store.GetInt(key, storedDefault);
    if (range.Holds(value)) return value;
    WarnOnce("stored settings", key, ToText(value),
             "is outside " + ToText(range.min) + ".." + ToText(range.max),
             "the built-in " + ToText(storedDefault));
    return storedDefault;
}

float RemoteSettingsHandler::StoredFloat(std::string_view key, float storedDefault, FloatRange range) const {
    const float value = _store.GetFloat(key, storedDefault);
    if (range.Holds(value)) return value;
    WarnOnce("stored settings", key, ToText(value),
             "is outside " + ToText(range.min) + ".." + ToText(range.max),
             "the built-in " + ToText(storedDefault));
    return storedDefault;
}

RemoteSettingsHandler::IntList RemoteSettingsHandler::StoredIntList(std::string_view key,
                                                                    std::string_view storedDefault,
                                                                    IntRange items) const {
    const std::string text = _store.GetString(key, storedDefault);
    std::string badItem;
    if (auto list = Util::ListText::ParseInts(text, &badItem)) {
        if (std::all_of(list->begin(), list->end(), [&](std::int32_t v) { return items.Holds(v); }))
            return std::move(*list);
        WarnOnce("stored settings", key, "\"" + text + "\"",
                 "has an item outside " + ToText(items.min) + ".." + ToText(items.max), "the built-in list");
    } else {
        Log::Warning("stored settings: \"" + std::string(key) + "\": item \"" + badItem +
                     "\" is not a decimal int; using the built-in list");
    }
    return *Util::ListText::ParseInts(storedDefault);
}

RemoteSettingsHandler::TextList RemoteSettingsHandler::StoredTextList(std::string_view key,
                                                                      std::string_view storedDefault) const {
    return Util::ListText::Split(_store.GetString(key, storedDefault));
}

} // namespace Remote
