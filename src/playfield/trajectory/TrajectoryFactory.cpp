/*
 * Makes a path from its template and lets it build itself, handing it a function that leads back
 * here for each point. Paths and points can thus be made from different templates while the path
 * decides how many points it needs.
 */
#include "playfield/trajectory/TrajectoryFactory.h"

#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"
#include "playfield/trajectory/Trajectory.h"
#include "playfield/trajectory/TrajectoryPoint.h"

namespace Playfield::Trajectory {

Trajectory& TrajectoryFactory::Create(const SerializedTrajectory& record, Platform::Transform& parent) {
    Platform::SceneObject& o = _pathTemplate.Instantiate(_engine, &parent.Object());
    Trajectory* t = o.GetComponent<Trajectory>();
    // The template may lack the component; it is then added.
    Trajectory& path = t ? *t : o.AddComponent<Trajectory>();
    // The path stores this function, which captures this, so the factory must outlive any later
    // call of it.
    path.Construct(record, parent, [this](SerializedPoint& p, Platform::Transform& par) -> TrajectoryPoint& {
        return CreatePoint(p, par);
    });
    return path;
}

TrajectoryPoint& TrajectoryFactory::CreatePoint(SerializedPoint& record, Platform::Transform& parent) {
    Platform::SceneObject& o = _pointTemplate.Instantiate(_engine, &parent.Object());
    TrajectoryPoint* p = o.GetComponent<TrajectoryPoint>();
    TrajectoryPoint& point = p ? *p : o.AddComponent<TrajectoryPoint>();
    // The point keeps the record's address, so the record must outlive it.
    point.Construct(&record, parent);
    return point;
}

} // namespace Playfield::Trajectory
