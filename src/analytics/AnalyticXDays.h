#pragma once

#include "analytics/AnalyticReporters.h"
#include "analytics/SessionTracker.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Util {
class ILevelProgress;
class IImpressionsAndClicksCounter;
} // namespace Util

namespace Analytics {

// Early retention: play sessions and days since the first session, reported as milestones to its
// reporters. "day_1_session" goes out on the first level finished of each of the first seven days;
// "level_N_finished" at 1, 3, 7, 14, 30 and 60 levels finished, "sessions_start_N" at sessions 1, 3, 5
// and 10 within the first seven days, and "ad_preformed_inter_N" at 1, 5, 10, 15, 20, 30, 50 and 100
// advertisement impressions.
class AnalyticXDays : public Platform::Component {
public:
    static constexpr int DAYS_LIMIT = 7;

    // The reporters are set before Init (they are set on the component).
    void SetReporters(std::vector<AbstractAnalyticReporter*> reporters) {
        _analyticies = std::move(reporters);
    }
    void Init(Util::ILevelProgress& levelProgress,
              Util::IImpressionsAndClicksCounter& impressionsAndClicksCounter, Platform::KeyValueStore& store,
              const Platform::IWallClock& clock);
    void OnDestroy() override;

    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    void SendAnalytics(const std::string& label);
    SessionTracker* Tracker() { return _sessionTracker.get(); }

private:
    void DayOneSession();
    void LevelFinished();
    void SessionStarted(std::int32_t session);
    void Impression();

    std::vector<AbstractAnalyticReporter*> _analyticies;
    Util::ILevelProgress* _levelProgress = nullptr;
    Util::IImpressionsAndClicksCounter* _impressionsAndClicksCounter = nullptr;
    Platform::KeyValueStore* _store = nullptr;
    std::unique_ptr<SessionTracker> _sessionTracker;
    int _daysLimit = DAYS_LIMIT;
    int _impressions = 0;
    int _clicks = 0;
    int _lastReportedDay = -1;
    int _lastDayWhenWasAtleastOneSession = -1;
    int _levelsFinished = 0;
    int _adClicksForEventSend = 5;
    Platform::Subscription _levelSubscription = 0;
    Platform::Subscription _impressionSubscription = 0;
    Platform::Subscription _clickSubscription = 0;
};

} // namespace Analytics
