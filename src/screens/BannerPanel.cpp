/*
 * Builds the strip behind the advertising banner, sizes it and fades it. Layout comes first: it
 * makes the strip and stores the height callback that Update reads. FollowBanner leads to Show or
 * Hide, which record the wanted state in _shown and pass on to FadeTo, the one place that starts a
 * tween.
 */
#include "screens/BannerPanel.h"

#include "integration/IntegrationService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/ScreenServices.h"
#include "screens/elements/UiTheme.h"

namespace Screens {

using Elements::UiTheme;

void BannerPanel::Layout(Platform::Engine& engine, std::function<float()> bannerHeight) {
    _bannerHeight = std::move(bannerHeight);
    FindCanvasGroup();
    Group().SetBlocksRaycasts(false);
    Platform::RectTransform& strip = Platform::UiFactory::CreateNode(engine, "Backdrop", Object());
    strip.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    strip.SetPivot({0.5f, 0.0f});
    strip.SetAnchoredPosition({0.0f, 0.0f});
    // The anchors meet at the bottom, so the height comes from this delta alone: 0 now, 168 once
    // Update reads a banner height of 150.
    strip.SetSizeDelta({0.0f, 0.0f});
    _strip = &strip;
    UiTheme::Card(engine, "Shade", strip.Object(), Platform::Color::FromHex(0x0B0F17, 0.92f), 0)
        .SetRaycastTarget(false);
    // A thin light edge, so the banner reads as a shelf of its own and not as part of the table.
    Platform::Image& edge =
        UiTheme::Card(engine, "Edge", strip.Object(), Platform::Color::FromHex(0x4A5872, 0.9f), 0);
    edge.SetRaycastTarget(false);
    Platform::RectTransform& edgeRect = UiTheme::Rect(edge.Object());
    edgeRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    edgeRect.SetPivot({0.5f, 1.0f});
    edgeRect.SetAnchoredPosition({0.0f, 0.0f});
    edgeRect.SetSizeDelta({0.0f, 4.0f});
}

void BannerPanel::Start() {
    // A banner may have come before Start; the check keeps its backdrop from fading out again.
    if (!_shown) FadeTo(0.0f);
}

void BannerPanel::OnOpening() {
    if (!_services.integration || !_services.integration->IsBannerAvail()) Group().SetAlpha(0.0f);
}

void BannerPanel::Update() {
    const float height = _bannerHeight ? _bannerHeight() : 0.0f;
    // The backdrop keeps its size while it fades out after the banner went.
    if (height > 0.0f && _strip) _strip->SetSizeDelta({0.0f, height + RIM});
}

void BannerPanel::FollowBanner(bool shown) {
    if (!shown) return Hide();
    Open(0.0f, true);
    // Sizes the strip before the fade begins, so it does not appear at an old height.
    Update();
    Show();
}

void BannerPanel::Show() {
    _shown = true;
    FadeTo(1.0f);
}

void BannerPanel::Hide() {
    _shown = false;
    FadeTo(0.0f);
}

void BannerPanel::FadeTo(float alpha) {
    // Ends the former fade, so two tweens do not both write alpha. The new one starts from the
    // alpha it reads, so a fade can turn back halfway without a jump.
    _fade.Kill();
    Platform::CanvasGroup* group = &Group();
    _fade = GetEngine()
                .Tweens()
                .To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                           alpha, FADE_SECONDS)
                .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
}

} // namespace Screens
