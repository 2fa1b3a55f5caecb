#pragma once

#include "platform/core/Component.h"
#include "platform/services/IDeviceInfo.h"

namespace Screens::Elements {

// Keeps the node on its object inside the device's safe area (notches, rounded corners, system bars),
// as insets of its parent, the screen canvas. Checks once a frame; moves the node only on a change.
class SafeAreaFitter : public Platform::Component {
public:
    explicit SafeAreaFitter(const Platform::IDeviceInfo* device) : _device(device) {}

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();

private:
    const Platform::IDeviceInfo* _device;
    Platform::IDeviceInfo::Rect _applied{-1, -1, -1, -1};
    int _screenW = 0;
    int _screenH = 0;
};

} // namespace Screens::Elements
