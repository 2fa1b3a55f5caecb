/*
 * Fills one list entry; Setup can be called again on the same entry, since texts and handler are
 * replaced, and only the description may be missing.
 */
#include "screens/controls/LevelsLoaderElement.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Screens::Controls {

void LevelsLoaderElement::Setup(const std::string& title, const std::string& description,
                                std::function<void()> pressed) {
    _title->SetText(title);
    if (_description) _description->SetText(description);
    _button->SetListener(std::move(pressed));
}

const std::string& LevelsLoaderElement::Title() const {
    return _title->GetText();
}

} // namespace Screens::Controls
