/*
 * Keeps the rated flag in memory: Initialize loads it from the store, and RateApp sets and stores
 * it.
 */
#include "integration/IOsRateService.h"

#include "platform/store/KeyValueStore.h"
#include "util/BoolText.h"

namespace Integration {

void IOsRateService::Initialize() {
    _isRated = Util::BoolText::Parse(_store.GetString(RATED_KEY, "false"));
}

void IOsRateService::RateApp() {
    _isRated = true;
    _store.SetString(RATED_KEY, Util::BoolText::ToText(true));
}

} // namespace Integration
