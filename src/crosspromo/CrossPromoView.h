#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace Platform {
class IVideoPlayer;
class Text;
class VideoImage;
class SceneObject;
} // namespace Platform

namespace CrossPromo {

struct CrossPromoBanner;
class CrossPromoController;

// A screen's square video banner: the banner's scene object, its texts and the picture of its own
// video player (muted, looping). It only shows and reports; its controller decides what and when.
class CrossPromoView : public Platform::Component {
public:
    struct Parts {
        std::unique_ptr<Platform::IVideoPlayer> videoPlayer;
        std::string placement;
        Platform::Text* headerCopy = nullptr;
        Platform::Text* footerCopy = nullptr;
        Platform::Text* ctaButtonCopy = nullptr;
        Platform::VideoImage* videoOutput = nullptr;
        Platform::SceneObject* container = nullptr; // hidden until a banner plays
    };
    ~CrossPromoView() override;

    void Setup(Parts parts);
    // Keeps the controller and binds it to this view.
    void Construct(CrossPromoController& controller);

    void Show();
    void Hide();
    void LoadBanner(const CrossPromoBanner& banner);
    void StartPlaying();
    void OnBannerClicked();

    bool IsReadyToPlay() const;
    const std::string& Placement() const { return _placement; }
    bool IsPlaying() const;
    const Platform::IVideoPlayer* VideoPlayer() const { return _videoPlayer.get(); }
    Platform::SceneObject* Container() const { return _container; }

    void Update() override;
    void OnDestroy() override;

    Platform::Event<> OnDetached;
    Platform::Event<const std::string&> OnError;
    Platform::Event<> OnClicked;
    Platform::Event<> OnPlaying;
    Platform::Event<> OnShown;
    Platform::Event<> OnPrepared;
    Platform::Event<> OnHide;
    Platform::Event<bool> OnWillShowBanner;

private:
    std::unique_ptr<Platform::IVideoPlayer> _videoPlayer;
    std::string _placement;
    Platform::Text* _headerCopy = nullptr;
    Platform::Text* _footerCopy = nullptr;
    Platform::Text* _ctaButtonCopy = nullptr;
    Platform::VideoImage* _videoOutput = nullptr;
    Platform::SceneObject* _container = nullptr;
    CrossPromoController* _controller = nullptr;
    bool _detached = false;
};

} // namespace CrossPromo
