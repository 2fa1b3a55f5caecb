/*
 * A box shape for a scene object: it keeps the unscaled size, and half of it times the object's
 * scale becomes the body's half extents.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vector3 size = {1, 1, 1}) : _size(size) {}
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);

protected:
    void FillShape(BodyDesc& desc, Vector3 lossyScale) const override;
    Vector3 LocalHalfExtents() const override { return _size * 0.5f; }

private:
    Vector3 _size;
};

} // namespace Platform
