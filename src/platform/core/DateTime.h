#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <ratio>
#include <string>

namespace Platform {

enum class DateTimeKind : std::uint8_t { Utc, Local };

// A calendar moment: ticks of 100 ns since 0001-01-01 00:00 (proleptic Gregorian) in either UTC or the
// device's local time, covering 0001-01-01 to 9999-12-31. Arithmetic saturates at the ends of that
// range instead of failing, so a damaged stored value can never bring the game down.
class DateTime {
public:
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    static constexpr std::int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr std::int64_t TICKS_PER_SECOND = 1000 * TICKS_PER_MILLISECOND;
    static constexpr std::int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr std::int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr std::int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;
    // 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MAX_TICKS = 3'652'059 * TICKS_PER_DAY - 1;
    // 1970-01-01 00:00, the system clock's epoch.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 719'162 * TICKS_PER_DAY;

    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind)
        : _ticks(ticks < 0 ? 0 : (ticks > MAX_TICKS ? MAX_TICKS : ticks)), _kind(kind) {}

    // Empty when a part is out of range (month 13, 30 February, hour 24, ...).
    static std::optional<DateTime> FromCalendar(int year, int month, int day, int hour, int minute,
                                                int second, DateTimeKind kind);
    static constexpr DateTime MinValue() { return {}; }
    static constexpr DateTime MaxValue() { return {MAX_TICKS, DateTimeKind::Utc}; }

    constexpr std::int64_t TicksValue() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / TICKS_PER_HOUR % 24); }
    int Minute() const { return static_cast<int>(_ticks / TICKS_PER_MINUTE % 60); }
    int Second() const { return static_cast<int>(_ticks / TICKS_PER_SECOND % 60); }
    // Midnight of the same day, same kind.
    DateTime Date() const { return {_ticks - _ticks % TICKS_PER_DAY, _kind}; }
    Ticks TimeOfDay() const { return Ticks{_ticks % TICKS_PER_DAY}; }

    DateTime AddTicks(std::int64_t ticks) const;
    // Fractions are kept to the tick; NaN leaves the value unchanged.
    DateTime AddDays(double days) const { return AddScaled(days, TICKS_PER_DAY); }
    DateTime AddHours(double hours) const { return AddScaled(hours, TICKS_PER_HOUR); }
    DateTime AddMinutes(double minutes) const { return AddScaled(minutes, TICKS_PER_MINUTE); }
    DateTime AddSeconds(double seconds) const { return AddScaled(seconds, TICKS_PER_SECOND); }

    // Conversions through the device's time zone; a value already of the wanted kind is returned as is.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The stored 64-bit form. Bits 0-61 hold ticks, bits 62-63 the kind: a UTC value keeps its ticks with
    // bit 62 set (a positive number); a local value is stored as its UTC moment with bit 63 set (a
    // negative number), so it reads back correctly after a change of time zone. FromBinary of a local
    // value gives the local time of the device reading it. A value with neither bit reads as UTC.
    std::int64_t ToBinary() const;
    static DateTime FromBinary(std::int64_t data);

    // "2024-01-31 13:05:09" plus " UTC" or " local"; for logs and test messages.
    std::string ToString() const;

    // Equal when ticks and kind are equal; ordered by ticks first.
    constexpr auto operator<=>(const DateTime&) const = default;

    // Kinds are not converted: subtract two values of the same kind.
    friend constexpr Ticks operator-(DateTime a, DateTime b) { return Ticks{a._ticks - b._ticks}; }
    friend DateTime operator+(DateTime a, Ticks d) { return a.AddTicks(d.count()); }
    friend DateTime operator-(DateTime a, Ticks d) { return a.SubtractTicks(d.count()); }

private:
    DateTime SubtractTicks(std::int64_t ticks) const;
    DateTime AddScaled(double value, std::int64_t ticksPerUnit) const;

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Utc;
};

std::ostream& operator<<(std::ostream& out, const DateTime& value);

} // namespace Platform
