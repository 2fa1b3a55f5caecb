#pragma once

#include "ball/behaviours/FadeInHelper.h"
#include "platform/core/Quaternion.h"

namespace Ball::Behaviours {

// A ball that spins on the spot when placed: a full turn about the vertical in a second, twice. Taking
// it stops the spin and puts it back as it stood.
class TennisRot : public FadeInHelper {
public:
    static constexpr float TURN_SECONDS = 1.0f;

    Platform::Quaternion StartRotation() const { return _startRot; }
    Platform::Vector3 StartPosition() const { return _startpos; }

protected:
    bool ResetOnDrag() const override { return true; }
    void Remember() override;
    void Entrance() override;
    void Restore() override;

private:
    Platform::Quaternion _startRot = Platform::Quaternion::Identity();
};

} // namespace Ball::Behaviours
