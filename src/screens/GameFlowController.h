#pragma once

#include "levels/LevelEventArgs.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Screens {

struct ScreenServices;

// Chooses which screens open as the game flow moves on: the first screens, the win sequence, the
// between-stages screen and the loss screen. Lives on its own object of the "UI" scene.
class GameFlowController : public Platform::Component {
public:
    explicit GameFlowController(ScreenServices& services) : _services(services) {}

    // Reads the end-of-level delay and follows the guide paths and the next ball (the tutorial hint).
    void Awake() override;
    // Follows the stage and level changes and the loss while enabled.
    void OnEnable() override;
    void OnDisable() override;
    // The first frame: the canvas for tablets, then the first screens.
    void Start() override;
    void OnDestroy() override;

    // The victory screen's continue: rating prompt when due, banner, next level.
    void Proceed();
    // Stores that the prompt was shown and opens it.
    void CallRateApp();
    // Not rated yet, and: this many levels passed is in the remote levelsWithRate; for a player who
    // updated the game, the levels since the update reached minLevelForRateUs, the prompt not yet shown.
    bool RatePromptDue() const;
    // The loss screen's restart: closes the tutorial hint and the loss screen.
    void TryAgain();
    // The loss screen gave way to the same level again with no start screen in between (a restart
    // before any level is passed, a paid replay): the bars of play come back, each unless it is open.
    void BackToPlay();
    // The back key (Escape in a window): closes the menu when it is open; else folds the start screen's
    // settings when they are out; else opens the menu, over whatever screen is up.
    void Back();
    // Moves on to the next stage (delayed call when the between-stages screen is hidden).
    void SwitchStage();

    // The developer switch that hides the screens: a won stage then moves on by itself after
    // interstageDelay instead of opening the between-stages screen. Every level change shows them again.
    void SetScreensHidden(bool hidden) { _screensHidden = hidden; }
    bool ScreensHidden() const { return _screensHidden; }

    // Seconds between the last stage's win and the screen that follows it (the remote endLevelDelay).
    float LevelChangeDelay() const { return _levelChangeDelay; }

    // Steps of the win sequence; each opens its screen and answers true when it is due.
    // The gift ball: every giftBallLevelsInterval-th level (0 read as 9), while a ball is left to win
    // and a rewarded advertisement could pay for it.
    bool TryShowGiftBall();
    bool GiftBallAvailable() const;
    // The special present: a rewarded advertisement for it is available and it is due.
    bool TryShowSpecialPresent();
    // The screens of the win sequence, in its order.
    enum class WinStep { GiftBall, Chest, SpecialPresent };
    // A screen of the win sequence has closed: the steps after it, then the victory screen (`delay`
    // seconds on).
    void WinStepDone(WinStep done, float delay = 0.0f);

private:
    void OpenFirstScreens();
    void StageChanging(const Levels::LevelEventArgs& e);
    void LevelChanged(const Levels::LevelEventArgs& e);
    // The screens after a won level, as an ordered chain of steps: each step that shows its screen ends
    // the chain; the victory screen comes when none did.
    void WinSequence();
    // The reward chest with three keys held.
    bool TryShowChest();
    void ShowVictory(float delay);
    // The keys indicator on every change of the count, unless the chest is open.
    void KeyCollected();
    void OpenKeys();
    void CloseKeys();
    void Loose();
    bool IsBonusLevel() const;
    // A guide path was shown / the next ball stands ready: the tutorial hint when nothing is in its way.
    void ShowTutorial();
    void ShowTutorialNexTry();
    bool TutorialInTheWay() const;

    ScreenServices& _services;
    float _levelChangeDelay = 0.0f;
    bool _screensHidden = false;
    bool _subscribed = false;
    Platform::Subscription _levelChanging = 0;
    Platform::Subscription _stageChanging = 0;
    Platform::Subscription _loose = 0;
    Platform::Subscription _trajectoryShowed = 0;
    Platform::Subscription _ballSetted = 0;
    Platform::Subscription _keyCollected = 0;
};

} // namespace Screens
