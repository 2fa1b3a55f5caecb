#pragma once

#include <functional>
#include <string>

namespace Platform {

enum class AdFormat { Interstitial, Rewarded, Banner };

// One advertisement of our own network as it is to be shown.
struct AdCreative {
    std::string id;    // e.g. "skyhop"
    std::string title; // the advertised game's name
    std::string tagline;
    std::string image;              // a texture under assets/, e.g. "textures/ads/skyhop.png"
    float closeAfterSeconds = 5.0f; // interstitial: the close button shows after this
    float durationSeconds = 15.0f;  // rewarded: watched to the end after this
};

// How a full-screen advertisement ended.
enum class AdShowResult {
    Completed, // interstitial closed, or rewarded video watched to the end and closed
    Cancelled, // rewarded video closed before its end
    Failed,    // could not be shown
};

// Shows the advertisements of our own network over the game (the game's interface implements it).
// Called on the main thread; `finished` is called on the main thread, once.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    virtual void Present(AdFormat format, const AdCreative& creative,
                         std::function<void(AdShowResult)> finished) = 0;
    virtual void ShowBannerAd(const AdCreative* creative) = 0; // null hides the banner
};

} // namespace Platform
