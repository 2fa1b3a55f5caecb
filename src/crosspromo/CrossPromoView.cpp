/*
 * Drives one banner's texts, container and video player, and turns player and user activity into
 * events. LoadBanner hides the container and starts a prepare, Update ticks the player until it
 * reports prepared, and OnPrepared tells listeners that StartPlaying can reveal the picture. The
 * parts other than the player are raw pointers that may be null, so each use is guarded.
 */
#include "crosspromo/CrossPromoView.h"

#include "crosspromo/CrossPromoController.h"
#include "crosspromo/CrossPromoData.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/VideoImage.h"
#include "platform/video/IVideoPlayer.h"

namespace CrossPromo {

// The output holds a raw pointer to the player this view owns, so it is cleared before the members
// are destroyed.
CrossPromoView::~CrossPromoView() {
    if (_videoOutput) _videoOutput->SetPlayer(nullptr);
}

void CrossPromoView::Setup(Parts parts) {
    _videoPlayer = std::move(parts.videoPlayer);
    _placement = std::move(parts.placement);
    _headerCopy = parts.headerCopy;
    _footerCopy = parts.footerCopy;
    _ctaButtonCopy = parts.ctaButtonCopy;
    _videoOutput = parts.videoOutput;
    _container = parts.container;
    if (_container) _container->SetActive(false);
    if (!_videoPlayer) return;
    _videoPlayer->SetAudioTrackEnabled(false);
    _videoPlayer->SetLooping(true);
    if (_videoOutput) _videoOutput->SetPlayer(_videoPlayer.get());
    // The player's signals are passed on through the view's own events, so listeners need no
    // access to the player. Without a player neither is raised.
    _videoPlayer->OnPrepared.Subscribe([this] { OnPrepared.Raise(); });
    _videoPlayer->OnError.Subscribe([this](const std::string& message) { OnError.Raise(message); });
}

void CrossPromoView::Construct(CrossPromoController& controller) {
    _controller = &controller;
    controller.Bind(*this);
}

// Only announces the request; the container stays as it was until StartPlaying.
void CrossPromoView::Show() {
    OnShown.Raise();
}

// Pauses rather than stops, so the source stays loaded, and StartPlaying rewinds to 0 anyway.
// OnHide is raised even if nothing was visible.
void CrossPromoView::Hide() {
    if (_container) _container->SetActive(false);
    if (_videoPlayer && _videoPlayer->IsPlaying()) _videoPlayer->Pause();
    OnHide.Raise();
}

void CrossPromoView::LoadBanner(const CrossPromoBanner& banner) {
    if (_container) _container->SetActive(false);
    if (_headerCopy) _headerCopy->SetText(banner.Header);
    if (_footerCopy) _footerCopy->SetText(banner.Footer);
    if (_ctaButtonCopy) _ctaButtonCopy->SetText(banner.PlayButton);
    if (!_videoPlayer) return;
    // The old clip is stopped before the source changes, and the new one is ready only once
    // OnPrepared is raised.
    _videoPlayer->Stop();
    _videoPlayer->SetSource(banner.BannerUrl);
    _videoPlayer->Prepare();
}

void CrossPromoView::StartPlaying() {
    if (_container) _container->SetActive(true);
    if (_videoPlayer) {
        _videoPlayer->SetTime(0.0);
        _videoPlayer->Play();
    }
    OnPlaying.Raise();
}

void CrossPromoView::OnBannerClicked() {
    OnClicked.Raise();
}

bool CrossPromoView::IsReadyToPlay() const {
    return _videoPlayer && _videoPlayer->IsPrepared();
}

// A player running behind an inactive container does not count as playing.
bool CrossPromoView::IsPlaying() const {
    return _videoPlayer && _videoPlayer->IsPlaying() && _container && _container->ActiveSelf();
}

void CrossPromoView::Update() {
    // The player runs whatever the banner's visibility: a prepare must end to raise OnPrepared.
    if (_videoPlayer) _videoPlayer->Tick(GetEngine().GetTime().unscaledDeltaTime);
}

void CrossPromoView::OnDestroy() {
    // The flag keeps OnDetached to a single raise if OnDestroy is called again.
    if (_detached) return;
    _detached = true;
    OnDetached.Raise();
}

} // namespace CrossPromo
