/*
 * Schedules the game's local notifications from the remote title and text lists and the present
 * timer. Initialize has to run first: it hands the channel to the manager and only then sets the
 * flag both scheduling methods check, so an earlier call schedules nothing. The comeback set is
 * scheduled at once, while the present notification follows the two present events through Gifted.
 * Both paths draw one index for a title and its body and end in ScheduleNotification, which fills
 * in the channel and icons.
 */
#include "integration/NotificationsService.h"

#include "economy/presents/PresentService.h"
#include "integration/IntegrationService.h"
#include "platform/core/IRandom.h"
#include "platform/core/Log.h"
#include "platform/services/IWallClock.h"
#include "remote/RemoteSettingsHandler.h"

namespace Integration {

NotificationsService::NotificationsService(Deps deps)
    : _manager(deps.manager), _settings(deps.settings), _service(deps.presents),
      _integration(deps.integration), _clock(deps.clock), _random(deps.random),
      _isFirstStart(std::move(deps.isFirstStart)) {}

NotificationsService::~NotificationsService() {
    // Until Initialize has run, both lists are empty and there is nothing to take back. The
    // handlers capture this, so they must be gone before the object is; the services are held by
    // reference and must still be alive here. The indices follow the order of subscribing in
    // Initialize.
    if (_adSubscriptions.size() == 2) {
        _integration.OnAdStarted.Unsubscribe(_adSubscriptions[0]);
        _integration.OnAdWatched.Unsubscribe(_adSubscriptions[1]);
    }
    if (_presentSubscriptions.size() == 2) {
        _service.OnPresentGifted.Unsubscribe(_presentSubscriptions[0]);
        _service.OnReady.Unsubscribe(_presentSubscriptions[1]);
    }
}

void NotificationsService::Initialize() {
    _firstRun = _isFirstStart && _isFirstStart();
    _adSubscriptions = {_integration.OnAdStarted.Subscribe(
                            [this](IntegrationService& s, const AdsEventArgs& a) { AdStarted(s, a); }),
                        _integration.OnAdWatched.Subscribe(
                            [this](IntegrationService& s, const AdsEventArgs& a) { AdWatched(s, a); })};
    _defaultChannel = {"news", "Game news channel", "News and gifts notifications"};
    _presentSubscriptions.push_back(
        _service.OnPresentGifted.Subscribe([this](std::int32_t s) { Gifted(s); }));
    // The channel is registered before the flag below is set, because each notification carries
    // this channel's id. A present event raised before the flag is true passes through Gifted
    // without effect.
    _manager.Initialize({_defaultChannel});
    _presentSubscriptions.push_back(_service.OnReady.Subscribe([this](std::int32_t s) { Gifted(s); }));
    _iosAuthorized = true;
    ScheduleNewsNotifications();
}

// The event's argument is not used: ScheduleDailyNotifications asks the present service for the
// remaining seconds itself.
void NotificationsService::Gifted(std::int32_t) {
    if (_iosAuthorized) ScheduleDailyNotifications();
}

int NotificationsService::DrawIndex(const std::vector<std::string>& titles,
                                    const std::vector<std::string>& bodies) {
    // An empty remote list has no text to show: nothing is scheduled rather than a text made up.
    if (titles.empty() || bodies.empty()) return -1;
    // The number drawn indexes titles, so Range has to leave out its upper bound. With 5 titles
    // and 3 bodies, draws of 3 and 4 fall back to pair 0.
    const int k = _random.Range(0, static_cast<int>(titles.size()));
    return k < static_cast<int>(bodies.size()) ? k : 0;
}

void NotificationsService::ScheduleNewsNotifications() {
    if (!_iosAuthorized) return;
    const Platform::DateTime now = _clock.NowLocal();
    const auto& titles = _settings.LocNewsHeaders();
    const auto& bodies = _settings.LocNewsTexts();
    for (int day = 1; day <= NEWS_DAYS; ++day) {
        const Platform::DateTime delivery = now.AddDays(day);
        // Each day draws for itself, so two days can carry the same text.
        const int index = DrawIndex(titles, bodies);
        if (index < 0) {
            Platform::Log::Warning("notifications: the comeback texts are empty; none is scheduled");
            return;
        }
        if ((delivery - now).count() > minSecondsForScheduling * Platform::DateTime::TICKS_PER_SECOND)
            ScheduleNotification(NEWS_ID_PREFIX + std::to_string(day), titles[index], bodies[index],
                                 delivery);
    }
}

Platform::DateTime NotificationsService::InDaytime(Platform::DateTime delivery) {
    // Whole hours are added, so the minutes stay: 23:40 becomes 00:40 and, after ten steps in all,
    // 09:40. A time of 22:59 passes unchanged, since only the hour is compared.
    while (delivery.Hour() > LAST_DAY_HOUR || delivery.Hour() < FIRST_DAY_HOUR)
        delivery = delivery.AddHours(1);
    return delivery;
}

void NotificationsService::ScheduleDailyNotifications() {
    if (!_iosAuthorized) return;
    const std::int32_t ahead = _service.SecondsToNext();
    const Platform::DateTime delivery = InDaytime(_clock.NowLocal().AddSeconds(ahead));
    if (ahead <= minSecondsForScheduling) return;
    const auto& titles = _settings.LocDailyHeaders();
    const auto& bodies = _settings.LocDailyTexts();
    const int index = DrawIndex(titles, bodies);
    if (index < 0) {
        Platform::Log::Warning("notifications: the present texts are empty; no present notification");
        return;
    }
    ScheduleNotification(DAILY_ID, titles[index], bodies[index], delivery);
}

void NotificationsService::ScheduleNotification(const std::string& id, const std::string& title,
                                                const std::string& body, Platform::DateTime deliveryTime) {
    Platform::LocalNotification notification;
    notification.id = id;
    notification.channel = _defaultChannel.id;
    notification.title = title;
    notification.body = body;
    notification.deliveryTime = deliveryTime;
    notification.largeIcon = LARGE_ICON;
    notification.smallIcon = SMALL_ICON;
    // The log line appears only when the manager reports that it took the notification.
    if (_manager.Schedule(notification))
        Platform::Log::Dev("notification \"" + id + "\" at " + deliveryTime.ToString() + ": " + title);
}

std::vector<Platform::DateTime> NotificationsService::TestScheduleForTwoMinutes(int count,
                                                                                int minutesInterval) const {
    std::vector<Platform::DateTime> times;
    const Platform::DateTime now = _clock.NowLocal();
    // A count of 3 with an interval of 2 gives now plus 2, 4 and 6 minutes; a count of 0 or less
    // gives an empty list.
    for (int i = 1; i <= count; ++i)
        times.push_back(now.AddMinutes(static_cast<double>(i) * minutesInterval));
    return times;
}

} // namespace Integration
