#pragma once

#include "platform/core/Component.h"

namespace Platform {
class SceneObject;
}

namespace Screens::Reward {

// One key of the chest's key row: bright while it can still open a box, dim once used.
class KeyIcon : public Platform::Component {
public:
    KeyIcon(Platform::SceneObject& active, Platform::SceneObject& inactive)
        : _active(active), _inactive(inactive) {}

    void Setup();
    // Once: later calls change nothing.
    void Use();
    bool IsUsed() const { return _isUsed; }

private:
    Platform::SceneObject& _active;
    Platform::SceneObject& _inactive;
    bool _isUsed = false;
};

} // namespace Screens::Reward
