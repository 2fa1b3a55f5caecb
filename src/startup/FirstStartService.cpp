#include "startup/FirstStartService.h"

#include "platform/store/KeyValueStore.h"

namespace Economy {

void FirstStartService::Initialize() {
    _isFirstStart = _store.GetInt("FirstRun", -1) == -1;
    _store.SetInt("FirstRun", 1);
}

} // namespace Economy
