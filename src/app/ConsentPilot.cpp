/*
 * Steers the consent dialog towards the wanted answers with one tap at a time, and prints the
 * answers the game ended up with. The constructor copies answers that already exist and subscribes
 * for later ones. Frame compares the dialog's switches with _wantAds and _wantAnalytics, taps the
 * first that differs, and confirms when nothing is left to change. Report runs once, when both
 * answers are known and the dialog is closed.
 */
#include "app/ConsentPilot.h"

#include "app/GameSession.h"
#include "consent/GdprRoot.h"
#include "integration/IntegrationService.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

#include <cstdio>

namespace App {

// Accept wants both switches on, and AdsOnly gives _wantAds true and _wantAnalytics false. An
// answer outside the three named here leaves both off.
ConsentPilot::ConsentPilot(GameSession& session, Options::ConsentAnswer answer)
    : _session(session),
      _wantAds(answer == Options::ConsentAnswer::Accept || answer == Options::ConsentAnswer::AdsOnly),
      _wantAnalytics(answer == Options::ConsentAnswer::Accept ||
                     answer == Options::ConsentAnswer::AnalyticsOnly) {
    Startup::GameComposition& game = _session.Composition();
    Integration::IntegrationService& integration = game.Integration();
    // Answered already (a returning player, a region without the dialog, a game without a screen).
    if (integration.IsConsentGateOpen()) {
        _ads = integration.IsAdsShareData();
        _analytics = integration.IsShareAnalytics();
    }
    if (Consent::GdprRoot* gdpr = game.Gdpr(); gdpr && gdpr->Controller()) {
        // A dialog may have been needed and closed before this object existed, so the last
        // response is asked as well as the open state.
        _dialogSeen = gdpr->IsDialogOpen() || (gdpr->Controller()->LastResponse() &&
                                               gdpr->Controller()->LastResponse()->NeedsDialog());
        _adsAnswer =
            gdpr->Controller()->ShareAdvertisementDataValueSet.Subscribe([this](bool v) { _ads = v; });
        _analyticsAnswer =
            gdpr->Controller()->ShareAnalyticsDataValueSet.Subscribe([this](bool v) { _analytics = v; });
    }
}

// The handlers write into this object, so they must be gone before it is.
ConsentPilot::~ConsentPilot() {
    if (Consent::GdprRoot* gdpr = _session.Composition().Gdpr(); gdpr && gdpr->Controller()) {
        gdpr->Controller()->ShareAdvertisementDataValueSet.Unsubscribe(_adsAnswer);
        gdpr->Controller()->ShareAnalyticsDataValueSet.Unsubscribe(_analyticsAnswer);
    }
}

float ConsentPilot::Now() const {
    return static_cast<float>(_session.Engine().GetTime().unscaledTime);
}

bool ConsentPilot::BlocksPlay() const {
    const Consent::GdprRoot* gdpr = _session.Composition().Gdpr();
    return gdpr && gdpr->IsDialogOpen();
}

bool ConsentPilot::Tap(const Platform::Selectable& target) {
    const auto* rect = target.Object().GetComponent<Platform::RectTransform>();
    // Without a rectangle nothing is tapped and _lastTap stays, so Frame may try again on its next
    // call.
    if (!rect) return false;
    const Platform::UiRect area = rect->ScreenRect();
    _session.Script().Tap({area.x + area.width * 0.5f, area.y + area.height * 0.5f});
    _lastTap = Now();
    return true;
}

void ConsentPilot::Frame() {
    Consent::GdprRoot* gdpr = _session.Composition().Gdpr();
    if (gdpr && gdpr->IsDialogOpen()) {
        _dialogSeen = true;
        if (_dialogSince < 0.0f) _dialogSince = Now();
        // A dialog first seen at 10.0 gets its first tap from 10.6 and the next at least 0.3
        // later. The initial _lastTap lies far in the past, so it does not delay the first tap.
        if (!_session.Script().Done() || Now() - _dialogSince < READ_WAIT || Now() - _lastTap < TAP_WAIT)
            return;
        const Consent::GdprInterfaceView& view = gdpr->Dialog()->View();
        // The switches are read afresh for each tap, so one that did not change is tapped again.
        // Confirm comes last because it would otherwise send switches that are not set yet.
        if (view.advertisementToggle && view.advertisementToggle->IsOn() != _wantAds)
            Tap(*view.advertisementToggle);
        else if (view.analyticsToggle && view.analyticsToggle->IsOn() != _wantAnalytics)
            Tap(*view.analyticsToggle);
        else if (view.acceptPrivacyPolicyToggle && !view.acceptPrivacyPolicyToggle->IsOn())
            Tap(*view.acceptPrivacyPolicyToggle);
        else if (view.confirmButton && view.confirmButton->IsInteractable())
            Tap(*view.confirmButton);
        return;
    }
    // The answers are optionals: a "no" counts as known, and only a missing answer holds the line
    // back.
    if (!_reported && _ads && _analytics) Report();
}

// Both answers must be set, which Frame checks before the call. The flush hands the line over at
// once even when the output is a pipe.
void ConsentPilot::Report() {
    _reported = true;
    std::printf("consent: dialog=%s ads=%s analytics=%s\n", _dialogSeen ? "shown" : "not-needed",
                *_ads ? "yes" : "no", *_analytics ? "yes" : "no");
    std::fflush(stdout);
}

} // namespace App
