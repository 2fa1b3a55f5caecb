/*
 * Turns the advertisement service's events and what stands on the screen into scripted taps and
 * report lines. Started fills _ad with a snapshot of crystals, keys and balls, Ended marks its
 * result, and Write compares the snapshot with the present state to tell what was paid. Frame
 * drives the rest in a fixed order: pending lines first, then a wait for the pointer script, then
 * closing the overlay, and offers last. The waits run on the engine's unscaled time, and
 * _closableSince and _offerTakenAt hold -1 while their timers are off.
 */
#include "app/AdPilot.h"

#include "app/GameSession.h"
#include "economy/CrystalService.h"
#include "economy/KeysService.h"
#include "economy/ShoppingService.h"
#include "integration/IntegrationService.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "screens/AdOverlay.h"
#include "screens/LoosePanel.h"
#include "screens/PanelsController.h"
#include "screens/RewardedBallPanel.h"
#include "screens/SpecialPresentPanel.h"
#include "screens/controls/GenericRewardButton.h"
#include "startup/GameSceneContext.h"
#include "screens/UiScene.h"
#include "screens/VictoryPanel.h"
#include "screens/reward/RewardPanel.h"
#include "startup/GameSceneContext.h"

#include <cstdio>

namespace App {

namespace {

// The alpha test leaves out a panel that is still fading in, so the wait in TakeOffer starts once
// it is fully drawn; 0.999 instead of 1 leaves room for rounding at the end of a fade.
bool Shown(const Screens::Panel& panel) {
    return panel.IsOpen() && panel.Object().ActiveInHierarchy() && panel.Group().Alpha() >= 0.999f;
}

Platform::Vector2 Centre(const Platform::SceneObject& object) {
    const auto* rect = object.GetComponent<Platform::RectTransform>();
    if (!rect) return {};
    const Platform::UiRect r = rect->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

} // namespace

// The handlers capture this, so the four subscriptions are kept for the destructor to undo. A
// watched event with IsWatched false and a rewarded cancel both end as "cancelled".
AdPilot::AdPilot(GameSession& session, bool watch) : _session(session), _watch(watch) {
    Integration::IntegrationService& ads = _session.Composition().Integration();
    _started = ads.OnAdStarted.Subscribe(
        [this](Integration::IntegrationService&, const Integration::AdsEventArgs& e) { Started(e.Type); });
    _watched = ads.OnAdWatched.Subscribe(
        [this](Integration::IntegrationService&, const Integration::AdsEventArgs& e) {
            Ended(e.IsWatched ? "watched" : "cancelled");
        });
    _canceled = ads.OnRewardedCanceled.Subscribe(
        [this](Integration::IntegrationService&, const Integration::AdsEventArgs&) { Ended("cancelled"); });
    _failed = ads.OnAdFailed.Subscribe(
        [this](Integration::IntegrationService&, const Integration::AdsEventArgs&) { Ended("failed"); });
}

// Reaches the service through the session again, so the session and its composition must still be
// alive here.
AdPilot::~AdPilot() {
    Integration::IntegrationService& ads = _session.Composition().Integration();
    ads.OnAdStarted.Unsubscribe(_started);
    ads.OnAdWatched.Unsubscribe(_watched);
    ads.OnRewardedCanceled.Unsubscribe(_canceled);
    ads.OnAdFailed.Unsubscribe(_failed);
}

double AdPilot::Now() const {
    return _session.Engine().GetTime().unscaledTime;
}

int AdPilot::Balance() const {
    const Economy::CrystalService* crystals = _session.Composition().Crystals();
    return crystals ? crystals->CollectedCount() : 0;
}

std::set<std::string, std::less<>> AdPilot::OwnedBalls() const {
    Startup::GameSceneContext* scene = _session.Composition().GameScene();
    if (!scene) return {};
    return scene->Shopping().OpenedBalls();
}

int AdPilot::Keys() const {
    Startup::GameSceneContext* scene = _session.Composition().GameScene();
    return scene ? scene->Keys().KeysCollected() : 0;
}

// TakeLines empties _lines while _all keeps the whole run for AllLines, so the line goes into
// both. The copy comes first because the move leaves `line` without its text.
void AdPilot::AddLine(std::string line, int crystals) {
    _paidCrystals += crystals;
    _lines.push_back(line);
    _all.push_back(std::move(line));
}

void AdPilot::Started(Integration::AdType type) {
    // An advertisement still waiting for its end is written before it is replaced; its empty
    // result prints as "failed".
    if (_ad.active && !_ad.ended) Write(_ad);
    _ad = Pending{};
    _ad.active = true;
    _ad.type = type;
    _ad.reason = _session.Composition().Integration().StartedReason();
    // The state before the reward: Write reports only the difference from it.
    _ad.balance = Balance();
    _ad.keys = Keys();
    _ad.owned = OwnedBalls();
    // The start answers the tapped offer, so Frame must not report that offer as unavailable.
    _offerTakenAt = -1.0;
}

void AdPilot::Ended(const char* result) {
    // A late reward after a cancel, or an end nobody started: the first answer stands.
    if (!_ad.active || _ad.ended) return;
    _ad.ended = true;
    _ad.result = result;
}

void AdPilot::Write(const Pending& ad) {
    std::string paid = "none";
    // With 120 crystals at the start and 170 now, gained is 50: the line says crystals:50 and
    // _paidCrystals grows by 50.
    const int gained = Balance() - ad.balance;
    const bool skip =
        ad.reason == Integration::AdReason::LoseSkip || ad.reason == Integration::AdReason::GameScreenSkip;
    const int keys = Keys() - ad.keys;
    std::string ball;
    // A new ball counts only after a watched advertisement; if several are new, the last in the
    // set's order is named.
    if (ad.result == "watched")
        for (const std::string& name : OwnedBalls())
            if (!ad.owned.contains(name)) ball = name;
    // The first matching case wins, so the order matters: a watched skip reports no crystals even
    // if the balance rose, and a new ball is named before crystals are looked at.
    if (ad.result == "watched" && skip) {
        paid = "skip";
    } else if (!ball.empty()) {
        paid = "ball:" + ball;
    } else if (ad.reason == Integration::AdReason::SpecialPresent) {
        // The present's own line carries what it gave.
    } else if (gained > 0) {
        paid = "crystals:" + std::to_string(gained);
        _paidCrystals += gained;
    } else if (ad.reason == Integration::AdReason::KeysReward && keys > 0) {
        paid = "keys:" + std::to_string(keys);
    }
    std::string line = "ad=" + std::string(Integration::AdTypeName(ad.type)) +
                       " reason=" + std::string(Integration::AdReasonName(ad.reason)) +
                       " result=" + (ad.result.empty() ? std::string("failed") : ad.result) + " paid=" + paid;
    _lines.push_back(line);
    _all.push_back(line);
}

bool AdPilot::Showing() const {
    Screens::UiScene* ui = _session.Composition().Ui();
    return ui && ui->Ads().Showing();
}

bool AdPilot::TakeOffer(const Screens::Panel& panel, const void* buttonPointer,
                        Integration::AdReason reason) {
    // The pointer arrives as void, so callers must pass the address of a Platform::Button and
    // nothing else.
    const auto* button = static_cast<const Platform::Button*>(buttonPointer);
    // Frame asks about several panels in turn. The comparison with _offerButton keeps a hidden
    // panel from clearing the offer of the one on view.
    if (!button || !Shown(panel) || !button->Object().ActiveInHierarchy() || !button->IsInteractable()) {
        // An offer gone from its screen may come back (the chest's second round): a new offer then.
        if (button && button == _offerButton) _offerPanel = nullptr, _offerButton = nullptr;
        return false;
    }
    // A new panel or button restarts the wait, so time spent looking at one offer does not count
    // for the next.
    if (&panel != _offerPanel || button != _offerButton) {
        _offerPanel = &panel;
        _offerButton = button;
        _offerSince = Now();
        _offerTaken = false;
    }
    // True means the offer still needs the pilot, false that it was already tapped. An offer first
    // seen at 10.0 returns true without a tap until 10.3, is tapped then, and returns false
    // afterwards while it stays on screen, so it is tapped once.
    if (_offerTaken || Now() - _offerSince < OFFER_WAIT) return !_offerTaken;
    _offerTaken = true;
    _offerTakenAt = Now();
    _offerReason = reason;
    _session.Script().Tap(Centre(button->Object()));
    return true;
}

bool AdPilot::Frame() {
    Screens::UiScene* ui = _session.Composition().Ui();
    if (!ui) return false;
    const Screens::AdOverlay& overlay = ui->Ads();

    // A finished advertisement is written a frame later, once its reward has been paid.
    if (_ad.active && _ad.ended && !overlay.Showing()) {
        Write(_ad);
        _ad = Pending{};
    }
    // Only the change from hidden to shown writes a line; a banner that stays up adds no more
    // until it has been hidden and shown again.
    if (overlay.BannerShown() != _bannerShown) {
        _bannerShown = overlay.BannerShown();
        if (_bannerShown) {
            const std::string line = "ad=Banner reason=Banner result=watched paid=none";
            _lines.push_back(line);
            _all.push_back(line);
        }
    }
    if (!_session.Script().Done()) return true;

    if (overlay.Showing()) {
        const bool rewarded = overlay.Format() == Platform::AdFormat::Rewarded;
        // An interstitial needs only CanClose, and so does a rewarded video when the policy is to
        // decline. When watching, the reward must be earned first, or closing would give it up.
        const bool closeNow = overlay.CanClose() && (!rewarded || !_watch || overlay.RewardEarned());
        if (!closeNow) {
            _closableSince = -1.0;
            return true;
        }
        // Closable since 5.0 means a tap from 5.5 on. The timer is then cleared, so an overlay
        // that is still up gets another tap after a fresh wait.
        if (_closableSince < 0) _closableSince = Now();
        if (Now() - _closableSince >= CLOSE_WAIT) {
            _session.Script().Tap(Centre(overlay.CloseButton().Object()));
            _closableSince = -1.0;
        }
        return true;
    }

    // An offer taken that started nothing: no advertisement was there after all.
    if (_offerTakenAt >= 0 && !_ad.active && Now() - _offerTakenAt >= START_WAIT) {
        Pending none;
        // No start event came to give the type, so it is derived from the reason of the tapped
        // offer.
        none.type = _session.Composition().Integration().ReasonToType(_offerReason);
        none.reason = _offerReason;
        none.balance = Balance();
    none.owned = OwnedBalls();
        none.result = "unavailable";
        Write(none);
        _offerTakenAt = -1.0;
    }
    // A declining pilot still closes overlays and writes lines above, but takes no offers.
    if (!_watch) return false;
    const Screens::PanelsController& panels = ui->Panels();
    const auto& victory = panels.GetPanel<Screens::VictoryPanel>();
    if (TakeOffer(victory, victory.GetParts().videoButton, Integration::AdReason::CrystalsReward))
        return true;
    const auto& loose = panels.GetPanel<Screens::LoosePanel>();
    if (TakeOffer(loose, loose.GetParts().videoButton, Integration::AdReason::LoseSkip)) return true;
    const auto& chest = panels.GetPanel<Screens::Reward::RewardPanel>();
    if (TakeOffer(chest, chest.GetParts().videoButton, Integration::AdReason::KeysReward)) return true;
    const auto& special = panels.GetPanel<Screens::SpecialPresentPanel>();
    if (!special.Opened() &&
        TakeOffer(special, special.GetParts().videoButton, Integration::AdReason::SpecialPresent))
        return true;
    const auto& ball = panels.GetPanel<Screens::RewardedBallPanel>();
    if (!ball.Given() && ball.GetParts().genericRewardButton &&
        TakeOffer(ball, &ball.GetParts().genericRewardButton->GetButton(), Integration::AdReason::BallForRewarded))
        return true;
    // With none of these screens on view the last offer is forgotten, so the same panel and button
    // shown again later count as a new offer with its own wait and tap.
    if (!Shown(victory) && !Shown(loose) && !Shown(chest) && !Shown(special) && !Shown(ball))
        _offerPanel = nullptr, _offerButton = nullptr;
    return false;
}

std::vector<std::string> AdPilot::TakeLines() {
    std::vector<std::string> lines;
    lines.swap(_lines);
    return lines;
}

} // namespace App
