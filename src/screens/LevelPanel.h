#pragma once

#include "screens/Panel.h"
#include "screens/elements/LocalisationParameters.h"

namespace Platform {
class Engine;
class Text;
} // namespace Platform

namespace Screens {

struct ScreenServices;

// A short banner with the level's number: once fully shown it stays a second and fades out by itself.
class LevelPanel : public Panel {
public:
    static constexpr float SHOWN_SECONDS = 1.0f;

    explicit LevelPanel(ScreenServices& services) : _services(services) {}

    void Layout(Platform::Engine& engine);
    Platform::Text& Title() const { return *_title; }

protected:
    void OnOpening() override;
    void OnOpen() override;
    void OnClose() override;

private:
    ScreenServices& _services;
    Platform::Text* _title = nullptr;
    Elements::LocalisationParameters _parameters;
};

} // namespace Screens
