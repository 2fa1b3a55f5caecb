/*
 * Follows a local notification from the schedule held in memory, through its JSON file, to the
 * desktop service that shows it. A hand-set clock decides what is due, so no test waits for real
 * hours to pass. Opening a second device on the same folder stands for the next start of the game,
 * which receives what came due in between. The last tests run the libnotify notifier, which
 * answers later and has to be polled, first without a session bus and then with one made for the
 * test.
 */
#include "platform/core/Log.h"
#include "platform/services/ManualWallClock.h"
#include "platform/services/desktop/DesktopNotifications.h"
#include "platform/services/desktop/NotificationSchedule.h"
#include "platform/services/libnotify/LibnotifyNotifier.h"
#include "support/SessionBusNotifications.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::DateTime;
using Platform::LocalNotification;
using Platform::NotificationSchedule;
using TestSupport::TempDataFolder;

// A moment in June 2024, of local kind because the schedule refuses others. The result is
// dereferenced directly, so day, hour and minute must form a real time.
DateTime Local(int day, int hour, int minute = 0) {
    return *DateTime::FromCalendar(2024, 6, day, hour, minute, 0, Platform::DateTimeKind::Local);
}

// The values follow the struct's member order. The channel "news" must match the id in CHANNELS,
// or a device would refuse the note.
LocalNotification Note(std::string id, DateTime at, std::string title = "Take a present!") {
    return {std::move(id), "news", std::move(title), "A free gift is waiting", at, "icon_0", "icon_1"};
}

const std::vector<Platform::NotificationChannel> CHANNELS{{"news", "Game news channel", "News"}};

// The warnings written while it lives.
class Warnings {
public:
    // The sink holds this object's address, so the object must stay where it is while it lives.
    // Dev lines are passed over; lines of the other levels are collected.
    Warnings() {
        Platform::Log::SetSink([this](Platform::Log::Level level, std::string_view line) {
            if (level != Platform::Log::Level::Dev) lines.emplace_back(line);
        });
    }
    // Clears the sink so that nothing is logged into a dead object. An earlier sink is not put
    // back, so two of these should not overlap.
    ~Warnings() { Platform::Log::SetSink({}); }
    std::vector<std::string> lines;
};

// Leaves out the id and the delivery time, which the caller passes as raw JSON members; that way a
// test can omit or spoil just those.
std::string Entry(const std::string& fields) {
    return "{\"channel\":\"news\",\"title\":\"t\",\"body\":\"b\",\"largeIcon\":\"icon_0\",\"smallIcon\":"
           "\"icon_1\"," +
           fields + "}";
}

TEST(LocalNotifications, AScheduleReadsBackAsWrittenAndAnIdIsOneEntry) {
    NotificationSchedule schedule;
    EXPECT_TRUE(schedule.Put(Note("news_2", Local(3, 20))));
    EXPECT_TRUE(schedule.Put(Note("news_1", Local(2, 20))));
    // The new time moves the entry as well: news_1 goes from day 2 to day 4 and now stands behind
    // news_2 on day 3.
    EXPECT_TRUE(schedule.Put(Note("news_1", Local(4, 20), "We miss you...")));
    ASSERT_EQ(schedule.Entries().size(), 2u) << "the same id replaces its entry";
    EXPECT_EQ(schedule.Entries()[0].id, "news_2") << "earliest first";
    EXPECT_EQ(schedule.Entries()[1].title, "We miss you...");
    EXPECT_EQ(NotificationSchedule::Parse(schedule.ToJson(), "test").Entries(), schedule.Entries());

    // An entry is due at its exact time, not only after it, and taking it removes it from the
    // schedule.
    const auto due = schedule.TakeDue(Local(3, 20));
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].id, "news_2");
    EXPECT_EQ(schedule.Entries().size(), 1u);
}

TEST(LocalNotifications, AFullScheduleTakesNoNewIdButStillReplaces) {
    NotificationSchedule schedule;
    for (std::size_t i = 0; i < NotificationSchedule::MAX_ENTRIES; ++i)
        ASSERT_TRUE(schedule.Put(Note("n" + std::to_string(i), Local(2, 10))));
    EXPECT_FALSE(schedule.Put(Note("one_more", Local(2, 10))));
    // Putting an id that is already there adds no entry, so it works at the limit and the size
    // stays at MAX_ENTRIES.
    EXPECT_TRUE(schedule.Put(Note("n0", Local(5, 10))));
    EXPECT_EQ(schedule.Entries().size(), NotificationSchedule::MAX_ENTRIES);
}

// Each entry that does not read is left out with a line naming the file and the entry; the others stay.
TEST(LocalNotifications, AnEntryThatDoesNotReadIsLeftOutAlone) {
    // Times are stored as the decimal text of their binary form. The UTC text below names the same
    // moment, yet it must be refused, so the reader has to tell the kind from that number.
    const std::string time = "\"deliveryTime\":\"" + std::to_string(Local(2, 20).ToBinary()) + "\"";
    const std::string utcTime =
        "\"deliveryTime\":\"" + std::to_string(Local(2, 20).ToUniversalTime().ToBinary()) + "\"";
    const std::string bad[] = {
        Entry(time),                      // no id
        Entry("\"id\":\"../x\"," + time), // not an id
        Entry("\"id\":\"" + std::string(65, 'a') + "\"," + time),
        Entry("\"id\":\"a\",\"deliveryTime\":\"soon\""),
        Entry("\"id\":\"a\",\"deliveryTime\":\"12x\""),
        Entry("\"id\":\"a\"," + utcTime),          // not a local time
        Entry("\"id\":\"a\",\"deliveryTime\":20"), // a number, not its text
        "{\"id\":\"a\",\"title\":\"" + std::string(1025, 't') + "\"," + time + "}",
        "[1]",
        "\"text\"",
    };
    for (const std::string& entry : bad) {
        SCOPED_TRACE(entry.substr(0, 80));
        // Made anew in each round, so the count of one warning belongs to this entry alone.
        Warnings warnings;
        // The bad entry stands between two good ones, at index 1, which is why the warning must
        // say notifications[1]. Reading has to go on after it to reach good_2.
        const std::string text = "{\"notifications\":[" + Entry("\"id\":\"good_1\"," + time) + "," + entry +
                                 "," + Entry("\"id\":\"good_2\"," + time) + "]}";
        const auto read = NotificationSchedule::Parse(text, "notifications.json");
        ASSERT_EQ(read.Entries().size(), 2u);
        EXPECT_EQ(read.Entries()[0].id, "good_1");
        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_NE(warnings.lines[0].find("notifications.json"), std::string::npos) << warnings.lines[0];
        EXPECT_NE(warnings.lines[0].find("notifications[1]"), std::string::npos) << warnings.lines[0];
    }
}

TEST(LocalNotifications, ADocumentThatDoesNotReadIsAnEmptySchedule) {
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // Covers empty text, text that is no JSON, a wrong outer type, a wrong type for the list, and
    // 200 nested brackets. Each must give one warning and an empty schedule.
    for (const std::string text :
         {"", "not json", "[]", "{\"notifications\":5}", "{\"notifications\":{}}", deep.c_str()}) {
        SCOPED_TRACE(text.substr(0, 40));
        Warnings warnings;
        EXPECT_TRUE(NotificationSchedule::Parse(text, "notifications.json").Entries().empty());
        EXPECT_EQ(warnings.lines.size(), 1u);
    }
}

// Owns the folder and the clock, which outlive each device opened on them. Open can be called
// again to play a restart over the same saved file.
class DesktopRig {
public:
    DesktopRig() : clock(Local(1, 12)) {}
    std::unique_ptr<Platform::DesktopNotifications> Open() {
        auto n = std::make_unique<Platform::DesktopNotifications>(
            folder.Path(), clock, std::make_unique<Platform::NoDesktopNotifier>());
        n->Initialize(CHANNELS);
        return n;
    }
    TempDataFolder folder;
    Platform::ManualWallClock clock;
};

TEST(LocalNotifications, TheDesktopKeepsItsScheduleInTheDataFolder) {
    DesktopRig rig;
    {
        // The inner block ends this device before the next start is played.
        auto device = rig.Open();
        EXPECT_TRUE(device->Schedule(Note("daily", Local(1, 12, 6))));
        EXPECT_TRUE(device->Schedule(Note("news_1", Local(2, 12))));
        EXPECT_TRUE(device->Schedule(Note("news_2", Local(3, 12))));
        device->Cancel("news_2");
        Warnings warnings;
        LocalNotification elsewhere = Note("other", Local(2, 12));
        // CHANNELS holds only "news", so Schedule must return false, log one line and leave the
        // schedule alone.
        elsewhere.channel = "sales";
        EXPECT_FALSE(device->Schedule(elsewhere)) << "a channel never set up";
        EXPECT_EQ(warnings.lines.size(), 1u);
        // Nothing is shown while no desktop service runs, however long the game runs.
        rig.clock.AdvanceSeconds(3600);
        device->Tick(2.0f);
        EXPECT_EQ(device->Scheduled().size(), 2u);
    }
    // The next start, a day later: what came due in between is handed to the game, once.
    rig.clock.Set(Local(2, 13));
    auto device = rig.Open();
    ASSERT_EQ(device->Missed().size(), 2u);
    EXPECT_EQ(device->Missed()[0].id, "daily");
    EXPECT_EQ(device->Missed()[1].id, "news_1");
    EXPECT_TRUE(device->Scheduled().empty());
    // Yet another start finds nothing missed, so the hand-over above must already have been saved
    // to the file.
    EXPECT_TRUE(rig.Open()->Missed().empty());
}

TEST(LocalNotifications, AScheduleThatCannotBeWrittenIsKeptForTheRunWithOneError) {
    DesktopRig rig;
    auto device = rig.Open();
    // A folder where the file should be.
    std::filesystem::create_directory(rig.folder.Path() / NotificationSchedule::FILE_NAME);
    Warnings warnings;
    // Schedule still returns true, because the entry is held in memory even though it did not
    // reach the disk.
    EXPECT_TRUE(device->Schedule(Note("news_1", Local(2, 12))));
    EXPECT_TRUE(device->Schedule(Note("news_2", Local(3, 12))));
    EXPECT_EQ(device->Scheduled().size(), 2u);
    ASSERT_EQ(warnings.lines.size(), 1u) << "one line for a run of failures";
    EXPECT_NE(warnings.lines[0].find(NotificationSchedule::FILE_NAME), std::string::npos);
}

// No session bus: libnotify is never asked to start one, and a notification handed over comes back
// not shown, so it waits in the schedule.
TEST(LocalNotifications, WithoutASessionBusTheDesktopServiceIsAbsent) {
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied before the variable is removed, since the pointer from getenv need not stay valid
    // after that. The null test on saved later tells a variable that was unset from one that was
    // empty.
    const std::string bus = saved ? saved : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    {
        Platform::LibnotifyNotifier notifier("Krevolt");
        // The service's state becomes known only after a while, so it is polled every 10 ms, for
        // about five seconds at most.
        for (int i = 0; i < 500 && notifier.Service() == Platform::IDesktopNotifier::State::Unknown; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(notifier.Service(), Platform::IDesktopNotifier::State::Absent);
        notifier.Show("news_1", "We miss you...", "Come back");
        std::vector<Platform::IDesktopNotifier::Outcome> finished;
        // The outcome also arrives later. The loop ends at the first list that is not empty, which
        // must hold this one notification.
        for (int i = 0; i < 500 && finished.empty(); ++i) {
            finished = notifier.Finished();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0].id, "news_1");
        EXPECT_FALSE(finished[0].shown);
    }
    // The environment belongs to the whole process, so later tests need the old address back. The
    // notifier is already gone here, as its block has ended.
    if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
}

// The desktop's own service, on a session bus: what comes due while the game runs is shown there and
// leaves the schedule; what the service refuses stays for the game to show at the next start.
TEST(LocalNotifications, TheDesktopServiceShowsWhatComesDueWhileTheGameRuns) {
    TestSupport::SessionBusNotifications bus;
    // A machine where no test bus can be started skips this test and does not fail it.
    if (!bus.Ready()) GTEST_SKIP() << "no session bus for the test: " << bus.Problem();
    TempDataFolder folder;
    Platform::ManualWallClock clock(Local(1, 12));
    Platform::DesktopNotifications device(folder.Path(), clock,
                                          std::make_unique<Platform::LibnotifyNotifier>("Krevolt"));
    device.Initialize(CHANNELS);
    LocalNotification present = Note("daily", Local(1, 12, 6));
    present.body = "A <b>gift</b> & more";
    ASSERT_TRUE(device.Schedule(present));
    ASSERT_TRUE(device.Schedule(Note("news_1", Local(2, 12))));
    // Ticks the device with short real pauses, which give the service time to answer, until the
    // condition holds or the ticks run out. The condition is asked once more at the end, so
    // success on the last tick counts.
    const auto tickUntil = [&](const std::function<bool()>& done, int ticks = 500) {
        for (int i = 0; i < ticks && !done(); ++i) {
            device.Tick(1.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    };
    // The condition is never true, so all 50 ticks run, about half a second in which nothing may
    // be shown.
    tickUntil([] { return false; }, 50); // nothing is due yet
    EXPECT_TRUE(bus.Received().empty());

    // Six minutes bring the clock to 12:06, exactly when "daily" is due. The schedule then shrinks
    // from two entries to one, which also shows that the service accepted it.
    clock.AdvanceSeconds(6 * 60);
    ASSERT_TRUE(tickUntil([&] { return device.Scheduled().size() == 1; }));
    const auto shown = bus.Received();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].app, "Krevolt");
    EXPECT_EQ(shown[0].summary, "Take a present!");
    EXPECT_EQ(shown[0].body, "A &lt;b&gt;gift&lt;/b&gt; &amp; more") << "outside text is never markup";
    // The file must match the memory here, or the next start would treat a notification already
    // shown as missed.
    EXPECT_EQ(Platform::DesktopNotifications::Read(folder.Path()).Entries(), device.Scheduled());

    bus.Refuse(true);
    // Now 12:06 on the second day, six minutes after news_1 came due, with the service set to
    // refuse.
    clock.AdvanceSeconds(24 * 3600);
    ASSERT_TRUE(tickUntil([&] { return bus.Refused() == 1; }));
    // Fifty further ticks give the device the chance to ask again, without which the count of one
    // would prove little.
    tickUntil([] { return false; }, 50);
    EXPECT_EQ(bus.Refused(), 1) << "a service that refused is not asked again this run";
    ASSERT_EQ(device.Scheduled().size(), 1u);
    EXPECT_EQ(device.Scheduled()[0].id, "news_1");
}

} // namespace
