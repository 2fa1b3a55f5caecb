/*
 * Counts finished levels, sessions and ad impressions across launches and sends a labelled event
 * when a count reaches a milestone. Init loads the counts from the store, subscribes to the
 * sources and starts the session tracker; from then on each event raises its count, stores it and
 * may call SendAnalytics, which passes the label to every reporter. Day and session limits rest on
 * the tracker's clock.
 */
#include "analytics/AnalyticXDays.h"

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "util/ILevelProgress.h"

#include <algorithm>
#include <array>

namespace Analytics {

namespace {
// Counts go up by one and are compared for equality, so each milestone is met once: level 3 sends
// an event, level 4 does not.
constexpr std::array LEVEL_MILESTONES{1, 3, 7, 14, 30, 60};
constexpr std::array SESSION_MILESTONES{1, 3, 5, 10};
constexpr std::array IMPRESSION_MILESTONES{1, 5, 10, 15, 20, 30, 50, 100};

template <class Array>
bool Contains(const Array& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}
} // namespace

void AnalyticXDays::Init(Util::ILevelProgress& levelProgress,
                         Util::IImpressionsAndClicksCounter& impressionsAndClicksCounter,
                         Platform::KeyValueStore& store, const Platform::IWallClock& clock) {
    _levelProgress = &levelProgress;
    _impressionsAndClicksCounter = &impressionsAndClicksCounter;
    _store = &store;
    // -1 stands for no day reported yet; day numbers start at 1 as long as the clock does not go
    // back before the first session.
    _lastDayWhenWasAtleastOneSession = store.GetInt("lastDayWhenWasAtleastOneSession", -1);
    _lastReportedDay = store.GetInt("lastReportedDay", -1);
    _levelsFinished = store.GetInt("levelsFinished", 0);
    _levelSubscription = levelProgress.OnLevelFinished.Subscribe([this] { LevelFinished(); });
    _impressions = store.GetInt("impressions", 0);
    _clicks = store.GetInt("clicks", 0);
    _impressionSubscription = impressionsAndClicksCounter.OnImpression.Subscribe([this] { Impression(); });
    _clickSubscription = impressionsAndClicksCounter.OnAddClick.Subscribe([this] {
        _clicks += 1;
        _store->SetInt("clicks", _clicks);
    });
    _sessionTracker = std::make_unique<SessionTracker>(store, clock);
    // Subscribed before the tracker's Init, which starts a session at once; the other way round,
    // the launch's own session would be missed.
    _sessionTracker->OnSessionStart.Subscribe([this](std::int32_t session) { SessionStarted(session); });
    _sessionTracker->Init();
}

// The sources may outlive this component and their handlers capture this, so they are unsubscribed
// here. Clearing the pointers makes a second call harmless. The tracker is owned, so its handler
// needs no such step.
void AnalyticXDays::OnDestroy() {
    if (_levelProgress) _levelProgress->OnLevelFinished.Unsubscribe(_levelSubscription);
    if (_impressionsAndClicksCounter) {
        _impressionsAndClicksCounter->OnImpression.Unsubscribe(_impressionSubscription);
        _impressionsAndClicksCounter->OnAddClick.Unsubscribe(_clickSubscription);
    }
    _levelProgress = nullptr;
    _impressionsAndClicksCounter = nullptr;
}

void AnalyticXDays::OnApplicationFocus(bool hasFocus) {
    // Losing focus counts as a pause. When a focus change and a pause arrive together, the tracker
    // ignores the one that repeats its state.
    if (_sessionTracker) _sessionTracker->OnApplicationPause(!hasFocus);
}

void AnalyticXDays::OnApplicationPause(bool paused) {
    if (_sessionTracker) _sessionTracker->OnApplicationPause(paused);
}

void AnalyticXDays::SendAnalytics(const std::string& label) {
    Platform::Log::Dev("SendAnalytics event: " + label);
    for (AbstractAnalyticReporter* reporter : _analyticies)
        if (reporter) reporter->SendEvent(label, {});
}

void AnalyticXDays::DayOneSession() {
    const int day = _sessionTracker->GetCurrentDayNumber();
    // Days 1 to 7 pass and day 8 returns; a second level finished on the same day returns too.
    if (day > _daysLimit || day == _lastDayWhenWasAtleastOneSession) return;
    _lastDayWhenWasAtleastOneSession = day;
    _store->SetInt("lastDayWhenWasAtleastOneSession", day);
    // The day is stored and flushed before the event goes out, so a restart after this point does
    // not report it again.
    _store->Flush();
    SendAnalytics("day_1_session");
}

void AnalyticXDays::LevelFinished() {
    // Runs before the count goes up, so on a first level "day_1_session" goes out ahead of
    // "level_1_finished".
    DayOneSession();
    _levelsFinished += 1;
    _store->SetInt("levelsFinished", _levelsFinished);
    if (Contains(LEVEL_MILESTONES, _levelsFinished))
        SendAnalytics("level_" + std::to_string(_levelsFinished) + "_finished");
}

void AnalyticXDays::SessionStarted(std::int32_t session) {
    // The day is already known here, because the tracker sets its first start time before it
    // raises the event.
    if (_sessionTracker->GetCurrentDayNumber() > _daysLimit || !Contains(SESSION_MILESTONES, session)) return;
    SendAnalytics("sessions_start_" + std::to_string(session));
}

// Has no day limit, unlike the session events.
void AnalyticXDays::Impression() {
    _impressions += 1;
    _store->SetInt("impressions", _impressions);
    if (Contains(IMPRESSION_MILESTONES, _impressions))
        SendAnalytics("ad_preformed_inter_" + std::to_string(_impressions));
}

} // namespace Analytics
