#include "screens/elements/CrossPromoBannerLayout.h"

#include "crosspromo/CrossPromoServices.h"
#include "crosspromo/CrossPromoView.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VideoImage.h"
#include "platform/video/FfmpegVideoPlayer.h"
#include "screens/ScreenServices.h"
#include "screens/elements/UiTheme.h"

namespace Screens::Elements {

CrossPromo::CrossPromoView* CrossPromoBannerLayout::Create(Platform::Engine& engine, Platform::SceneObject& parent,
                                                           ScreenServices& services, std::string placement,
                                                           Platform::Vector2 anchor, Platform::Vector2 position, float side) {
    if (!services.crossPromo) return nullptr;
    const float width = side + 2 * MARGIN;
    const float height = side + 2 * TEXT + BUTTON + 4 * MARGIN;
    // The view sits on an always-active node, so its player runs (and prepares) while the card is hidden.
    Platform::RectTransform& root = Platform::UiFactory::CreateNode(engine, "CrossPromoBanner", parent);
    root.Place(anchor, {width, height}, position);
    root.SetPivot(anchor);
    Platform::Image& card = UiTheme::Card(engine, "Card", root.Object(), UiTheme::Scrim(), 28);
    card.SetRaycastTarget(true);
    UiTheme::Stretch(UiTheme::Rect(card.Object()));

    Platform::Text& header = UiTheme::Label(engine, "Header", card.Object(), "", 34);
    UiTheme::Rect(header.Object()).Place({0.5f, 1.0f}, {side, TEXT}, {0, -MARGIN - TEXT * 0.5f});

    Platform::RectTransform& screen = Platform::UiFactory::CreateNode(engine, "Video", card.Object());
    screen.Place({0.5f, 1.0f}, {side, side}, {0, -2 * MARGIN - TEXT - side * 0.5f});
    screen.SetPivot({0.5f, 0.5f});
    Platform::VideoImage& video = screen.Object().AddComponent<Platform::VideoImage>();
    video.SetRaycastTarget(false);

    Platform::Text& footer = UiTheme::Label(engine, "Footer", card.Object(), "", 30, Platform::Color::White(), false);
    UiTheme::Rect(footer.Object()).Place({0.5f, 0.0f}, {side, TEXT}, {0, 2 * MARGIN + BUTTON + TEXT * 0.5f});

    Platform::Button& play =
        UiTheme::PillButton(engine, "PlayButton", card.Object(), "", UiTheme::Positive(), {side, BUTTON}, 44);
    UiTheme::Rect(play.Object()).Place({0.5f, 0.0f}, {side, BUTTON}, {0, MARGIN + BUTTON * 0.5f});
    Platform::Text* playLabel = nullptr;
    if (Platform::SceneObject* label = play.Object().FindChild("Label")) playLabel = label->GetComponent<Platform::Text>();

    auto& view = root.Object().AddComponent<CrossPromo::CrossPromoView>();
    view.Setup({.videoPlayer = std::make_unique<Platform::FfmpegVideoPlayer>(),
                .placement = std::move(placement),
                .headerCopy = &header,
                .footerCopy = &footer,
                .ctaButtonCopy = playLabel,
                .videoOutput = &video,
                .container = &card.Object()});
    // The whole card is the banner's button: the play button and the video alike.
    Platform::Button& tap = card.Object().AddComponent<Platform::Button>();
    tap.OnClick().Subscribe([&view] { view.OnBannerClicked(); });
    play.OnClick().Subscribe([&view] { view.OnBannerClicked(); });
    services.crossPromo->Attach(view);
    return &view;
}

Platform::RectTransform& CrossPromoBannerLayout::Card(const CrossPromo::CrossPromoView& view) {
    return UiTheme::Rect(*view.Container());
}

} // namespace Screens::Elements
