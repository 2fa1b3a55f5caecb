/*
 * Configures and starts the attribution SDK once; a call before Init leaves the flag unset, so a
 * later one still works.
 */
#include "analytics/AttributionInitializer.h"

#include "platform/services/IAttribution.h"

namespace Analytics {

void AttributionInitializer::StartAttribution() {
    if (_started || !_attribution) return;
    _started = true;
    _attribution->SetDebug(_settings.debugBuild);
    _attribution->Init(_settings.developerKey, _settings.appId);
    _attribution->Start();
}

} // namespace Analytics
