#include "platform/core/LocalTimeZone.h"

#include "platform/core/DateTime.h"

#include <ctime>

namespace Platform {
namespace {

constexpr std::int64_t EPOCH_SECONDS = DateTime::UNIX_EPOCH_TICKS / DateTime::TICKS_PER_SECOND;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

std::int64_t LocalTimeZone::OffsetAtUtc(std::int64_t utcTicks) {
    tzset();
    const std::time_t seconds =
        static_cast<std::time_t>(FloorDiv(utcTicks, DateTime::TICKS_PER_SECOND) - EPOCH_SECONDS);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::TICKS_PER_SECOND;
}

std::int64_t LocalTimeZone::OffsetAtLocal(std::int64_t localTicks) {
    // The offsets a day either side bracket any transition near this reading; an offset fits when the
    // UTC moment it gives really has that offset.
    const std::int64_t before = OffsetAtUtc(localTicks - DateTime::TICKS_PER_DAY);
    const std::int64_t after = OffsetAtUtc(localTicks + DateTime::TICKS_PER_DAY);
    if (before == after) return before;
    if (OffsetAtUtc(localTicks - after) == after) return after; // also the later one of a repeated hour
    return before;                                              // fits, or the reading lies in a skipped hour
}

} // namespace Platform
