/*
 * Runs the privacy-settings window over a view built elsewhere, in which each part may be null.
 * Show loads the stored answers into the switches, and the player's changes stay in the switches
 * until Apply writes them to the model. Saving goes straight through when both are on and
 * otherwise by way of the confirmation screen. Leaving through BackToSettings stores nothing, and
 * the next Show puts the stored answers back.
 */
#include "consent/PrivacySettingsWindowController.h"

#include "consent/GdprController.h"
#include "platform/core/SceneObject.h"
#include "platform/services/IBrowser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Consent {

PrivacySettingsWindowController::PrivacySettingsWindowController(PrivacySettingsWindowView view,
                                                                 GdprController& controller,
                                                                 Platform::IBrowser* browser)
    : _view(view), _controller(controller), _browser(browser) {
    // Subscribes a button if the view has it, and notes the event with its id so the destructor
    // can undo it.
    const auto onClick = [this](Platform::Button* button, std::function<void()> action) {
        if (!button) return;
        _clicks.emplace_back(&button->OnClick(), button->OnClick().Subscribe(std::move(action)));
    };
    onClick(_view.saveMyChoicesButton, [this] { SaveMyChoices(); });
    onClick(_view.confirmChangesButton, [this] { ConfirmChanges(); });
    onClick(_view.backToChoicesButton, [this] { BackToChoices(); });
    onClick(_view.backToSettingsButton, [this] { BackToSettings(); });
    const std::string policy = _controller.Settings().PrivacyPolicyURL;
    onClick(_view.privacyPolicyButton, [this, policy] {
        if (_browser) _browser->OpenUrl(policy);
    });
    if (_view.partnersText) {
        const GdprLinksSettings& settings = _controller.Settings();
        _view.partnersText->SetText(
            GdprLinksSettings::ConvertToText(settings.AdvertisementPartnersURLs) +
            GdprLinksSettings::ConvertToText(settings.AnalyticsAndSupportPartnersURLs));
    }
    // Hidden until Show, whatever state the view was built in.
    if (_view.root) _view.root->SetActive(false);
}

PrivacySettingsWindowController::~PrivacySettingsWindowController() {
    // The actions capture this, so they must not stay subscribed after it. The list holds plain
    // pointers to the buttons' events, so the buttons must still exist at this point.
    for (auto& [event, id] : _clicks)
        event->Unsubscribe(id);
}

void PrivacySettingsWindowController::Show() {
    if (!_view.root) return;
    _view.root->SetActive(true);
    // On top of everything else under the module's canvas.
    _view.root->SetAsLastSibling();
    if (_view.confirmationScreen) _view.confirmationScreen->SetActive(false);
    // Set without notification, because filling in stored answers is not a change made by the
    // player.
    GdprModel& model = _controller.Model();
    if (_view.advertisementToggle)
        _view.advertisementToggle->SetIsOnWithoutNotify(model.ShareAdvertisementData());
    if (_view.analyticsToggle)
        _view.analyticsToggle->SetIsOnWithoutNotify(model.ShareAnalyticsAndSupportData());
}

bool PrivacySettingsWindowController::IsShown() const {
    return _view.root && _view.root->ActiveSelf();
}

void PrivacySettingsWindowController::SaveMyChoices() {
    // A switch the view lacks counts as off. With advertising on and analytics off, nothing is
    // stored yet: the confirmation screen opens and ConfirmChanges does the storing.
    const bool ads = _view.advertisementToggle && _view.advertisementToggle->IsOn();
    const bool analytics = _view.analyticsToggle && _view.analyticsToggle->IsOn();
    if (ads && analytics) {
        Apply();
        Close();
        return;
    }
    if (_view.confirmationScreen) _view.confirmationScreen->SetActive(true);
}

void PrivacySettingsWindowController::ConfirmChanges() {
    Apply();
    if (_view.confirmationScreen) _view.confirmationScreen->SetActive(false);
    Close();
}

void PrivacySettingsWindowController::BackToChoices() {
    // The switches keep their positions, so the player goes on from the choices just made.
    if (_view.confirmationScreen) _view.confirmationScreen->SetActive(false);
}

void PrivacySettingsWindowController::BackToSettings() {
    Close();
}

void PrivacySettingsWindowController::Apply() {
    GdprModel& model = _controller.Model();
    // Both answers are written and announced each time, even when a switch wasn't moved.
    model.SetShareAdvertisementDataNotify(_view.advertisementToggle && _view.advertisementToggle->IsOn());
    model.SetShareAnalyticsAndSupportDataNotify(_view.analyticsToggle && _view.analyticsToggle->IsOn());
}

void PrivacySettingsWindowController::Close() {
    // Keeps Closed from being raised for a window that is already hidden.
    if (!IsShown()) return;
    // Handlers run while the window is still active, so IsShown is true for them.
    Closed.Raise();
    if (_view.root) _view.root->SetActive(false);
}

} // namespace Consent
