/*
 * Plays the screens that come up between throws: it finds the panel that wants an answer, picks a
 * point on it and sends a tap through the session's script. The flow's events feed a small step
 * machine that goes from Idle to an After step on a verdict, through Changing while the camera
 * travels, and back to Idle. Frame() drives both and gives way in a fixed order: consent dialog,
 * advertisements, a script still running, then the tap and the step. The waits are scene-time
 * differences, and _since is pushed forward whenever something else rightly holds the game up. The
 * game scene must exist at construction, while the interface may appear later.
 */
#include "app/ScreenPilot.h"

#include "app/GameSession.h"
#include "economy/BallReward.h"
#include "economy/RewardBase.h"
#include "levels/CameraService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "screens/BottomPanel.h"
#include "screens/GameFlowController.h"
#include "screens/InterstagePanel.h"
#include "screens/PresentPanel.h"
#include "screens/RewardedBallPanel.h"
#include "screens/SpecialPresentPanel.h"
#include "screens/controls/PresentController.h"
#include "economy/presents/PresentService.h"
#include "economy/presents/SpecialPresentService.h"
#include "screens/LoosePanel.h"
#include "screens/PanelsController.h"
#include "screens/RatePanel.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/UiScene.h"
#include "screens/VictoryPanel.h"
#include "screens/reward/RewardElement.h"
#include "screens/reward/RewardPanel.h"
#include "startup/GameSceneContext.h"

namespace App {

namespace {
// Open, and faded in: its buttons are connected once the show animation has finished.
bool Shown(const Screens::Panel& panel) {
    // The slack in the alpha test lets a fade that ends a rounding error short of 1 still count as
    // finished.
    return panel.IsOpen() && panel.Object().ActiveInHierarchy() && panel.Group().Alpha() >= 0.999f;
}
// The middle of the object's screen rectangle: one at x 100 and 80 wide gives x 140. An object
// without a RectTransform yields a default Vector2, which a caller cannot tell from a real point.
Platform::Vector2 Centre(const Platform::SceneObject& object) {
    const auto* rect = object.GetComponent<Platform::RectTransform>();
    if (!rect) return {};
    const Platform::UiRect r = rect->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}
// Takes null as "no", so GiftTarget can pass on the outcome of its choice without testing it
// first.
bool Tappable(const Platform::Button* button) {
    return button && button->Object().ActiveInHierarchy() && button->IsInteractable();
}
// Inside one of the start screen's controls, where a tap does not start play.
bool OnControl(const Screens::StartPanel& start, Platform::Vector2 at) {
    // A hidden control does not rule the point out; only those active in the hierarchy are tested.
    for (const Platform::RectTransform* r : start.IgnoreClick())
        if (r->Object().ActiveInHierarchy() && r->ContainsScreenPoint(at)) return true;
    return false;
}
} // namespace

// GameScene() is dereferenced unchecked here, so a pilot can only be made once the scene is
// loaded. The two present services and the interface are optional and are tested before use.
ScreenPilot::ScreenPilot(GameSession& session, Options::ConsentAnswer consent, bool watchAds)
    : _session(session), _consent(session, consent), _ads(session, watchAds), _watchAds(watchAds) {
    Levels::GameFlowService& flow = _session.Composition().GameScene()->FlowService();
    // Only a win starts a wait from the two "changing" events; a loss is picked up from OnLoose
    // below.
    _stageChanging = flow.OnStageChanging.Subscribe([this](const Levels::LevelEventArgs& e) {
        if (e.IsWin) Await(Step::AfterStageWin);
    });
    _levelChanging = flow.OnLevelChanging.Subscribe([this](const Levels::LevelEventArgs& e) {
        if (e.IsWin) Await(Step::AfterLevelWin);
    });
    _loose = flow.OnLoose.Subscribe([this](const Levels::LevelEventArgs&) { Await(Step::AfterLoss); });
    // Shared by both change events. The flag stays set until the next Await clears it, so a change
    // announced between two frames is still seen by the next one.
    auto changed = [this](const Levels::LevelEventArgs&) { _changed = true; };
    _stageChange = flow.OnStageChange.Subscribe(changed);
    _levelChange = flow.OnLevelChange.Subscribe(changed);
    Startup::GameComposition& game = _session.Composition();
    // What was given is read from LastGift inside the handler; the event's own argument is
    // ignored. The service is captured as a raw pointer, so the handler relies on it staying alive
    // while subscribed.
    if (auto* presents = game.Presents())
        _present = presents->OnPresentGifted.Subscribe([this, presents](std::int32_t) {
            _ads.AddLine("reward=present got=" + presents->LastGift().ToString(), presents->LastGift().crystals);
        });
    if (auto* special = game.SpecialPresents())
        _special = special->OnPresentGifted.Subscribe([this, special](const Economy::Presents::PresentBase&) {
            _ads.AddLine("reward=special got=" + special->LastGift().ToString(), special->LastGift().crystals);
        });
    FollowChest();
}

// Runs from the constructor and again from each Frame until the interface is there. A non-zero
// _boxOpened marks the subscription as made; without that test every frame would add another
// handler and each box would be reported many times.
void ScreenPilot::FollowChest() {
    Screens::UiScene* ui = _session.Composition().Ui();
    if (_boxOpened || !ui) return;
    _boxOpened = ui->Panels().GetPanel<Screens::Reward::RewardPanel>().OnBoxOpened.Subscribe(
        [this](const Economy::RewardBase* reward, std::int32_t crystals) { BoxOpened(reward, crystals); });
}

// A null reward is reported as "none", a ball by its name and the rest as crystals. A crystal box
// of 50 gives "reward=chest got=crystals:50" with 50 passed beside it, whereas a ball or an empty
// box passes 0.
void ScreenPilot::BoxOpened(const Economy::RewardBase* reward, int crystals) {
    std::string got = "none";
    if (const Economy::BallReward* ball = reward ? reward->AsBall() : nullptr)
        got = "ball:" + ball->BallName();
    else if (reward)
        got = "crystals:" + std::to_string(crystals);
    _ads.AddLine("reward=chest got=" + got, reward && reward->IsCrystals() ? crystals : 0);
}

// The handlers capture this, so they must be gone before the pilot is. The session has to outlive
// the pilot, but its scene, interface and services may already be null, and then their part is
// skipped.
ScreenPilot::~ScreenPilot() {
    if (Startup::GameSceneContext* scene = _session.Composition().GameScene()) {
        Levels::GameFlowService& flow = scene->FlowService();
        flow.OnStageChanging.Unsubscribe(_stageChanging);
        flow.OnLevelChanging.Unsubscribe(_levelChanging);
        flow.OnLoose.Unsubscribe(_loose);
        flow.OnStageChange.Unsubscribe(_stageChange);
        flow.OnLevelChange.Unsubscribe(_levelChange);
    }
    // This handle, like _giftBall below, is filled in late or not at all, so it is tested as well
    // as the interface.
    if (Screens::UiScene* ui = _session.Composition().Ui(); ui && _boxOpened)
        ui->Panels().GetPanel<Screens::Reward::RewardPanel>().OnBoxOpened.Unsubscribe(_boxOpened);
    if (auto* presents = _session.Composition().Presents()) presents->OnPresentGifted.Unsubscribe(_present);
    if (auto* special = _session.Composition().SpecialPresents()) special->OnPresentGifted.Unsubscribe(_special);
    if (Screens::UiScene* ui = _session.Composition().Ui(); ui && _giftBall)
        ui->Panels().GetPanel<Screens::RewardedBallPanel>().OnBallGiven.Unsubscribe(_giftBall);
}

float ScreenPilot::Now() const {
    return _session.Engine().GetTime().SceneTime();
}

// Records where play stands at the verdict, which is what MovedOn compares against. It has to run
// before the flow changes stage or level, or the new position would be stored and the comparison
// would see no move. Clearing _changed keeps an earlier change from counting for this verdict.
void ScreenPilot::Await(Step step) {
    const Levels::LevelService& levels = _session.Composition().GameScene()->LevelService();
    _step = step;
    _since = Now();
    _stage = levels.CurrentStage();
    _level = levels.CurrentLevel();
    _changed = false;
}

// Either sign is enough. The event is needed for a retry, where stage and level can be the same as
// before; the comparison notices a new stage or level even if its change event has not come yet.
bool ScreenPilot::MovedOn() const {
    const Levels::LevelService& levels = _session.Composition().GameScene()->LevelService();
    return _changed || levels.CurrentStage() != _stage || levels.CurrentLevel() != _level;
}

// Asks IsOpen where TapTarget asks Shown, so a panel counts from the moment it opens, while still
// fading in. Play is thus held before the panel can be tapped. Without an interface nothing is
// waiting.
bool ScreenPilot::ScreenWaiting() const {
    Screens::UiScene* ui = _session.Composition().Ui();
    if (!ui) return false;
    const Screens::PanelsController& panels = ui->Panels();
    return panels.IsOpen<Screens::StartPanel>() || panels.IsOpen<Screens::VictoryPanel>() ||
           panels.IsOpen<Screens::LoosePanel>() || panels.IsOpen<Screens::InterstagePanel>() ||
           panels.IsOpen<Screens::RatePanel>() || panels.IsOpen<Screens::Reward::RewardPanel>() ||
           panels.IsOpen<Screens::PresentPanel>() || panels.IsOpen<Screens::SpecialPresentPanel>() ||
           panels.IsOpen<Screens::RewardedBallPanel>();
}

// The step test covers the stretches with no panel open: between a verdict and its screen, and
// while the camera travels afterwards.
bool ScreenPilot::BlocksPlay() const {
    return _ads.Showing() || _step != Step::Idle || ScreenWaiting() || _consent.BlocksPlay();
}

// When this returns false, at holds the last point tried, so it may be used only after true.
bool ScreenPilot::FindTapPoint(const Platform::SceneObject& target, const Screens::StartPanel* start,
                               Platform::Vector2& at) const {
    const Platform::Screen& screen = _session.Engine().Rendering().screen;
    const float w = static_cast<float>(screen.Width());
    const float h = static_cast<float>(screen.Height());
    for (const Platform::Vector2 f : TAP_POINTS) {
        // On a 540 by 960 screen the first point, {0.5, 0.42}, becomes (270, 403.2).
        at = {w * f.x, h * f.y};
        if (start && OnControl(*start, at)) continue;
        // The object under the point may be a child of the target, such as a label on a button, so
        // its parents are climbed until the target is met or the chain ends.
        for (const Platform::SceneObject* o = _session.InterfaceAt(at); o; o = o->Parent())
            if (o == &target) return true;
    }
    return false;
}

// Tries the object's centre alone, unlike FindTapPoint with its list of points: chest boxes and
// the close button are only part of the screen. If something else covers the centre, the answer is
// false and the caller goes on to its next choice.
bool ScreenPilot::TapPointOf(const Platform::SceneObject& target, Platform::Vector2& at) const {
    const auto* rect = target.GetComponent<Platform::RectTransform>();
    if (!rect || !target.ActiveInHierarchy()) return false;
    const Platform::UiRect r = rect->ScreenRect();
    at = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    for (const Platform::SceneObject* o = _session.InterfaceAt(at); o; o = o->Parent())
        if (o == &target) return true;
    return false;
}

// The caller has already made sure that the interface exists and the chest is shown; neither is
// tested again here.
const Screens::Panel* ScreenPilot::ChestTarget(Platform::Vector2& at) const {
    const auto& chest = _session.Composition().Ui()->Panels().GetPanel<Screens::Reward::RewardPanel>();
    const Screens::Reward::RewardPanel::Parts& parts = chest.GetParts();
    if (!chest.Packed()) return nullptr;
    // While a key is left only boxes are considered, in the order of the list. If none can be
    // reached the pilot waits instead of falling through to the close button.
    if (chest.KeysLeft() > 0) {
        for (const Screens::Reward::RewardElement* box : parts.elements)
            if (box && box->IsPacked() && !box->IsOpened() && TapPointOf(box->Object(), at)) return &chest;
        return nullptr;
    }
    // The advertisement's offer is the advertising pilot's to take; declined, or gone, the chest closes.
    const bool offer = parts.videoButton && parts.videoButton->Object().ActiveInHierarchy();
    if (offer && _watchAds) return nullptr;
    if (parts.skipButton && parts.skipButton->IsInteractable() && TapPointOf(parts.skipButton->Object(), at))
        return &chest;
    return nullptr;
}

// Not const, because it subscribes to the ball panel on first use and keeps the offer's clock. The
// timed present is looked at first, and while it is shown the two offers are not examined.
const Screens::Panel* ScreenPilot::GiftTarget(Platform::Vector2& at) {
    Screens::UiScene* ui = _session.Composition().Ui();
    const Screens::PanelsController& panels = ui->Panels();
    if (!_giftBall)
        _giftBall = panels.GetPanel<Screens::RewardedBallPanel>().OnBallGiven.Subscribe(
            [this](const std::string& name) { _ads.AddLine("reward=giftball got=ball:" + name, 0); });
    const auto& present = panels.GetPanel<Screens::PresentPanel>();
    if (Shown(present)) return FindTapPoint(present.GetParts().presentButton->Object(), nullptr, at) ? &present : nullptr;

    const auto& special = panels.GetPanel<Screens::SpecialPresentPanel>();
    const auto& ball = panels.GetPanel<Screens::RewardedBallPanel>();
    const Screens::Panel* offer = Shown(special) ? static_cast<const Screens::Panel*>(&special)
                                  : Shown(ball)  ? static_cast<const Screens::Panel*>(&ball)
                                                 : nullptr;
    // The clock starts when an offer is first seen and restarts when it gives way to the other one
    // or to none. With advertisements watched, an offer first seen at 20.0 can be declined from
    // 26.0; with them declined, at once.
    if (offer != _offer) {
        _offer = offer;
        _offerSince = Now();
    }
    if (!offer) return nullptr;
    // Given: a tap takes it. Not given: the ad pilot takes the offer when watching; declined otherwise,
    // or once no advertisement came for it.
    const bool decline = !_watchAds || Now() - _offerSince >= OFFER_GIVEUP;
    const Platform::Button* button = nullptr;
    if (offer == &special) {
        const auto& p = special.GetParts();
        button = special.ClickToClose() ? p.tapToClose : (decline ? p.closeButton : nullptr);
    } else {
        const auto& p = ball.GetParts();
        // A ball that is given but not yet received gets no button at all: the pilot waits until
        // tapToClose applies.
        button = ball.Recieved() ? p.tapToClose : (decline && !ball.Given() ? p.closeButton : nullptr);
    }
    if (!Tappable(button)) return nullptr;
    at = Centre(button->Object());
    return offer;
}

// The order of the tests is the order of priority, since several panels can be open together. As
// in the searches it uses, at counts only when the result is not null.
const Screens::Panel* ScreenPilot::TapTarget(Platform::Vector2& at) {
    Screens::UiScene* ui = _session.Composition().Ui();
    if (!ui) return nullptr;
    const Screens::PanelsController& panels = ui->Panels();
    // A shown chest ends the search even when it has nothing to tap, so no other panel is tapped
    // while it is up.
    if (const auto& chest = panels.GetPanel<Screens::Reward::RewardPanel>(); Shown(chest))
        return ChestTarget(at);
    if (const Screens::Panel* gift = GiftTarget(at)) return gift;
    // The between-stages screen moves on by itself; the others wait for the player, on a button that
    // takes the whole screen (the start screen: anywhere but on its controls).
    // The rating prompt lies over the start screen that follows a victory: answered "later".
    const auto& rate = panels.GetPanel<Screens::RatePanel>();
    if (Shown(rate))
        return FindTapPoint(rate.LaterButton().Object(), nullptr, at) ? &rate : nullptr;
    const auto& victory = panels.GetPanel<Screens::VictoryPanel>();
    if (const Platform::Button* b = victory.GetParts().tapButton; Shown(victory) && b && b->IsInteractable())
        return FindTapPoint(b->Object(), nullptr, at) ? &victory : nullptr;
    const auto& loose = panels.GetPanel<Screens::LoosePanel>();
    if (const Platform::Button* b = loose.GetParts().againButton; Shown(loose) && b && b->IsInteractable())
        return FindTapPoint(b->Object(), nullptr, at) ? &loose : nullptr;
    const auto& start = panels.GetPanel<Screens::StartPanel>();
    // A start screen that is closing has already been answered, so it is left to finish.
    if (Shown(start) && !start.IsClosing()) {
        // A ready present is opened before play, as a player would.
        auto* presents = _session.Composition().Presents();
        // With the present's panel already open, the gift button is not pressed a second time.
        if (presents && presents->IsPresentReady() && start.PresentButton().Object().ActiveInHierarchy() &&
            !panels.IsOpen<Screens::PresentPanel>()) {
            at = Centre(start.PresentButton().Object());
            return &start;
        }
        return FindTapPoint(start.Object(), &start, at) ? &start : nullptr;
    }
    return nullptr;
}

// Does by calls what the taps would have led to, for the step that got stuck. The step is passed
// in because Frame has already set _step to something else in the After cases.
void ScreenPilot::MoveOnDirectly(Step step) {
    Startup::GameSceneContext& scene = *_session.Composition().GameScene();
    Levels::GameFlowService& flow = scene.FlowService();
    Screens::UiScene* ui = _session.Composition().Ui();
    Platform::Log::Warning("screen pilot: the game did not move on by its screens; moving it on directly");
    switch (step) {
    case Step::AfterStageWin:
        if (ui) ui->Panels().Close<Screens::InterstagePanel>();
        flow.StartNextStage();
        break;
    case Step::AfterLevelWin:
        if (ui && ui->Panels().IsOpen<Screens::Reward::RewardPanel>())
            ui->Panels().Close<Screens::Reward::RewardPanel>();
        // With an interface the flow controller takes the game onward; without one the flow
        // service is asked directly.
        if (ui)
            ui->FlowController().Proceed();
        else
            flow.StartNextLevel();
        break;
    case Step::AfterLoss:
        if (ui) ui->FlowController().TryAgain();
        flow.TryAgain();
        break;
    case Step::Idle: // the start screen stayed up: play as its tap would
        if (ui && ui->Panels().IsOpen<Screens::StartPanel>()) {
            ui->Panels().Close<Screens::StartPanel>();
            ui->Panels().Open<Screens::TopPanel>();
            // A bonus level is played without the bottom panel.
            if (!scene.LevelService().IsBonusLevel()) ui->Panels().Open<Screens::BottomPanel>();
        }
        break;
    case Step::Changing:
        break;
    }
}

void ScreenPilot::Frame() {
    FollowChest(); // the interface may come after the pilot
    _consent.Frame();
    if (_consent.BlocksPlay()) {
        // The screens under the dialog wait; so does the time a screen has been up.
        _since = Now();
        return;
    }
    // A gift's screen (and the advertisement it shows) is the game moving on through its screens.
    if (Screens::UiScene* ui = _session.Composition().Ui()) {
        const Screens::PanelsController& panels = ui->Panels();
        if (panels.IsOpen<Screens::PresentPanel>() || panels.IsOpen<Screens::SpecialPresentPanel>() ||
            panels.IsOpen<Screens::RewardedBallPanel>())
            _since = Now();
    }
    // An advertisement up, or an offer being taken: the screens wait (their clocks stand still).
    if (_ads.Frame()) return;
    // A tap or a throw is being played.
    if (!_session.Script().Done()) return;
    const float now = Now();
    Platform::Vector2 at;
    const Screens::Panel* target = TapTarget(at);
    // A change of target, including to none, restarts the READ_WAIT clock, so each new screen gets
    // its own pause.
    if (target != _target) {
        _target = target;
        _targetSince = now;
    }
    // A screen first ready at 30.0 is tapped from 30.6 and, if still the target, again from 31.6.
    // The chest stays one target from box to box, so after the first box only RETAP_WAIT spaces
    // the taps. _lastTap starts far in the past so that the first tap is not held back.
    if (target && now - _targetSince >= READ_WAIT && now - _lastTap >= RETAP_WAIT) {
        _session.Script().Tap(at);
        _lastTap = now;
        ++_taps;
    }

    Startup::GameSceneContext& scene = *_session.Composition().GameScene();
    // The chest is played box by box: its time is not the game failing to move on.
    if (Screens::UiScene* ui = _session.Composition().Ui();
        ui && ui->Panels().IsOpen<Screens::Reward::RewardPanel>())
        _since = now;
    const float waited = now - _since;
    switch (_step) {
    case Step::Idle:
        // Waiting on the start screen since the last change: only a screen that ignores taps keeps it up.
        if (!ScreenWaiting()) {
            // Restarting the clock while no screen is open makes waited measure only the time a
            // screen has been up.
            _since = now;
        } else if (waited >= MOVE_ON_WAIT) {
            // In this step only an open start screen is acted on; for another panel the call just
            // logs, and the clock starts again for a further MOVE_ON_WAIT.
            MoveOnDirectly(Step::Idle);
            _since = now;
        }
        break;
    case Step::AfterStageWin:
    case Step::AfterLevelWin:
    case Step::AfterLoss:
        if (MovedOn()) {
            // Wait for the change to finish: the camera travels to the stage, the next ball comes.
            _step = _changed && !scene.CameraService().IsMoving() ? Step::Idle : Step::Changing;
            _since = now;
        } else if (waited >= MOVE_ON_WAIT) {
            const Step step = _step;
            // Set before the call, not after: an event raised inside MoveOnDirectly may reach
            // Await and choose a new step, which a later assignment would overwrite. The old step
            // is copied first for the same reason.
            _step = Step::Changing;
            _since = now;
            MoveOnDirectly(step);
        }
        break;
    case Step::Changing:
        // A level change announces itself at once but its camera still travels to the first stage.
        if ((_changed && !scene.CameraService().IsMoving()) || waited >= CHANGE_TIMEOUT) {
            _step = Step::Idle;
            _since = now;
        }
        break;
    }
}

} // namespace App
