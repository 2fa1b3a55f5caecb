/*
 * Builds the splash screen in code: a canvas with a backdrop, a lighter band over its lower part,
 * a title and a progress bar. The returned view holds plain pointers to the canvas, its group and
 * the slider, so a caller can fade, hide and fill the screen without looking its objects up.
 */
#include "startup/SplashView.h"

#include "platform/core/Engine.h"
#include "platform/services/ILocalisation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace Startup {

using Platform::Color;
using Platform::UiFactory;
using Platform::Vector2;

namespace {
// With the anchors on the parent's two corners and a zero size delta, the rectangle has exactly
// the parent's size.
void Stretch(Platform::RectTransform& r) {
    r.SetAnchors({0, 0}, {1, 1});
    r.SetSizeDelta({0, 0});
    r.SetAnchoredPosition({0, 0});
}
} // namespace

SplashView SplashView::Build(Platform::Engine& engine, Platform::ILocalisation* localisation) {
    SplashView view;
    Platform::Canvas& canvas = UiFactory::CreateCanvas(engine, "SplashCanvas", 100);
    view.canvas = &canvas.Object();
    view.group = &view.canvas->AddComponent<Platform::CanvasGroup>();

    Platform::Image& back =
        UiFactory::CreateImage(engine, "Background", *view.canvas, Color::FromHex(0x7CC4F4));
    Stretch(*back.Object().GetComponent<Platform::RectTransform>());
    Platform::Image& glow = UiFactory::CreateImage(engine, "Glow", *view.canvas, Color::FromHex(0xB8E0F7));
    auto& glowRect = *glow.Object().GetComponent<Platform::RectTransform>();
    // The anchors span the full width and the height from 0 to 0.45, so the glow covers the bottom
    // 45% of the canvas.
    glowRect.SetAnchors({0, 0}, {1, 0.45f});
    glowRect.SetSizeDelta({0, 0});

    Platform::Text& title = UiFactory::CreateText(
        engine, "Title", *view.canvas, localisation ? localisation->Get("splash_title") : "Krevolt");
    title.SetFont("DejaVuSans-Bold");
    title.SetFontSize(150);
    title.SetColor(Color::White());
    title.SetAlignment(Platform::Text::HAlign::Center, Platform::Text::VAlign::Middle);
    auto& titleRect = *title.Object().GetComponent<Platform::RectTransform>();
    titleRect.SetAnchors({0, 0.55f}, {1, 0.7f});
    titleRect.SetSizeDelta({0, 0});

    Platform::Image& track = UiFactory::CreateImage(engine, "Progress", *view.canvas, Color(1, 1, 1, 0.45f));
    track.SetRoundedRect(24);
    auto& trackRect = *track.Object().GetComponent<Platform::RectTransform>();
    // Both vertical anchors are 0.2, so the bar's height comes only from the size delta of 48,
    // while its width is 0.8 - 0.2 = 60% of the canvas.
    trackRect.SetAnchors({0.2f, 0.2f}, {0.8f, 0.2f});
    trackRect.SetSizeDelta({0, 48});
    // The fill is a child of the track, so stretching it measures against the bar and not the
    // canvas.
    Platform::Image& fill = UiFactory::CreateImage(engine, "Fill", track.Object(), Color::FromHex(0xFF8A65));
    fill.SetRoundedRect(24);
    auto& fillRect = *fill.Object().GetComponent<Platform::RectTransform>();
    Stretch(fillRect);
    view.slider = &track.Object().AddComponent<Platform::Slider>();
    view.slider->SetFillRect(&fillRect);
    view.slider->SetValue(0.0f);
    return view;
}

} // namespace Startup
