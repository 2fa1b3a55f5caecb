#pragma once

namespace Util {

// A service with start-up work, called once by the composition in its start order.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

// A service with per-frame work, ticked every frame in the same order.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

} // namespace Util
