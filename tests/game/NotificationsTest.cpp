#include "app/GameSession.h"
#include "app/NotificationsReport.h"
#include "economy/presents/PresentService.h"
#include "economy/presents/StoredTime.h"
#include "integration/NotificationsService.h"
#include "platform/services/ManualWallClock.h"
#include "platform/services/OverrideRemoteSettings.h"
#include "platform/services/desktop/DesktopNotifications.h"
#include "platform/services/desktop/NotificationSchedule.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "remote/RemoteSettingsHandler.h"
#include "screens/UiScene.h"
#include "screens/elements/NotificationNotice.h"
#include "support/ChildGame.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Platform::DateTime;
using Platform::DateTimeKind;
using Platform::LocalNotification;

DateTime Local(int year, int month, int day, int hour, int minute, int second = 0) {
    return *DateTime::FromCalendar(year, month, day, hour, minute, second, DateTimeKind::Local);
}

// "2024-06-02 20:00" of a local time, to the minute.
std::string Minute(DateTime t) {
    return t.ToString().substr(0, 16);
}

// The real game, headless with its screens, on a data folder that outlives each run, started with the
// wall clock at a given local moment (it moves on with the frames from there).
class NotifiedGame {
public:
    explicit NotifiedGame(const std::function<void(Platform::KeyValueStore&)>& prepare = {}) {
        if (!prepare) return;
        Platform::KeyValueStore store(_data.Path());
        prepare(store);
        store.Flush();
    }
    void Start(DateTime at, const std::function<void(App::GameSession&)>& beforeScene = {}) {
        Quit();
        App::Options o;
        o.headless = true;
        o.levels = true;
        o.dataDir = _data.Path().string();
        _session = std::make_unique<App::GameSession>(o);
        // Before the game scene's services start: they read the clock then.
        _session->Composition().ManualClock()->Set(at);
        if (beforeScene) beforeScene(*_session);
        if (!_session->WaitForGameScene()) ADD_FAILURE() << "the game scene did not load";
    }
    // As the game quits: the store flushed on the way out.
    void Quit() {
        if (!_session) return;
        _session->Composition().Project().Store().Flush();
        _session.reset();
    }
    App::GameSession& Session() { return *_session; }
    Platform::DesktopNotifications& Device() { return _session->Composition().LocalNotifications(); }
    std::vector<LocalNotification> Scheduled() { return Device().Scheduled(); }
    // What a later `krevolt --notifications` finds in the data folder.
    std::vector<LocalNotification> InTheDataFolder() {
        return Platform::DesktopNotifications::Read(_data.Path()).Entries();
    }
    std::string Printed() {
        std::ostringstream out;
        App::PrintNotifications(_data.Path(), out);
        return out.str();
    }
    const Remote::RemoteSettingsHandler& Remote() { return _session->Composition().RemoteSettings(); }
    Economy::Presents::PresentService& Presents() { return *_session->Composition().Presents(); }
    Platform::ManualWallClock& Clock() { return *_session->Composition().ManualClock(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            _session->Frame();
    }

private:
    TestSupport::TempDataFolder _data;
    std::unique_ptr<App::GameSession> _session;
};

std::vector<LocalNotification> WithPrefix(const std::vector<LocalNotification>& all,
                                          const std::string& prefix) {
    std::vector<LocalNotification> found;
    std::copy_if(all.begin(), all.end(), std::back_inserter(found),
                 [&](const LocalNotification& n) { return n.id.rfind(prefix, 0) == 0; });
    return found;
}

// Ten comeback notifications at the time of day of the start, one to ten days on, and the present one.
void ExpectOneSet(NotifiedGame& game, DateTime start, DateTime present) {
    const auto all = game.Scheduled();
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(game.InTheDataFolder(), all) << "the data folder holds what is pending";
    const auto news = WithPrefix(all, "news_");
    ASSERT_EQ(news.size(), 10u);
    const auto& titles = game.Remote().LocNewsHeaders();
    const auto& bodies = game.Remote().LocNewsTexts();
    for (int day = 1; day <= 10; ++day) {
        const LocalNotification& n = news[day - 1];
        SCOPED_TRACE(n.id);
        EXPECT_EQ(n.id, "news_" + std::to_string(day));
        EXPECT_EQ(Minute(n.deliveryTime), Minute(start.AddDays(day)));
        EXPECT_EQ(n.channel, "news");
        EXPECT_EQ(n.largeIcon, "icon_0");
        EXPECT_EQ(n.smallIcon, "icon_1");
        // A title goes with the body of its own index.
        const auto title = std::find(titles.begin(), titles.end(), n.title);
        ASSERT_NE(title, titles.end());
        EXPECT_EQ(n.body, bodies.at(static_cast<std::size_t>(title - titles.begin())));
    }
    const auto daily = WithPrefix(all, "daily");
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(Minute(daily[0].deliveryTime), Minute(present));
    EXPECT_EQ(daily[0].title, game.Remote().LocDailyHeaders().front());
}

TEST(NotificationsTest, AStartSchedulesTenComebackNotificationsAndThePresentOne) {
    NotifiedGame game;
    const DateTime start = Local(2024, 6, 1, 20, 0, 0);
    game.Start(start);
    // The first present is ready six minutes after the first start.
    ExpectOneSet(game, start, start.AddMinutes(6));
    const std::string printed = game.Printed();
    EXPECT_NE(printed.find("notifications: 11 scheduled"), std::string::npos) << printed;
    EXPECT_NE(printed.find("2024-06-02 20:00:00 local  news_1  "), std::string::npos) << printed;
}

TEST(NotificationsTest, TakingAPresentMovesItsNotificationToTheNextOne) {
    NotifiedGame game;
    const DateTime start = Local(2024, 6, 1, 12, 0, 0);
    game.Start(start);
    game.Clock().AdvanceSeconds(6 * 60);
    ASSERT_TRUE(game.Presents().IsPresentReady());
    game.Presents().GiftPresent();
    // The second present waits thirty minutes from the moment the first was taken.
    ExpectOneSet(game, start, start.AddMinutes(6 + 30));
}

// Every start used to add ten more comeback notifications to those already waiting.
TEST(NotificationsTest, TenStartsLeaveOneSet) {
    NotifiedGame game;
    const DateTime first = Local(2024, 6, 1, 11, 0, 0);
    DateTime start = first;
    for (int i = 0; i < 10; ++i) {
        start = first.AddSeconds(20 * i);
        game.Start(start);
    }
    // The present's wait runs from the first start.
    ExpectOneSet(game, start, first.AddMinutes(6));
    std::istringstream printed(game.Printed());
    int lines = 0;
    for (std::string line; std::getline(printed, line);)
        ++lines;
    EXPECT_EQ(lines, 1 + 11) << game.Printed();
}

TEST(NotificationsTest, ThePresentNotificationIsMovedIntoTheDaysHours) {
    const struct {
        int hour, minute;
        const char* delivered;
    } cases[] = {
        {8, 59, "2024-06-01 09:59"},  {9, 0, "2024-06-01 09:00"},   {22, 59, "2024-06-01 22:59"},
        {23, 0, "2024-06-02 09:00"},  {23, 30, "2024-06-02 09:30"}, {8, 15, "2024-06-01 09:15"},
        {14, 10, "2024-06-01 14:10"}, {0, 0, "2024-06-01 09:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        NotifiedGame game;
        // The present is ready six minutes after the start; the half minute keeps the whole seconds it
        // counts in from tipping the moment back over the minute.
        game.Start(Local(2024, 6, 1, c.hour, c.minute, 30).AddMinutes(-6));
        const auto daily = WithPrefix(game.Scheduled(), "daily");
        ASSERT_EQ(daily.size(), 1u);
        EXPECT_EQ(Minute(daily[0].deliveryTime), c.delivered);
    }
}

// A present ready within 40 seconds, or already, gets no notification; one further off gets it.
TEST(NotificationsTest, APresentReadyWithinFortySecondsGetsNoNotification) {
    const DateTime start = Local(2024, 6, 1, 12, 0, 0);
    const struct {
        double secondsAhead;
        bool notified;
    } cases[] = {{-60, false}, {30, false}, {40.5, false}, {41.5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsAhead);
        NotifiedGame game([&](Platform::KeyValueStore& store) {
            Economy::Presents::StoredTime::Write(store, Economy::Presents::PresentService::LAST_PRESENT_TIME,
                                                 start.AddSeconds(c.secondsAhead - 6 * 60).ToUniversalTime());
        });
        game.Start(start);
        EXPECT_EQ(WithPrefix(game.Scheduled(), "daily").size(), c.notified ? 1u : 0u);
        EXPECT_EQ(WithPrefix(game.Scheduled(), "news_").size(), 10u);
    }
}

// The remote lists pair a title with the body of its index; a title drawn beyond the bodies takes the
// first pair instead.
TEST(NotificationsTest, TheRemoteTextsPairByIndexAndATitleWithoutABodyTakesTheFirstPair) {
    const struct {
        const char* headers;
        const char* texts;
    } cases[] = {{"Hello,Hi,Hey", "Come back"}, {"Hello", "Come back,Later"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.headers) + " / " + c.texts);
        NotifiedGame game;
        game.Start(Local(2024, 6, 1, 12, 0, 0), [&](App::GameSession& session) {
            session.Composition().RemoteOverrides().Set("loc_notification_news_headers", c.headers);
            session.Composition().RemoteOverrides().Set("loc_notification_news_texts", c.texts);
        });
        const auto news = WithPrefix(game.Scheduled(), "news_");
        ASSERT_EQ(news.size(), 10u);
        for (const LocalNotification& n : news) {
            EXPECT_EQ(n.title, "Hello");
            EXPECT_EQ(n.body, "Come back");
        }
    }
}

// Notifications whose moment passed while the game was closed show in the game at the next start.
TEST(NotificationsTest, WhatCameDueWhileClosedShowsAtTheNextStart) {
    NotifiedGame game;
    const DateTime first = Local(2024, 6, 1, 20, 0, 0);
    game.Start(first);
    const auto before = game.Scheduled();
    // Two days and an hour later: the present and the first two comeback notifications are due.
    game.Start(first.AddDays(2).AddHours(1));
    const auto& missed = game.Device().Missed();
    ASSERT_EQ(missed.size(), 3u);
    EXPECT_EQ(missed[0].id, "daily");
    EXPECT_EQ(missed[1], WithPrefix(before, "news_1")[0]);
    EXPECT_EQ(missed[2], WithPrefix(before, "news_2")[0]);
    // The new start scheduled its own comeback set; the present is ready, so it has no notification.
    EXPECT_EQ(WithPrefix(game.Scheduled(), "news_").size(), 10u);
    EXPECT_TRUE(WithPrefix(game.Scheduled(), "daily").empty());

    ASSERT_TRUE(game.Session().WaitForUi());
    auto& notice = game.Session().Composition().Ui()->NotificationNotice();
    EXPECT_FALSE(notice.Showing()) << "not under the splash";
    for (int i = 0; i < 600 && !notice.Showing(); ++i)
        game.Frames(1);
    ASSERT_TRUE(notice.Showing());
    EXPECT_EQ(notice.Title().GetText(), missed.back().title) << "the latest one";
    EXPECT_EQ(notice.Body().GetText(), missed.back().body);
    game.Frames(60 * 10);
    EXPECT_FALSE(notice.Showing()) << "it goes by itself";

    // Shown once: the start after it has nothing missed.
    game.Start(first.AddDays(2).AddHours(2));
    EXPECT_TRUE(game.Device().Missed().empty());
}

// The game's program: a run schedules, `krevolt --notifications` prints what it left in the data folder,
// and a damaged schedule is a warning and an empty schedule, not a failure.
TEST(NotificationsTest, TheProgramPrintsTheScheduleItLeftInTheDataFolder) {
    TestSupport::TempDataFolder data;
    const std::string folder = data.Path().string();
    TestSupport::ChildGame run({"--headless", "--frames", "120", "--data-dir", folder});
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.Wait(120), 0) << run.Err();

    TestSupport::ChildGame print({"--notifications", "--data-dir", folder});
    ASSERT_EQ(print.Wait(30), 0) << print.Err();
    std::istringstream lines(print.Out());
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);)
        printed.push_back(line);
    ASSERT_EQ(printed.size(), 12u) << print.Out();
    EXPECT_EQ(printed[0].rfind("notifications: 11 scheduled in ", 0), 0u) << printed[0];
    EXPECT_NE(printed[1].find("  daily  Take a present! | "), std::string::npos) << printed[1];
    EXPECT_NE(printed[2].find("  news_1  "), std::string::npos) << printed[2];

    data.Write(Platform::NotificationSchedule::FILE_NAME, "{\"notifications\": [tru");
    TestSupport::ChildGame damaged({"--notifications", "--data-dir", folder});
    ASSERT_EQ(damaged.Wait(30), 0) << damaged.Err();
    EXPECT_EQ(damaged.Out().rfind("notifications: none scheduled in ", 0), 0u) << damaged.Out();
    EXPECT_NE(damaged.Err().find(Platform::NotificationSchedule::FILE_NAME), std::string::npos)
        << damaged.Err();
}

} // namespace
