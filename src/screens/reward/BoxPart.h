#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Platform {
class Image;
class RectTransform;
} // namespace Platform

namespace Screens::Reward {

// A piece of a box's lid that flies off when the box bursts open and then waits, unseen, at its place.
class BoxPart : public Platform::Component {
public:
    static constexpr float FLIGHT_SECONDS = 1.0f;

    // `direction`: where the flight ends, relative to the rest place, and the scale it ends at.
    BoxPart(Platform::Image& image, Platform::Vector2 direction, float endScale)
        : _image(image), _direction(direction), _endScale(endScale) {}

    void Awake() override;
    void Explode();

private:
    void Rest();

    Platform::Image& _image;
    Platform::Vector2 _direction;
    float _endScale;
    Platform::Vector2 _restpos;
    Platform::Vector3 _resetSale{1, 1, 1};
    bool _inited = false;
};

} // namespace Screens::Reward
