#pragma once

#include "ball/behaviours/FadeInHelper.h"

namespace Ball::Behaviours {

// A soft ball: it squashes and wobbles while it waits (a scale punch of 4 s, twice) and wobbles once
// more at its first hit.
class Rubber : public FadeInHelper {
public:
    static constexpr float WAIT_PUNCH_SECONDS = 4.0f;
    static constexpr float HIT_PUNCH_SECONDS = 2.0f;

    // The hit wobble of this launch, if it has started.
    const Platform::Sequence& HitWobble() const { return _rubberSequence; }
    int HitWobblesMade() const { return _hitWobblesMade; }

protected:
    bool ResetOnDrag() const override { return true; }
    void Remember() override;
    void Entrance() override;
    void Restore() override;
    void KillOwn() override;
    void OnBallHit() override;

private:
    Platform::Tween Punch(Platform::Vector3 punch, float seconds);

    Platform::Sequence _rubberSequence;
    bool _hasRubberSequence = false;
    Platform::Vector3 _startScale{1, 1, 1};
    int _hitWobblesMade = 0;
};

} // namespace Ball::Behaviours
