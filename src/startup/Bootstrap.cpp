#include "startup/Bootstrap.h"

#include "platform/core/Engine.h"

namespace Installers {

void Bootstrap::Start() {
    GetEngine().LoadSceneAsync("UI", true);
    if (_runAdvertising) _runAdvertising();
}

} // namespace Installers
