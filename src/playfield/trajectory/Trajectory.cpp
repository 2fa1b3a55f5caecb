/*
 * Keeps a guide path as a copied record together with the point objects made from it. For play,
 * Construct builds the points through the given factory and sets up their line segments, and
 * SetFirstPoint may then move the start to the ball. In the editor, DeserializeEditor makes plain
 * point objects and Serialize reads the path back from the children, not from the stored record.
 */
#include "playfield/trajectory/Trajectory.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/LineRenderer.h"
#include "playfield/trajectory/TrajectoryPoint.h"

#include <stdexcept>

namespace Playfield::Trajectory {

bool Trajectory::IsPlaying() const {
    return GetEngine().IsPlaying();
}

// Called before any other work, so a refused call changes nothing.
void Trajectory::RefuseDuringPlay() const {
    if (IsPlaying()) throw std::logic_error("only editor method!");
}

// In the editor, the point list is rebuilt from the child objects in their order. During play it
// is left to Construct.
void Trajectory::Awake() {
    if (!_renderer) _renderer = Object().GetComponent<Platform::LineRenderer>();
    if (IsPlaying()) return;
    GetTransform().SetLocalPosition({});
    Platform::Log::Dev("trajectory awake in editor");
    _points.clear();
    for (Platform::SceneObject* child : Object().Children())
        if (auto* p = child->GetComponent<TrajectoryPoint>()) _points.push_back(p);
}

void Trajectory::Construct(const SerializedTrajectory& trajectory, Platform::Transform& parent,
                           PointFactory factory) {
    _pointFactory = std::move(factory);
    // The points are made from references into this copy, and TrajectoryPoint keeps the address of
    // its record. Resizing or replacing the list while those points are alive would leave them
    // with dangling pointers.
    _trajectory = trajectory;
    _points.clear();
    _parent = &parent;
    Object().SetParent(&parent.Object(), true);
    GetTransform().SetLocalPosition({});
    auto& records = _trajectory.points;
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].pos.y = OFFSET_Y;
        TrajectoryPoint& point = _pointFactory(records[i], GetTransform());
        // At the path's (and so the grid's) origin: the point templates draw their segments in their
        // own space, so the records' positions are on the grid's table and move with it when the level
        // lays its stages side by side.
        point.GetTransform().SetLocalPosition({});
        _points.push_back(&point);
        if (Platform::LineRenderer* line = point.Line()) {
            if (i + 1 < records.size()) {
                // The next record's height is set early because this segment already ends there,
                // before the loop reaches that record.
                records[i + 1].pos.y = OFFSET_Y;
                line->SetPositionCount(2);
                line->SetPosition(0, records[i].pos);
                line->SetPosition(1, records[i + 1].pos);
            } else {
                // The last point has no following one, so it draws no segment: n points give n - 1
                // lines.
                line->SetEnabled(false);
            }
        }
    }
    // The path's own renderer gets the whole polyline but stays off, since the points draw the
    // segments.
    if (_renderer) {
        _renderer->SetPositionCount(static_cast<int>(records.size()));
        for (size_t i = 0; i < records.size(); ++i)
            _renderer->SetPosition(static_cast<int>(i), records[i].pos);
        _renderer->SetEnabled(false);
    }
}

// Takes a world position and converts it to the path's space, keeping x and z and replacing the
// height with OFFSET_Y. Point, record and the start of the first segment are changed together so
// that they agree. Without points it does nothing.
void Trajectory::SetFirstPoint(Platform::Vector3 ballPoint) {
    if (_points.empty() || _trajectory.points.empty()) return;
    Platform::Vector3 v = GetTransform().InverseTransformPoint(ballPoint);
    Platform::Vector3 pinned{v.x, OFFSET_Y, v.z};
    _points.front()->SetPos(pinned);
    _trajectory.points.front().pos = pinned;
    if (Platform::LineRenderer* line = _points.front()->Line())
        if (line->PositionCount() > 0) line->SetPosition(0, pinned);
}

// Writes world positions in child order; children that aren't points are skipped.
SerializedTrajectory Trajectory::Serialize() const {
    RefuseDuringPlay();
    SerializedTrajectory out;
    for (Platform::SceneObject* child : Object().Children())
        if (child->GetComponent<TrajectoryPoint>()) out.points.push_back({child->GetTransform().Position()});
    return out;
}

void Trajectory::DeserializeEditor(const SerializedTrajectory& trajectory) {
    Platform::Engine& engine = GetEngine();
    // Collected first, so that no child is destroyed while the child list is being walked.
    std::vector<Platform::SceneObject*> old;
    for (Platform::SceneObject* child : Object().Children())
        if (child->GetComponent<TrajectoryPoint>()) old.push_back(child);
    for (Platform::SceneObject* o : old)
        engine.DestroyImmediate(*o);
    _points.clear();
    _trajectory = trajectory;
    for (size_t i = 0; i < _trajectory.points.size(); ++i) {
        // Created in record order, which is the order in which Serialize reads the children.
        Platform::SceneObject& o = engine.CreateObject("Point" + std::to_string(i), &Object());
        o.GetTransform().SetPosition(_trajectory.points[i].pos);
        _points.push_back(&o.AddComponent<TrajectoryPoint>());
    }
}

void Trajectory::AddPoint(Platform::Vector3) {
    RefuseDuringPlay();
}
void Trajectory::DeletePoint(TrajectoryPoint*) {
    RefuseDuringPlay();
}

} // namespace Playfield::Trajectory
