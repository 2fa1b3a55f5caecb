#include "screens/elements/UiTheme.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <algorithm>

namespace Screens {

using Platform::UiFactory;

void UiTheme::Stretch(Platform::RectTransform& rect, float left, float bottom, float right, float top) {
    rect.Stretch(left, bottom, right, top);
}

Platform::RectTransform& UiTheme::Rect(Platform::SceneObject& object) {
    return *object.GetComponent<Platform::RectTransform>();
}

Platform::Image& UiTheme::Card(Platform::Engine& engine, std::string name, Platform::SceneObject& parent,
                               Platform::Color color, float corner) {
    Platform::Image& image = UiFactory::CreateImage(engine, std::move(name), parent, color);
    image.SetRoundedRect(corner);
    image.SetType(Platform::Image::Type::Sliced);
    return image;
}

Platform::Text& UiTheme::Label(Platform::Engine& engine, std::string name, Platform::SceneObject& parent,
                               std::string text, float size, Platform::Color color, bool bold) {
    Platform::Text& label = UiFactory::CreateText(engine, std::move(name), parent, std::move(text));
    label.SetFont(bold ? FONT_BOLD : FONT);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(Platform::Text::HAlign::Center, Platform::Text::VAlign::Middle);
    label.SetBestFit(true, std::max(10.0f, size * 0.5f), size);
    label.SetRaycastTarget(false);
    return label;
}

Platform::Button& UiTheme::PillButton(Platform::Engine& engine, std::string name,
                                      Platform::SceneObject& parent, std::string label, Platform::Color color,
                                      Platform::Vector2 size, float labelSize) {
    Platform::Button& button = UiFactory::CreateButton(engine, std::move(name), parent, color);
    auto& rect = Rect(button.Object());
    rect.SetSizeDelta({std::max(size.x, MIN_TOUCH), std::max(size.y, MIN_TOUCH)});
    if (auto* image = button.Object().GetComponent<Platform::Image>()) {
        image->SetRoundedRect(std::min(rect.SizeDelta().y * 0.5f, 120.0f));
        image->SetType(Platform::Image::Type::Sliced);
    }
    Platform::Text& text = Label(engine, "Label", button.Object(), std::move(label), labelSize);
    Stretch(Rect(text.Object()), 24, 8, 24, 8);
    return button;
}

} // namespace Screens
