#pragma once

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Sequence.h"
#include "screens/Panel.h"
#include "screens/elements/Subscriptions.h"

#include <memory>

namespace Platform {
class Engine;
class RectTransform;
class CanvasGroup;
} // namespace Platform
namespace Ball {
class ClickBall;
}

namespace Screens {

struct ScreenServices;

// The tutorial hint: a hand on the ball's start point that drags along the stage's guide path, over and
// over, until the player starts to aim or the stage or level ends. It never takes the pointer.
class TutorialPanel : public Panel {
public:
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr float MOVE_SECONDS = 2.0f;
    static constexpr float MOVE_PIXELS = 100.0f; // the drag's length on the screen

    explicit TutorialPanel(ScreenServices& services) : _services(services) {}

    // Builds the hand (a picture of our own: palm and pointing finger, the fingertip on its pivot).
    void Layout(Platform::Engine& engine);
    // Closes the hint (the player aims, the guide paths went, a stage or level ends).
    void Hide();

    Platform::RectTransform* HandTransform() const { return _handTransform; }
    Platform::CanvasGroup* HandImage() const { return _handImage; }
    bool HandShown() const;
    bool Animating() const { return _handAnimation.IsActive(); }
    Ball::ClickBall* CurrentBall() const { return _ball; }
    // Where the hand starts, in its parent's units (the ball's start point on the screen).
    Platform::Vector2 HandStartPoint() const { return _handStartPoint; }
    Platform::Vector3 HandAnimationDirection() const { return _handAnimationDirection; }

    void OnDestroy() override;

protected:
    void OnOpening() override;
    void OnClosing() override;

private:
    bool PlaceHand();
    void DropSubscriptions();
    void PlayHand();

    ScreenServices& _services;
    Platform::RectTransform* _handTransform = nullptr;
    Platform::CanvasGroup* _handImage = nullptr;
    Platform::Sequence _handAnimation;
    Platform::Vector2 _handStartPoint;
    Platform::Vector3 _handScale{1.0f, 1.0f, 1.0f};
    Platform::Vector3 _handAnimationDirection;
    float _handProgress = 0.0f; // how far along its drag the hand is, 0 to 1
    Ball::ClickBall* _ball = nullptr;
    Elements::Subscriptions _subscriptions; // the tutorial's and the flow's: they outlive every screen
    Platform::Subscription _aimStarted = 0;
    std::weak_ptr<const void> _indicatorLife;
    std::weak_ptr<const void> _ballLife; // the ball may go (a stage switch) while the hint is up
};

} // namespace Screens
