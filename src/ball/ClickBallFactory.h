#pragma once

#include "platform/core/Vector3.h"

namespace Platform {
class Camera;
class Engine;
class IHaptics;
class ObjectTemplate;
class SceneObject;
} // namespace Platform
namespace Playfield {
class IStageCamera;
}
namespace Remote {
class RemoteSettingsHandler;
}
namespace Sound {
class ISoundManager;
}

namespace Ball {

class ClickBall;
class DirectionIndicator;

// Makes balls from ball templates and hands them their collaborators.
class ClickBallFactory {
public:
    struct Deps {
        DirectionIndicator& indicator;
        Playfield::IStageCamera& camService;
        const Remote::RemoteSettingsHandler& settings;
        Platform::Camera& camera;
        Sound::ISoundManager& soundManager;
        Platform::IHaptics& haptics;
    };
    ClickBallFactory(Platform::Engine& engine, const Deps& deps) : _engine(engine), _deps(deps) {}
    // A new ball at `position`; null (with a warning) when the template has no ClickBall.
    ClickBall* Create(const Platform::ObjectTemplate& ballTemplate, Platform::Vector3 position,
                      Platform::SceneObject* parent = nullptr);
    const Deps& Dependencies() const { return _deps; }

private:
    Platform::Engine& _engine;
    const Deps _deps;
};

} // namespace Ball
