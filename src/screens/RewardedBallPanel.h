#pragma once

#include "platform/core/Event.h"
#include "screens/Panel.h"

#include <string>

namespace Platform {
class Button;
class Image;
class RawImage;
class SceneObject;
class UiAnimator;
} // namespace Platform

namespace Screens {

struct ScreenServices;
namespace Controls {
class GenericRewardButton;
}
namespace Elements {
class UiBurst;
}

// The gift ball after a won level: a ball the player does not own yet, theirs for a watched rewarded
// advertisement (owned and selected at once). It closes by itself five seconds after the gift, or on a
// tap from half a second after it; closed, or with no ball left to offer, the victory screen follows.
class RewardedBallPanel : public Panel {
public:
    static constexpr float CLOSE_DELAY = 0.5f;
    static constexpr float TAP_AFTER = 0.5f;
    static constexpr float CLOSE_AFTER = 5.0f;
    static constexpr float GLOW_SECONDS = 0.3f;

    struct Parts {
        Platform::Button* closeButton = nullptr;
        Platform::SceneObject* watchRewarded = nullptr; // the watch button's object
        Controls::GenericRewardButton* genericRewardButton = nullptr;
        Platform::Button* tapToClose = nullptr; // the whole screen, once the ball is given
        Platform::RawImage* iconImage = nullptr;
        Platform::SceneObject* takeText = nullptr;
        Platform::Image* backgroundEffect = nullptr; // the glow behind the ball
        Platform::SceneObject* rays = nullptr;       // the reward screens' rays go here
        Elements::UiBurst* particleSystem = nullptr;
        Platform::UiAnimator* animator = nullptr; // "ScaleFlash_Idle_Start", "Flash"
    };

    explicit RewardedBallPanel(ScreenServices& services) : _services(services) {}
    void SetParts(Parts parts);
    const Parts& GetParts() const { return _parts; }

    // The answer of the watch button.
    void RewardedResult(bool watched);
    const std::string& BallName() const { return _ballName; }
    bool Recieved() const { return _recieved; }
    bool Given() const { return _given; }

    // After the ball was given, with its name.
    Platform::Event<const std::string&> OnBallGiven;

    void Update() override;

protected:
    void BeforeOpen() override;
    void OnOpen() override;
    void OnClosing() override;
    void OnClose() override;

private:
    void GetRandomBall();
    void CloseSelf(float delay = 0.0f);

    ScreenServices& _services;
    Parts _parts;
    std::string _ballName;
    bool _recieved = false; // a tap may close the screen
    bool _given = false;
    bool _closeNow = false;
    float _sinceGiven = -1.0f;
    Platform::Subscription _result = 0, _close = 0, _tap = 0;
};

} // namespace Screens
