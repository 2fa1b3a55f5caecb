#include "consent/GdprController.h"

#include "platform/core/Log.h"

namespace Consent {

void GdprController::Initialize() {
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
    if (_pending) return _pending->GetTask();
    _pending.emplace();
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
        if (gdprModel.DialogShown())
            RaiseStoredAnswers();
        else
            RaiseAnswers(true, true);
    } else {
        gdprModel.SetDialogShown(true);
        gdprModel.MinAge = response.minAge;
        show = true;
    }
    ShowGdprDialog = show;
    if (_pending) {
        auto pending = std::move(*_pending);
        _pending.reset();
        pending.TrySetResult(show);
    }
}

void GdprController::AcceptPrivacyPolicy(bool shareAdvertisementData, bool shareAnalyticsData) {
    gdprModel.SetShareAdvertisementData(shareAdvertisementData);
    gdprModel.SetShareAnalyticsAndSupportData(shareAnalyticsData);
    ShowGdprDialog = false;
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
