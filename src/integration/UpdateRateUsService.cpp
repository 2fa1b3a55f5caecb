#include "integration/UpdateRateUsService.h"

#include "platform/store/KeyValueStore.h"

namespace Integration {

bool UpdateRateUsService::RateUsShowed() const {
    return _store.GetInt(RATE_US_SHOWED, 0) == 1;
}

void UpdateRateUsService::SetRateUsShowed(bool shown) {
    _store.SetInt(RATE_US_SHOWED, shown ? 1 : 0);
}

int UpdateRateUsService::LastCompletedLevelAfterUpdate() const {
    return _store.GetInt(LAST_COMPLETED_LEVEL_AFTER_UPDATE, 0);
}

} // namespace Integration
