#pragma once

#include <string_view>

namespace Platform {

enum class HapticKind { Selection, LightImpact, MediumImpact, HeavyImpact, ErrorNotification };

std::string_view HapticKindName(HapticKind kind);

// Vibration feedback. The on/off switch lives here, not with the callers: while it is off every request
// is dropped, so game code asks for feedback unconditionally.
class IHaptics {
public:
    virtual ~IHaptics() = default;

    void Play(HapticKind kind) {
        if (_enabled) Perform(kind);
    }
    void Selection() { Play(HapticKind::Selection); }
    void LightImpact() { Play(HapticKind::LightImpact); }
    void MediumImpact() { Play(HapticKind::MediumImpact); }
    void HeavyImpact() { Play(HapticKind::HeavyImpact); }
    void ErrorNotification() { Play(HapticKind::ErrorNotification); }

    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsEnabled() const { return _enabled; }

protected:
    // Only called while enabled.
    virtual void Perform(HapticKind kind) = 0;

private:
    bool _enabled = true;
};

} // namespace Platform
