#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <string>

namespace Platform {
class ILocalisation;
class Text;
} // namespace Platform

namespace Screens::Elements {

// Keeps the Text on its object showing the localised string of a key: fetched when enabled and again
// whenever the localisation asks every text to refresh (a language switch, a parameter change).
class LocalizedText : public Platform::Component {
public:
    LocalizedText(Platform::ILocalisation* localisation, std::string key);

    void SetKey(std::string key);
    const std::string& Key() const { return _key; }
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::ILocalisation* _localisation;
    std::string _key;
    Platform::Text* _text = nullptr;
    Platform::Subscription _subscription = 0;
};

} // namespace Screens::Elements
