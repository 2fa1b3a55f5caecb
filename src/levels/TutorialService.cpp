/*
 * Holds the current grid's guide paths beside a weak handle on the grid's lifetime, because the
 * path pointers are not owned here. SetGrid replaces both and raises one of the two events, and
 * readers go through Current, which turns to an empty list once the grid is gone.
 */
#include "levels/TutorialService.h"

#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"
#include "playfield/GameGrid.h"
#include "playfield/trajectory/Trajectory.h"
#include "playfield/trajectory/TrajectoryPoint.h"

namespace Levels {

void TutorialService::SetGrid(Playfield::GameGrid* grid) {
    _trajectories.clear();
    _gridLife.reset();
    if (grid) {
        _trajectories = grid->Trajectories();
        _gridLife = grid->Object().Lifetime();
    }
    if (_trajectories.empty())
        OnTrajectoryHided.Raise();
    else
        OnTrajectoryShowed.Raise(_trajectories);
}

const TutorialService::Trajectories& TutorialService::Current() const {
    static const Trajectories none;
    return _gridLife.expired() ? none : _trajectories;
}

Platform::Vector3 TutorialService::GetDirection() const {
    const Trajectories& paths = Current();
    if (paths.empty() || !paths.front()) return {};
    const auto& points = paths.front()->Points();
    // A direction needs two points on the path and two positions on the first point's line.
    if (points.size() < 2 || !points.front()) return {};
    const Platform::LineRenderer* line = points.front()->Line();
    if (!line || line->PositionCount() < 2) return {};
    return (line->GetPosition(1) - line->GetPosition(0)).Normalized();
}

} // namespace Levels
