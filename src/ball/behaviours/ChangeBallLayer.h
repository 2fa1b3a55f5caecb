#pragma once

#include "platform/core/Component.h"

#include <cstdint>

namespace Ball::Behaviours {

// A trigger volume of the scene that moves the ball into another physics layer while it is inside
// (a tunnel whose gates only a ball that went in lets through), with its received shadows off there.
// Only a launched ball counts: a ball waiting to be thrown catches the pointer on a trigger far wider
// than itself, which reaches every volume on the table.
class ChangeBallLayer : public Platform::Component {
public:
    ChangeBallLayer(std::int32_t layerOnEnter, std::int32_t layerOnExit)
        : LayerOnEnter(layerOnEnter), LayerOnExit(layerOnExit) {}

    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

    std::int32_t LayerOnEnter;
    std::int32_t LayerOnExit;
};

} // namespace Ball::Behaviours
