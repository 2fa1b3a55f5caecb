#pragma once

#include "ball/BallHelper.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Sequence.h"

namespace Platform {
class Material;
class MeshRenderer;
class Transform;
class TweenManager;
} // namespace Platform

namespace Ball {
class ClickBall;
}

namespace Ball::Behaviours {

// The shared frame of the balls that fade in when placed: on the ball's first frame the mesh's material
// goes from transparent to its show colour over a second while the member plays its entrance; a launch
// (and, for some members, the start of a drag) cuts it short and puts the mesh back as it was.
class FadeInHelper : public BallHelper {
public:
    static constexpr float FADE_SECONDS = 1.0f;

    struct Parts {
        Platform::Transform* ball = nullptr;        // the animated mesh
        ClickBall* clickBall = nullptr;             // the thrown ball
        Platform::MeshRenderer* renderer = nullptr; // the mesh's renderer
    };
    void SetParts(const Parts& parts);

    void Reset() override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    Platform::Color ShowColor() const { return _showColor; }
    Platform::Color HideColor() const { return _hideColor; }
    bool IsFading() const { return _colorTween.IsActive(); }
    bool IsInEntrance() const { return _jumpSequence.IsActive(); }

protected:
    // Members whose entrance also stops when the player takes the ball.
    virtual bool ResetOnDrag() const { return false; }
    // False for the one member with no first-frame step.
    virtual bool HasFirstFrame() const { return true; }
    // The start values Reset restores, taken on the first frame.
    virtual void Remember() {}
    virtual void Entrance() {}
    // Restores the start values (the colour is done already).
    virtual void Restore() {}
    // Stops the member's own sequences besides the entrance.
    virtual void KillOwn() {}
    // Where the ball's events reach the member (subscribed while enabled).
    virtual void OnBallHit() {}
    virtual void OnBallHide() {}

    Platform::TweenTarget Target() const;
    Platform::TweenManager& Tweens() const;

    Platform::Transform* ball = nullptr;
    ClickBall* clickBall = nullptr;
    Platform::MeshRenderer* renderer = nullptr;
    Platform::Material* _material = nullptr;
    Platform::Color _showColor{1, 1, 1, 1};
    Platform::Color _hideColor{1, 1, 1, 0};
    Platform::Tween _colorTween;
    Platform::Sequence _jumpSequence;
    Platform::Vector3 _startpos;

private:
    void TakeMaterial();
    void SetMaterialColor(Platform::Color c);

    Platform::Subscription _dragSubscription = 0;
    Platform::Subscription _hitSubscription = 0;
    Platform::Subscription _hideSubscription = 0;
    bool _subscribed = false;
    bool _opaqueMaterial = false; // drawn opaque when not fading
};

} // namespace Ball::Behaviours
