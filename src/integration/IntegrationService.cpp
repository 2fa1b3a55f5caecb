/*
 * Turns what happens in play into named analytics events and keeps the consent, no-ads and remote
 * state they depend on. Most report methods only build a parameter list and pass it to Report,
 * which drops it without consent and otherwise appends the version; the purchase and segment
 * events go to analytics directly and check consent themselves. InitRemote has to come before
 * InitAnalytics for the remote updater to be started. AnalyticsSharingAnswered switches reporting
 * on or off and releases the flow waiting on the consent task, while HoldConsentGate closes both
 * again.
 */
#include "integration/IntegrationService.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"
#include "platform/services/IRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "remote/GameRemoteConfig.h"
#include "remote/RemoteSettingsHandler.h"
#include "remote/RemoteSettingsUpdater.h"

namespace Integration {

using Platform::AnalyticsParameters;

namespace {

// A remote value outside 0 and 1, such as 2 or -1, switches the placement off instead of falling
// back to some kind of advertisement.
AdType TypeOfRemoteValue(int value) {
    if (value == 0) return AdType::Interstitial;
    if (value == 1) return AdType::Rewarded;
    return AdType::Off;
}

// Decimals are handed on in their shortest form (0.1f goes out as 0.1).
Platform::AnalyticsValue Decimal(float value) {
    return Platform::JsonFloat(value);
}

} // namespace

IntegrationService::IntegrationService(const Deps& deps) : _deps(deps) {
    // A missing key reads as 0, so a new player starts with advertisements allowed; any other
    // number counts as no-ads.
    if (_deps.store.GetInt(NO_ADS, 0) != 0) {
        _noAds = true;
        HideBanner();
    }
}

// The three objects are kept as plain pointers and not owned, so they must outlive their use here.
// Call this before InitAnalytics: that runs its body only once, and with null pointers it starts
// no update attempts.
void IntegrationService::InitRemote(Remote::GameRemoteConfig& remoteConfig,
                                    const Platform::IRemoteSettings& remoteSettingsService,
                                    Remote::RemoteSettingsUpdater& remoteSettingsUpdater) {
    _remoteConfig = &remoteConfig;
    _remoteSettingsService = &remoteSettingsService;
    _remoteSettingsUpdater = &remoteSettingsUpdater;
    _remoteConfigSubscription =
        remoteConfig.OnUpdated.Subscribe([this](bool fromServer) { RemoteConfigUpdated(fromServer); });
}

// Updates that did not come from the server are ignored and keep the subscription. The first one
// from the server ends it, whether or not the segment can be sent, so the segment is reported at
// most once per subscription. A group named B goes out as a parameter B with an empty text value.
void IntegrationService::RemoteConfigUpdated(bool fromServer) {
    if (!fromServer || !_remoteConfig) return;
    _remoteConfig->OnUpdated.Unsubscribe(_remoteConfigSubscription);
    const std::string& group = _remoteConfig->ABGroupName();
    Platform::Log::Dev("AB group name: " + group);
    // The group is the parameter's name; the map carries no version.
    if (_shareAnalytics && !group.empty()) _deps.analytics.ReportEvent("segments", {{group, std::string()}});
}

void IntegrationService::InitAnalytics() {
    if (_initializedAnalytics) return;
    // Set before the work, so Initialize and OpenGame can both call this and the service is
    // activated once.
    _initializedAnalytics = true;
    if (_remoteSettingsService && _remoteSettingsUpdater &&
        !_remoteSettingsService->WasLastUpdatedFromServer())
        _remoteSettingsUpdater->StartUpdateAttempts();
    _deps.analytics.Activate(_deps.analyticsKey);
    // Sending starts off; an answer that came before the start still counts.
    _deps.analytics.SetStatisticsSending(_shareAnalytics);
}

// Either answer opens the gate: the task completes with true even when sharing is refused, so it
// tells that an answer came, not which one. The flag is set before the task completes, so a flow
// that resumes can already report. A later answer still changes the flag, while TrySetResult
// leaves the completed task alone.
void IntegrationService::AnalyticsSharingAnswered(bool share) {
    _shareAnalytics = share;
    _gdprClosed = true;
    Platform::Log::Dev(std::string("analytics sharing: ") + (share ? "true" : "false"));
    if (_initializedAnalytics) _deps.analytics.SetStatisticsSending(share);
    _gdprTaskSource.TrySetResult(true);
}

void IntegrationService::AdsSharingAnswered(bool share) {
    Platform::Log::Dev(std::string("ads sharing: ") + (share ? "true" : "false"));
    _adsShareData = share;
}

void IntegrationService::HoldConsentGate() {
    _gdprClosed = false;
    _shareAnalytics = false;
    if (_initializedAnalytics) _deps.analytics.SetStatisticsSending(false);
    // A flow already waiting keeps its task; one that has completed is replaced by a pending one.
    if (_gdprTaskSource.IsCompleted()) _gdprTaskSource = Platform::TaskCompletionSource<bool>();
}

float IntegrationService::Now() const {
    return _deps.engine.GetTime().AppTime();
}

// Maps the reason to a kind of advertisement, read from the remote settings at each call except
// for SpecialPresent, which is fixed as rewarded. Off means the placement shows nothing.
AdType IntegrationService::ReasonToType(AdReason reason) const {
    const Remote::RemoteSettingsHandler& remote = _deps.remoteSettings;
    switch (reason) {
    case AdReason::SpecialPresent:
        return AdType::Rewarded;
    case AdReason::CrystalsReward:
        return TypeOfRemoteValue(remote.AdCrystalsMultType());
    // These four share one setting, so a remote change moves them together: 0 makes them all
    // interstitial, 1 rewarded, 5 off.
    case AdReason::LoseSkip:
    case AdReason::GameScreenSkip:
    case AdReason::MarketCrystalsReward:
    case AdReason::BallForRewarded:
        return TypeOfRemoteValue(remote.AdContinueType());
    case AdReason::LevelStart:
        return TypeOfRemoteValue(remote.AdEndLevelType());
    case AdReason::KeysReward:
        return TypeOfRemoteValue(remote.AdKeyRewardType());
    }
    return AdType::Off;
}

bool IntegrationService::IsAdAvailable(AdReason) const {
    // No advertisement ever loads without an advertising library.
    return false;
}

bool IntegrationService::CanShowAdvertisement(AdReason) {
    return false;
}

Platform::Task<bool> IntegrationService::ShowAdvertisementAsync(AdReason reason) {
    return Platform::Task<bool>::FromResult(CanShowAdvertisement(reason));
}

bool IntegrationService::ShowAdvertisement(AdReason reason) {
    return CanShowAdvertisement(reason);
}

void IntegrationService::ShowBanner() {
    Platform::Log::Dev(std::string("show banner, no ads: ") + (_noAds ? "true" : "false"));
}

void IntegrationService::HideBanner() {
    // A hidden banner is not available: the banner background must not make room for it.
    _bannerAvail = false;
}

// Takes the parameters by value so that the version can be appended to its own copy. OpenGame(50,
// 3) leaves as coins 50, level 3 and then the version. Without consent the event is dropped, not
// queued for a later answer.
void IntegrationService::Report(std::string_view name, AnalyticsParameters parameters) {
    if (!_shareAnalytics) return;
    parameters.emplace_back("version", _deps.appVersion);
    _deps.analytics.ReportEvent(name, parameters);
}

void IntegrationService::OpenGame(int coins, int level) {
    // Analytics must be active before the first report, and this call can come before Initialize.
    InitAnalytics();
    Report("Open_Game", {{"coins", coins}, {"level", level}});
}

void IntegrationService::GdprOpen() {
    Report("Gdpr_Showed", {});
}

// Goes out only while consent stands, so AnalyticsSharingAnswered(true) has to come first; called
// earlier, or after a refusal, it is dropped.
void IntegrationService::GdprClosed() {
    Report("Gdpr_Accepted", {});
}

void IntegrationService::SoundSwitchded(bool isOn) {
    Report("Sound_Switched", {{"sound", std::string(isOn ? "on" : "off")}});
}

// The label itself is the event's name. Report would append the version, so this goes past it and
// has to check consent on its own.
void IntegrationService::IAPBuyed(std::string_view label) {
    // The purchase events carry no parameters, not even the version.
    if (!_shareAnalytics) return;
    _deps.analytics.ReportEvent(label, {});
}

void IntegrationService::LevelStart(int level, int coins) {
    Report("Level_Start", {{"level", level}, {"coins", coins}});
}

// The passed steps go out as text, so 7 is sent as "7", while level, step and coins stay numbers.
// The other events with this parameter do the same.
void IntegrationService::MiniLevelStart(int level, int step, int coins, int stepsPassed) {
    Report(
        "Mini_level_start",
        {{"level", level}, {"step", step}, {"steps.passed", std::to_string(stepsPassed)}, {"coins", coins}});
}

void IntegrationService::LevelEnd(int level, int step, int coins, int attemptsCount, int missShoot,
                                  float secSession, int stepsPassed) {
    Report("Level_End", {{"level", level},
                         {"step", step},
                         {"steps.passed", std::to_string(stepsPassed)},
                         {"coins", coins},
                         {"attemptsCoun", attemptsCount},
                         {"missShoot", missShoot},
                         {"secSession", Decimal(secSession)}});
}

void IntegrationService::MiniLevelEnd(int level, int step, int coins, int missShoot, float secSession,
                                      int stepsPassed) {
    Report("Mini_level_end", {{"level", level},
                              {"step", step},
                              {"steps.passed", std::to_string(stepsPassed)},
                              {"coins", coins},
                              {"missShoot", missShoot},
                              {"secSession", Decimal(secSession)}});
}

// level.step joins both numbers as text: level 3, step 10 gives "3.10", which as a number would be
// the same as step 1.
void IntegrationService::GameOver(int level, int step, int attemptsCount, int missShoot, int coins,
                                  int stepsPassed) {
    Report("Game_over", {{"level", level},
                         {"step", step},
                         {"level.step", std::to_string(level) + "." + std::to_string(step)},
                         {"steps.passed", std::to_string(stepsPassed)},
                         {"attemptsCount", attemptsCount},
                         {"missShoot", missShoot},
                         {"coins", coins}});
}

void IntegrationService::OpenShopEvent(int level, int coins) {
    Report("Open_shop", {{"level", level}, {"coins", coins}});
}

void IntegrationService::CloseShopEvent(int level, int coins) {
    Report("Close_shop", {{"level", level}, {"coins", coins}});
}

void IntegrationService::ShopAction(Integration::ShopAction action, std::string_view ballName, int level,
                                    int coins) {
    Report("Shop_action", {{"action", std::string(ShopActionName(action))},
                           {"ballName", std::string(ballName)},
                           {"level", level},
                           {"coins", coins}});
}

// Common body of both gift events, so a parameter added here reaches both.
void IntegrationService::ReportGift(std::string_view name, int giftCount, float minutesFromLast, int level,
                                    int coins) {
    Report(name, {{"giftCount", giftCount},
                  {"minutes_from_last", Decimal(minutesFromLast)},
                  {"level", level},
                  {"coins", coins}});
}

void IntegrationService::OpenGift(int giftCount, float minutesFromLast, int level, int coins) {
    ReportGift("Open_gift", giftCount, minutesFromLast, level, coins);
}

void IntegrationService::OpenSpecialGift(int giftCount, float minutesFromLast, int level, int coins) {
    ReportGift("open_gift_for_ads", giftCount, minutesFromLast, level, coins);
}

void IntegrationService::ReportKey(std::string_view name, int count, int levelCount, int stepCount, int level,
                                   int coins) {
    Report(name, {{"count", count},
                  {"level_count", levelCount},
                  {"step_count", stepCount},
                  {"level", level},
                  {"coins", coins}});
}

void IntegrationService::GetKey(int count, int levelCount, int stepCount, int level, int coins) {
    ReportKey("Get_key", count, levelCount, stepCount, level, coins);
}

void IntegrationService::LostKey(int count, int levelCount, int stepCount, int level, int coins) {
    ReportKey("Lost_key", count, levelCount, stepCount, level, coins);
}

void IntegrationService::MiniGameKey(int sumCoins, int superPrize, int adsWatched, int level, int coins) {
    Report("Mini_game_key", {{"sum_coins", sumCoins},
                             {"super_prize", superPrize},
                             {"adsWatched", adsWatched},
                             {"level", level},
                             {"coins", coins}});
}

void IntegrationService::GameOverAction(Integration::GameOverAction action, int coins) {
    Report("Game_Over_Action", {{"action", std::string(GameOverActionName(action))}, {"coins", coins}});
}

// Both kinds of advertisement share one clock, so the time sent is the gap since the last one
// reported, of either kind.
void IntegrationService::AdWatchedEvent(AdType type, AdReason reason) {
    // Without consent not even the time of the last advertisement moves.
    if (!_shareAnalytics) return;
    std::string reasonText(AdReasonName(reason));
    // The reward's size is joined to the reason: an amount of 25 adds "+25" after its name.
    if (reason == AdReason::MarketCrystalsReward)
        reasonText.append("+").append(std::to_string(_deps.remoteSettings.RewardCrystalsOnWatchInMarket()));
    const float now = Now();
    // -1 tells that no advertisement has been reported yet in this run. With the last at 100 and
    // now 160, the value is 60.
    const float fromPrevious = _lastAdvTime > 0.0f ? now - _lastAdvTime : -1.0f;
    Report("Ad_Watched", {{"type", std::string(AdTypeName(type))},
                          {"reason", reasonText},
                          {"time_from_prev", Decimal(fromPrevious)}});
    _lastAdvTime = now;
}

void IntegrationService::RestartPressed(int level, int step, int coins, int stepsPassed) {
    Report(
        "Restart_pressed",
        {{"level", level}, {"step", step}, {"steps.passed", std::to_string(stepsPassed)}, {"coins", coins}});
}

} // namespace Integration
