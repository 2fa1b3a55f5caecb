#include "platform/core/LocalTimeZone.h"

#include "platform/core/DateTime.h"

#include <ctime>

namespace Platform {
namespace {

constexpr std::int64_t EpochSeconds = DateTime::UnixEpochTicks / DateTime::TicksPerSecond;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

std::int64_t LocalTimeZone::OffsetAtUtc(std::int64_t utcTicks) {
    tzset();
    const std::time_t seconds =
        static_cast<std::time_t>(FloorDiv(utcTicks, DateTime::TicksPerSecond) - EpochSeconds);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond;
}

std::int64_t LocalTimeZone::OffsetAtLocal(std::int64_t localTicks) {
    // Two steps: the offset at the moment the local reading would be in UTC is at most one zone
    // transition away from the right one; the offset at the corrected moment settles it.
    const std::int64_t first = OffsetAtUtc(localTicks);
    const std::int64_t second = OffsetAtUtc(localTicks - first);
    if (first == second) return first;
    // Near a transition: prefer the offset that maps back onto the same local reading.
    if (OffsetAtUtc(localTicks - second) == second) return second;
    return first;
}

} // namespace Platform
