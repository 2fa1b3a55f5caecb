/*
 * Numbers the play sessions and works out the current day from the first session's start, both
 * kept in the store. Init restores or sets that start and then opens a session; a long enough
 * pause opens another on resume. Each new session is announced through OnSessionStart.
 */
#include "analytics/SessionTracker.h"

#include "platform/core/Log.h"
#include "platform/services/IWallClock.h"
#include "platform/store/KeyValueStore.h"

namespace Analytics {

SessionTracker::SessionTracker(Platform::KeyValueStore& store, const Platform::IWallClock& clock)
    : _store(store), _clock(clock) {}

// Splits the value into two 32-bit halves, high under name + "1" and low under name + "2":
// 4294967298 is stored as 1 and 2.
void SessionTracker::SaveLong(Platform::KeyValueStore& store, const char* name, std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    store.SetInt(std::string(name) + "1", static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)));
    store.SetInt(std::string(name) + "2", static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
}

std::int64_t SessionTracker::LoadLong(const Platform::KeyValueStore& store, const char* name) {
    const auto high = static_cast<std::uint32_t>(store.GetInt(std::string(name) + "1", 0));
    // Goes through unsigned, since a low half stored as -1 would otherwise extend its sign and
    // overwrite the high half.
    const auto low = static_cast<std::uint32_t>(store.GetInt(std::string(name) + "2", 0));
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

void SessionTracker::Init() {
    _sessionId = _store.GetInt(SESSION_ID, 0);
    _inited = true;
    // Any earlier session has stored the first one's time; only the very first start sets it. (Taking
    // the stored time only from the third start on would move the first day to the second start.)
    const std::int64_t stored = _sessionId > 0 ? LoadLong(_store, FIRST_SESSION_START_TIME) : 0;
    // Zero means no start time was stored, so the current time becomes the first start.
    if (stored != 0) {
        _firstSessionStartTime = Platform::DateTime::FromBinary(stored);
    } else {
        _firstSessionStartTime = _clock.NowUtc();
        SaveLong(_store, FIRST_SESSION_START_TIME, _firstSessionStartTime.ToBinary());
    }
    StartSession();
}

void SessionTracker::StartSession() {
    _sessionId += 1;
    _store.SetInt(SESSION_ID, _sessionId);
    // Also flushes the first start time that Init may just have saved.
    _store.Flush();
    _sessionStartTime = _clock.NowUtc();
    Platform::Log::Dev("xdays SESSION START");
    OnSessionStart.Raise(_sessionId);
}

void SessionTracker::OnApplicationPause(bool paused) {
    // Repeated states are ignored, so a second pause signal does not move the time of the first.
    if (!_inited || paused == _paused) return;
    _paused = paused;
    if (paused) {
        _lastPauseTime = _clock.NowUtc();
        return;
    }
    const double minutes = static_cast<double>((_clock.NowUtc() - _lastPauseTime).count()) /
                           Platform::DateTime::TICKS_PER_MINUTE;
    // A pause of exactly the limit already opens a new session; a shorter one continues the old.
    if (minutes >= _pauseMinutesToBrokeSession) StartSession();
}

double SessionTracker::MinutesFromSessionStart() const {
    return static_cast<double>((_clock.NowUtc() - _sessionStartTime).count()) /
           Platform::DateTime::TICKS_PER_MINUTE;
}

int SessionTracker::GetCurrentDayNumber() const {
    // Days are 24-hour spans from the first session, not calendar dates: 23 hours give 0 + 1 = 1,
    // 25 hours give 1 + 1 = 2.
    const auto ticks = (_clock.NowUtc() - _firstSessionStartTime).count();
    return static_cast<int>(ticks / Platform::DateTime::TICKS_PER_DAY) + 1;
}

} // namespace Analytics
