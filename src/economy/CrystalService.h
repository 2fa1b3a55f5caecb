#pragma once

#include "platform/core/Event.h"
#include "util/IInitializable.h"

#include <cstdint>

namespace Platform {
class KeyValueStore;
}
namespace Remote {
class RemoteSettingsHandler;
}

namespace Economy {

// The crystal balance and the crystals picked up on the current level and stage. The balance is kept
// under "collected", written at level changes, purchases, instant grants and resets; the store is
// flushed by the callers that need it durable. Sums stop at the int range rather than wrapping.
class CrystalService : public Util::IInitializable {
public:
    CrystalService(Remote::RemoteSettingsHandler& settings, Platform::KeyValueStore& store);

    // Raised with the new balance whenever it grows or is spent through Buy.
    Platform::Event<std::int32_t> OnCrystalCollected;

    std::int32_t CollectedCount() const { return _collectedCount; }
    std::int32_t CollectedOnLevel() const { return _collectedOnLevel; }
    std::int32_t CollectedOnStage() const { return _collectedOnStage; }
    // The multiplier the victory screen offers (remote "crystalsMultFactor").
    std::int32_t MultiplyCoof() const;

    void Initialize() override;
    // A crystal picked up on the table; kept in memory until the next write.
    void CollectCrystal();
    void LevelChanged();
    void StageChanged();
    void PresentCrystals(std::int32_t count, bool saveInstant);
    // Multiplies the crystals of this level by the remote factor after a rewarded advertisement.
    void Multiply();
    // Pays the remote "payCrystalsAmount" to continue a lost stage; false (and nothing changed) when
    // the balance is short. No event: the caller animates the balance itself.
    bool PayCrystals();
    // False (and nothing changed) when the balance is below `price`; an equal balance is enough.
    bool Buy(std::int32_t price);
    void ResetData();
    // Writes the balance to "collected" now (a won level makes its crystals durable at once).
    void SaveBalance() { UpdateCrystalsCount(); }

private:
    void UpdateCrystalsCount();

    std::int32_t _collectedCount = 0;
    std::int32_t _collectedOnLevel = 0;
    std::int32_t _collectedOnStage = 0;
    Remote::RemoteSettingsHandler& _settings;
    Platform::KeyValueStore& _store;
};

} // namespace Economy
