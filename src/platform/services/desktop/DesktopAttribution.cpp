/*
 * Keeps the state of an attribution service and logs its events. Start does nothing before Init,
 * and SendEvent needs a successful Start.
 */
#include "platform/services/desktop/DesktopAttribution.h"

#include "platform/core/Log.h"

namespace Platform {

void DesktopAttribution::Init(std::string_view, std::string_view appId) {
    // The key is a secret of the build: never written anywhere.
    _initialised = true;
    Log::Dev("attribution: initialised for " + std::string(appId));
}

void DesktopAttribution::Start() {
    if (!_initialised) return;
    _started = true;
}

void DesktopAttribution::SendEvent(std::string_view name, const std::map<std::string, std::string>& values) {
    // An event dropped here is neither counted nor held back for later.
    if (!_started || _stopped) return;
    ++_sent;
    std::string line = "attribution event: " + std::string(name);
    for (const auto& [key, value] : values)
        line += " " + key + "=" + value;
    Log::Dev(line);
}

} // namespace Platform
