/*
 * Reads the marker once, in the constructor, so the value written by Initialize cannot hide a
 * first start.
 */
#include "startup/FirstStartService.h"

#include "platform/store/KeyValueStore.h"

namespace Economy {

FirstStartService::FirstStartService(Platform::KeyValueStore& store)
    : _store(store), _markerFound(store.GetInt(FIRST_RUN_KEY, -1) != -1) {}

void FirstStartService::Initialize() {
    _isFirstStart = !_markerFound;
    _store.SetInt(FIRST_RUN_KEY, 1);
}

} // namespace Economy
