#pragma once

#include "platform/core/Component.h"
#include "platform/services/IDeviceInfo.h"

#include <functional>

namespace Screens::Elements {

// Keeps the node on its object inside the device's safe area (notches, rounded corners, system bars),
// as insets of its parent, the screen canvas, and above what is reserved at the bottom (a banner
// advertisement, which must not cover the screens' buttons). Checks once a frame; moves the node only
// on a change.
class SafeAreaFitter : public Platform::Component {
public:
    explicit SafeAreaFitter(const Platform::IDeviceInfo* device) : _device(device) {}

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
    // Canvas units kept free at the bottom of the screen, asked once a frame.
    void SetBottomReserve(std::function<float()> reserve) { _reserve = std::move(reserve); }

private:
    const Platform::IDeviceInfo* _device;
    Platform::IDeviceInfo::Rect _applied{-1, -1, -1, -1};
    int _screenW = 0;
    int _screenH = 0;
    std::function<float()> _reserve;
    float _appliedReserve = -1.0f;
};

} // namespace Screens::Elements
