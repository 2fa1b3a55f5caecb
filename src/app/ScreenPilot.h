#pragma once

#include "app/AdPilot.h"
#include "app/ConsentPilot.h"
#include "levels/LevelEventArgs.h"
#include "platform/core/Event.h"
#include "platform/core/Vector2.h"

namespace Levels {
struct Level;
}
namespace Platform {
class SceneObject;
}
namespace Economy {
class RewardBase;
}
namespace Screens {
class Panel;
class StartPanel;
} // namespace Screens

namespace App {

class GameSession;

// What the player does between throws, for the autoplay, through the game's own screens: it taps the
// start screen, lets the between-stages screen move on by itself, taps the victory screen's continue
// and the loss screen's "again", each once the screen has faded in, with the session's pointer as a
// finger would. While such a screen is open or the game is moving on to a stage, play is blocked.
// The reward chest: every box is opened while a key is left, its three more keys taken or declined as
// the advertisements are, and it is closed by its button; one line per box opened goes with the
// advertisements' lines: reward=chest got=<crystals:N|ball:NAME|none>.
//
// It opens the timed present when the start screen's gift is ready, answers the special present and the
// gift ball (the advertisement taken by the ad pilot when watching, else "no, thanks"), and writes one
// line per reward given into the ad pilot's stream:
//   reward=<present|special|giftball> got=<crystals:N|ball:NAME|none>
//
// The consent dialog, while it is up, is answered first (ConsentPilot).
//
// Should the game not move on (no interface, or a screen that ignores the tap), the pilot moves the flow
// on itself after MOVE_ON_WAIT seconds and says so in the log.
class ScreenPilot {
public:
    // Game seconds a screen ready for its tap is looked at first, as a player would.
    static constexpr float READ_WAIT = 0.6f;
    // Game seconds before a screen that is still open after its tap is tapped again.
    static constexpr float RETAP_WAIT = 1.0f;
    // Game seconds a gift's offer waits for its advertisement before the pilot declines it.
    static constexpr float OFFER_GIVEUP = 6.0f;
    // Game seconds the pilot waits for the game to move on through its screens before it moves it on.
    static constexpr float MOVE_ON_WAIT = 12.0f;
    // Game seconds a change may take to finish (camera move, next ball) before the pilot gives up on it.
    static constexpr float CHANGE_TIMEOUT = 10.0f;
    // Where the pilot may tap a "tap to continue" screen, as fractions of the screen from the top-left,
    // in the order tried: the open middle of the play area first, away from the bars; the first point
    // where the screen's own button takes the press is tapped.
    // The last three find the rating prompt's LATER button, below its middle.
    static constexpr Platform::Vector2 TAP_POINTS[] = {{0.5f, 0.42f}, {0.5f, 0.55f}, {0.5f, 0.3f},
                                                       {0.3f, 0.5f},  {0.7f, 0.5f},  {0.5f, 0.7f},
                                                       {0.5f, 0.64f}, {0.5f, 0.62f}, {0.5f, 0.66f}};

    // `consent`: how the dialog is answered; `watchAds`: the advertisements offered are taken and
    // watched to the end (else declined).
    explicit ScreenPilot(GameSession& session,
                         Options::ConsentAnswer consent = Options::ConsentAnswer::Accept,
                         bool watchAds = true);
    ~ScreenPilot();
    ScreenPilot(const ScreenPilot&) = delete;
    ScreenPilot& operator=(const ScreenPilot&) = delete;

    // Called every frame of play, before the frame runs.
    void Frame();
    // True while a screen waits for the player or a stage or level change is under way.
    bool BlocksPlay() const;
    // Taps made on the screens so far.
    int Taps() const { return _taps; }
    AdPilot& Ads() { return _ads; }
    const AdPilot& Ads() const { return _ads; }

private:
    enum class Step {
        Idle,
        AfterStageWin, // waiting for the next stage to be started
        AfterLevelWin, // waiting for the next level to be started
        AfterLoss,     // waiting for the level to start again
        Changing,      // a stage or level change is under way
    };

    void Await(Step step);
    bool MovedOn() const;
    float Now() const;
    // The screen waiting for a tap, faded in, and where to tap it; null when there is none.
    const Screens::Panel* TapTarget(Platform::Vector2& at);
    // A point of TAP_POINTS where a press goes to `target` (and, on the start screen, to none of its
    // controls).
    bool FindTapPoint(const Platform::SceneObject& target, const Screens::StartPanel* start,
                      Platform::Vector2& at) const;
    bool ScreenWaiting() const;
    // Where to tap the open chest (a box, or its close button once nothing else is left to do).
    const Screens::Panel* ChestTarget(Platform::Vector2& at) const;
    bool TapPointOf(const Platform::SceneObject& target, Platform::Vector2& at) const;
    void BoxOpened(const Economy::RewardBase* reward, int crystals);
    void FollowChest();
    // A gift screen waiting for its answer: where to tap it, or null.
    const Screens::Panel* GiftTarget(Platform::Vector2& at);
    void MoveOnDirectly(Step step);

    GameSession& _session;
    ConsentPilot _consent; // the consent dialog comes before every other screen
    AdPilot _ads;
    Step _step = Step::Idle;
    float _since = 0.0f;
    float _lastTap = -1.0e9f;
    const Screens::Panel* _target = nullptr; // the screen ready for a tap, since _targetSince
    float _targetSince = 0.0f;
    int _taps = 0;
    // Where play stood when the verdict came, to tell whether the game has moved on since.
    int _stage = 0;
    const Levels::Level* _level = nullptr;
    bool _changed = false; // OnStageChange or OnLevelChange came since the verdict
    Platform::Subscription _stageChanging = 0;
    Platform::Subscription _levelChanging = 0;
    Platform::Subscription _loose = 0;
    Platform::Subscription _stageChange = 0;
    Platform::Subscription _levelChange = 0;
    Platform::Subscription _boxOpened = 0;
    bool _watchAds = true;
    Platform::Subscription _present = 0, _special = 0, _giftBall = 0;
    const Screens::Panel* _offer = nullptr; // a gift's offer on screen, since _offerSince
    float _offerSince = 0.0f;
};

} // namespace App
