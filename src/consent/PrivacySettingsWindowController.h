#pragma once

#include "consent/GdprViews.h"
#include "platform/core/Event.h"

#include <vector>

namespace Platform {
class IBrowser;
}

namespace Consent {

class GdprModel;
class GdprController;

// The privacy-settings window: the two answers as switches; saving with one of them off asks first
// (the confirmation screen), and what is saved is announced before it is stored.
class PrivacySettingsWindowController {
public:
    PrivacySettingsWindowController(PrivacySettingsWindowView view, GdprController& controller,
                                    Platform::IBrowser* browser);
    ~PrivacySettingsWindowController();
    PrivacySettingsWindowController(const PrivacySettingsWindowController&) = delete;
    PrivacySettingsWindowController& operator=(const PrivacySettingsWindowController&) = delete;

    // Activates the window on top of its canvas with the stored answers.
    void Show();
    bool IsShown() const;
    Platform::Event<> Closed;

    const PrivacySettingsWindowView& View() const { return _view; }
    void SaveMyChoices();
    void ConfirmChanges();
    void BackToChoices();
    void BackToSettings();

private:
    void Apply();
    void Close();

    PrivacySettingsWindowView _view;
    GdprController& _controller;
    Platform::IBrowser* _browser;
    std::vector<std::pair<Platform::Event<>*, Platform::Subscription>> _clicks;
};

} // namespace Consent
