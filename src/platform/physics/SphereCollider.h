#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

// A sphere; its radius (and trigger flag) may change at run time.
class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : _radius(radius) {}
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    void FillShape(BodyDesc& desc, Vector3 lossyScale) const override;
    Vector3 LocalHalfExtents() const override { return {_radius, _radius, _radius}; }

private:
    float _radius;
};

} // namespace Platform
