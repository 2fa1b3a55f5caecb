/*
 * Reads and writes the rating prompt's two values straight through the key-value store, with no
 * copy held here.
 */
#include "integration/UpdateRateUsService.h"

#include "platform/store/KeyValueStore.h"

namespace Integration {

int UpdateRateUsService::LastCompletedLevelAfterUpdate() const {
    return _store.GetInt(LAST_COMPLETED_LEVEL_AFTER_UPDATE, 0);
}

void UpdateRateUsService::SetLastCompletedLevelAfterUpdate(int level) {
    _store.SetInt(LAST_COMPLETED_LEVEL_AFTER_UPDATE, level);
}

bool UpdateRateUsService::RateUsShowed() const {
    // Only a stored 1 counts as shown; a missing key reads as 0.
    return _store.GetInt(UPDATED_RATE_US_SHOWED, 0) == 1;
}

void UpdateRateUsService::SetRateUsShowed(bool showed) {
    _store.SetInt(UPDATED_RATE_US_SHOWED, showed ? 1 : 0);
}

} // namespace Integration
