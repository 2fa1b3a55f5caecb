/*
 * Requests the UI scene, then runs the advertising callback if given.
 */
#include "startup/Bootstrap.h"

#include "platform/core/Engine.h"

namespace Startup {

void Bootstrap::Start() {
    GetEngine().LoadSceneAsync("UI", true);
    if (_runAdvertising) _runAdvertising();
}

} // namespace Startup
