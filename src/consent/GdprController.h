#pragma once

#include "consent/GdprLinksSettings.h"
#include "consent/GdprModel.h"
#include "consent/GdprResponse.h"
#include "consent/WWWTask.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"

#include <optional>

namespace Consent {

// The consent check and the answers: asks the consent server whether the player's region needs the
// dialog (unless the player answered it before), stores what the player chose and announces the two
// answers, advertising sharing and analytics sharing, to the rest of the game.
//
// The events belong to the controller of one game, not to the process: a second game in the process
// (a stage copy) has answers of its own.
class GdprController {
public:
    GdprController(GdprModel& model, WWWTask& wwwTask, const GdprLinksSettings& settings)
        : gdprModel(model), wwwTask(wwwTask), settings(settings) {}
    GdprController(const GdprController&) = delete;
    GdprController& operator=(const GdprController&) = delete;

    // Subscribes to the model's events; a player who accepted earlier has the answers raised at once.
    void Initialize();
    // Completes with whether the dialog must be shown. Without a check address (no consent server) the
    // answer is the one of a region without the dialog, at once.
    Platform::Task<bool> GetGdprState();
    // The dialog's confirmation: stores both answers and the acceptance, then raises
    // PrivacyPolicyAccepted and the two value events.
    void AcceptPrivacyPolicy(bool shareAdvertisementData, bool shareAnalyticsData);
    // The privacy settings exist once the player has answered the dialog.
    bool SettingsAvailable() const { return gdprModel.DialogShown() && gdprModel.AcceptPrivacyPolicy(); }

    GdprModel& Model() { return gdprModel; }
    const GdprLinksSettings& Settings() const { return settings; }
    bool ShowGdprDialog = false;
    // The consent server's last answer (nothing before it, or without a request).
    const std::optional<GdprResponse>& LastResponse() const { return _lastResponse; }

    Platform::Event<> PrivacyPolicyAccepted;
    Platform::Event<bool> ShareAdvertisementDataValueSet;
    Platform::Event<bool> ShareAnalyticsDataValueSet;

private:
    void OnResponse(const GdprResponse& response);
    void RaiseStoredAnswers();
    void RaiseAnswers(bool ads, bool analytics);

    GdprModel& gdprModel;
    WWWTask& wwwTask;
    const GdprLinksSettings& settings;
    std::optional<Platform::TaskCompletionSource<bool>> _pending;
    std::optional<GdprResponse> _lastResponse;
    bool _initialized = false;
};

} // namespace Consent
