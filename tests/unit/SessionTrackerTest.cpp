/*
 * Checks how play time is split into numbered sessions and days, and how 64-bit values are kept in
 * a store of ints. The clock is manual, so pauses and days pass only when a test advances it.
 * State that must outlive a tracker lies in the store, which is why a second tracker on the same
 * store acts as the next start of the game.
 */
#include "analytics/SessionTracker.h"
#include "platform/services/ManualWallClock.h"
#include "platform/store/KeyValueStore.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using Analytics::SessionTracker;

// The folder is declared before the store because members are initialised in order and the store
// needs its path.
struct SessionTrackerTest : ::testing::Test {
    TestSupport::TempDataFolder data;
    Platform::KeyValueStore store{data.Path()};
    Platform::ManualWallClock clock;
    void Minutes(double minutes) { clock.AdvanceSeconds(minutes * 60.0); }
};

TEST_F(SessionTrackerTest, PausesOfFiveMinutesOrMoreStartANewSession) {
    SessionTracker tracker(store, clock);
    int started = 0;
    // Subscribed before Init, since Init starts the first session and that event is part of the
    // expected count of 2.
    tracker.OnSessionStart.Subscribe([&](std::int32_t) { ++started; });
    tracker.Init();
    EXPECT_EQ(tracker.GetSessionId(), 1);
    EXPECT_TRUE(tracker.IsFirstSession());
    tracker.OnApplicationPause(true);
    Minutes(4.0);
    tracker.OnApplicationPause(false);
    EXPECT_EQ(tracker.GetSessionId(), 1) << "a short pause belongs to the session";
    tracker.OnApplicationPause(true);
    tracker.OnApplicationPause(true); // focus lost, then the pause: counted once
    Minutes(6.0);
    tracker.OnApplicationPause(false);
    tracker.OnApplicationPause(false);
    EXPECT_EQ(tracker.GetSessionId(), 2);
    EXPECT_EQ(started, 2);
    EXPECT_FALSE(tracker.IsFirstSession());
    EXPECT_NEAR(tracker.MinutesFromSessionStart(), 0.0, 1e-6) << "the new session starts at the return";
    EXPECT_EQ(store.GetInt(SessionTracker::SESSION_ID, 0), 2);
}

// The first session's time is kept from the second start on: a first run of one session used to
// have its day one moved to the second start.
TEST_F(SessionTrackerTest, TheFirstDayCountsFromTheVeryFirstSession) {
    {
        // This tracker is gone at the end of the block, so the next one can learn of the first
        // session only from the store.
        SessionTracker first(store, clock);
        first.Init();
        EXPECT_EQ(first.GetCurrentDayNumber(), 1);
    }
    // Two days and one minute make two whole days, and counting starts at 1, so the day number is
    // 3. Five more days make it 8.
    Minutes(2 * 24 * 60 + 1);
    SessionTracker second(store, clock);
    second.Init();
    EXPECT_EQ(second.GetSessionId(), 2);
    EXPECT_EQ(second.GetCurrentDayNumber(), 3) << "two whole days after the first session";
    Minutes(5 * 24 * 60);
    EXPECT_EQ(second.GetCurrentDayNumber(), 8);
}

TEST_F(SessionTrackerTest, LongValuesAreStoredAsTwoHalves) {
    // The values stress the joining of the halves. In 0x0123456789ABCDEF the low half has its top
    // bit set and is negative as a 32-bit int, so its sign must not spill into the high half.
    for (std::int64_t value :
         {0LL, 1LL, -1LL, 0x123456789ABCDEFLL, static_cast<long long>(0x8000000000000001ULL)}) {
        SessionTracker::SaveLong(store, "t", value);
        EXPECT_EQ(SessionTracker::LoadLong(store, "t"), value);
    }
    SessionTracker::SaveLong(store, "t", 0x0000000100000002LL);
    // The high half is stored under the key with 1 added, the low half under the one with 2.
    EXPECT_EQ(store.GetInt("t1", 0), 1);
    EXPECT_EQ(store.GetInt("t2", 0), 2);
}

} // namespace
