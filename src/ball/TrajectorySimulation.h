#pragma once

#include "ball/PowerCurve.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Platform {
class Collider;
class LineRenderer;
} // namespace Platform
namespace Remote {
class RemoteSettingsHandler;
}

namespace Ball {

class DirectionIndicator;

// The path preview while aiming: a straight line from the ball to the first thing a ball-sized sphere
// would meet, and a fading bounce line off it. It grows with the drag, although the launch speed does
// not depend on the drag.
class TrajectorySimulation : public Platform::Component {
public:
    static constexpr float CAST_DISTANCE = 80.0f;

    void SetParts(Platform::LineRenderer* first, Platform::LineRenderer* second, DirectionIndicator* owner,
                  PowerCurve curve);
    void Init(const Remote::RemoteSettingsHandler* settings);
    void SetColor(Platform::Color color) { _color = color; }

    const PowerCurve& Curve() const { return _trajectoryCurve; }
    Platform::Collider* hitObject() const { return _hitObject; }
    Platform::LineRenderer* FirstLine() const { return firstLine; }
    Platform::LineRenderer* SecondLine() const { return secondLine; }
    // Whether the bounce line is part of the preview now.
    bool BounceShown() const { return _bounceShown; }

    void Awake() override;
    void Update() override;

private:
    void ShowLines(bool on);
    void Simulate();

    Platform::LineRenderer* firstLine = nullptr;
    Platform::LineRenderer* secondLine = nullptr;
    DirectionIndicator* _indicator = nullptr;
    PowerCurve _trajectoryCurve;
    int segmentCount = 0;
    float segmentScale = 1.0f;
    Platform::Collider* _hitObject = nullptr;
    Platform::Color _color = Platform::Color::White();
    const Remote::RemoteSettingsHandler* _settings = nullptr;
    bool _bounceShown = false;
};

} // namespace Ball
