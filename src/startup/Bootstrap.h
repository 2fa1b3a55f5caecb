#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace Startup {

// A second, smaller start-up: on its first frame it asks for the "UI" scene (without waiting for it)
// and starts the advertising service.
class Bootstrap : public Platform::Component {
public:
    explicit Bootstrap(std::function<void()> runAdvertising = {})
        : _runAdvertising(std::move(runAdvertising)) {}
    void Start() override;

private:
    std::function<void()> _runAdvertising;
};

} // namespace Startup
