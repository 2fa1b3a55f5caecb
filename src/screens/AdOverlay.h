#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/services/IAdPresenter.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Platform {
class Button;
class CanvasGroup;
class Engine;
class RawImage;
class SceneObject;
class Text;
class Texture;
} // namespace Platform

namespace Screens {

// The advertisements of the studio's own network, drawn over everything: an interstitial whose close
// button shows after a few seconds, a rewarded video with its countdown (closing it before the end is a
// cancel), and the banner in the banner area at the bottom. While a full-screen advertisement is up the
// game stands still (the clocks, physics and flow: the time scale is 0) and it takes every press.
class AdOverlay : public Platform::Component, public Platform::IAdPresenter {
public:
    void Layout(Platform::Engine& engine);

    void Present(Platform::AdFormat format, const Platform::AdCreative& creative,
                 std::function<void(Platform::AdShowResult)> finished) override;
    void ShowBannerAd(const Platform::AdCreative* creative) override;

    bool Showing() const { return static_cast<bool>(_finished); }
    Platform::AdFormat Format() const { return _format; }
    // The close button is shown (the interstitial's after its wait; the rewarded video's at once).
    bool CanClose() const;
    // A rewarded video has run to its end.
    bool RewardEarned() const {
        return _format == Platform::AdFormat::Rewarded && _elapsed >= _creative.durationSeconds;
    }
    Platform::Button& CloseButton() const { return *_close; }
    bool BannerShown() const;
    // The height the banner takes at the bottom of the screen, in canvas units (0 without a banner).
    float BannerHeight() const;
    // Raised when a banner comes on screen (true) or goes (false).
    Platform::Event<bool> OnBannerShown;
    const std::string& CreativeId() const { return _creative.id; }

    void Update() override;
    void OnDestroy() override;

private:
    void Close();
    void Finish(Platform::AdShowResult result);
    std::shared_ptr<Platform::Texture> Picture(const std::string& image);
    void Refresh();

    Platform::Engine* _engine = nullptr;
    Platform::SceneObject* _full = nullptr;
    Platform::RawImage* _picture = nullptr;
    Platform::Text* _title = nullptr;
    Platform::Text* _tagline = nullptr;
    Platform::Text* _countdown = nullptr;
    Platform::Button* _close = nullptr;
    Platform::SceneObject* _progress = nullptr;
    Platform::SceneObject* _progressFill = nullptr;
    Platform::SceneObject* _banner = nullptr;
    Platform::RawImage* _bannerPicture = nullptr;
    Platform::Text* _bannerTitle = nullptr;

    Platform::AdFormat _format = Platform::AdFormat::Interstitial;
    Platform::AdCreative _creative;
    std::function<void(Platform::AdShowResult)> _finished;
    float _elapsed = 0.0f;
    float _resumeScale = 1.0f;
    std::map<std::string, std::shared_ptr<Platform::Texture>> _pictures;
};

} // namespace Screens
