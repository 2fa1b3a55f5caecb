#pragma once

#include "platform/core/Color.h"
#include "platform/render/RenderComponent.h"

#include <vector>

namespace Platform {

// A camera-facing strip through its positions. Width and colour run from start to end along the line's
// length. Positions are world points, or local to the object when UseWorldSpace is off.
class LineRenderer : public RenderComponent {
public:
    LineRenderer();

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // New positions start at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (with a warning) / read as the origin.
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const Vector3* points, int count);
    const std::vector<Vector3>& Positions() const { return _positions; }

    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetStartWidth(float w) { _startWidth = w; }
    void SetEndWidth(float w) { _endWidth = w; }
    void SetWidth(float w) { _startWidth = _endWidth = w; }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void SetStartColor(Color c) { _startColor = c; }
    void SetEndColor(Color c) { _endColor = c; }
    bool UseWorldSpace() const { return _worldSpace; }
    void SetUseWorldSpace(bool world) { _worldSpace = world; }

    Platform::Bounds Bounds() const override;
    void Submit(RenderCollector& collector) override;

private:
    Vector3 WorldPoint(size_t i) const;

    std::vector<Vector3> _positions;
    std::vector<float> _distance; // cumulative length, rebuilt at submit
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    bool _worldSpace = true;
};

} // namespace Platform
