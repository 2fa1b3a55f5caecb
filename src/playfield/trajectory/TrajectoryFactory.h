/*
 * Declares the maker of guide paths, which joins one engine with a template for paths and one for
 * points; Create uses CreatePoint for each point of the record.
 */
#pragma once

#include "playfield/SerializedGrid.h"

namespace Platform {
class Engine;
class ObjectTemplate;
class Transform;
} // namespace Platform

namespace Playfield::Trajectory {

class Trajectory;
class TrajectoryPoint;

// Guide paths and their points from their templates.
class TrajectoryFactory {
public:
    TrajectoryFactory(Platform::Engine& engine, const Platform::ObjectTemplate& pathTemplate,
                      const Platform::ObjectTemplate& pointTemplate)
        : _engine(engine), _pathTemplate(pathTemplate), _pointTemplate(pointTemplate) {}
    Trajectory& Create(const SerializedTrajectory& record, Platform::Transform& parent);
    TrajectoryPoint& CreatePoint(SerializedPoint& record, Platform::Transform& parent);

private:
    // Held by reference and not owned: engine and templates must outlive the factory.
    Platform::Engine& _engine;
    const Platform::ObjectTemplate& _pathTemplate;
    const Platform::ObjectTemplate& _pointTemplate;
};

} // namespace Playfield::Trajectory
