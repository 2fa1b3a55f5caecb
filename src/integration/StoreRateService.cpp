/*
 * Keeps whether the player has rated the game: Initialize loads the flag from the store, and
 * RateApp sets it and announces the page.
 */
#include "integration/StoreRateService.h"

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "util/BoolText.h"

namespace Integration {

StoreRateService::StoreRateService(Platform::KeyValueStore& store, std::string pageAddress)
    : _store(store), _pageAddress(std::move(pageAddress)) {}

void StoreRateService::Initialize() {
    _isRated = Util::BoolText::Parse(_store.GetString(RATED, "false"));
}

void StoreRateService::RateApp() {
    // Set before the event, so a listener asking IsRated already gets true.
    _isRated = true;
    _store.SetString(RATED, Util::BoolText::ToText(true));
    Platform::Log::Dev("rate app: " + _pageAddress);
    OnOpenPage.Raise(_pageAddress);
}

} // namespace Integration
