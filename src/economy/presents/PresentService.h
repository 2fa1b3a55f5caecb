#pragma once

#include "economy/presents/PresentGift.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "util/IInitializable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
class IWallClock;
class KeyValueStore;
} // namespace Platform
namespace Remote {
class RemoteSettingsHandler;
}

namespace Economy::Presents {

class PresentBase;

// The timed present: some minutes after the last one was taken (the remote "present_minutes", by the
// count taken so far, the last entry for ever after), the next gift of the remote "present_names"
// sequence is ready. The wait runs on the wall clock, also while the game is closed. Stored:
// "lastPresentTime" (a local time, StoredTime's form) and "presentsGifted".
//
// A present is paid only while one is ready, however often it is asked for, and the gift and the
// record of it reach the store together: a reopened screen, a restart or a clock moved on by days pays
// one present, never two.
class PresentService : public Util::IInitializable, public Util::ITickable {
public:
    static constexpr const char* LAST_PRESENT_TIME = "lastPresentTime";
    static constexpr const char* PRESENTS_GIFTED = "presentsGifted";
    // When the remote list is empty.
    static constexpr std::int32_t DEFAULT_MINUTES[] = {6, 30, 180};
    // How far back ResetTime puts the last present.
    static constexpr double RESET_DAYS = 10.0;

    PresentService(Platform::KeyValueStore& store, const Platform::IWallClock& clock);

    // Every frame while a present is ready, with the record it will give (null without one).
    Platform::Event<const PresentBase*> OnPresentReady;
    // After a present was given: seconds until the next one.
    Platform::Event<std::int32_t> OnPresentGifted;
    // When the state is loaded: seconds until the next present.
    Platform::Event<std::int32_t> OnReady;

    void Init(std::vector<PresentBase*> presents, const Remote::RemoteSettingsHandler& settings);
    void Initialize() override;
    void Tick() override;

    void LoadPrefs();
    void SavePrefs();
    // Whole seconds until the next present, 0 once it is ready.
    std::int32_t SecondsToNext();
    bool IsPresentReady();
    // The record of the next present, its name matched exactly; null when there is none.
    PresentBase* GetNextPresent();
    // Takes the ready present: gives it, restarts the wait and stores both (flushed). Null, and nothing
    // given, when none is ready or the sequence's name has no record (the sequence moves on all the same).
    PresentBase* GiftPresent();
    // What the last GiftPresent gave.
    const PresentGift& LastGift() const { return _lastGift; }
    // The last present put ten days back (developer menu; not stored until the next present).
    void ResetTime();
    void ResetData();

    const std::vector<PresentBase*>& Presents() const { return _presents; }
    std::int32_t PresentsGifted() const { return _presentsGifted; }
    // Whole minutes since the last present (negative while the clock stands before it).
    std::int32_t MinutesFromLast() const;
    Platform::DateTime LastPresentTime() const { return _lastPresentTime; }

private:
    void EnsureLoaded();
    void UpdateIndices();
    Platform::DateTime NextPresentTime() const;
    PresentBase* Find(const std::string& name, bool ignoreCase) const;

    std::vector<PresentBase*> _presents;
    std::vector<std::string> _presentNames;
    std::vector<std::int32_t> _presentMinutes;
    const Remote::RemoteSettingsHandler* _settings = nullptr;
    Platform::DateTime _lastPresentTime; // UTC
    std::int32_t _presentsGifted = 0;
    std::int32_t _nextPresentIndex = 0;
    std::int32_t _nextPresentTimeIndex = 0;
    bool _loaded = false;
    PresentGift _lastGift;
    Platform::KeyValueStore& _store;
    const Platform::IWallClock& _clock;
};

} // namespace Economy::Presents
