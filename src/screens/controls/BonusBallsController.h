#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace Platform {
class Engine;
class SceneObject;
} // namespace Platform

namespace Screens::Controls {

// The balls left on a bonus level, drawn on the top bar as a row of ball pictures, full or empty.
class BonusBallsController : public Platform::Component {
public:
    // One ball picture: the full and the empty look, one of them shown.
    struct BonusBallElement {
        Platform::SceneObject* full = nullptr;
        Platform::SceneObject* empty = nullptr;
        void SetState(bool isFull) const;
        bool IsFull() const;
    };

    static constexpr float BALL_SIZE = 84.0f;

    // A row of `count` balls under `parent`, left to right.
    static BonusBallsController& Create(Platform::Engine& engine, Platform::SceneObject& parent, int count);

    // Ball i shows full when i < tryesCount, empty otherwise.
    void Setup(int tryesCount);
    const std::vector<BonusBallElement>& Elements() const { return _elements; }
    int FullCount() const;

private:
    std::vector<BonusBallElement> _elements;
};

} // namespace Screens::Controls
