#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Material;
class MeshRenderer;
} // namespace Platform

namespace Levels {

// One paint mark on the table: transparent from its creation; each time it is enabled it grows from
// nothing to its own size and comes to its paint colour.
class Splat : public Platform::Component {
public:
    static constexpr float SHOW_SECONDS = 0.3f;

    explicit Splat(Platform::MeshRenderer& renderer) : _renderer(&renderer) {}

    // The colour it comes to at its next showing (white by default).
    void SetPaint(Platform::Color paint) { _showColor = paint; }
    Platform::Color CurrentColor() const;

    void Awake() override;
    void OnEnable() override;

private:
    Platform::MeshRenderer* _renderer;
    Platform::Material* _material = nullptr;
    Platform::Vector3 _startScale{1, 1, 1};
    Platform::Color _hideColor{1, 1, 1, 0};
    Platform::Color _showColor{1, 1, 1, 1};
    Platform::Tween _grow, _colour;
};

} // namespace Levels
