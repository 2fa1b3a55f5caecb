/*
 * Fills and runs the consent dialog over a view whose parts may each be missing. Initialize wires
 * the buttons and the toggle, sets the texts and brings the dialog to its opening state. The
 * clicks then switch between the main block and the partner lists until Confirm reads the toggles,
 * tells the controller and destroys the view. Initialize is meant for one call, since another
 * would wire the buttons again and append the product name twice.
 */
#include "consent/GdprInterfaceController.h"

#include "consent/GdprController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/IBrowser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Consent {

namespace {

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again: "a" to "aa" in "ba" gives "baa" and stops. The pattern must not be empty, as it
// would match without end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

GdprInterfaceController::GdprInterfaceController(GdprInterfaceView view, GdprController& controller,
                                                 Platform::IBrowser* browser, std::string productName)
    : _view(view), _controller(controller), _browser(browser), _productName(std::move(productName)) {}

GdprInterfaceController::~GdprInterfaceController() {
    // The handlers capture this object, so they must be off the buttons before it goes.
    Unwire();
}

void GdprInterfaceController::Unwire() {
    // The stored event pointers reach into the buttons, so this has to run while the view still
    // exists. The cleared list and zeroed id make a second call, from the destructor after
    // Confirm, do nothing.
    for (auto& [event, id] : _clicks)
        event->Unsubscribe(id);
    _clicks.clear();
    if (_acceptSubscription && _view.acceptPrivacyPolicyToggle)
        _view.acceptPrivacyPolicyToggle->OnValueChanged().Unsubscribe(_acceptSubscription);
    _acceptSubscription = 0;
}

void GdprInterfaceController::Initialize(const std::string& ageWord) {
    const GdprLinksSettings& settings = _controller.Settings();
    const auto onClick = [this](Platform::Button* button, std::function<void()> action) {
        if (!button) return;
        _clicks.emplace_back(&button->OnClick(), button->OnClick().Subscribe(std::move(action)));
    };
    // The handlers below keep their own copy of the address.
    const std::string policy = settings.PrivacyPolicyURL;
    onClick(_view.confirmButton, [this] { Confirm(); });
    onClick(_view.privacyPolicyButton, [this, policy] {
        if (_browser) _browser->OpenUrl(policy);
    });
    onClick(_view.learnMoreButton, [this, policy] {
        if (_browser) _browser->OpenUrl(policy);
    });
    onClick(_view.advertisementPartnersButton, [this] { OpenPartners(true); });
    onClick(_view.analyticsPartnersButton, [this] { OpenPartners(false); });
    onClick(_view.closePartnersButton, [this] { ClosePartners(); });
    if (_view.acceptPrivacyPolicyToggle)
        _acceptSubscription = _view.acceptPrivacyPolicyToggle->OnValueChanged().Subscribe(
            [this](bool on) { AcceptToggled(on); });

    if (_view.advertisementPartnersText)
        _view.advertisementPartnersText->SetText(
            GdprLinksSettings::ConvertToText(settings.AdvertisementPartnersURLs));
    if (_view.analyticsPartnersText)
        _view.analyticsPartnersText->SetText(
            GdprLinksSettings::ConvertToText(settings.AnalyticsAndSupportPartnersURLs));

    if (_view.welcomeText)
        _view.welcomeText->SetText(_view.welcomeText->GetText() + "\n<color=#4CD964><size=80>" +
                                   _productName + "</size></color>");
    if (_view.explanationText) _view.explanationText->SetText(settings.ExplanationText);
    if (_view.advertisementText) _view.advertisementText->SetText(settings.AdvertisementDescription);
    if (_view.analyticsText) _view.analyticsText->SetText(settings.AnalyticsDescription);
    if (_view.privacyPolicyText)
        _view.privacyPolicyText->SetText(ReplaceAll(settings.PrivacyPolicyDescription, "<age>", ageWord));

    // The toggle's event tells of changes only, so its starting state is applied by hand; a
    // missing toggle counts as off and leaves the confirmation disabled.
    AcceptToggled(_view.acceptPrivacyPolicyToggle && _view.acceptPrivacyPolicyToggle->IsOn());
    ClosePartners();
}

void GdprInterfaceController::AcceptToggled(bool on) {
    if (_view.confirmButton) _view.confirmButton->SetInteractable(on);
    if (_view.learnMoreButton) _view.learnMoreButton->SetInteractable(on);
}

// Both lists are set in one call, so going straight from one to the other leaves just one open.
void GdprInterfaceController::OpenPartners(bool advertisement) {
    if (_view.mainBlock) _view.mainBlock->SetActive(false);
    if (_view.advertisementPartnersList) _view.advertisementPartnersList->SetActive(advertisement);
    if (_view.analyticsPartnersList) _view.analyticsPartnersList->SetActive(!advertisement);
    if (_view.closePartnersButton) _view.closePartnersButton->Object().SetActive(true);
}

void GdprInterfaceController::ClosePartners() {
    if (_view.advertisementPartnersList) _view.advertisementPartnersList->SetActive(false);
    if (_view.analyticsPartnersList) _view.analyticsPartnersList->SetActive(false);
    if (_view.closePartnersButton) _view.closePartnersButton->Object().SetActive(false);
    if (_view.mainBlock) _view.mainBlock->SetActive(true);
}

void GdprInterfaceController::Confirm() {
    // The toggle is tested here as well, so the confirmation does not rest on the button's
    // disabled state alone.
    if (!_view.acceptPrivacyPolicyToggle || !_view.acceptPrivacyPolicyToggle->IsOn()) return;
    // A missing toggle counts as a refusal.
    const bool ads = _view.advertisementToggle && _view.advertisementToggle->IsOn();
    const bool analytics = _view.analyticsToggle && _view.analyticsToggle->IsOn();
    // The order matters: the answers are read and the handlers removed while the view's parts
    // exist, and the controller has the answers before the view is destroyed.
    Unwire();
    _controller.AcceptPrivacyPolicy(ads, analytics);
    if (_view.root) _view.root->GetEngine().Destroy(*_view.root);
    // Emptying the view leaves null pointers, so a later OpenPartners or ClosePartners does
    // nothing instead of touching destroyed parts.
    _view = {};
    // Raised last, so listeners find the answers stored and the view already empty.
    Confirmed.Raise();
}

} // namespace Consent
