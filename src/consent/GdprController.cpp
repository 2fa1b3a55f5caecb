/*
 * Decides whether the consent dialog is needed and passes the two answers on as events.
 * GetGdprState settles at once from stored answers or a missing server address, and otherwise
 * waits for OnResponse to complete the pending task. Initialize has to run before
 * AcceptPrivacyPolicy for the model's changes to reach this controller's listeners.
 */
#include "consent/GdprController.h"

#include "platform/core/Log.h"

namespace Consent {

void GdprController::Initialize() {
    // A second call would add the handlers again and raise each event twice.
    if (_initialized) return;
    _initialized = true;
    gdprModel.SubscribePrivacyPolicyAccepted([this](bool ads, bool analytics) {
        PrivacyPolicyAccepted.Raise();
        RaiseAnswers(ads, analytics);
    });
    gdprModel.ShareAdvertisementDataChanged.Subscribe(
        [this](bool v) { ShareAdvertisementDataValueSet.Raise(v); });
    gdprModel.ShareAnalyticsDataChanged.Subscribe([this](bool v) { ShareAnalyticsDataValueSet.Raise(v); });
}

Platform::Task<bool> GdprController::GetGdprState() {
    const bool firstRun = gdprModel.FirstRun();
    if (!firstRun && gdprModel.DialogShown() && gdprModel.AcceptPrivacyPolicy()) {
        // A returning player who answered: nobody is asked.
        RaiseStoredAnswers();
        return Platform::Task<bool>::FromResult(false);
    }
    if (settings.ProdCheckServerURL.empty()) {
        // A game without a consent server (a local build, no live-ops server): nothing about the
        // player can leave the device, so there is nobody to ask, as in a region without the dialog.
        Platform::Log::Dev("consent: no consent server is set; no dialog");
        // No task is pending on this path unless an earlier request is still open, so the result
        // is returned directly.
        OnResponse({GdprResponse::NO_DIALOG, 0, "none"});
        return Platform::Task<bool>::FromResult(false);
    }
    // Callers who ask while a request is running share its task, and no second request is sent.
    if (_pending) return _pending->GetTask();
    _pending.emplace();
    // The task is taken before the request, because a callback that answers at once would empty
    // _pending.
    Platform::Task<bool> task = _pending->GetTask();
    wwwTask.WebRequest(settings.ProdCheckServerURL,
                       [this](const GdprResponse& response) { OnResponse(response); });
    return task;
}

void GdprController::OnResponse(const GdprResponse& response) {
    _lastResponse = response;
    Platform::Log::Dev("consent: dialog " + response.dialogType + ", min age " +
                       std::to_string(response.minAge) + ", country " + response.country);
    bool show = false;
    if (!response.NeedsDialog()) {
        // Without a need for the dialog, a player who saw it before keeps the stored answers; one
        // who never did gets true for both.
        if (gdprModel.DialogShown())
            RaiseStoredAnswers();
        else
            RaiseAnswers(true, true);
    } else {
        // Shown is not accepted: a player who leaves the dialog unanswered has only this flag set,
        // so the next GetGdprState does not take the returning player's path.
        gdprModel.SetDialogShown(true);
        gdprModel.MinAge = response.minAge;
        show = true;
    }
    ShowGdprDialog = show;
    if (_pending) {
        // The source is moved out and the slot emptied first, so code resumed by the result can
        // start a new check.
        auto pending = std::move(*_pending);
        _pending.reset();
        pending.TrySetResult(show);
    }
}

void GdprController::AcceptPrivacyPolicy(bool shareAdvertisementData, bool shareAnalyticsData) {
    gdprModel.SetShareAdvertisementData(shareAdvertisementData);
    gdprModel.SetShareAnalyticsAndSupportData(shareAnalyticsData);
    ShowGdprDialog = false;
    // Acceptance is set last, when both answers are stored and the dialog flag is down.
    gdprModel.SetAcceptPrivacyPolicy(true);
}

void GdprController::RaiseStoredAnswers() {
    RaiseAnswers(gdprModel.ShareAdvertisementData(), gdprModel.ShareAnalyticsAndSupportData());
}

void GdprController::RaiseAnswers(bool ads, bool analytics) {
    ShareAdvertisementDataValueSet.Raise(ads);
    ShareAnalyticsDataValueSet.Raise(analytics);
}

} // namespace Consent
