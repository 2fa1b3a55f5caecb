#pragma once

#include "platform/core/Component.h"

namespace Startup {

// Runner of timed routines for plain services: one component on an object that lives as long as the
// process. Destroying it does nothing.
class AsyncProcessor : public Platform::Component {
public:
    Platform::RoutineHandle Run(Platform::Routine routine) { return StartRoutine(std::move(routine)); }
    void Stop(Platform::RoutineHandle handle) { StopRoutine(handle); }
    void Destroy() {}
};

} // namespace Startup
