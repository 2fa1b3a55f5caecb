#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <cstdint>
#include <string>

namespace Platform {
class Button;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

namespace Screens {
struct ScreenServices;
class PanelsController;
} // namespace Screens

namespace Screens::Controls {

// The gift on the start screen: while the timed present waits it shows the time left; once it is
// ready the gift swings, glows and wears its badge, and a tap opens the present screen. A tap before
// then shakes the gift with the error sound and an error haptic, and opens nothing.
class PresentController : public Platform::Component {
public:
    static constexpr float SHAKE_DISTANCE = 14.0f;
    static constexpr float SHAKE_STEP = 0.05f;
    static constexpr int SHAKES = 2;
    static constexpr float PUNCH = 0.1f;
    static constexpr float PUNCH_SECONDS = 5.0f;

    struct Parts {
        Platform::Button* presentButton = nullptr;
        Platform::RectTransform* presentImage = nullptr; // the gift picture
        Platform::SceneObject* light = nullptr;          // the glow behind a ready gift
        Platform::Text* timeText = nullptr;
        Platform::SceneObject* timer = nullptr;        // what shows while counting down
        Platform::SceneObject* collectImage = nullptr; // the ready badge
    };
    PresentController(ScreenServices& services, const Parts& parts) : _services(services), _parts(parts) {}

    // "{m}m {ss}s" below an hour, "{h}h {mm}m" from an hour on.
    static std::string Countdown(std::int32_t seconds);

    // The gift button (through the start screen).
    void OpenPresent(PanelsController& panelsController);

    bool Animated() const { return _animated; }
    bool Shaking() const { return _flash >= 0.0f; }
    const Parts& GetParts() const { return _parts; }
    // Degrees the rays behind a ready gift have turned (the reward screens' rays follow it).
    float RaysAngle() const { return _raysAngle; }

    void Start() override;
    void Update() override;

private:
    void StartReadyAnimation();
    void StopReadyAnimation();

    ScreenServices& _services;
    Parts _parts;
    float rotationSpeed = 3.0f;
    bool _animated = false;
    float _animationTime = 0.0f;
    float _flash = -1.0f; // seconds into the refusal shake; negative while none
    Platform::Vector3 _startScale{1, 1, 1};
    Platform::Vector2 _startPos;
    float _raysAngle = 0.0f;
    std::string _shown;
};

} // namespace Screens::Controls
