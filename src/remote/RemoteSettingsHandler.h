#pragma once

#include "platform/core/Event.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {
class IRemoteSettings;
class KeyValueStore;
} // namespace Platform

namespace Remote {

// Every tuning value of the game. Each value starts from its stored copy (the last known value), is
// refreshed from the remote-settings service by an update pass, and is stored again whenever it
// changes. A key the service does not hold yields the built-in remote default, so the defaults are the
// effective first-run values. One instance for the run; main thread only.
class RemoteSettingsHandler {
public:
    using IntList = std::vector<std::int32_t>;
    using TextList = std::vector<std::string>;

    // Subscribes to the service, loads the stored copies and runs the first pass.
    RemoteSettingsHandler(Platform::IRemoteSettings& remote, Platform::KeyValueStore& store);
    ~RemoteSettingsHandler();
    RemoteSettingsHandler(const RemoteSettingsHandler&) = delete;
    RemoteSettingsHandler& operator=(const RemoteSettingsHandler&) = delete;

    // Raised when the remote "ballSpeed" changes, with the new value.
    Platform::Event<const RemoteSettingsHandler&, float> BallSpeedChanged;
    // Raised at the end of every pass, changed or not. Subscribers added after construction miss the
    // first pass.
    Platform::Event<> OnUpdate;

    std::int32_t RewardCrystalsOnWatchInMarket() const { return _rewardCrystalsOnWatchInMarket; }
    std::int32_t GiftBallLevelsInterval() const { return _giftBallLevelsInterval; }
    const std::string& ABTestGroup() const { return _abTestGroup; }
    std::int32_t AdContinueType() const { return ad_ContinueType; }
    std::int32_t AdCrystalsMultType() const { return ad_CrystalsMultType; }
    std::int32_t AdKeyRewardType() const { return ad_KeyRewardType; }
    std::int32_t AdEndLevelType() const { return ad_EndLevelType; }
    float AdInterTimeout() const { return ad_InterTimeout; }
    float AdRewardTimeout() const { return ad_RewardTimeout; }
    // Fixed: the screens offer the between-levels advertisement from the fourth level on, whatever
    // the remote value says.
    std::int32_t AdEndLevelStartFrom() const { return 4; }
    // Fixed: the force multiplier of every new ball; the remote value is only kept and announced.
    float BallSpeed() const { return 25.0f; }
    float EndLevelDelay() const { return _endLevelDelay; }
    bool BallSpawnDelay() const { return _ballSpawnDelay; }
    float InterstageDelay() const { return _interstageDelay; }
    float EndLevelTimer() const { return _endLevelTimer; }
    float IndicatorMinimum() const { return _indicatorMinimum; }
    float IndicatorMaximum() const { return _indicatorMaximum; }
    std::int32_t PayCrystalsAmount() const { return _payCrystalsAmount; }
    float TrajectoryWidth() const { return _trajectoryWidth; }
    float TrajectoryLength() const { return _trajectoryLength; }
    float BallMassZeroTimer() const { return _ballMassZeroTimer; }
    std::int32_t DominosLeftCount() const { return _dominosLeftCount; }
    bool PayCrystalsOnLoose() const { return _payCrystalsOnLoose; }
    // Lists are replaced whole by a pass, never edited in place: keep a copy to hold on to a list.
    const IntList& BallOpenPrices() const { return _ballOpenPrices; }
    const IntList& PlanetPrices() const { return _planetPrices; }
    std::int32_t CrystalsMultFactor() const { return _crystalsMultFactor; }
    std::int32_t CrystalsMultFrom() const { return _crystalsMultFrom; }
    const IntList& LevelsWithRate() const { return _levelsWithRate; }
    std::int32_t NotifyHour() const { return _notifyHour; }
    float MusicVolume() const { return _musicVolume; }
    const TextList& LocNewsHeaders() const { return _loc_news_headers; }
    const TextList& LocNewsTexts() const { return _loc_news_texts; }
    const TextList& LocDailyHeaders() const { return _loc_daily_headers; }
    const TextList& LocDailyTexts() const { return _loc_daily_texts; }
    const TextList& PresentNames() const { return _present_names; }
    const TextList& SpecPresentNames() const { return _spec_present_names; }
    const IntList& PresentMinutes() const { return _present_minutes; }
    const IntList& RewardCrystals() const { return _reward_crystals; }
    // Fixed; not a remote value.
    std::int32_t SpecPresentNLevels() const { return 5; }
    std::int32_t MinLevelForRateUs() const { return _minLevelForRateUs; }

    // The values the game can play with; a remote or stored value outside them is replaced by the
    // built-in one, with a warning.
    struct IntRange {
        std::int32_t min, max;
        bool Holds(std::int32_t v) const { return v >= min && v <= max; }
    };
    struct FloatRange {
        float min, max;
        bool Holds(float v) const { return v >= min && v <= max; } // false for NaN
    };

private:
    // One value of the table the load and every pass walk (RemoteSettingsHandler.cpp), by kind: its
    // key, where it is kept, the service's default (the stored copy's too unless given apart), the range
    // the game plays with and the line a change logs ("{0}" replaced by the new value).
    struct IntSetting {
        std::string_view key;
        std::int32_t RemoteSettingsHandler::*field;
        std::int32_t remoteDefault;
        IntRange range;
        std::string_view message = {}; // none: a change is taken silently
        bool zeroIgnored = false;      // a remote 0 is never taken
    };
    struct FloatSetting {
        std::string_view key;
        float RemoteSettingsHandler::*field;
        float remoteDefault;
        FloatRange range;
        float threshold; // a change of this much or less is none
        std::string_view message;
        std::optional<float> storedDefault = {};
        bool announced = false; // a change raises BallSpeedChanged
    };
    struct BoolSetting {
        std::string_view key;
        bool RemoteSettingsHandler::*field;
        bool remoteDefault;
        std::string_view message;
    };
    struct IntListSetting {
        std::string_view key;
        IntList RemoteSettingsHandler::*field;
        std::string_view remoteDefault;
        IntRange items;
        std::string_view message;
        std::optional<std::string_view> storedDefault = {};
        // Level numbers: an item out of range keeps the previous list, and the text is stored as received.
        bool levels = false;
    };
    struct TextListSetting {
        std::string_view key;
        TextList RemoteSettingsHandler::*field;
        std::string_view remoteDefault;
        std::string_view message;
    };
    // Taken silently, and never when empty.
    struct TextSetting {
        std::string_view key;
        std::string RemoteSettingsHandler::*field;
        std::string_view remoteDefault;
        std::string_view storedDefault;
    };
    // The indicator's minimum and maximum, which only make sense together: minimum <= maximum.
    struct IndicatorSettings {
        FloatSetting minimum, maximum;
    };
    // Read from the service and dropped.
    struct IgnoredSetting {
        std::string_view key;
        std::int32_t remoteDefault;
    };
    using Setting = std::variant<IntSetting, FloatSetting, BoolSetting, IntListSetting, TextListSetting,
                                 TextSetting, IndicatorSettings, IgnoredSetting>;
    // In the order a pass applies them.
    static std::span<const Setting> Settings();

    void LoadStored();
    void Updated();
    void OnServiceUpdated();
    void OnServiceCompleted(bool fromServer, bool settingsChanged, int serverResponse);

    // Reads of the service: nothing when the key holds a value of another kind, which the service
    // has reported; the current value then stays.
    std::optional<std::int32_t> RemoteInt(std::string_view key, std::int32_t remoteDefault) const;
    std::optional<float> RemoteFloat(std::string_view key, float remoteDefault) const;
    std::optional<bool> RemoteBool(std::string_view key, bool remoteDefault) const;
    std::optional<std::string> RemoteText(std::string_view key, std::string_view remoteDefault) const;
    // Also nothing when an item is not a decimal int; that is reported here.
    std::optional<IntList> RemoteIntList(std::string_view key, std::string_view text) const;

    // The remote value, or the remote default (after one warning) when it is outside the range.
    std::optional<std::int32_t> RangedInt(const IntSetting& setting) const;
    std::optional<float> RangedFloat(const FloatSetting& setting) const;
    // One warning per key and value over the run: a pass runs on every answer of the service.
    void WarnOnce(const std::string& source, std::string_view key, const std::string& value,
                  const std::string& why, const std::string& kept) const;

    // Each logs the setting's message, replaces the field and stores the value when the remote value
    // differs.
    void Apply(const IntSetting& setting);
    void Apply(const FloatSetting& setting);
    void Apply(const BoolSetting& setting);
    void Apply(const IntListSetting& setting);
    void Apply(const TextListSetting& setting);
    void Apply(const TextSetting& setting);
    void Apply(const IndicatorSettings& settings);
    void Apply(const IgnoredSetting& setting);
    // The new value when it did.
    std::optional<float> SetFloat(const FloatSetting& setting, std::optional<float> value);

    // The stored copy, or the built-in value (after one warning) when it is outside the range.
    void Load(const IntSetting& setting);
    void Load(const FloatSetting& setting);
    void Load(const BoolSetting& setting);
    void Load(const IntListSetting& setting);
    void Load(const TextListSetting& setting);
    void Load(const TextSetting& setting);
    void Load(const IndicatorSettings& settings);
    void Load(const IgnoredSetting&) {}

    Platform::IRemoteSettings& _remote;
    Platform::KeyValueStore& _store;
    Platform::Subscription _updatedSubscription = 0;
    Platform::Subscription _completedSubscription = 0;

    std::int32_t _rewardCrystalsOnWatchInMarket = 0;
    std::int32_t _giftBallLevelsInterval = 0;
    std::string _abTestGroup;
    std::int32_t ad_ContinueType = 0;
    std::int32_t ad_CrystalsMultType = 0;
    std::int32_t ad_KeyRewardType = 0;
    std::int32_t ad_EndLevelType = 0;
    float ad_InterTimeout = 0.0f;
    float ad_RewardTimeout = 0.0f;
    std::int32_t ad_EndLevelStartFrom = 0;
    float _ballSpeed = 0.0f;
    float _endLevelDelay = 0.0f;
    bool _ballSpawnDelay = false;
    float _interstageDelay = 0.0f;
    float _endLevelTimer = 0.0f;
    float _indicatorMinimum = 0.0f;
    float _indicatorMaximum = 0.0f;
    std::int32_t _payCrystalsAmount = 0;
    float _trajectoryWidth = 0.0f;
    float _trajectoryLength = 0.0f;
    float _ballMassZeroTimer = 0.0f;
    std::int32_t _dominosLeftCount = 0;
    bool _payCrystalsOnLoose = false;
    std::int32_t _ballOpenPrice = 0; // kept and stored, read by nothing
    IntList _ballOpenPrices;
    IntList _planetPrices;
    std::int32_t _crystalsMultFactor = 0;
    std::int32_t _crystalsMultFrom = 0;
    IntList _levelsWithRate;
    std::int32_t _notifyHour = 0;
    float _musicVolume = 0.0f;
    TextList _loc_news_headers;
    TextList _loc_news_texts;
    TextList _loc_daily_headers;
    TextList _loc_daily_texts;
    TextList _present_names;
    TextList _spec_present_names;
    IntList _present_minutes;
    IntList _reward_crystals;
    std::int32_t _specPresentNLevels = 0;
    std::int32_t _minLevelForRateUs = 0;
    mutable std::set<std::string> _warned; // "key=value" of the values refused so far
    // Always true: a changed value takes effect at once as well as being stored. False would leave it
    // for the next start.
    bool _setImmediately = false;
};

} // namespace Remote
