#include "economy/KeysService.h"

#include "platform/core/Log.h"

#include <limits>

namespace Economy {

void KeysService::CollectKey() {
    if (_keysCollected < std::numeric_limits<std::int32_t>::max()) ++_keysCollected;
    Platform::Log::Dev("keys collected: " + std::to_string(_keysCollected));
    OnKeyCollected.Raise(_keysCollected);
}

} // namespace Economy
