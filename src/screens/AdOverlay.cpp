/*
 * Draws a full-screen advertisement and a separate bottom banner, both built hidden by Layout,
 * which has to run first. Present keeps the caller's callback in _finished, and that callback
 * being set is what marks an advertisement as showing. Update then counts the seconds and Refresh
 * turns them into the countdown, the progress bar and the close button. A press on that button
 * goes through Close to Finish, which hides the advertisement, restores the time scale and hands
 * the result to the callback. The banner has no part in this path and can change at any time.
 */
#include "screens/AdOverlay.h"

#include "platform/assets/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/elements/UiTheme.h"

#include <cmath>

namespace Screens {

using Elements::UiTheme;

namespace {
constexpr float BANNER_HEIGHT = 170.0f; // 320 x 50 at the reference width, a little less wide
constexpr float BAR_WIDTH = 760.0f;
constexpr float VIDEO_SWELL = 0.05f; // how far the video's picture grows and shrinks
constexpr float VIDEO_PACE = 2.4f;   // radians a second
} // namespace

void AdOverlay::Layout(Platform::Engine& engine) {
    _engine = &engine;
    UiTheme::Stretch(UiTheme::Rect(Object()));

    // The banner: a strip at the bottom of the screen that catches nothing.
    _banner = &Platform::UiFactory::CreateNode(engine, "AdBanner", Object()).Object();
    // Across the whole width of the screen, a phone's or a tablet's.
    Platform::RectTransform& bannerRect = UiTheme::Rect(*_banner);
    bannerRect.Place({0.5f, 0.0f}, {0.0f, BANNER_HEIGHT});
    bannerRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    Platform::Image& strip = UiTheme::Card(engine, "Strip", *_banner, Platform::Color::FromHex(0x1B2230), 0);
    strip.SetRaycastTarget(false);
    UiTheme::Stretch(UiTheme::Rect(strip.Object()));
    Platform::RawImage& bannerPicture = Platform::UiFactory::CreateNode(engine, "Picture", *_banner)
                                            .Object()
                                            .AddComponent<Platform::RawImage>();
    bannerPicture.SetRaycastTarget(false);
    UiTheme::Rect(bannerPicture.Object())
        .Place({0.0f, 0.5f}, {BANNER_HEIGHT * 2.0f, BANNER_HEIGHT - 20}, {20, 0});
    _bannerPicture = &bannerPicture;
    _bannerTitle = &UiTheme::Label(engine, "Title", *_banner, "", 56);
    _bannerTitle->SetRaycastTarget(false);
    UiTheme::Rect(_bannerTitle->Object()).Place({0.5f, 0.5f}, {560, BANNER_HEIGHT}, {150, 0});
    Platform::Text& bannerBadge = UiTheme::Label(engine, "Badge", *_banner, "AD", 34, UiTheme::Gold());
    bannerBadge.SetRaycastTarget(false);
    UiTheme::Rect(bannerBadge.Object()).Place({1.0f, 1.0f}, {90, 50}, {-50, -30});
    _banner->SetActive(false);

    // The full-screen advertisement over everything, banner included.
    _full = &Platform::UiFactory::CreateNode(engine, "AdFullScreen", Object()).Object();
    UiTheme::Stretch(UiTheme::Rect(*_full));
    Platform::Image& backdrop =
        UiTheme::Card(engine, "Backdrop", *_full, Platform::Color::FromHex(0x0E1320), 0);
    UiTheme::Stretch(UiTheme::Rect(backdrop.Object())); // catches every press
    _picture = &Platform::UiFactory::CreateNode(engine, "Picture", *_full)
                    .Object()
                    .AddComponent<Platform::RawImage>();
    _picture->SetRaycastTarget(false);
    UiTheme::Stretch(UiTheme::Rect(_picture->Object()), 40, 520, 40, 260);
    _title = &UiTheme::Label(engine, "Title", *_full, "", 96);
    _title->SetRaycastTarget(false);
    UiTheme::Rect(_title->Object()).Place({0.5f, 0.0f}, {1000, 130}, {0, 420});
    _tagline = &UiTheme::Label(engine, "Tagline", *_full, "", 52, Platform::Color(1, 1, 1, 0.8f), false);
    _tagline->SetRaycastTarget(false);
    UiTheme::Rect(_tagline->Object()).Place({0.5f, 0.0f}, {1000, 90}, {0, 320});
    Platform::Text& badge = UiTheme::Label(engine, "Badge", *_full, "AD", 44, UiTheme::Gold());
    badge.SetRaycastTarget(false);
    UiTheme::Rect(badge.Object()).Place({0.0f, 1.0f}, {120, 80}, {90, -120});
    _countdown = &UiTheme::Label(engine, "Countdown", *_full, "", 52);
    _countdown->SetRaycastTarget(false);
    UiTheme::Rect(_countdown->Object()).Place({0.5f, 0.0f}, {1000, 90}, {0, 200});
    // The video's progress, a bar under the countdown.
    _progress = &UiTheme::Card(engine, "Progress", *_full, Platform::Color(1, 1, 1, 0.2f), 12).Object();
    UiTheme::Rect(*_progress).Place({0.5f, 0.0f}, {BAR_WIDTH, 24}, {0, 120});
    _progressFill = &UiTheme::Card(engine, "Fill", *_progress, UiTheme::Positive(), 12).Object();
    // Anchored at the left edge with no width; Refresh widens it to the right as the video runs.
    UiTheme::Rect(*_progressFill).Place({0.0f, 0.5f}, {0, 24}, {0, 0});
    _close = &UiTheme::IconButton(engine, "CloseButton", *_full, "\xC3\x97", 84);
    UiTheme::Rect(_close->Object())
        .Place({1.0f, 1.0f}, {UiTheme::MIN_TOUCH, UiTheme::MIN_TOUCH}, {-110, -130});
    _close->AddListener([this] { Close(); });
    _full->SetActive(false);
}

// Loads each path once and keeps what the load returned for as long as the overlay lives, so
// showing the same creative again does not read the file again. An empty path gives no texture.
std::shared_ptr<Platform::Texture> AdOverlay::Picture(const std::string& image) {
    if (image.empty()) return nullptr;
    auto it = _pictures.find(image);
    if (it != _pictures.end()) return it->second;
    // A missing picture is one warning, then the advertisement shows its texts on the backdrop.
    std::shared_ptr<Platform::Texture> texture =
        Platform::Texture::LoadPng(Platform::AssetPaths::Resolve(image).string());
    _pictures.emplace(image, texture);
    return texture;
}

// Takes one full-screen advertisement at a time. A request made while one is showing, before
// Layout, or for the banner format is answered with Failed before this returns, and the
// advertisement on screen is left as it is. Without a callback nothing is shown, since Showing()
// depends on it.
void AdOverlay::Present(Platform::AdFormat format, const Platform::AdCreative& creative,
                        std::function<void(Platform::AdShowResult)> finished) {
    if (!finished) return;
    if (Showing() || !_full || format == Platform::AdFormat::Banner) {
        finished(Platform::AdShowResult::Failed);
        return;
    }
    _format = format;
    _creative = creative;
    // Both times end up finite and at least 0. A NaN or infinite wait would never be reached by
    // _elapsed, so the close button of an interstitial would never appear; 0 lets it be closed at
    // once.
    if (!std::isfinite(_creative.closeAfterSeconds) || _creative.closeAfterSeconds < 0)
        _creative.closeAfterSeconds = 0;
    // The same for the video's length: 0 counts as watched to the end from the first moment.
    if (!std::isfinite(_creative.durationSeconds) || _creative.durationSeconds < 0)
        _creative.durationSeconds = 0;
    _finished = std::move(finished);
    _elapsed = 0.0f;
    _picture->SetTexture(Picture(creative.image));
    _title->SetText(creative.title);
    _tagline->SetText(creative.tagline);
    _progress->SetActive(format == Platform::AdFormat::Rewarded);
    // The game stands still under the advertisement.
    _resumeScale = _engine->TimeScale();
    // Has to follow the saving of the old scale, or Finish would restore 0 and the game would stay
    // frozen.
    _engine->SetTimeScale(0.0f);
    _full->SetActive(true);
    // Sets the button, countdown and bar for this advertisement now, so that nothing of the
    // previous one is left on them.
    Refresh();
}

// A null creative hides the banner, and its picture and title then stay as they were.
void AdOverlay::ShowBannerAd(const Platform::AdCreative* creative) {
    if (!_banner) return;
    const bool was = BannerShown();
    _banner->SetActive(creative != nullptr);
    // Raised only when the visibility flips: replacing one creative with another is silent. The
    // node has already been switched, so a subscriber that reads BannerHeight() gets the new
    // height.
    if (was != BannerShown()) OnBannerShown.Raise(BannerShown());
    if (!creative) return;
    _bannerPicture->SetTexture(Picture(creative->image));
    _bannerTitle->SetText(creative->title);
}

bool AdOverlay::BannerShown() const {
    return _banner && _banner->ActiveSelf();
}

float AdOverlay::BannerHeight() const {
    return BannerShown() ? BANNER_HEIGHT : 0.0f;
}

bool AdOverlay::CanClose() const {
    return Showing() && (_format == Platform::AdFormat::Rewarded || _elapsed >= _creative.closeAfterSeconds);
}

void AdOverlay::Update() {
    if (!Showing()) return;
    // Unscaled time, because Present has set the time scale to 0; a scaled delta would leave the
    // countdown standing still.
    _elapsed += _engine->GetTime().unscaledDeltaTime;
    Refresh();
}

void AdOverlay::Refresh() {
    _close->Object().SetActive(CanClose());
    // The rewarded video moves: its picture breathes and sways as the seconds run.
    const bool video = _format == Platform::AdFormat::Rewarded && !RewardEarned();
    // The scale swings between 0.95 and 1.05, one full swing taking about 2.6 seconds. It returns
    // to exactly 1 for an earned reward or an interstitial, which share the same picture node.
    const float scale = video ? 1.0f + VIDEO_SWELL * std::sin(_elapsed * VIDEO_PACE) : 1.0f;
    UiTheme::Rect(_picture->Object()).SetLocalScale({scale, scale});
    if (_format == Platform::AdFormat::Rewarded) {
        const float left = std::max(0.0f, _creative.durationSeconds - _elapsed);
        // Rounded up, so 4.2 seconds left reads as 5 and the last second reads as 1 until the
        // earned text takes over.
        _countdown->SetText(RewardEarned()
                                ? "Reward earned! Close to collect"
                                : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
        // The watched part of the video, from 0 to 1: 15 of 30 seconds gives 0.5 and a fill 380
        // wide. A length of 0 gives a full bar instead of a division by zero.
        const float share =
            _creative.durationSeconds > 0 ? std::min(1.0f, _elapsed / _creative.durationSeconds) : 1.0f;
        UiTheme::Rect(*_progressFill).SetSizeDelta({BAR_WIDTH * share, 24});
    } else {
        // An interstitial counts down to its close button instead; with a wait of 5 seconds, 1.5
        // seconds in leaves 3.5, shown as 4. The text goes empty when the button appears.
        const float left = std::max(0.0f, _creative.closeAfterSeconds - _elapsed);
        _countdown->SetText(CanClose() ? ""
                                       : "You can close this in " +
                                             std::to_string(static_cast<int>(std::ceil(left))) + " s");
    }
}

void AdOverlay::Close() {
    if (!CanClose()) return;
    // An interstitial that could be closed counts as completed. A rewarded video depends on its
    // length: closed at 12 of 30 seconds it is cancelled, at 30 it is completed.
    const bool watched = _format == Platform::AdFormat::Interstitial || RewardEarned();
    Finish(watched ? Platform::AdShowResult::Completed : Platform::AdShowResult::Cancelled);
}

// Expects an advertisement to be showing, which Close has checked through CanClose. The screen and
// the time scale are restored before the callback runs.
void AdOverlay::Finish(Platform::AdShowResult result) {
    _full->SetActive(false);
    _engine->SetTimeScale(_resumeScale);
    auto finished = std::move(_finished);
    // Emptied before the call, so Showing() is already false and the callback may present the next
    // advertisement. Clearing it afterwards would wipe out the callback that one had just stored.
    // The move alone does not guarantee an empty function.
    _finished = nullptr;
    finished(result);
}

void AdOverlay::OnDestroy() {
    // Whoever waits for the advertisement hears that it could not be finished.
    if (Showing()) {
        // Taken out before the call, as in Finish, so the callback is not called a second time.
        auto finished = std::move(_finished);
        _finished = nullptr;
        finished(Platform::AdShowResult::Failed);
    }
}

} // namespace Screens
