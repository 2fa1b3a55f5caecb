/*
 * Keeps the game's tuning values in step with the remote-settings service and saves them in the
 * key-value store for the next start. One table, Settings(), describes the values: their keys,
 * fields, defaults and ranges. The constructor loads the stored copies and then runs a first pass;
 * later passes come from the service's events. A pass reads each setting, checks it, and on a
 * change writes the field and the store; then it raises OnUpdate and flushes. Loading must precede
 * the first pass, because Apply finds a change by comparing with the field.
 */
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
// A remote 24 is refused and the default, 20, is used instead.
constexpr IntRange HOUR{0, 23};
// Dominoes a stage may leave standing: no stage holds more pieces.
constexpr IntRange DOMINOES{0, 50000};
// Minutes until a present: up to a year.
constexpr IntRange PRESENT_MINUTES{0, 525600};
// Seconds of a pause in play (the victory screen, the next stage, the ball's weight).
constexpr FloatRange DELAY{0.0f, 60.0f};
// Seconds of a countdown or an advertisement's wait.
constexpr FloatRange DURATION{0.0f, 600.0f};
// Each end is checked against its own range first; that the minimum does not pass the maximum is
// checked afterwards, in the IndicatorSettings overloads of Apply and Load.
constexpr FloatRange INDICATOR_MINIMUM{0.0f, 10.0f};
constexpr FloatRange INDICATOR_MAXIMUM{0.01f, 10.0f};
constexpr FloatRange TRAJECTORY_WIDTH{0.0f, 10.0f};
constexpr FloatRange TRAJECTORY_LENGTH{0.0f, 100.0f};
constexpr FloatRange BALL_SPEED{0.0f, 1000.0f};
constexpr FloatRange VOLUME{0.0f, 1.0f};
// An advertisement's kind: 0 and 1 name one, every other value turns it off.
constexpr IntRange ANY{std::numeric_limits<std::int32_t>::min(), INT_MAX32};

// A remote float counts as changed only when it differs from the field by more than its threshold;
// 25.0005 against a field of 25 is neither logged nor stored. The volume and the advertisement
// waits have coarser steps of their own.
constexpr float FLOAT_THRESHOLD = 0.001f;
constexpr float MUSIC_VOLUME_THRESHOLD = 0.01f;
constexpr float AD_TIMEOUT_THRESHOLD = 0.005f;

// to_chars gives the shortest text that reads back as the same float, so 0.1f is shown as 0.1. It
// writes no terminating zero, hence the explicit end; 32 characters are more than a float needs in
// this form.
std::string ToText(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}
std::string ToText(std::int32_t value) {
    return std::to_string(value);
}

// "min..max", as the warnings name a range.
template <class Range>
std::string Span(Range range) {
    return ToText(range.min) + ".." + ToText(range.max);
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
    // While this is true a pass changes the fields at once. With false, a changed value would go
    // to the store alone and reach its field at the next load, except for int settings without a
    // message, which are written either way.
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
    // The service, held by reference, must still exist here; a handler left subscribed would be
    // called with a dangling `this`.
    _remote.OnUpdated().Unsubscribe(_updatedSubscription);
    _remote.OnCompleted().Unsubscribe(_completedSubscription);
}

void RemoteSettingsHandler::OnServiceUpdated() {
    Log::Dev("RemoteSettings.Updated");
    Updated();
}

void RemoteSettingsHandler::OnServiceCompleted(bool fromServer, bool, int) {
    // Results that did not come from the server start no pass. Whether anything changed and the
    // response code are not looked at; Apply finds the changes itself.
    if (!fromServer) return;
    Log::Dev("RemoteSettings.Completed");
    Updated();
}

std::span<const RemoteSettingsHandler::Setting> RemoteSettingsHandler::Settings() {
    using H = RemoteSettingsHandler;
    // Built on the first call and shared from then on, which keeps the returned span valid. The
    // entries hold member pointers rather than addresses, so Load and Apply pick the field of the
    // current object with this->*. The order here is the order of loading and applying. The two
    // indicator limits form one entry because they have to be checked together.
    static const Setting SETTINGS[] = {
        IntSetting{"rewardCrystalsOnWatchInMarket", &H::_rewardCrystalsOnWatchInMarket,
                   D::REWARD_CRYSTALS_ON_WATCH_IN_MARKET, AMOUNT},
        IntSetting{"giftBallLevelsInterval", &H::_giftBallLevelsInterval, D::GIFT_BALL_LEVELS_INTERVAL,
                   INTERVAL},
        // The count of levels between special presents is fixed.
        IgnoredSetting{"specPresentNLevels", D::SPEC_PRESENT_N_LEVELS},
        IntListSetting{"planetPrices", &H::_planetPrices, D::PLANET_PRICES, AMOUNT, "planet prices updated"},
        IntListSetting{"ballOpenPrices", &H::_ballOpenPrices, D::BALL_OPEN_PRICES, AMOUNT,
                       "ball open prices updated!"},
        TextSetting{"ab_test_group", &H::_abTestGroup, D::AB_TEST_GROUP, D::STORED_AB_TEST_GROUP},
        FloatSetting{"ballSpeed", &H::_ballSpeed, D::BALL_SPEED, BALL_SPEED, FLOAT_THRESHOLD,
                     "Ball speed updated! {0}", D::STORED_BALL_SPEED, true},
        FloatSetting{"endLevelDelay", &H::_endLevelDelay, D::END_LEVEL_DELAY, DELAY, FLOAT_THRESHOLD,
                     "end level delay updated! {0}"},
        BoolSetting{"ballSpawnDelay", &H::_ballSpawnDelay, D::BALL_SPAWN_DELAY,
                    "ball spawn delay updated! {0}"},
        FloatSetting{"interstageDelay", &H::_interstageDelay, D::INTERSTAGE_DELAY, DELAY, FLOAT_THRESHOLD,
                     "interstage delay updated! {0}"},
        FloatSetting{"endLevelTimer", &H::_endLevelTimer, D::END_LEVEL_TIMER, DURATION, FLOAT_THRESHOLD,
                     "end level timer updated! {0}"},
        IndicatorSettings{{"indicatorMinimum", &H::_indicatorMinimum, D::INDICATOR_MINIMUM, INDICATOR_MINIMUM,
                           FLOAT_THRESHOLD, "indicator minimum updated! {0}"},
                          {"indicatorMaximum", &H::_indicatorMaximum, D::INDICATOR_MAXIMUM, INDICATOR_MAXIMUM,
                           FLOAT_THRESHOLD, "indicator maximum updated! {0}"}},
        // A remote 0 would make continuing free.
        IntSetting{"payCrystalsAmount", &H::_payCrystalsAmount, D::PAY_CRYSTALS_AMOUNT, AMOUNT,
                   "pay crystals updated! {0}", true},
        FloatSetting{"trajectoryWidth", &H::_trajectoryWidth, D::TRAJECTORY_WIDTH, TRAJECTORY_WIDTH,
                     FLOAT_THRESHOLD, "trajectory width changed! {0}"},
        FloatSetting{"musicVolume_2", &H::_musicVolume, D::MUSIC_VOLUME, VOLUME, MUSIC_VOLUME_THRESHOLD,
                     "music volume updated: {0}"},
        FloatSetting{"trajectoryLength", &H::_trajectoryLength, D::TRAJECTORY_LENGTH, TRAJECTORY_LENGTH,
                     FLOAT_THRESHOLD, "trajectory length updated!"},
        FloatSetting{"ballMassZeroTimer", &H::_ballMassZeroTimer, D::BALL_MASS_ZERO_TIMER, DELAY,
                     FLOAT_THRESHOLD, "ball mass zero timer updated! {0}"},
        IntSetting{"dominosLeftCount", &H::_dominosLeftCount, D::DOMINOS_LEFT_COUNT, DOMINOES,
                   "dominos left count updated! {0}"},
        IntSetting{"ad_ContinueType", &H::ad_ContinueType, D::AD_CONTINUE_TYPE, ANY,
                   "continue ad type updated! {0}"},
        IntSetting{"ad_EndLevelType", &H::ad_EndLevelType, D::AD_END_LEVEL_TYPE, ANY,
                   "level end ad type updated! {0}"},
        IntSetting{"ad_KeyRewardType", &H::ad_KeyRewardType, D::AD_KEY_REWARD_TYPE, ANY,
                   "keys reward ad type updated! {0}"},
        IntSetting{"ad_CrystalsMultType", &H::ad_CrystalsMultType, D::AD_CRYSTALS_MULT_TYPE, ANY,
                   "crystals mult ad type updated! {0}"},
        FloatSetting{"ad_InterTimeout", &H::ad_InterTimeout, D::AD_INTER_TIMEOUT, DURATION,
                     AD_TIMEOUT_THRESHOLD, "Inter timeout updated! {0}"},
        FloatSetting{"ad_RewardTimeout", &H::ad_RewardTimeout, D::AD_REWARD_TIMEOUT, DURATION,
                     AD_TIMEOUT_THRESHOLD, "Reward timeout updated! {0}"},
        IntSetting{"ad_EndLevelStartFrom", &H::ad_EndLevelStartFrom, D::AD_END_LEVEL_START_FROM, AMOUNT,
                   "AD level start from updated! {0}"},
        BoolSetting{"payCrystalsOnLoose", &H::_payCrystalsOnLoose, D::PAY_CRYSTALS_ON_LOOSE,
                    "pay crystals on loose updated! {0}"},
        IntSetting{"ballOpenPrice", &H::_ballOpenPrice, D::BALL_OPEN_PRICE, AMOUNT,
                   "Ball open price updated! {0}"},
        IntSetting{"crystalsMultFactor", &H::_crystalsMultFactor, D::CRYSTALS_MULT_FACTOR, MULT_FACTOR,
                   "Crystals mult factor updated! {0}"},
        IntSetting{"crystalsMultFrom", &H::_crystalsMultFrom, D::CRYSTALS_MULT_FROM, AMOUNT,
                   "Crystals mult from updated! {0}"},
        IntListSetting{"levelsWithRate", &H::_levelsWithRate, D::LEVELS_WITH_RATE, AMOUNT,
                       "levels with rate updated! {0}", D::STORED_LEVELS_WITH_RATE, true},
        IntSetting{"notify_Hour", &H::_notifyHour, D::NOTIFY_HOUR, HOUR, "notify hour updated! {0}"},
        IntSetting{"minLevelForRateUs", &H::_minLevelForRateUs, D::MIN_LEVEL_FOR_RATE_US, AMOUNT,
                   "min levels for rate us {0}"},
        TextListSetting{"present_names", &H::_present_names, D::PRESENT_NAMES, "present names updated! {0}"},
        TextListSetting{"spec_present_names", &H::_spec_present_names, D::SPEC_PRESENT_NAMES,
                        "special present names updated! {0}"},
        IntListSetting{"present_minutes", &H::_present_minutes, D::PRESENT_MINUTES, PRESENT_MINUTES,
                       "present minutes updated! {0}"},
        IntListSetting{"reward_crystals", &H::_reward_crystals, D::REWARD_CRYSTALS, AMOUNT,
                       "reward crystals updated! {0}"},
        TextListSetting{"loc_notification_news_headers", &H::_loc_news_headers, D::LOC_NEWS_HEADERS,
                        "news headers updated! {0}"},
        TextListSetting{"loc_notification_news_texts", &H::_loc_news_texts, D::LOC_NEWS_TEXTS,
                        "news text updated! {0}"},
        TextListSetting{"loc_notification_daily_headers", &H::_loc_daily_headers, D::LOC_DAILY_HEADERS,
                        "daily headers updated! {0}"},
        TextListSetting{"loc_notification_daily_texts", &H::_loc_daily_texts, D::LOC_DAILY_TEXTS,
                        "daily texts updated! {0}"},
    };
    return SETTINGS;
}

void RemoteSettingsHandler::LoadStored() {
    for (const Setting& setting : Settings())
        std::visit([this](const auto& s) { Load(s); }, setting);
}

void RemoteSettingsHandler::Updated() {
    Log::Dev("Remote settings updated!!!");
    for (const Setting& setting : Settings())
        std::visit([this](const auto& s) { Apply(s); }, setting);
    // Raised after every setting has been applied, so a subscriber sees the whole new set;
    // BallSpeedChanged, by contrast, comes in the middle of a pass, when the entries after
    // ballSpeed still have their old values. The writes of the pass are flushed together at the
    // end.
    OnUpdate.Raise();
    _store.Flush();
}

// --- reads of the service ---

std::optional<std::int32_t> RemoteSettingsHandler::RemoteInt(std::string_view key,
                                                             std::int32_t remoteDefault) const {
    // A key the service lacks gives the default; otherwise FindInt's result is passed on, and an
    // empty one makes the callers keep the current value. Removing a key from the service
    // therefore takes an int setting back to its default, not to the last remote value. The float,
    // bool and text reads follow the same pattern.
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
    // badItem receives the item that stopped the parse and is used for the warning alone; the
    // empty result tells Apply to leave the list as it is.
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
    // insert reports whether the text is new, so the same key and value warn once however many
    // passes meet them, while a different bad value warns again. Stored and remote values share
    // this set: a bad number already reported from the store is not reported a second time when
    // the service sends it as well.
    if (!_warned.insert(std::string(key) + "=" + value).second) return;
    Log::Warning(source + ": \"" + std::string(key) + "\" " + value + " " + why + "; using " + kept);
}

std::optional<std::int32_t> RemoteSettingsHandler::RangedInt(const IntSetting& s) const {
    const auto value = RemoteInt(s.key, s.remoteDefault);
    // No value passes straight through, as keeping the current one is the caller's decision. An
    // out-of-range value becomes the default rather than the nearest end: crystalsMultFactor 5000
    // against 1..1000 gives 5, not 1000.
    if (!value || s.range.Holds(*value)) return value;
    WarnOnce("remote settings", s.key, ToText(*value), "is outside " + Span(s.range),
             "the default " + ToText(s.remoteDefault));
    return s.remoteDefault;
}

std::optional<float> RemoteSettingsHandler::RangedFloat(const FloatSetting& s) const {
    const auto value = RemoteFloat(s.key, s.remoteDefault);
    if (!value || s.range.Holds(*value)) return value;
    WarnOnce("remote settings", s.key, ToText(*value), "is outside " + Span(s.range),
             "the default " + ToText(s.remoteDefault));
    return s.remoteDefault;
}

void RemoteSettingsHandler::Apply(const IntSetting& s) {
    std::int32_t& field = this->*s.field;
    const auto value = RangedInt(s);
    // Nothing is logged or written when there is no value, when it equals the field, or when it is
    // a 0 for a setting that ignores zero. For payCrystalsAmount a remote 0 lies within the range,
    // so this test is what keeps the current amount.
    if (!value || *value == field || (s.zeroIgnored && *value == 0)) return;
    if (!s.message.empty()) Log::Dev(Format(s.message, ToText(*value)));
    if (_setImmediately || s.message.empty()) field = *value;
    _store.SetInt(s.key, *value);
}

void RemoteSettingsHandler::Apply(const FloatSetting& s) {
    const auto value = SetFloat(s, RangedFloat(s));
    // SetFloat returns a value on a real change alone, so the event is not raised on a pass that
    // leaves the speed as it was.
    if (value && s.announced) BallSpeedChanged.Raise(*this, *value);
}

// Shared by the plain floats and the indicator pair: writes a changed value and returns it, or
// returns nullopt when nothing was done. The test is written as a negated greater-than, so a NaN
// difference also counts as no change.
std::optional<float> RemoteSettingsHandler::SetFloat(const FloatSetting& s, std::optional<float> value) {
    float& field = this->*s.field;
    // A difference equal to the threshold is no change.
    if (!value || !(std::fabs(*value - field) > s.threshold)) return std::nullopt;
    Log::Dev(Format(s.message, ToText(*value)));
    if (_setImmediately) field = *value;
    _store.SetFloat(s.key, *value);
    return value;
}

void RemoteSettingsHandler::Apply(const IndicatorSettings& s) {
    float& currentMinimum = this->*s.minimum.field;
    float& currentMaximum = this->*s.maximum.field;
    // Each end may be missing, and then the field's current value stands in for it in the
    // comparison. A remote minimum of 2 and a maximum of 1.08 both pass their own ranges, yet 2 >
    // 1.08, so the pair becomes 0.3 and 1.08. Replacing just one end could leave the two crossed
    // again.
    std::optional<float> minimum = RangedFloat(s.minimum);
    std::optional<float> maximum = RangedFloat(s.maximum);
    // A minimum above the maximum leaves no throw the ball can make: both go back to the defaults.
    if (minimum.value_or(currentMinimum) > maximum.value_or(currentMaximum)) {
        WarnOnce(
            "remote settings", s.minimum.key, ToText(minimum.value_or(currentMinimum)),
            "is above \"" + std::string(s.maximum.key) + "\" " + ToText(maximum.value_or(currentMaximum)),
            "the defaults " + ToText(s.minimum.remoteDefault) + " and " + ToText(s.maximum.remoteDefault));
        minimum = s.minimum.remoteDefault;
        maximum = s.maximum.remoteDefault;
    }
    SetFloat(s.minimum, minimum);
    SetFloat(s.maximum, maximum);
}

void RemoteSettingsHandler::Apply(const BoolSetting& s) {
    bool& field = this->*s.field;
    const auto value = RemoteBool(s.key, s.remoteDefault);
    if (!value || *value == field) return;
    Log::Dev(Format(s.message, Util::BoolText::ToText(*value)));
    if (_setImmediately) field = *value;
    _store.SetString(s.key, Util::BoolText::ToText(*value));
}

void RemoteSettingsHandler::Apply(const IntListSetting& s) {
    IntList& field = this->*s.field;
    const auto text = RemoteText(s.key, s.remoteDefault);
    if (!text) return;
    auto list = RemoteIntList(s.key, *text);
    if (list) {
        const auto bad =
            std::find_if(list->begin(), list->end(), [&](std::int32_t v) { return !s.items.Holds(v); });
        // A bad level list is dropped as a whole and the current one stays; for other lists one
        // bad item swaps the whole list for the default. "1000,-5" for ballOpenPrices gives
        // 1000,1250,1500,2000,2500.
        if (bad != list->end() && s.levels) {
            WarnOnce("remote settings", s.key, "\"" + *text + "\"", "has a level below 0",
                     "the previous list");
            return;
        }
        if (bad != list->end()) {
            WarnOnce("remote settings", s.key, "\"" + *text + "\"", "has an item outside " + Span(s.items),
                     "the default \"" + std::string(s.remoteDefault) + "\"");
            list = Util::ListText::ParseInts(s.remoteDefault);
        }
    }
    if (!list || *list == field) return;
    // Level numbers are stored exactly as received.
    const std::string stored = s.levels ? *text : Util::ListText::Join(*list);
    Log::Dev(Format(s.message, stored));
    _store.SetString(s.key, stored);
    if (_setImmediately) field = std::move(*list);
}

void RemoteSettingsHandler::Apply(const TextListSetting& s) {
    TextList& field = this->*s.field;
    const auto text = RemoteText(s.key, s.remoteDefault);
    if (!text) return;
    auto list = Util::ListText::Split(*text);
    if (list == field) return;
    const std::string joined = Util::ListText::Join(list);
    Log::Dev(Format(s.message, joined));
    _store.SetString(s.key, joined);
    if (_setImmediately) field = std::move(list);
}

void RemoteSettingsHandler::Apply(const TextSetting& s) {
    std::string& field = this->*s.field;
    const auto value = RemoteText(s.key, s.remoteDefault);
    // An empty text is taken as no answer, so the current group is not wiped by it.
    if (!value || value->empty() || *value == field) return;
    if (_setImmediately) field = *value;
    _store.SetString(s.key, *value);
}

// The remote value is read and dropped, so the service cannot move the count from 5.
void RemoteSettingsHandler::Apply(const IgnoredSetting& s) {
    (void)RemoteInt(s.key, s.remoteDefault);
}

// --- stored copies ---

void RemoteSettingsHandler::Load(const IntSetting& s) {
    const std::int32_t value = _store.GetInt(s.key, s.remoteDefault);
    const bool held = s.range.Holds(value);
    if (!held)
        WarnOnce("stored settings", s.key, ToText(value), "is outside " + Span(s.range),
                 "the built-in " + ToText(s.remoteDefault));
    this->*s.field = held ? value : s.remoteDefault;
}

void RemoteSettingsHandler::Load(const FloatSetting& s) {
    // storedDefault is set where an empty store starts from another value than the service's
    // default: ballSpeed loads as 25, the other floats as their remoteDefault.
    const float builtIn = s.storedDefault.value_or(s.remoteDefault);
    const float value = _store.GetFloat(s.key, builtIn);
    const bool held = s.range.Holds(value);
    if (!held)
        WarnOnce("stored settings", s.key, ToText(value), "is outside " + Span(s.range),
                 "the built-in " + ToText(builtIn));
    this->*s.field = held ? value : builtIn;
}

void RemoteSettingsHandler::Load(const IndicatorSettings& s) {
    // Each end is first brought into its own range, so the comparison below works on numbers in
    // range. Two such values can still be crossed, such as 3 and 2, and then both are replaced.
    Load(s.minimum);
    Load(s.maximum);
    float& minimum = this->*s.minimum.field;
    float& maximum = this->*s.maximum.field;
    if (minimum <= maximum) return;
    Log::Warning("stored settings: \"" + std::string(s.minimum.key) + "\" " + ToText(minimum) +
                 " is above \"" + std::string(s.maximum.key) + "\" " + ToText(maximum) +
                 "; using the built-in " + ToText(s.minimum.remoteDefault) + " and " +
                 ToText(s.maximum.remoteDefault));
    minimum = s.minimum.remoteDefault;
    maximum = s.maximum.remoteDefault;
}

void RemoteSettingsHandler::Load(const BoolSetting& s) {
    // The default goes through the same text form as a stored value, so one Parse serves both.
    this->*s.field = Util::BoolText::Parse(_store.GetString(s.key, Util::BoolText::ToText(s.remoteDefault)));
}

void RemoteSettingsHandler::Load(const IntListSetting& s) {
    const std::string_view builtIn = s.storedDefault.value_or(s.remoteDefault);
    const std::string text = _store.GetString(s.key, builtIn);
    std::string badItem;
    // A list whose items are all in range is used; one with an item out of range, or a text that
    // does not parse, falls through to the built-in list at the end. Unlike Apply, this treats
    // level lists no differently, as there is no earlier list to keep yet.
    if (auto list = Util::ListText::ParseInts(text, &badItem)) {
        if (std::all_of(list->begin(), list->end(), [&](std::int32_t v) { return s.items.Holds(v); })) {
            this->*s.field = std::move(*list);
            return;
        }
        WarnOnce("stored settings", s.key, "\"" + text + "\"", "has an item outside " + Span(s.items),
                 "the built-in list");
    } else {
        Log::Warning("stored settings: \"" + std::string(s.key) + "\": item \"" + badItem +
                     "\" is not a decimal int; using the built-in list");
    }
    this->*s.field = *Util::ListText::ParseInts(builtIn);
}

void RemoteSettingsHandler::Load(const TextListSetting& s) {
    this->*s.field = Util::ListText::Split(_store.GetString(s.key, s.remoteDefault));
}

void RemoteSettingsHandler::Load(const TextSetting& s) {
    // The text is taken unchecked; the STORED_ default, "control", applies when the store has no
    // group.
    this->*s.field = _store.GetString(s.key, s.storedDefault);
}

} // namespace Remote
