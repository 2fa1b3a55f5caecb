#pragma once

#include "platform/core/Component.h"
#include "playfield/SerializedGrid.h"

namespace Platform {
class LineRenderer;
}

namespace Playfield::Trajectory {

// One point of a guide path; its own line draws the segment to the next point.
class TrajectoryPoint : public Platform::Component {
public:
    // Made by the point factory: takes the record, becomes a child of `parent` at the record's position.
    void Construct(SerializedPoint* point, Platform::Transform& parent);
    Platform::Vector3 Pos() const;
    void SetPos(Platform::Vector3 p) {
        if (_point) _point->pos = p;
    }
    Platform::LineRenderer* Line() const;

private:
    SerializedPoint* _point = nullptr;
    Platform::Transform* _parent = nullptr;
};

} // namespace Playfield::Trajectory
