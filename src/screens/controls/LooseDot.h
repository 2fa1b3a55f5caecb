#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

#include <functional>
#include <optional>

namespace Screens::Controls {

// Marks the lost stage on the top bar's stage dots: each time it becomes visible it moves over the
// current stage's dot. `target` tells where that dot is, in canvas units, or nothing when the dots are
// not on screen (the marker's canvas group then hides it).
class LooseDot : public Platform::Component {
public:
    using Target = std::function<std::optional<Platform::Vector2>()>;

    explicit LooseDot(Target target) : _target(std::move(target)) {}

    void OnEnable() override;
    // Moves over the target now; false when there is none.
    bool MoveToTarget();

private:
    Target _target;
};

} // namespace Screens::Controls
