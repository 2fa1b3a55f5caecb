/*
 * Turns tick counts into calendar dates and back, moves moments along the time line and between
 * UTC and local time, and packs them into 64 bits. Calendar work goes through std::chrono days
 * counted from 1970, shifted by UNIX_EPOCH_TICKS. Sums first saturate at the 64-bit limits, then
 * the constructor clamps them to 0..MAX_TICKS.
 */
#include "platform/core/DateTime.h"

#include "platform/core/LocalTimeZone.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>

namespace Platform {
namespace {

using namespace std::chrono;

constexpr std::int64_t LOCAL_MASK = std::numeric_limits<std::int64_t>::min(); // bit 63
constexpr std::int64_t UTC_FLAG = std::int64_t{1} << 62;
constexpr std::int64_t TICKS_MASK = UTC_FLAG - 1;
// A local value's UTC moment can fall before 0001-01-01 (east of Greenwich); it is stored wrapped
// around this ceiling, as the ticks field has no sign.
constexpr std::int64_t TICKS_CEILING = UTC_FLAG;

// Works in whole days: day 719163 less the 719162 days before 1970 is 1, which gives 1970-01-02.
year_month_day CalendarDate(std::int64_t ticks) {
    const auto daysSinceEpoch =
        days{ticks / DateTime::TICKS_PER_DAY - DateTime::UNIX_EPOCH_TICKS / DateTime::TICKS_PER_DAY};
    return year_month_day{sys_days{daysSinceEpoch}};
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // Overflow needs two operands of the same sign, so the sign of b alone tells which end was
    // passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

} // namespace

std::optional<DateTime> DateTime::FromCalendar(int year, int month, int day, int hour, int minute, int second,
                                               DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // Catches days that pass the range checks above but are not in that month, such as 29 February
    // 2023.
    if (!date.ok()) return std::nullopt;
    const std::int64_t dayTicks =
        sys_days{date}.time_since_epoch().count() * TICKS_PER_DAY + UNIX_EPOCH_TICKS;
    return DateTime{dayTicks + hour * TICKS_PER_HOUR + minute * TICKS_PER_MINUTE + second * TICKS_PER_SECOND,
                    kind};
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDate(_ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(_ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(_ticks).day()));
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    return {SaturatingAdd(_ticks, ticks), _kind};
}

DateTime DateTime::SubtractTicks(std::int64_t ticks) const {
    // The lowest 64-bit value has no positive counterpart, so negating it would overflow. The
    // highest value is one tick short of it and still ends at MAX_TICKS after clamping.
    if (ticks == std::numeric_limits<std::int64_t>::min())
        return AddTicks(std::numeric_limits<std::int64_t>::max());
    return AddTicks(-ticks);
}

DateTime DateTime::AddScaled(double value, std::int64_t ticksPerUnit) const {
    if (std::isnan(value)) return *this;
    const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // Anything beyond the whole range saturates; the constructor clamps the rest.
    if (ticks >= static_cast<double>(MAX_TICKS)) return AddTicks(MAX_TICKS);
    // Together with the test above, this keeps infinities and huge values away from the cast
    // below, which is undefined for a double that does not fit.
    if (ticks <= -static_cast<double>(MAX_TICKS)) return AddTicks(-MAX_TICKS);
    return AddTicks(static_cast<std::int64_t>(ticks));
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // The offset is local minus UTC: at +2 hours, 13:00 local becomes 11:00 UTC.
    return {SaturatingAdd(_ticks, -LocalTimeZone::OffsetAtLocal(_ticks)), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return {SaturatingAdd(_ticks, LocalTimeZone::OffsetAtUtc(_ticks)), DateTimeKind::Local};
}

std::int64_t DateTime::ToBinary() const {
    if (_kind == DateTimeKind::Utc) return _ticks | UTC_FLAG;
    std::int64_t utc = _ticks - LocalTimeZone::OffsetAtLocal(_ticks);
    // At +1 hour, 0001-01-01 00:00 local is -36,000,000,000 ticks in UTC and is stored as 2^62 -
    // 36,000,000,000.
    if (utc < 0) utc += TICKS_CEILING;
    return utc | LOCAL_MASK;
}

DateTime DateTime::FromBinary(std::int64_t data) {
    std::int64_t ticks = data & TICKS_MASK;
    if ((data & LOCAL_MASK) == 0) return {ticks, DateTimeKind::Utc};
    // Undoes the wrap of ToBinary. MAX_TICKS is about 3.16e18 and the ceiling about 4.61e18, so a
    // moment within the calendar never reaches the last day below the ceiling.
    if (ticks > TICKS_CEILING - TICKS_PER_DAY) ticks -= TICKS_CEILING;
    // Only the lookup uses clamped ticks. The sum below takes the unclamped value, so a wrapped -1
    // hour plus an offset of +1 hour comes back to exactly 0.
    const std::int64_t offset =
        LocalTimeZone::OffsetAtUtc(ticks < 0 ? 0 : (ticks > MAX_TICKS ? MAX_TICKS : ticks));
    return {SaturatingAdd(ticks, offset), DateTimeKind::Local};
}

std::string DateTime::ToString() const {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %s", Year(), Month(), Day(), Hour(),
                  Minute(), Second(), _kind == DateTimeKind::Utc ? "UTC" : "local");
    return text;
}

std::ostream& operator<<(std::ostream& out, const DateTime& value) {
    return out << value.ToString();
}

} // namespace Platform
