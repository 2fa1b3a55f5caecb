#pragma once

#include "platform/core/Component.h"
#include "platform/services/ILocalNotifications.h"

#include <vector>

namespace Platform {
class CanvasGroup;
class Engine;
class ILocalisation;
class SceneObject;
class Text;
} // namespace Platform

namespace Screens::Elements {

// A notification whose moment passed while the game was closed (or that no desktop service showed),
// shown in the game at the next start as a phone shows its banner: a card at the top with the latest
// one's title and body, for SHOWN_SECONDS, then it fades. It never catches the pointer.
class NotificationNotice : public Platform::Component {
public:
    static constexpr float SHOWN_SECONDS = 8.0f;
    static constexpr float FADE_SECONDS = 0.4f;

    void Layout(Platform::Engine& engine, Platform::ILocalisation* localisation);
    // Shows the latest of `missed` (earliest first); nothing when it is empty.
    void Show(const std::vector<Platform::LocalNotification>& missed);
    bool Showing() const;
    const Platform::Text& Title() const { return *_title; }
    const Platform::Text& Body() const { return *_body; }

    void Update() override;

private:
    Platform::SceneObject* _card = nullptr;
    Platform::CanvasGroup* _group = nullptr;
    Platform::Text* _title = nullptr;
    Platform::Text* _body = nullptr;
    float _shownFor = 0.0f;
    float _alpha = 0.0f;
};

} // namespace Screens::Elements
