#pragma once

#include "platform/core/Component.h"

#include <string>

namespace Platform {
class IAttribution;
}

namespace Analytics {

// Starts the attribution SDK on its first frame: debug mode in debug builds, the developer key and the
// application's id (build settings), then start. (Its ad-revenue measurement belongs to advertising.)
class AttributionInitializer : public Platform::Component {
public:
    struct Settings {
        std::string developerKey;
        std::string appId;
        bool debugBuild = false;
    };

    void Init(Platform::IAttribution& attribution, Settings settings) {
        _attribution = &attribution;
        _settings = std::move(settings);
    }
    void Start() override { StartAttribution(); }
    // Once; later calls do nothing.
    void StartAttribution();

private:
    Platform::IAttribution* _attribution = nullptr;
    Settings _settings;
    bool _started = false;
};

} // namespace Analytics
