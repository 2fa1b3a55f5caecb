#pragma once

#include "consent/GdprViews.h"
#include "platform/core/Event.h"

#include <string>
#include <vector>

namespace Platform {
class IBrowser;
}

namespace Consent {

class GdprController;

// The consent dialog: its texts, the partner lists, the privacy-policy toggle that enables the
// confirmation, and the confirmation itself, which hands the two answers to the controller.
class GdprInterfaceController {
public:
    GdprInterfaceController(GdprInterfaceView view, GdprController& controller, Platform::IBrowser* browser,
                            std::string productName);
    ~GdprInterfaceController();
    GdprInterfaceController(const GdprInterfaceController&) = delete;
    GdprInterfaceController& operator=(const GdprInterfaceController&) = delete;

    void Initialize(const std::string& ageWord);
    // After the confirmation (the view is gone then).
    Platform::Event<> Confirmed;

    const GdprInterfaceView& View() const { return _view; }
    void OpenPartners(bool advertisement);
    void ClosePartners();

private:
    void Confirm();
    void AcceptToggled(bool on);
    void Unwire();

    GdprInterfaceView _view;
    GdprController& _controller;
    Platform::IBrowser* _browser;
    std::string _productName;
    std::vector<std::pair<Platform::Event<>*, Platform::Subscription>> _clicks;
    Platform::Subscription _acceptSubscription = 0;
};

} // namespace Consent
