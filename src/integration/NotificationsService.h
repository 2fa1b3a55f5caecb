#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/services/ILocalNotifications.h"
#include "util/IInitializable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform {
class IRandom;
class IWallClock;
} // namespace Platform
namespace Remote {
class RemoteSettingsHandler;
}
namespace Economy::Presents {
class PresentService;
}

namespace Integration {

class IntegrationService;
struct AdsEventArgs;

// Local notifications of the game: at every start ten comeback notifications, one to ten days ahead at
// the time of day of the start; and, whenever the present timer is loaded or a present is taken, one for
// the moment the next present is ready, moved into the day's hours (09:00 to 22:59). The texts come
// from the remote lists, a title and its body paired by index.
//
// Each notification has an id of its own ("news_1" to "news_10", "daily"), so a start or a present
// replaces what the last one scheduled: there is always one set, however often the game starts.
class NotificationsService : public Util::IInitializable {
public:
    static constexpr int NEWS_DAYS = 10;
    static constexpr const char* NEWS_ID_PREFIX = "news_";
    static constexpr const char* DAILY_ID = "daily";
    static constexpr const char* LARGE_ICON = "icon_0";
    static constexpr const char* SMALL_ICON = "icon_1";
    static constexpr int FIRST_DAY_HOUR = 9;
    static constexpr int LAST_DAY_HOUR = 22;

    struct Deps {
        Platform::ILocalNotifications& manager;
        const Remote::RemoteSettingsHandler& settings;
        Economy::Presents::PresentService& presents;
        IntegrationService& integration;
        const Platform::IWallClock& clock;
        Platform::IRandom& random;
        std::function<bool()> isFirstStart;
    };

    explicit NotificationsService(Deps deps);
    ~NotificationsService() override;
    NotificationsService(const NotificationsService&) = delete;
    NotificationsService& operator=(const NotificationsService&) = delete;

    void Initialize() override;

    // The present timer's OnReady and OnPresentGifted.
    void Gifted(std::int32_t seconds);
    void ScheduleNewsNotifications();
    void ScheduleDailyNotifications();
    void ScheduleNotification(const std::string& id, const std::string& title, const std::string& body,
                              Platform::DateTime deliveryTime);
    // The delivery moved forward by whole hours until it lies between 09:00 and 22:59.
    static Platform::DateTime InDaytime(Platform::DateTime delivery);
    // The times `count` notifications `minutesInterval` minutes apart would have; nothing is scheduled.
    std::vector<Platform::DateTime> TestScheduleForTwoMinutes(int count, int minutesInterval) const;

    const Platform::NotificationChannel& DefaultChannel() const { return _defaultChannel; }
    // A notification whose delivery lies this close or closer is not scheduled.
    std::int32_t minSecondsForScheduling = 40;

private:
    // Advertisements change nothing here; the handlers are kept subscribed for the platforms that
    // hold notifications back while one shows.
    void AdStarted(IntegrationService&, const AdsEventArgs&) {}
    void AdWatched(IntegrationService&, const AdsEventArgs&) {}
    // The index of a title and its body drawn from the two lists; -1 when either is empty.
    int DrawIndex(const std::vector<std::string>& titles, const std::vector<std::string>& bodies);

    Platform::ILocalNotifications& _manager;
    const Remote::RemoteSettingsHandler& _settings;
    Economy::Presents::PresentService& _service;
    IntegrationService& _integration;
    const Platform::IWallClock& _clock;
    Platform::IRandom& _random;
    std::function<bool()> _isFirstStart;
    bool _firstRun = false;
    bool _iosAuthorized = false;
    Platform::NotificationChannel _defaultChannel;
    std::vector<Platform::Subscription> _adSubscriptions;
    std::vector<Platform::Subscription> _presentSubscriptions;
};

} // namespace Integration
