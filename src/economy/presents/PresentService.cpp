/*
 * Pays out a sequence of gifts, each after a wait on the wall clock. The state is the time of the
 * last present and the number given; both list positions are derived from that number. Tick
 * announces a ready present, and GiftPresent pays it, restarts the wait and stores the result.
 * Loading happens once, on first need, and takes the remote lists from the settings, so Init must
 * come before Initialize, Tick or any other call that loads.
 */
#include "economy/presents/PresentService.h"

#include "economy/presents/PresentBase.h"
#include "economy/presents/StoredTime.h"
#include "platform/core/Log.h"
#include "platform/services/IWallClock.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteSettingsHandler.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace Economy::Presents {

namespace {
// Differences of any two moments fit 64 bits; what is handed out as an int is held to its range.
std::int32_t ToInt(std::int64_t value) {
    // Values outside the 32-bit range stop at its ends instead of wrapping, so a huge wait cannot
    // turn negative.
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lo, hi));
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    // The cast to unsigned char is needed because std::tolower has undefined behaviour for
    // negative values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

PresentService::PresentService(Platform::KeyValueStore& store, const Platform::IWallClock& clock)
    : _store(store), _clock(clock) {}

void PresentService::Init(std::vector<PresentBase*> presents, const Remote::RemoteSettingsHandler& settings) {
    _presents = std::move(presents);
    _settings = &settings;
}

void PresentService::Initialize() {
    Platform::Log::Dev("present service inited");
    EnsureLoaded();
}

void PresentService::EnsureLoaded() {
    if (!_loaded) LoadPrefs();
}

void PresentService::LoadPrefs() {
    _presentNames = _settings ? _settings->PresentNames() : std::vector<std::string>{};
    _presentMinutes = _settings ? _settings->PresentMinutes() : std::vector<std::int32_t>{};
    // Both lists get at least one entry, since UpdateIndices clamps to size minus one and the
    // results are used as indices unchecked.
    if (_presentNames.empty()) _presentNames.emplace_back();
    if (_presentMinutes.empty())
        _presentMinutes.assign(std::begin(DEFAULT_MINUTES), std::end(DEFAULT_MINUTES));
    // Set before OnReady is raised: SecondsToNext calls EnsureLoaded, which would otherwise enter
    // LoadPrefs again without end.
    _loaded = true;
    _lastPresentTime = StoredTime::Read(_store, LAST_PRESENT_TIME, _clock.NowUtc());
    _presentsGifted = _store.GetCount(PRESENTS_GIFTED, 0);
    UpdateIndices();
    OnReady.Raise(SecondsToNext());
    SavePrefs();
}

void PresentService::SavePrefs() {
    StoredTime::Write(_store, LAST_PRESENT_TIME, _lastPresentTime);
    _store.SetInt(PRESENTS_GIFTED, _presentsGifted);
}

void PresentService::UpdateIndices() {
    const auto last = [](const auto& list) { return static_cast<std::int32_t>(list.size()) - 1; };
    // Each list holds at its own last entry. With waits of 6, 30 and 180 minutes, counts 0, 1, 2
    // and 7 give 6, 30, 180 and 180.
    _nextPresentIndex = std::clamp(_presentsGifted, 0, last(_presentNames));
    _nextPresentTimeIndex = std::clamp(_presentsGifted, 0, last(_presentMinutes));
}

Platform::DateTime PresentService::NextPresentTime() const {
    return _lastPresentTime.AddMinutes(_presentMinutes[static_cast<std::size_t>(_nextPresentTimeIndex)]);
}

std::int32_t PresentService::SecondsToNext() {
    EnsureLoaded();
    UpdateIndices();
    const std::int64_t ticks = (NextPresentTime() - _clock.NowUtc()).count();
    // The division drops the fraction, so 0.9 seconds left already gives 0. IsPresentReady
    // compares the full times and is the test that decides payment.
    return ticks <= 0 ? 0 : ToInt(ticks / Platform::DateTime::TICKS_PER_SECOND);
}

bool PresentService::IsPresentReady() {
    EnsureLoaded();
    return NextPresentTime() <= _clock.NowUtc();
}

std::int32_t PresentService::MinutesFromLast() const {
    return ToInt((_clock.NowUtc() - _lastPresentTime).count() / Platform::DateTime::TICKS_PER_MINUTE);
}

void PresentService::Tick() {
    if (IsPresentReady()) OnPresentReady.Raise(GetNextPresent());
}

PresentBase* PresentService::Find(const std::string& name, bool ignoreCase) const {
    for (PresentBase* p : _presents)
        if (ignoreCase ? EqualIgnoringCase(p->Name(), name) : p->Name() == name) return p;
    return nullptr;
}

PresentBase* PresentService::GetNextPresent() {
    EnsureLoaded();
    return Find(_presentNames[static_cast<std::size_t>(_nextPresentIndex)], false);
}

PresentBase* PresentService::GiftPresent() {
    // Cleared first, so a refused call leaves an empty LastGift and not the previous one.
    _lastGift = {};
    if (!IsPresentReady()) {
        Platform::Log::Warning("a present was asked for before it was ready; nothing given");
        return nullptr;
    }
    // Taken before UpdateIndices below moves _nextPresentIndex to the following gift.
    const std::string name = _presentNames[static_cast<std::size_t>(_nextPresentIndex)];
    _presentsGifted = std::min(_presentsGifted + 1, Platform::KeyValueStore::MAX_COUNT);
    PresentBase* present = Find(name, true);
    if (!present) Platform::Log::Warning("no present record \"" + name + "\"; the sequence moves on");
    // The new wait runs from the moment of taking, not from when the present became ready. With
    // the default waits, a first present taken at 12:00 raises the count to 1, and the next is
    // ready at 12:30.
    _lastPresentTime = _clock.NowUtc();
    UpdateIndices();
    if (present) _lastGift = present->ApplyPresent(false);
    SavePrefs();
    // The gift and the present's record are durable together.
    _store.Flush();
    OnPresentGifted.Raise(SecondsToNext());
    return present;
}

void PresentService::ResetTime() {
    EnsureLoaded();
    // Ten days are 14400 minutes, so any wait up to that length is over at once.
    _lastPresentTime = _clock.NowUtc().AddDays(-RESET_DAYS);
}

void PresentService::ResetData() {
    // Removes only the stored keys; the fields in memory stay, and a later SavePrefs writes them
    // again.
    _store.DeleteKey(LAST_PRESENT_TIME);
    _store.DeleteKey(PRESENTS_GIFTED);
}

} // namespace Economy::Presents
