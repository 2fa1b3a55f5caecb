/*
 * Ties a guide point's scene object to a record owned elsewhere, whose position takes precedence
 * over the object's own.
 */
#include "playfield/trajectory/TrajectoryPoint.h"

#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"

namespace Playfield::Trajectory {

void TrajectoryPoint::Construct(SerializedPoint* point, Platform::Transform& parent) {
    _point = point;
    _parent = &parent;
    Object().SetParent(&parent.Object(), true);
    // Trajectory::Construct later resets the local position to zero, so Pos reads the record
    // instead.
    GetTransform().SetPosition(point->pos);
}

Platform::Vector3 TrajectoryPoint::Pos() const {
    return _point ? _point->pos : GetTransform().Position();
}

Platform::LineRenderer* TrajectoryPoint::Line() const {
    return Object().GetComponent<Platform::LineRenderer>();
}

} // namespace Playfield::Trajectory
