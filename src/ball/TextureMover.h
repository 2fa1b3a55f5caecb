#pragma once

#include "platform/core/Component.h"

#include <memory>

namespace Platform {
class Material;
}

namespace Ball {

// Scrolls the main texture of its renderer's shared material sideways, so every object drawn with
// that material scrolls together.
class TextureMover : public Platform::Component {
public:
    float speed = 0.1f;

    float Offset() const { return offset; }
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<Platform::Material> _material;
    float offset = 0.0f;
};

} // namespace Ball
