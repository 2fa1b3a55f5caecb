/*
 * Counts started levels and opens an offer once enough have passed. LevelStarted raises the count
 * in memory, LevelWon stores it, ShowPresent compares it with the threshold and opens the offer,
 * and GiftPresent answers it. The open offer is kept only in memory, so a restart drops it. Init
 * loads the stored state and must run before levels are counted, or loading would overwrite the
 * count.
 */
#include "economy/presents/SpecialPresentService.h"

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

SpecialPresentService::SpecialPresentService(Platform::KeyValueStore& store, const Platform::IWallClock& clock)
    : _store(store), _clock(clock) {}

void SpecialPresentService::Init(const Remote::RemoteSettingsHandler& settings,
                                 std::vector<PresentBase*> presents) {
    _settings = &settings;
    _presents = std::move(presents);
    LoadPrefs();
}

void SpecialPresentService::Initialize() {
    Platform::Log::Dev("special present service inited");
}

void SpecialPresentService::LoadPrefs() {
    _levelsFromShowed = _store.GetCount(LEVELS_FROM, 0);
    _presentsGifted = _store.GetCount(GIFTED, 0);
    _lastPresentTime = StoredTime::Read(_store, LAST_PRESENT_TIME, _clock.NowUtc());
}

void SpecialPresentService::SavePrefs() {
    _store.SetInt(LEVELS_FROM, _levelsFromShowed);
    _store.SetInt(GIFTED, _presentsGifted);
    StoredTime::Write(_store, LAST_PRESENT_TIME, _lastPresentTime);
}

void SpecialPresentService::LevelStarted() {
    _levelsFromShowed = std::min(_levelsFromShowed + 1, Platform::KeyValueStore::MAX_COUNT);
}

void SpecialPresentService::LevelWon() {
    // The count as it stands with the level won: a restart before the next level counts the level it
    // shows at start once, and won levels with no offer asked still count.
    _store.SetInt(LEVELS_FROM, _levelsFromShowed);
}

bool SpecialPresentService::ShowPresent() {
    // With a threshold of 5, a count of 4 gives no offer and 5 gives one.
    const std::int32_t threshold = _settings ? _settings->SpecPresentNLevels() : 5;
    if (_levelsFromShowed < threshold) {
        SavePrefs();
        return false;
    }
    // This zero is not stored here. If LevelWon stored 5 and the game restarts before the offer is
    // answered, 5 is loaded again and the offer is still due.
    _levelsFromShowed = 0;
    _offerOpen = true;
    return true;
}

PresentBase* SpecialPresentService::GetPresent() {
    // Read anew on each call, so the sequence follows the settings as they stand now.
    _presentNames = _settings ? _settings->SpecPresentNames() : std::vector<std::string>{};
    if (_presentNames.empty()) return nullptr;
    // The count is a position in the sequence, not a total. With three names, the third gift
    // leaves it at 3, and the next call turns that into 0. This also keeps the index valid when
    // the list has become shorter.
    if (_presentsGifted >= static_cast<std::int32_t>(_presentNames.size())) _presentsGifted = 0;
    const std::string& name = _presentNames[static_cast<std::size_t>(_presentsGifted)];
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    for (PresentBase* p : _presents)
        if (p->Name().size() == name.size() &&
            std::equal(name.begin(), name.end(), p->Name().begin(),
                       [&](char a, char b) { return lower(static_cast<unsigned char>(a)) == lower(static_cast<unsigned char>(b)); }))
            return p;
    return nullptr;
}

void SpecialPresentService::GiftPresent(bool confirmed) {
    _lastGift = {};
    if (confirmed && !_offerOpen)
        Platform::Log::Warning("a special present was asked for with no offer open; nothing given");
    if (confirmed && _offerOpen) {
        // Must come before the count is raised below, since GetPresent picks the name by the
        // current count.
        PresentBase* present = GetPresent();
        if (present) _lastGift = present->ApplyPresent(true);
        else Platform::Log::Warning("no record for the special present; the sequence moves on");
        _presentsGifted = std::min(_presentsGifted + 1, Platform::KeyValueStore::MAX_COUNT);
        _lastPresentTime = _clock.NowUtc();
        if (present) OnPresentGifted.Raise(*present);
    }
    // Remembered before the offer is closed on the next line, as the flush after saving depends on
    // it.
    const bool paid = confirmed && _offerOpen;
    _offerOpen = false;
    // A declined offer restarts the level count too, so the player waits the full number of levels
    // again.
    _levelsFromShowed = 0;
    SavePrefs();
    if (paid) _store.Flush(); // crystals of a rewarded advertisement are made durable at once
}

std::int32_t SpecialPresentService::MinutesFromLast() const {
    // Division truncates toward zero: 90 seconds give 1 minute. The clamp then keeps the narrowing
    // to 32 bits from wrapping.
    const std::int64_t minutes = (_clock.NowUtc() - _lastPresentTime).count() / Platform::DateTime::TICKS_PER_MINUTE;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(minutes, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace Economy::Presents
