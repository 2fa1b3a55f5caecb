/*
 * Looks up the link under the click in the text on the same object; without a text, a browser or a
 * link the click does nothing.
 */
#include "consent/ClickableLink.h"

#include "platform/core/SceneObject.h"
#include "platform/services/IBrowser.h"
#include "platform/ui/Text.h"

namespace Consent {

void ClickableLink::OnPointerClick(const Platform::PointerEventData& data) {
    const Platform::Text* text = Object().GetComponent<Platform::Text>();
    if (!text || !_browser) return;
    const std::string_view link = text->LinkAt(data.position);
    if (!link.empty()) _browser->OpenUrl(link);
}

} // namespace Consent
