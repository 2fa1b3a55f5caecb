/*
 * Keeps the crystal balance with separate level and stage counts in memory, and copies only the
 * balance to the key-value store. Pickups, Multiply and PayCrystals change memory alone, so their
 * result waits for a later call that writes. Sums are made in 64 bits and clamped on the way back.
 */
#include "economy/CrystalService.h"

#include "platform/store/KeyValueStore.h"
#include "remote/RemoteSettingsHandler.h"

#include <algorithm>
#include <limits>

namespace Economy {
namespace {
constexpr const char* CollectedKey = "collected";

// Sums that would leave the int range stop at its edge: a wrapped balance would turn a fortune into a
// debt.
std::int32_t Clamp(std::int64_t value) {
    // One more crystal at 2147483647 leaves the balance at 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
} // namespace

CrystalService::CrystalService(Remote::RemoteSettingsHandler& settings, Platform::KeyValueStore& store)
    : _settings(settings), _store(store) {}

std::int32_t CrystalService::MultiplyCoof() const {
    return _settings.CrystalsMultFactor();
}

// Only the balance is restored; the level and stage counts start again at zero.
void CrystalService::Initialize() {
    _collectedCount = _store.GetCount(CollectedKey);
    _collectedOnLevel = 0;
    _collectedOnStage = 0;
}

void CrystalService::CollectCrystal() {
    _collectedCount = Clamp(std::int64_t{_collectedCount} + 1);
    _collectedOnLevel = Clamp(std::int64_t{_collectedOnLevel} + 1);
    _collectedOnStage = Clamp(std::int64_t{_collectedOnStage} + 1);
    OnCrystalCollected.Raise(_collectedCount);
}

void CrystalService::LevelChanged() {
    _collectedOnLevel = 0;
    UpdateCrystalsCount();
}

void CrystalService::StageChanged() {
    _collectedOnStage = 0;
}

void CrystalService::PresentCrystals(std::int32_t count, bool saveInstant) {
    _collectedCount = Clamp(std::int64_t{_collectedCount} + count);
    // Without saveInstant the grant stays in memory; with it, the store is already updated when
    // listeners run.
    if (saveInstant) UpdateCrystalsCount();
    OnCrystalCollected.Raise(_collectedCount);
}

void CrystalService::Multiply() {
    const std::int64_t factor = _settings.CrystalsMultFactor();
    const std::int64_t onLevel = _collectedOnLevel;
    // The level's crystals are already in the balance, so they are taken off once. With balance
    // 100, 10 on the level and factor 3, it becomes 100 + 30 - 10 = 120 and the level count 30; a
    // second call would start from 30.
    _collectedCount = Clamp(_collectedCount + onLevel * factor - onLevel);
    _collectedOnLevel = Clamp(onLevel * factor);
    OnCrystalCollected.Raise(_collectedCount);
}

bool CrystalService::PayCrystals() {
    const std::int32_t amount = _settings.PayCrystalsAmount();
    // An equal balance is enough: 50 against an amount of 50 pays and leaves 0.
    if (_collectedCount < amount) return false;
    _collectedCount = Clamp(std::int64_t{_collectedCount} - amount);
    return true;
}

bool CrystalService::Buy(std::int32_t price) {
    if (_collectedCount < price) return false;
    _collectedCount = Clamp(std::int64_t{_collectedCount} - price);
    // Listeners run before the store is written, so they should take the balance from the event.
    OnCrystalCollected.Raise(_collectedCount);
    UpdateCrystalsCount();
    return true;
}

// Clears and writes the balance without raising the event; the level and stage counts are
// untouched.
void CrystalService::ResetData() {
    _collectedCount = 0;
    UpdateCrystalsCount();
}

void CrystalService::UpdateCrystalsCount() {
    _store.SetInt(CollectedKey, _collectedCount);
}

} // namespace Economy
