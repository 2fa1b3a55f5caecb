#pragma once

#include "screens/Panel.h"

#include <functional>

namespace Platform {
class Engine;
class RectTransform;
} // namespace Platform

namespace Screens {

struct ScreenServices;

// The backdrop behind the advertising banner: a strip across the foot of the screen, a little taller
// than the banner, that fades in while a banner shows and out when it goes. It never takes the pointer.
// The banner opens it directly (not through the controller's record: it is no screen a player moves
// between); on its first frame it fades out until a banner is there.
class BannerPanel : public Panel {
public:
    static constexpr float FADE_SECONDS = 1.0f;
    static constexpr float RIM = 18.0f; // canvas units over the banner's top edge

    explicit BannerPanel(ScreenServices& services) : _services(services) {}

    // `bannerHeight`: the banner's height in canvas units, 0 while none shows.
    void Layout(Platform::Engine& engine, std::function<float()> bannerHeight);

    // A banner came (opens the backdrop where needed and fades it in) or went (fades it out).
    void FollowBanner(bool shown);
    void Show();
    void Hide();
    bool Shown() const { return _shown; }

    void Start() override;
    // Keeps the strip as tall as the banner.
    void Update() override;

protected:
    void OnOpening() override;

private:
    void FadeTo(float alpha);

    ScreenServices& _services;
    std::function<float()> _bannerHeight;
    Platform::RectTransform* _strip = nullptr;
    Platform::Tween _fade;
    bool _shown = false;
};

} // namespace Screens
