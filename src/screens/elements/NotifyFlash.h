#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Image;
class Transform;
} // namespace Platform

namespace Screens::Elements {

// An attention marker that pulses (to 1.5 times its size and back, elastic, forever, after a short
// wait). SetStatus shows or hides it.
class NotifyFlash : public Platform::Component {
public:
    NotifyFlash(Platform::Transform& imageTransform_, Platform::Image& image_)
        : imageTransform(&imageTransform_), image(&image_) {}

    void SetStatus(bool isOn);
    bool IsOn() const;

    void Awake() override;

private:
    Platform::Transform* imageTransform;
    Platform::Image* image;
    float delayBefore = 0.5f;
    Platform::Tween _sequence;
};

} // namespace Screens::Elements
