/*
 * Turns flow, tutorial and key events into screens opening and closing. Start opens the first
 * screens; afterwards the handlers subscribed in Awake and OnEnable drive the rest, and screens
 * call back through methods such as Proceed, WinStepDone and TryAgain. A won level runs one chain,
 * gift ball, chest, special present, victory: the first step that is due opens its screen and
 * stops the chain, and WinStepDone resumes it from there. Opening an already open panel adds
 * another request to it, so several methods ask IsOpen first. Missing services are mostly
 * tolerated by skipping the step that needs them.
 */
#include "screens/GameFlowController.h"

#include "ball/DirectionIndicator.h"
#include "economy/KeysService.h"
#include "integration/IStoreRateService.h"
#include "integration/IntegrationService.h"
#include "integration/UpdateRateUsService.h"
#include "levels/CameraService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "levels/TutorialService.h"
#include "economy/ShoppingService.h"
#include "economy/presents/SpecialPresentService.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/ui/CanvasScaler.h"
#include "remote/RemoteSettingsHandler.h"
#include "screens/BottomPanel.h"
#include "screens/InterstagePanel.h"
#include "screens/KeysPanel.h"
#include "screens/LoosePanel.h"
#include "screens/MainPanel.h"
#include "screens/PanelsController.h"
#include "screens/RewardedBallPanel.h"
#include "screens/SpecialPresentPanel.h"
#include "screens/RatePanel.h"
#include "screens/ScreenServices.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/TutorialPanel.h"
#include "screens/VictoryPanel.h"
#include "screens/reward/RewardPanel.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace Screens {

namespace {
// The coroutine keeps a reference to the controller, not a copy, so the controller has to be alive
// when the wait ends.
Platform::Routine AfterSeconds(float seconds, GameFlowController& controller) {
    co_await Platform::WaitForSeconds{seconds};
    controller.SwitchStage();
}
} // namespace

void GameFlowController::Awake() {
    // Read once: a remote update during play does not move the screens of a level already won.
    if (_services.remote) _levelChangeDelay = _services.remote->EndLevelDelay();
    // These three subscriptions last until OnDestroy, unlike the ones in OnEnable, so the hint and
    // the keys indicator keep reacting while the component is disabled.
    if (_services.tutorial)
        _trajectoryShowed = _services.tutorial->OnTrajectoryShowed.Subscribe(
            [this](const Levels::TutorialService::Trajectories&) { ShowTutorial(); });
    if (_services.flow)
        _ballSetted =
            _services.flow->OnBallSetted.Subscribe([this](Ball::ClickBall&) { ShowTutorialNexTry(); });
    if (_services.keys)
        _keyCollected = _services.keys->OnKeyCollected.Subscribe([this](std::int32_t) { KeyCollected(); });
}

void GameFlowController::OnEnable() {
    Levels::GameFlowService* flow = _services.flow;
    // The flag keeps a repeated enable from subscribing twice; with doubled handlers a single win
    // would run the win sequence two times.
    if (!flow || _subscribed) return;
    _subscribed = true;
    _levelChanging =
        flow->OnLevelChanging.Subscribe([this](const Levels::LevelEventArgs& e) { LevelChanged(e); });
    _stageChanging =
        flow->OnStageChanging.Subscribe([this](const Levels::LevelEventArgs& e) { StageChanging(e); });
    _loose = flow->OnLoose.Subscribe([this](const Levels::LevelEventArgs&) { Loose(); });
}

void GameFlowController::OnDisable() {
    Levels::GameFlowService* flow = _services.flow;
    // The same flag makes a second call harmless, which OnDestroy relies on when the component was
    // already disabled.
    if (!flow || !_subscribed) return;
    _subscribed = false;
    flow->OnLevelChanging.Unsubscribe(_levelChanging);
    flow->OnStageChanging.Unsubscribe(_stageChanging);
    flow->OnLoose.Unsubscribe(_loose);
}

void GameFlowController::OnDestroy() {
    OnDisable();
    if (_services.tutorial && _trajectoryShowed)
        _services.tutorial->OnTrajectoryShowed.Unsubscribe(_trajectoryShowed);
    if (_services.flow && _ballSetted) _services.flow->OnBallSetted.Unsubscribe(_ballSetted);
    if (_services.keys && _keyCollected) _services.keys->OnKeyCollected.Unsubscribe(_keyCollected);
    // Zero means "no subscription" in the checks above, so cleared tokens keep a repeated call
    // from unsubscribing again.
    _trajectoryShowed = _ballSetted = _keyCollected = 0;
}

// Answers true without a panels controller as well. ShowTutorial and ShowTutorialNexTry depend on
// that: they use the panels pointer unchecked once this has returned false.
bool GameFlowController::TutorialInTheWay() const {
    PanelsController* panels = _services.panels;
    // Asked once: every open request is one more asker the hint would wait for to close.
    if (!panels || panels->IsOpen<TutorialPanel>()) return true;
    return panels->IsOpen<StartPanel>() || panels->IsOpen<VictoryPanel>() ||
           (_services.indicator && _services.indicator->Showed());
}

void GameFlowController::ShowTutorial() {
    if (!TutorialInTheWay()) _services.panels->Open<TutorialPanel>();
}

// Unlike ShowTutorial, which follows a path already shown, this asks the tutorial service first,
// because a ball being set says nothing about a hint being wanted.
void GameFlowController::ShowTutorialNexTry() {
    if (_services.tutorial && _services.tutorial->IsTutorAvail() && !TutorialInTheWay())
        _services.panels->Open<TutorialPanel>();
}

void GameFlowController::Start() {
    // Tablets are wider than the 9:16 reference: matched to height the bars keep their size and the
    // canvas grows sideways instead of everything shrinking.
    if (_services.camera && _services.camera->IsTablet() && _services.canvasScaler)
        _services.canvasScaler->SetMatchValue(1.0f);
    OpenFirstScreens();
}

void GameFlowController::OpenFirstScreens() {
    PanelsController* panels = _services.panels;
    if (!panels) return;
    // Counters not loaded yet (the consent screen is up) read as 0: the player starts as on the first level.
    const int levelsPassed = _services.flow ? _services.flow->LevelsPassed() : 0;
    if (levelsPassed <= 0) {
        panels->Open<TutorialPanel>();
        panels->Open<TopPanel>();
        // A bonus level is played without the bottom panel; Loose makes the same exception when it
        // closes the panels.
        if (!IsBonusLevel()) panels->Open<BottomPanel>();
    } else if (_services.keys && _services.keys->KeysCollected() >= Economy::KeysService::MAX_KEYS &&
               panels->Contains<Reward::RewardPanel>()) {
        // A chest was due when the game last stopped (its level won, the chest not yet closed): it is
        // shown again, and the start screen follows it.
        panels->GetPanel<Reward::RewardPanel>().SetAfterWin(false);
        panels->Open<Reward::RewardPanel>();
    } else {
        panels->Open<StartPanel>();
        // Reached with one or two keys, or with a full set when no reward panel is registered.
        if (_services.keys && _services.keys->KeysCollected() >= 1) OpenKeys();
    }
}

void GameFlowController::OpenKeys() {
    PanelsController* panels = _services.panels;
    // One request at most comes from here, however often a win, a loss or a collected key asks for
    // the indicator.
    if (panels && panels->Contains<KeysPanel>() && !panels->IsOpen<KeysPanel>()) panels->Open<KeysPanel>();
}

void GameFlowController::CloseKeys() {
    PanelsController* panels = _services.panels;
    if (!panels || !panels->Contains<KeysPanel>()) return;
    // A single Close takes back one request, so the loop runs until none is left and the indicator
    // is really gone.
    while (panels->IsOpen<KeysPanel>())
        panels->Close<KeysPanel>();
}

void GameFlowController::KeyCollected() {
    PanelsController* panels = _services.panels;
    if (!panels) return;
    if (panels->Contains<Reward::RewardPanel>() && panels->IsOpen<Reward::RewardPanel>()) return;
    OpenKeys();
}

bool GameFlowController::IsBonusLevel() const {
    return _services.levels && _services.levels->IsBonusLevel();
}

void GameFlowController::StageChanging(const Levels::LevelEventArgs& e) {
    if (!e.IsWin) return;
    // With the screens hidden no between-stages screen opens to start the next stage, so a timed
    // routine does it; without remote settings the delay is 0.
    if (_screensHidden) {
        const float delay = _services.remote ? _services.remote->InterstageDelay() : 0.0f;
        StartRoutine(AfterSeconds(delay, *this));
        return;
    }
    // The between-stages screen starts the next stage itself.
    if (_services.panels) _services.panels->Open<InterstagePanel>();
}

void GameFlowController::LevelChanged(const Levels::LevelEventArgs& e) {
    Platform::Log::Dev("level changed event");
    // The first level's event follows no win: it runs no win sequence and leaves the
    // hidden-screens switch as it was.
    if (e.IsFirst) return;
    _screensHidden = false;
    WinSequence();
}

void GameFlowController::WinSequence() {
    PanelsController* panels = _services.panels;
    if (!panels) return;
    panels->Close<TutorialPanel>(); // the victory and loss screens close the hint as they open
    panels->GetPanel<TopPanel>().DeactivateSkipButton();
    panels->Close<TopPanel>();
    panels->Close<BottomPanel>();
    // The order is the priority. With both a gift ball and a chest due, the gift ball opens now
    // and the chest waits for WinStepDone.
    if (TryShowGiftBall()) return;
    if (TryShowChest()) return;
    if (TryShowSpecialPresent()) return;
    ShowVictory(_levelChangeDelay);
}

// Tries just the steps after the one that closed: GiftBall leads to chest, present, victory; Chest
// to present, victory; SpecialPresent straight to victory. No step can therefore repeat within one
// win. The delay applies to the victory screen alone, as the chest and the present use the
// end-of-level delay.
void GameFlowController::WinStepDone(WinStep done, float delay) {
    if (done == WinStep::GiftBall && TryShowChest()) return;
    if (done != WinStep::SpecialPresent && TryShowSpecialPresent()) return;
    ShowVictory(delay);
}

bool GameFlowController::TryShowChest() {
    PanelsController* panels = _services.panels;
    if (!_services.keys || _services.keys->KeysCollected() < Economy::KeysService::MAX_KEYS ||
        !panels->Contains<Reward::RewardPanel>())
        return false;
    CloseKeys();
    // Set before opening, to tell this chest from the one OpenFirstScreens shows at launch, which
    // passes false.
    panels->GetPanel<Reward::RewardPanel>().SetAfterWin(true);
    panels->Open<Reward::RewardPanel>(_levelChangeDelay);
    return true;
}

// Expects the panels controller to be present; WinSequence has checked it before coming here.
void GameFlowController::ShowVictory(float delay) {
    OpenKeys();
    _services.panels->Open<VictoryPanel>(delay);
}

bool GameFlowController::GiftBallAvailable() const {
    if (!_services.flow || !_services.remote || !_services.shopping) return false;
    int interval = _services.remote->GiftBallLevelsInterval();
    if (interval <= 0) interval = 9;
    // The level is counted as passed plus one. With an interval of 9, 8 levels passed gives 9 % 9
    // = 0 and the ball is due, while 9 passed gives 10 % 9 = 1 and it is not. The interval is
    // forced above zero first, since a remainder by zero is undefined.
    if ((_services.flow->LevelsPassed() + 1) % interval != 0) return false;
    if (_services.shopping->IsAllBallsOpen()) return false;
    // Both of these are callbacks that may be unset, so each is tested before it is called. An
    // empty answer from randomBall counts as no ball to offer.
    if (!_services.rewardedAvailable || !_services.rewardedAvailable()) return false;
    return _services.randomBall && !_services.randomBall().empty();
}

bool GameFlowController::TryShowGiftBall() {
    if (!_services.panels || !GiftBallAvailable()) return false;
    _services.panels->Open<RewardedBallPanel>(_levelChangeDelay);
    return true;
}

bool GameFlowController::TryShowSpecialPresent() {
    if (!_services.panels || !_services.integration || !_services.specialPresents) return false;
    // Asked only with an advertisement to pay for it: the levels counted wait for such a win.
    if (!_services.integration->IsAdAvailable(Integration::AdReason::SpecialPresent)) return false;
    // Asked last, so that a yes is followed at once by the panel opening.
    if (!_services.specialPresents->ShowPresent()) return false;
    _services.panels->Open<SpecialPresentPanel>(_levelChangeDelay);
    return true;
}

void GameFlowController::Loose() {
    if (_services.sound) _services.sound->PlaySound("loose");
    PanelsController* panels = _services.panels;
    if (!panels) return;
    panels->Close<TutorialPanel>();
    if (!IsBonusLevel()) panels->Close<BottomPanel>();
    panels->Open<LoosePanel>();
    // The loss screen is already requested by now, and KeysPanel stays up past its own time limit
    // for as long as that screen is open.
    OpenKeys();
}

bool GameFlowController::RatePromptDue() const {
    if (!_services.rate || _services.rate->IsRated() || !_services.flow || !_services.remote) return false;
    Levels::GameFlowService& flow = *_services.flow;
    if (!flow.IsRateUsUpdateUser()) {
        const auto& levels = _services.remote->LevelsWithRate();
        // The count must equal a list entry: with 5 and 12 listed, the prompt is due at 5 and at
        // 12 but not at 6.
        return std::find(levels.begin(), levels.end(), flow.LevelsPassed()) != levels.end();
    }
    // Players who updated follow this rule instead of the list. The comparison is an equality too,
    // so with a minimum of 3 a count of 4 gives no prompt.
    return _services.rateUs && !_services.rateUs->RateUsShowed() &&
           _services.rateUs->LastCompletedLevelAfterUpdate() == _services.remote->MinLevelForRateUs();
}

void GameFlowController::CallRateApp() {
    if (_services.rateUs) _services.rateUs->SetRateUsShowed(true);
    if (_services.panels) _services.panels->Open<RatePanel>();
}

// The rating check reads the counters before the next level starts. The victory screen closes
// last, so a tutorial hint raised while StartNextLevel runs is still held back by
// TutorialInTheWay.
void GameFlowController::Proceed() {
    if (RatePromptDue()) CallRateApp();
    if (_services.integration) _services.integration->ShowBanner();
    if (_services.flow) _services.flow->StartNextLevel();
    if (_services.panels) _services.panels->Close<VictoryPanel>();
}

void GameFlowController::TryAgain() {
    if (!_services.panels) return;
    _services.panels->Close<TutorialPanel>();
    _services.panels->Close<LoosePanel>();
}

void GameFlowController::BackToPlay() {
    PanelsController* panels = _services.panels;
    if (!panels) return;
    if (!panels->IsOpen<TopPanel>()) panels->Open<TopPanel>();
    if (!panels->IsOpen<BottomPanel>()) panels->Open<BottomPanel>();
}

void GameFlowController::Back() {
    PanelsController* panels = _services.panels;
    if (!panels) return;
    if (panels->IsOpen<MainPanel>()) {
        panels->Close<MainPanel>();
        return;
    }
    // FoldSettings acts as well as answers: true means it used up this key press, so the menu
    // stays closed.
    if (panels->IsOpen<StartPanel>() && panels->GetPanel<StartPanel>().FoldSettings()) return;
    panels->Open<MainPanel>();
}

void GameFlowController::SwitchStage() {
    if (_services.flow) _services.flow->StartNextStage();
}

} // namespace Screens
