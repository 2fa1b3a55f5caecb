#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Event.h"

#include <cstdint>

namespace Platform {
class IWallClock;
class KeyValueStore;
} // namespace Platform

namespace Analytics {

// Play sessions and the days since the first one. A session starts at Init and again on coming back
// after a pause of at least five minutes; shorter pauses belong to the session they interrupt. The
// count and the first session's time are stored.
class SessionTracker {
public:
    static constexpr const char* SESSION_ID = "sessionId";
    static constexpr const char* FIRST_SESSION_START_TIME = "firstSessionStartTime";

    SessionTracker(Platform::KeyValueStore& store, const Platform::IWallClock& clock);

    void Init();
    void StartSession();
    void OnApplicationPause(bool paused);
    void PauseSession() { OnApplicationPause(true); }
    void UnpauseSession() { OnApplicationPause(false); }

    bool IsFirstSession() const { return _sessionId < 2; }
    double MinutesFromSessionStart() const;
    Platform::DateTime SessionStartTime() const { return _sessionStartTime; }
    std::int32_t GetSessionId() const { return _sessionId; }
    // Whole days from the first session's start to now, plus 1: the first day is day 1.
    int GetCurrentDayNumber() const;

    Platform::Event<std::int32_t> OnSessionStart;

    // The 64-bit form of a date-time as two stored ints: name + "1" the high half, name + "2" the low.
    static void SaveLong(Platform::KeyValueStore& store, const char* name, std::int64_t value);
    static std::int64_t LoadLong(const Platform::KeyValueStore& store, const char* name);

private:
    Platform::KeyValueStore& _store;
    const Platform::IWallClock& _clock;
    std::int32_t _sessionId = 0;
    Platform::DateTime _sessionStartTime;
    Platform::DateTime _lastPauseTime;
    Platform::DateTime _firstSessionStartTime;
    float _pauseMinutesToBrokeSession = 5.0f;
    bool _paused = false;
    bool _inited = false;
};

} // namespace Analytics
