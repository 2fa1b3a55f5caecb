#pragma once

#include "platform/core/Component.h"

namespace Platform {
class UiAnimator;
}

namespace Playfield {

// Gives an object's animation its speed: sets the animator's "SpeedMult" at creation.
class SpeedConfigurator : public Platform::Component {
public:
    static constexpr const char* SpeedParameter = "SpeedMult";

    // With no animator given, the first one on the object or below it is used.
    void Setup(float speedMult, Platform::UiAnimator* animator = nullptr);
    float SpeedMult() const { return _speedMult; }

    void Start() override;

private:
    float _speedMult = 1.0f;
    Platform::UiAnimator* _animator = nullptr;
};

} // namespace Playfield
