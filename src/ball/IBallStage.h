#pragma once

namespace Platform {
class Transform;
}

namespace Ball {

// What a ball's behaviours ask of the stage it is thrown on: the transform of the grid being played,
// to which pieces that stay behind on the table (a moon set loose, a shine) are handed over. The level
// service answers it.
class IBallStage {
public:
    virtual ~IBallStage() = default;
    // Null when no stage is being played.
    virtual Platform::Transform* CurrentGridTransform() const = 0;
};

} // namespace Ball
