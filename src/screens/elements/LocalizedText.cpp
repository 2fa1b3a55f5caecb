/*
 * Subscribes to the localisation while enabled and rewrites the text through Refresh on enabling,
 * on a key change and on each localise event.
 */
#include "screens/elements/LocalizedText.h"

#include "platform/core/SceneObject.h"
#include "platform/services/ILocalisation.h"
#include "platform/ui/Text.h"

namespace Screens::Elements {

LocalizedText::LocalizedText(Platform::ILocalisation* localisation, std::string key)
    : _localisation(localisation), _key(std::move(key)) {}

void LocalizedText::Awake() {
    _text = Object().GetComponent<Platform::Text>();
}

void LocalizedText::SetKey(std::string key) {
    _key = std::move(key);
    Refresh();
}

void LocalizedText::Refresh() {
    // Until Awake has found the Text, SetKey only stores the key; OnEnable shows it later. Without
    // a localisation the key itself is shown.
    if (!_text) return;
    _text->SetText(_localisation ? _localisation->Get(_key) : _key);
}

void LocalizedText::OnEnable() {
    // Zero means not subscribed, so a repeated enable does not subscribe twice.
    if (_localisation && _subscription == 0)
        _subscription = _localisation->OnLocalize().Subscribe([this] { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable() {
    // The callback captures this, so it must not outlast the enabled state. Events missed
    // meanwhile are made up for by the Refresh in OnEnable.
    if (_localisation && _subscription != 0) _localisation->OnLocalize().Unsubscribe(_subscription);
    _subscription = 0;
}

} // namespace Screens::Elements
