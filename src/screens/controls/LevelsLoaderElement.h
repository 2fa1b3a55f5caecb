#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace Platform {
class Button;
class Text;
} // namespace Platform

namespace Screens::Controls {

// One entry of the developer level list: a button with a title and a description.
class LevelsLoaderElement : public Platform::Component {
public:
    LevelsLoaderElement(Platform::Button& button, Platform::Text& title, Platform::Text* description)
        : _button(&button), _title(&title), _description(description) {}

    // Titles the entry and makes `pressed` its button's only handler.
    void Setup(const std::string& title, const std::string& description, std::function<void()> pressed);
    Platform::Button& GetButton() const { return *_button; }
    const std::string& Title() const;

private:
    Platform::Button* _button;
    Platform::Text* _title;
    Platform::Text* _description;
};

} // namespace Screens::Controls
