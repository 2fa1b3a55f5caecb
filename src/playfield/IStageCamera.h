#pragma once

#include "platform/core/Vector3.h"

namespace Platform {
class RenderComponent;
}

namespace Playfield {

// What the pieces of a stage ask of the camera above the table: a shake when something hits hard, and
// the spot on a table where the ball stands (where the stage's guide paths begin). The level's camera
// service answers; the composition hands it to the grids, the bombs and the balls.
class IStageCamera {
public:
    virtual ~IStageCamera() = default;
    virtual void Shake(float intensity, float duration, float decrease) = 0;
    virtual Platform::Vector3 BallTablePoint(const Platform::RenderComponent& table) const = 0;
};

} // namespace Playfield
