/*
 * Tests a date and time value held as a tick count with a UTC or local kind, and the clocks that
 * supply it. Calendar parts are turned into ticks, moved by arithmetic that stops at the ends of
 * the range, packed into a signed 64-bit number for storage, and converted between UTC and local
 * time. The conversions and the packed local form depend on the time zone of the process, so tests
 * that check them set it first through a scoped helper. Local values themselves can be built
 * before the zone is set.
 */
#include "platform/core/DateTime.h"
#include "platform/services/ManualWallClock.h"
#include "platform/services/desktop/SystemWallClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

using namespace Platform;

namespace {

// Puts the process in a given time zone (a POSIX TZ rule, so no zone database is needed) and back.
class ScopedTimeZone {
public:
    // TZ is shared by the whole process, so two of these must not be active on different threads.
    // Nested ones work, because they are undone in reverse order. `tzset` makes the C library take
    // up the new rule.
    explicit ScopedTimeZone(const char* rule) {
        // Copied into a string, because the pointer from `getenv` may no longer be valid once
        // `setenv` has run.
        if (const char* old = std::getenv("TZ")) _previous = old;
        ::setenv("TZ", rule, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (_previous)
            ::setenv("TZ", _previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at all; the destructor then removes the variable instead of giving
    // it some value, so the system's own zone applies again.
    std::optional<std::string> _previous;
};

// An impossible date is reported as a test failure and replaced by a default value. EXPECT is used
// because ASSERT returns without a value and so cannot stand in a function that returns one.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, DateTimeKind kind = DateTimeKind::Utc) {
    auto value = DateTime::FromCalendar(y, mo, d, h, mi, s, kind);
    EXPECT_TRUE(value) << y << "-" << mo << "-" << d;
    return value.value_or(DateTime{});
}
// The parts are kept as given and no zone is applied until a conversion, which is why the tables
// below can hold local times of zones that are set later.
DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return At(y, mo, d, h, mi, s, DateTimeKind::Local);
}

// In a POSIX rule the sign is the reverse of the usual one: "MSK-3" is three hours ahead of UTC
// and "<-10>10" is ten hours behind. The list covers both sides, a half-hour offset and a zone
// with summer time.
constexpr const char* Zones[] = {"UTC0",         "MSK-3",   "EST5EDT,M3.2.0,M11.1.0",
                                 "<+0530>-5:30", "<-10>10", "<+14>-14"};

TEST(DateTimeTest, KnownMomentsHaveTheirTicks) {
    EXPECT_EQ(DateTime::MinValue().TicksValue(), 0);
    EXPECT_EQ(DateTime::MaxValue().TicksValue(), 3'155'378'975'999'999'999);
    EXPECT_EQ(At(1970, 1, 1).TicksValue(), DateTime::UNIX_EPOCH_TICKS);
    EXPECT_EQ(At(1970, 1, 1).TicksValue(), 621'355'968'000'000'000);
    // A second has ten million ticks, so 9,999,999 more than the last whole second is the last
    // tick of the year 9999.
    EXPECT_EQ(At(9999, 12, 31, 23, 59, 59).AddTicks(9'999'999), DateTime::MaxValue());
    const DateTime t = At(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 5);
    EXPECT_EQ(t.Second(), 9);
    EXPECT_EQ(t.ToString(), "2024-02-29 13:05:09 UTC");
    EXPECT_EQ(t.Date(), At(2024, 2, 29));
}

TEST(DateTimeTest, CalendarPartsOutOfRangeAreRefused) {
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000, accepted
    // below, has one. Hour 24 and second 60 are refused too, so neither an end-of-day midnight nor
    // a leap second can be written that way.
    const Case cases[] = {{2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
                          {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},  {2024, 1, 0, 0, 0, 0},
                          {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2024, 1, 1, 24, 0, 0},
                          {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0}};
    for (const auto& c : cases)
        EXPECT_FALSE(DateTime::FromCalendar(c.y, c.mo, c.d, c.h, c.mi, c.s, DateTimeKind::Utc))
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    EXPECT_TRUE(DateTime::FromCalendar(2000, 2, 29, 23, 59, 59, DateTimeKind::Local));
}

TEST(DateTimeTest, AddDaysCrossesMonthAndYearEnds) {
    struct Case {
        DateTime from;
        double days;
        DateTime expected;
    };
    // Days are counted, not months: 30 days after 31 January 2024 pass all 29 days of February and
    // end on 1 March. Fractions count as well, so -0.25 goes back six hours, to 18:00 of the day
    // before.
    const Case cases[] = {
        {At(2024, 1, 31, 10), 1, At(2024, 2, 1, 10)},  {At(2024, 2, 28), 1, At(2024, 2, 29)},
        {At(2023, 2, 28), 1, At(2023, 3, 1)},          {At(2000, 2, 28), 1, At(2000, 2, 29)},
        {At(1900, 2, 28), 1, At(1900, 3, 1)},          {At(2024, 12, 31, 23, 59), 1, At(2025, 1, 1, 23, 59)},
        {At(2024, 3, 1), -1, At(2024, 2, 29)},         {At(2025, 1, 1), -1, At(2024, 12, 31)},
        {At(2024, 1, 31), 30, At(2024, 3, 1)},         {At(2024, 4, 30, 9), 1, At(2024, 5, 1, 9)},
        {At(2024, 1, 1), 366, At(2025, 1, 1)},         {At(2024, 6, 15), 0.5, At(2024, 6, 15, 12)},
        {At(2024, 6, 15), -0.25, At(2024, 6, 14, 18)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.from.AddDays(c.days), c.expected) << c.from << " + " << c.days;
}

TEST(DateTimeTest, AddHoursMinutesSecondsAndHourOfDay) {
    const DateTime t = Local(2024, 10, 31, 22, 59, 30);
    EXPECT_EQ(t.Hour(), 22);
    EXPECT_EQ(t.AddSeconds(30), Local(2024, 10, 31, 23, 0, 0));
    // 22:59:30 and 61 minutes make 00:00:30 of the next day, so the hour starts again at 0 and the
    // month changes with it.
    EXPECT_EQ(t.AddMinutes(61).Hour(), 0);
    EXPECT_EQ(t.AddMinutes(61), Local(2024, 11, 1, 0, 0, 30));
    EXPECT_EQ(t.AddHours(2), Local(2024, 11, 1, 0, 59, 30));
    EXPECT_EQ(t.AddHours(-23), Local(2024, 10, 30, 23, 59, 30));
    EXPECT_EQ(t.AddSeconds(0.5).TicksValue() - t.TicksValue(), DateTime::TICKS_PER_SECOND / 2);
    // The result keeps the kind of the value it was computed from.
    EXPECT_EQ(t.AddSeconds(10).Kind(), DateTimeKind::Local);
    EXPECT_DOUBLE_EQ(std::chrono::duration<double>(t.AddSeconds(10) - t).count(), 10.0);
    EXPECT_EQ(t + std::chrono::minutes(1), Local(2024, 10, 31, 23, 0, 30));
    EXPECT_EQ(t - std::chrono::hours(24), Local(2024, 10, 30, 22, 59, 30));
}

TEST(DateTimeTest, ArithmeticSaturatesAtTheEndsOfTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DateTime t = At(2024, 5, 5);
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_EQ(t.AddDays(inf), DateTime::MaxValue());
    EXPECT_EQ(t.AddDays(-inf), DateTime::MinValue());
    EXPECT_EQ(t.AddDays(1e300), DateTime::MaxValue());
    // Not a number has no direction in which to saturate, so the date stays as it was.
    EXPECT_EQ(t.AddDays(nan), t);
    EXPECT_EQ(t.AddTicks(std::numeric_limits<std::int64_t>::max()), DateTime::MaxValue());
    EXPECT_EQ(t.AddTicks(std::numeric_limits<std::int64_t>::min()), DateTime::MinValue());
    // The smallest 64-bit number has no positive counterpart in 64 bits, so this subtraction
    // cannot be done by negating the ticks and adding them. The result must still be the maximum.
    EXPECT_EQ(t - DateTime::Ticks{std::numeric_limits<std::int64_t>::min()}, DateTime::MaxValue());
    // Seconds since the minimum date are huge and positive, as the advertising pauses rely on.
    EXPECT_GT(std::chrono::duration<double>(t - DateTime::MinValue()).count(), 6e10);
}

// The minimum date has 0 ticks and still gives a positive number, so the kind is marked in a bit
// above the ticks. The result must round-trip in each zone, as a UTC value does not depend on one.
TEST(DateTimeTest, UtcBinaryFormIsPositiveAndRoundTrips) {
    const DateTime cases[] = {DateTime::MinValue(), At(1970, 1, 1),
                              At(2024, 2, 29, 13, 5, 9).AddTicks(1234567), DateTime::MaxValue()};
    for (const char* zone : Zones) {
        ScopedTimeZone tz(zone);
        for (const auto& t : cases) {
            const std::int64_t binary = t.ToBinary();
            EXPECT_GT(binary, 0) << zone << " " << t;
            EXPECT_EQ(DateTime::FromBinary(binary), t) << zone << " " << t;
        }
    }
}

// The cases include the seconds on both sides of New York's spring change, and both ends of the
// range: in Moscow, local midnight of 1 January of year 1 is a UTC moment before the minimum, yet
// it must come back unchanged. No case lies within the skipped hour, since such a time returns as
// a different one.
TEST(DateTimeTest, LocalBinaryFormIsNegativeAndRoundTrips) {
    const DateTime cases[] = {Local(2024, 1, 15, 8, 30),
                              Local(2024, 7, 15, 23, 59, 59),
                              Local(2024, 12, 31, 23, 0),
                              Local(1970, 1, 1),
                              Local(2024, 3, 10, 1, 59, 59),
                              Local(2024, 3, 10, 3, 0, 0),
                              Local(1, 1, 1, 0, 0, 0),
                              Local(1, 1, 1, 3, 0, 0),
                              DateTime(DateTime::MAX_TICKS, DateTimeKind::Local),
                              Local(2024, 5, 1, 12).AddTicks(1)};
    for (const char* zone : Zones) {
        ScopedTimeZone tz(zone);
        for (const auto& t : cases) {
            const std::int64_t binary = t.ToBinary();
            EXPECT_LT(binary, 0) << zone << " " << t;
            const DateTime back = DateTime::FromBinary(binary);
            EXPECT_EQ(back, t) << zone << " " << t << " came back as " << back;
            EXPECT_EQ(back.Kind(), DateTimeKind::Local);
        }
    }
}

TEST(DateTimeTest, LocalBinaryFormHoldsTheUtcMomentAndReadsBackInTheReadersZone) {
    std::int64_t binary = 0;
    {
        // Noon in Moscow is 09:00 UTC, and those are the ticks found in the low 62 bits; the sign
        // bit marks the value as local. The inner scope ends before the next zone is set.
        ScopedTimeZone moscow("MSK-3");
        binary = Local(2024, 5, 1, 12).ToBinary();
        constexpr std::int64_t ticksMask = (std::int64_t{1} << 62) - 1;
        EXPECT_EQ(binary & ticksMask, At(2024, 5, 1, 9).TicksValue());
        EXPECT_EQ(binary, At(2024, 5, 1, 9).TicksValue() | std::numeric_limits<std::int64_t>::min());
    }
    ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    // New York is on summer time in May, four hours behind UTC, so the stored 09:00 reads as
    // 05:00: the moment is kept, not the digits on the clock.
    EXPECT_EQ(DateTime::FromBinary(binary), Local(2024, 5, 1, 5));
}

// A bare tick count is accepted and taken as UTC. Writing it again gives a different number, since
// the UTC form carries its mark.
TEST(DateTimeTest, BinaryWithoutKindBitsReadsAsUtc) {
    EXPECT_EQ(DateTime::FromBinary(0), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromBinary(0).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromBinary(At(2024, 1, 1).TicksValue()), At(2024, 1, 1));
}

TEST(DateTimeTest, DamagedBinaryValuesStayInRange) {
    ScopedTimeZone tz("MSK-3");
    // Among these are a tick part far above the maximum and a local mark with hardly any ticks.
    // Only the range of the result is checked, not which date comes out.
    const std::int64_t cases[] = {-1, std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max(), (std::int64_t{1} << 62) - 1,
                                  std::numeric_limits<std::int64_t>::min() + 5};
    for (const auto data : cases) {
        const DateTime t = DateTime::FromBinary(data);
        EXPECT_GE(t.TicksValue(), 0) << data;
        EXPECT_LE(t.TicksValue(), DateTime::MAX_TICKS) << data;
    }
}

TEST(DateTimeTest, ConversionsFollowTheZoneAndItsSummerTime) {
    ScopedTimeZone tz("EST5EDT,M3.2.0,M11.1.0");
    struct Case {
        DateTime utc;
        DateTime local;
    };
    // The offset is five hours in January and four in July. The last case crosses midnight into
    // the previous year.
    const Case cases[] = {
        {At(2024, 1, 1, 12), Local(2024, 1, 1, 7)},
        {At(2024, 7, 1, 12), Local(2024, 7, 1, 8)},
        {At(2024, 1, 1, 3), Local(2023, 12, 31, 22)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.utc.ToLocalTime(), c.local) << c.utc;
        EXPECT_EQ(c.local.ToUniversalTime(), c.utc) << c.local;
        // A value already of the wanted kind comes back unchanged, so converting twice does not
        // shift it twice.
        EXPECT_EQ(c.utc.ToUniversalTime(), c.utc);
        EXPECT_EQ(c.local.ToLocalTime(), c.local);
    }
}

TEST(DateTimeTest, SkippedAndRepeatedHoursReadTheSameWestAndEastOfGreenwich) {
    struct Case {
        const char* zone;
        DateTime local;
        DateTime utc;
        const char* what;
    };
    // Both odd hours are read with the standard offset. The skipped 02:30 in New York, five hours
    // behind, becomes 07:30 UTC, and the repeated 01:30 becomes 06:30, the later of its two
    // moments. Central Europe, one hour ahead, follows the same rule: 02:30 becomes 01:30 UTC on
    // both days.
    const Case cases[] = {
        {"EST5EDT,M3.2.0,M11.1.0", Local(2024, 3, 10, 2, 30), At(2024, 3, 10, 7, 30),
         "skipped: as 03:30 EDT"},
        {"EST5EDT,M3.2.0,M11.1.0", Local(2024, 11, 3, 1, 30), At(2024, 11, 3, 6, 30),
         "repeated: the EST one"},
        {"EST5EDT,M3.2.0,M11.1.0", Local(2024, 3, 10, 1, 59, 59), At(2024, 3, 10, 6, 59, 59), "just before"},
        {"EST5EDT,M3.2.0,M11.1.0", Local(2024, 3, 10, 3, 0), At(2024, 3, 10, 7, 0), "just after"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", Local(2024, 3, 31, 2, 30), At(2024, 3, 31, 1, 30),
         "skipped: as 03:30 CEST"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", Local(2024, 10, 27, 2, 30), At(2024, 10, 27, 1, 30),
         "repeated: the CET one"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", Local(2024, 3, 31, 1, 59, 59), At(2024, 3, 31, 0, 59, 59),
         "just before"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", Local(2024, 10, 27, 3, 0), At(2024, 10, 27, 2, 0), "just after"},
    };
    for (const auto& c : cases) {
        ScopedTimeZone tz(c.zone);
        EXPECT_EQ(c.local.ToUniversalTime(), c.utc) << c.zone << ": " << c.what;
    }
}

// The clock starts at 1 January 2024 UTC and moves only when told to. Setting it to a local time
// keeps the moment: 23:59:50 in Moscow is 20:59:50 UTC, and ten seconds later the local date is 1
// July.
TEST(WallClockTest, ManualClockIsSetAndAdvancedByHand) {
    ScopedTimeZone tz("MSK-3");
    ManualWallClock clock;
    EXPECT_EQ(clock.NowUtc(), At(2024, 1, 1));
    EXPECT_EQ(clock.NowLocal(), Local(2024, 1, 1, 3));
    clock.Set(Local(2024, 6, 30, 23, 59, 50));
    EXPECT_EQ(clock.NowUtc(), At(2024, 6, 30, 20, 59, 50));
    clock.AdvanceSeconds(10);
    EXPECT_EQ(clock.NowLocal(), Local(2024, 7, 1));
    clock.Advance(std::chrono::hours(24));
    EXPECT_EQ(clock.NowLocal().Day(), 2);
    EXPECT_EQ(ManualWallClock(At(2030, 5, 5)).NowUtc(), At(2030, 5, 5));
}

TEST(WallClockTest, SystemClockGivesTodayInBothKinds) {
    SystemWallClock clock;
    const DateTime utc = clock.NowUtc();
    const DateTime local = clock.NowLocal();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_GE(utc.Year(), 2024);
    // Agrees with the C library's idea of now, to the day.
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    // Only the years are compared, and a difference of one is accepted, because New Year may pass
    // between the two readings.
    EXPECT_LE(std::abs(utc.Year() - (parts.tm_year + 1900)), 1);
}

} // namespace
