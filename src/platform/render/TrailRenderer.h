#pragma once

#include "platform/render/Gradient.h"
#include "platform/render/RenderComponent.h"

#include <vector>

namespace Platform {

// A fading ribbon behind its moving object. Each late frame the object's position is added (once it has
// moved MinVertexDistance from the last point) and points older than Time() seconds drop off. Width and
// colour run from the head (t = 0, the object) to the tail (t = 1).
class TrailRenderer : public RenderComponent {
public:
    static constexpr int MAX_POINTS = 256;

    TrailRenderer();

    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds > 0.0f ? seconds : 0.0f; }
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetStartWidth(float w) { _startWidth = w; }
    void SetEndWidth(float w) { _endWidth = w; }
    const Gradient& ColorGradient() const { return _gradient; }
    void SetColorGradient(const Gradient& g) { _gradient = g; }
    void SetColors(Color head, Color tail) { _gradient = Gradient(head, tail); }
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool on) { _emitting = on; }
    float MinVertexDistance() const { return _minDistance; }
    void SetMinVertexDistance(float d) { _minDistance = d > 0.0f ? d : 0.0f; }
    // Forgets every point (e.g. after a teleport).
    void Clear() { _count = 0; }
    // Points currently kept, the head included.
    int PositionCount() const { return _count; }
    Vector3 GetPosition(int i) const;

    Platform::Bounds Bounds() const override;
    void Submit(RenderCollector& collector) override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        double time;
    };
    const Point& At(int i) const {
        return _points[static_cast<size_t>((_head + MAX_POINTS - i) % MAX_POINTS)];
    }
    void DropOld(double now);
    void Push(Vector3 p, double now);

    std::vector<Point> _points; // ring buffer, newest at _head
    int _head = 0;
    int _count = 0;
    float _time = 5.0f;
    float _startWidth = 0.3f;
    float _endWidth = 0.0f;
    float _minDistance = 0.1f;
    bool _emitting = true;
    Gradient _gradient;
    double _now = 0.0;
};

} // namespace Platform
