#pragma once

#include "platform/core/Event.h"

#include <cstdint>

namespace Economy {

// The keys picked up on the table. Keeping them between runs and opening the reward chest join with
// the chest rules; for now the count lives in memory.
class KeysService {
public:
    // Raised with the new count after each key.
    Platform::Event<std::int32_t> OnKeyCollected;

    void CollectKey();
    std::int32_t KeysCollected() const { return _keysCollected; }

private:
    std::int32_t _keysCollected = 0;
};

} // namespace Economy
