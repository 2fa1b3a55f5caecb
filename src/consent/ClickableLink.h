#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace Platform {
class IBrowser;
}

namespace Consent {

// On a text with rich-text links: a tap over a link opens its page (the link's id) in the browser.
class ClickableLink : public Platform::Component, public Platform::IPointerClickHandler {
public:
    explicit ClickableLink(Platform::IBrowser* browser) : _browser(browser) {}
    void OnPointerClick(const Platform::PointerEventData& data) override;

private:
    Platform::IBrowser* _browser;
};

} // namespace Consent
