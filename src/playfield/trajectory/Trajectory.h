#pragma once

#include "platform/core/Component.h"
#include "playfield/SerializedGrid.h"

#include <functional>
#include <vector>

namespace Platform {
class LineRenderer;
}

namespace Playfield::Trajectory {

class TrajectoryPoint;

// Makes guide points from their records (the point factory of the composition).
using PointFactory = std::function<TrajectoryPoint&(SerializedPoint&, Platform::Transform& parent)>;

// A guide path on the table: a polyline whose segments are drawn by its points.
class Trajectory : public Platform::Component {
public:
    static constexpr float OFFSET_Y = -0.48f;

    // Builds the path for play from its record; the record's heights become OFFSET_Y.
    void Construct(const SerializedTrajectory& trajectory, Platform::Transform& parent, PointFactory factory);
    // Pins the first point to the ball's start.
    void SetFirstPoint(Platform::Vector3 ballPoint);

    // Editing tool only; they refuse during play with "only editor method!".
    SerializedTrajectory Serialize() const;
    void DeserializeEditor(const SerializedTrajectory& trajectory);
    void AddPoint(Platform::Vector3 point);
    void DeletePoint(TrajectoryPoint* point);

    const std::vector<TrajectoryPoint*>& Points() const { return _points; }
    const SerializedTrajectory& Record() const { return _trajectory; }
    void SetRenderer(Platform::LineRenderer* renderer) { _renderer = renderer; }
    // Whether its engine plays a game (Engine::IsPlaying: the composition sets it, the editing tool
    // leaves it off).
    bool IsPlaying() const;

    void Awake() override;

private:
    void RefuseDuringPlay() const;

    Platform::LineRenderer* _renderer = nullptr;
    PointFactory _pointFactory;
    Platform::Transform* _parent = nullptr;
    SerializedTrajectory _trajectory;
    std::vector<TrajectoryPoint*> _points;
};

} // namespace Playfield::Trajectory
