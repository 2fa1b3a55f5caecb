/*
 * Builds the banner's node tree, hands its parts to a view and attaches that view to the
 * cross-promotion service. The root node carries the view and the outer size, while the card under
 * it carries everything visible and is the container the view is given. Size and the placements in
 * Create use the same constants, so a change to one has to be matched in the other. Both buttons
 * end in the view's one click handler.
 */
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

// Wide has three margins across: left, between video and column, and right. Tall has five down:
// above the header, three between the parts, and below the button. For a side of 400, Wide is 668
// by 432 and Tall is 432 by 664.
Platform::Vector2 CrossPromoBannerLayout::Size(float side, Shape shape) {
    if (shape == Shape::Wide) return {side + COLUMN + 3 * MARGIN, side + 2 * MARGIN};
    return {side + 2 * MARGIN, side + 2 * TEXT + BUTTON + 5 * MARGIN};
}

CrossPromo::CrossPromoView*
CrossPromoBannerLayout::Create(Platform::Engine& engine, Platform::SceneObject& parent,
                               ScreenServices& services, std::string placement, Platform::Vector2 anchor,
                               Platform::Vector2 position, float side, Shape shape) {
    // Without the service nothing is built, so the caller must be ready for a null view.
    if (!services.crossPromo) return nullptr;
    // The view sits on an always-active node, so its player runs (and prepares) while the card is hidden.
    Platform::RectTransform& root = Platform::UiFactory::CreateNode(engine, "CrossPromoBanner", parent);
    root.Place(anchor, Size(side, shape), position);
    Platform::Image& card = UiTheme::Card(engine, "Card", root.Object(), UiTheme::Scrim(), 28);
    // The card has to catch the pointer itself, because the Button added to it below takes the
    // taps.
    card.SetRaycastTarget(true);
    UiTheme::Stretch(UiTheme::Rect(card.Object()));

    // Each part is placed by its corner or edge at the anchor (Place pivots there): nothing overlaps.
    const bool wide = shape == Shape::Wide;
    Platform::Text& header = UiTheme::Label(engine, "Header", card.Object(), "", wide ? 30 : 34);
    Platform::RectTransform& screen = Platform::UiFactory::CreateNode(engine, "Video", card.Object());
    Platform::Text& footer =
        UiTheme::Label(engine, "Footer", card.Object(), "", wide ? 24 : 30, Platform::Color::White(), false);
    const Platform::Vector2 button =
        wide ? Platform::Vector2{COLUMN, WIDE_BUTTON} : Platform::Vector2{side, BUTTON};
    Platform::Button& play = UiTheme::PillButton(engine, "PlayButton", card.Object(), "", UiTheme::Positive(),
                                                 button, wide ? 34 : 44);
    // In the wide column the texts reach 96 down from the top and the button 72 up from the
    // bottom. The card is side + 32 high, so they stay apart as long as the side is at least 136.
    if (wide) {
        screen.Place({0.0f, 0.5f}, {side, side}, {MARGIN, 0});
        UiTheme::Rect(header.Object()).Place({1.0f, 1.0f}, {COLUMN, WIDE_TEXT}, {-MARGIN, -MARGIN});
        UiTheme::Rect(footer.Object())
            .Place({1.0f, 1.0f}, {COLUMN, WIDE_TEXT}, {-MARGIN, -MARGIN - WIDE_TEXT});
        UiTheme::Rect(play.Object()).Place({1.0f, 0.0f}, button, {-MARGIN, MARGIN});
    } else {
        // From the top: the header starts at 16 and the video at 76, after the header's 44 and a
        // second margin. The footer and button are measured from the bottom instead, which leaves
        // one margin under the video.
        UiTheme::Rect(header.Object()).Place({0.5f, 1.0f}, {side, TEXT}, {0, -MARGIN});
        screen.Place({0.5f, 1.0f}, {side, side}, {0, -2 * MARGIN - TEXT});
        UiTheme::Rect(footer.Object()).Place({0.5f, 0.0f}, {side, TEXT}, {0, 2 * MARGIN + BUTTON});
        UiTheme::Rect(play.Object()).Place({0.5f, 0.0f}, button, {0, MARGIN});
    }
    for (Platform::Text* text : {&header, &footer})
        text->SetBestFit(true, 16); // a long title shrinks rather than spills over the video
    Platform::VideoImage& video = screen.Object().AddComponent<Platform::VideoImage>();
    // The video lets the pointer through to the card behind it, so a tap on the picture counts as
    // a tap on the card.
    video.SetRaycastTarget(false);
    // The label is looked up by its node name; if none is found the view gets a null button text.
    Platform::Text* playLabel = nullptr;
    if (Platform::SceneObject* label = play.Object().FindChild("Label")) playLabel = label->GetComponent<Platform::Text>();

    auto& view = root.Object().AddComponent<CrossPromo::CrossPromoView>();
    // Setup precedes Attach, so the service receives a view that already has its player, texts and
    // container.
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
    // The play button is a Button of its own above the card, so it needs its own subscription.
    play.OnClick().Subscribe([&view] { view.OnBannerClicked(); });
    services.crossPromo->Attach(view);
    return &view;
}

// The container is the card object that Create passed to Setup, so the view must already be set
// up.
Platform::RectTransform& CrossPromoBannerLayout::Card(const CrossPromo::CrossPromoView& view) {
    return UiTheme::Rect(*view.Container());
}

} // namespace Screens::Elements
