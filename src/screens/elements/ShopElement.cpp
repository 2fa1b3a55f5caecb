/*
 * Builds a shop cell and plays its states. Create makes the node tree once, Init then fills it
 * with a ball and sets which parts show, and after that taps and the roulette move it between
 * closed, highlighted, selected and open. Select and SelectSlow report through OnSelect, while
 * Highlight, Dehighlight, Open and Flash are routines that start a tween and wait for it. The
 * flags are kept apart from the visible parts, so a method that changes one has to take care of
 * the other.
 */
#include "screens/elements/ShopElement.h"

#include "economy/BallItem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/IHaptics.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/elements/UiBurst.h"
#include "screens/elements/UiTheme.h"
#include "sound/SoundManager.h"

namespace Screens::Elements {

using Platform::Color;

namespace {
constexpr float PICTURE_SIZE = 158.0f;

Platform::RectTransform& RectOf(const Platform::Component& c) {
    return UiTheme::Rect(c.Object());
}

// Accepts null because regular cells lack the planet parts, such as the special icon.
void Show(const Platform::Component* c, bool shown) {
    if (c) c->Object().SetActive(shown);
}

bool Shown(const Platform::Component* c) {
    return c && c->Object().ActiveSelf();
}

Platform::RawImage& Picture(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                            Platform::Vector2 at, float size) {
    Platform::RectTransform& node = Platform::UiFactory::CreateNode(engine, name, parent);
    node.Place({0.5f, 0.5f}, {size, size}, at);
    auto& image = node.Object().AddComponent<Platform::RawImage>();
    image.SetRaycastTarget(false);
    return image;
}
} // namespace

// Sibling order sets what covers what: glow, selection rim, card, then burst on top. Page 0 holds
// regular balls and higher pages planets, and only planets get a price flag and a special icon, so
// those pointers stay null on page 0.
ShopElement& ShopElement::Create(Platform::Engine& engine, Platform::SceneObject& parent, int pageNumber,
                                 Platform::IHaptics* haptics) {
    Platform::RectTransform& cell = Platform::UiFactory::CreateNode(engine, "ShopElement", parent);
    cell.SetSizeDelta({SIZE, SIZE});
    ShopElement& e = cell.Object().AddComponent<ShopElement>(pageNumber, haptics);

    // Behind the card: the roulette's gold glow and the selection's rim.
    e.highlightImage = &UiTheme::Card(engine, "Highlight", cell.Object(), UiTheme::Gold(), 46);
    e.highlightImage->SetRaycastTarget(false);
    UiTheme::Stretch(RectOf(*e.highlightImage), -8, -8, -8, -8);
    e.selectedImage = &UiTheme::Card(engine, "Selected", cell.Object(), UiTheme::Positive(), 40);
    e.selectedImage->SetRaycastTarget(false);
    // The rim fills the whole cell and the card is inset by 8 units, so only an 8-unit border of
    // it can be seen.
    UiTheme::Stretch(RectOf(*e.selectedImage));

    // The card itself takes the taps.
    Platform::Button& button =
        Platform::UiFactory::CreateButton(engine, "Card", cell.Object(), Color::FromHex(0x2B2F55));
    UiTheme::Stretch(UiTheme::Rect(button.Object()), 8, 8, 8, 8);
    e.face = button.Object().GetComponent<Platform::Image>();
    e.face->SetRoundedRect(34);
    e.face->SetType(Platform::Image::Type::Sliced);
    e.button = &button;
    // A lighter dome over the card's upper part: a shelf the ball stands on.
    Platform::Image& shelf = UiTheme::Card(engine, "Shelf", button.Object(), Color(1, 1, 1, 0.07f), 28);
    shelf.SetRaycastTarget(false);
    UiTheme::Stretch(UiTheme::Rect(shelf.Object()), 8, 52, 8, 8);

    // Planets carry text above and below, so their picture is smaller (158 - 20 = 138) and sits a
    // little low; regular balls move up by 16 to clear the name beneath.
    const bool planet = pageNumber > 0;
    const Platform::Vector2 at{0.0f, planet ? -6.0f : 16.0f};
    const float picture = planet ? PICTURE_SIZE - 20.0f : PICTURE_SIZE;
    // Both pictures share place and size and later get the same texture; the dark tint turns this
    // one into the silhouette.
    e.grayImage = &Picture(engine, "Silhouette", button.Object(), at, picture);
    e.grayImage->SetColor(Color(0.09f, 0.1f, 0.2f, 0.85f));
    e.ballImage = &Picture(engine, "BallImage", button.Object(), at, picture);

    // Planets tell their name at the top and their price at the bottom; regular balls their name below.
    e.itemName = &UiTheme::Label(engine, "ItemName", button.Object(), "", 28, Color(1, 1, 1, 0.85f));
    UiTheme::Rect(e.itemName->Object())
        .Place({0.5f, planet ? 1.0f : 0.0f}, {SIZE - 30, 38}, {0.0f, planet ? -22.0f : 22.0f});
    if (planet) {
        Platform::Image& flag =
            UiTheme::Card(engine, "PriceFlag", button.Object(), Color(0.05f, 0.06f, 0.14f, 0.8f), 28);
        flag.SetRaycastTarget(false);
        UiTheme::Rect(flag.Object()).Place({0.5f, 0.0f}, {150, 46}, {0.0f, 24.0f});
        Platform::Text& diamond =
            UiTheme::Label(engine, "Glyph", flag.Object(), "\u25C6", 26, UiTheme::Crystal());
        UiTheme::Rect(diamond.Object()).Place({0.0f, 0.5f}, {36, 36}, {24, 0});
        e.price = &UiTheme::Label(engine, "Price", flag.Object(), "0", 30);
        UiTheme::Stretch(UiTheme::Rect(e.price->Object()), 42, 4, 10, 4);
        e.priceFlag = &flag.Object();
        e.specialIcon = &Picture(engine, "SpecialIcon", button.Object(), {0.0f, 0.0f}, 56);
        UiTheme::Rect(e.specialIcon->Object()).Place({1.0f, 0.0f}, {54, 54}, {-34, 34});
    }
    Platform::RectTransform& burst = Platform::UiFactory::CreateNode(engine, "Burst", cell.Object());
    burst.Place({0.5f, 0.5f}, {10, 10}, at);
    e.particles = &burst.Object().AddComponent<UiBurst>(UiTheme::Gold(), Color::White(), 150.0f);

    Show(e.highlightImage, false);
    Show(e.selectedImage, false);
    Show(e.ballImage, false);
    return e;
}

// Needs the parts from Create. The item is stored first because TurnSpecialIcon reads it further
// down.
void ShopElement::Init(std::string ballName_, bool isOpen, bool isSelected_,
                       std::shared_ptr<const Platform::Texture> image, int column, int row,
                       Sound::SoundManager* soundManager, const Economy::BallItem* item) {
    _ballItem = item;
    ballName = std::move(ballName_);
    _soundManager = soundManager;
    _column = column;
    _row = row;
    Show(selectedImage, isSelected_);
    if (isSelected_) selectedImage->SetColor(_showColor * UiTheme::Positive());
    // A glow still fading from earlier use would go on changing the image's alpha, so it is
    // stopped before the glow is hidden.
    _highlightFade.Kill();
    Show(highlightImage, false);
    isHighlighted = false;
    ballImage->SetTexture(image);
    grayImage->SetTexture(image);
    Show(ballImage, isOpen);
    Show(grayImage, !isOpen);
    const bool follow = item && item->IsForFollowing();
    if (specialIcon) specialIcon->SetTexture(item ? item->SpecialSprite() : nullptr);
    // A ball given for following costs nothing; an owned one needs no price either.
    if (priceFlag) priceFlag->SetActive(!follow && !isOpen);
    isOpened = isOpen;
    TurnSpecialIcon(!isOpen);
    // The ball picture is inactive while the ball is closed, so the card's face serves as the
    // target until Open switches it.
    button->SetTargetGraphic(isOpen ? static_cast<Platform::Graphic*>(ballImage) : face);
    button->SetListener([this] { Select(); });
    Show(particles, true);
    if (itemName) itemName->SetText(ballName);
}

void ShopElement::PlaySound(std::string_view name, int priority) {
    if (_soundManager) _soundManager->PlaySound(name, priority);
}

// On page 0 a tap on a closed or already selected ball is dropped without sound or event. On
// planet pages every tap goes through: an open planet gets the frame, a closed one the glow, and
// both become selected and raise OnSelect.
void ShopElement::Select() {
    if (pageNumber <= 0) {
        if (!isOpened || isSelected) return;
        Show(selectedImage, true);
        // Setting the whole colour also undoes a partial alpha left by a SelectSlow fade that
        // Deselect cut short.
        selectedImage->SetColor(UiTheme::Positive());
    } else if (isOpened) {
        Show(selectedImage, true);
        selectedImage->SetColor(UiTheme::Positive());
    } else {
        // isHighlighted stays false here, so Dehighlight ignores a glow that came from a tap;
        // Deselect, Open and Flash do hide it.
        Show(highlightImage, true);
    }
    PlaySound("button", 1);
    isSelected = true;
    OnSelect.Raise(*this, ballName);
}

// Sets the starting alpha at once, so the image does not show its old alpha until the tween first
// runs. Glow and frame have separate slots: a new fade replaces the running one on its own image
// and leaves the other alone.
void ShopElement::FadeImage(Platform::Image* image, float from, float to, float seconds) {
    Color c = image->GetColor();
    c.a = from;
    image->SetColor(c);
    Platform::Tween& slot = image == highlightImage ? _highlightFade : _selectFade;
    slot.Kill();
    slot = GetEngine()
               .Tweens()
               .Float(from, to, seconds,
                      [image](float a) {
                          Color k = image->GetColor();
                          k.a = a;
                          // The colour is read again at every step and only its alpha replaced, so
                          // a tint set during the fade survives.
                          image->SetColor(k);
                      })
               .SetTarget(Platform::TweenTarget{image, image->Object().Lifetime()});
}

// Skips the checks and the click sound of Select, and raises OnSelect at the start of the fade,
// not after it.
void ShopElement::SelectSlow() {
    Show(selectedImage, true);
    selectedImage->SetColor(UiTheme::Positive());
    FadeImage(selectedImage, 0.0f, 1.0f, 2.0f);
    isSelected = true;
    OnSelect.Raise(*this, ballName);
}

// Both fades are killed before their images are hidden, so neither keeps changing the alpha of a
// hidden image. Raises no event.
void ShopElement::Deselect() {
    _highlightFade.Kill();
    _selectFade.Kill();
    Show(highlightImage, false);
    Show(selectedImage, false);
    isHighlighted = false;
    isSelected = false;
}

Platform::Routine ShopElement::Highlight(float time) {
    if (isHighlighted) co_return;
    PlaySound("glass");
    Show(highlightImage, true);
    isHighlighted = true;
    FadeImage(highlightImage, 0.0f, 1.0f, time);
    co_await Platform::WaitForSeconds{time};
}

// The flag drops before the wait, so a Highlight that arrives during the fade-out is accepted and
// sets it again.
Platform::Routine ShopElement::Dehighlight(float time) {
    if (!isHighlighted) co_return;
    if (_haptics) _haptics->LightImpact();
    isHighlighted = false;
    // Starts from the current alpha, so a glow caught halfway through its fade-in does not jump to
    // full first.
    FadeImage(highlightImage, highlightImage->GetColor().a, 0.0f, time);
    co_await Platform::WaitForSeconds{time};
    // If the cell was highlighted anew during the wait, the glow belongs to that call and must
    // stay.
    if (!isHighlighted) Show(highlightImage, false);
}

// Marks the ball open before the first wait, so a tap during the animation already counts as one
// on an open ball. The selection frame is hidden but isSelected is left as it was.
Platform::Routine ShopElement::Open(float time) {
    isHighlighted = false;
    isOpened = true;
    _highlightFade.Kill();
    TurnSpecialIcon(false);
    TurnOffPrice();
    Show(selectedImage, false);
    Show(highlightImage, false);
    button->SetTargetGraphic(ballImage);
    Platform::Transform* t = &ballImage->GetTransform();
    // Scaled to zero before it is shown, so the picture does not appear at full size ahead of the
    // pop.
    t->SetLocalScale({0.0f, 0.0f, 1.0f});
    Show(grayImage, false);
    Show(ballImage, true);
    particles->Play();
    PlaySound("rewardOpen");
    Platform::TweenManager& tweens = GetEngine().Tweens();
    auto scaleTo = [&tweens, t](float s, float seconds) {
        return tweens
            .To<Platform::Vector3>([t] { return t->LocalScale(); },
                                   [t](Platform::Vector3 v) { t->SetLocalScale(v); },
                                   Platform::Vector3{s, s, 1.0f}, seconds)
            .SetTarget(Platform::TweenTarget{t, t->Object().Lifetime()});
    };
    // Grows past full size, then settles: with time = 0.6 it reaches 1.1 after 0.3 s and 1.0 after
    // another 0.2 s, so the routine ends at 5/6 of the time passed in.
    _pictureTween = scaleTo(1.1f, time * 0.5f);
    co_await Platform::WaitForSeconds{time * 0.5f};
    if (_haptics) _haptics->HeavyImpact();
    _pictureTween = scaleTo(1.0f, time / 3.0f);
    co_await Platform::WaitForSeconds{time / 3.0f};
}

Platform::Routine ShopElement::Flash(float time) {
    isHighlighted = false;
    _highlightFade.Kill();
    Show(highlightImage, false);
    // What the player sees of the ball shakes: its picture, or its silhouette while it is closed.
    Platform::RectTransform* rect =
        &RectOf(isOpened ? static_cast<Platform::Component&>(*ballImage) : *grayImage);
    // The resting place is read before the shake starts, and OnKill puts the picture back there,
    // so a shake cut short leaves no offset.
    const Platform::Vector2 rest = rect->AnchoredPosition();
    _pictureTween = GetEngine()
                        .Tweens()
                        .Shake(
                            [rect] {
                                const Platform::Vector2 p = rect->AnchoredPosition();
                                return Platform::Vector3{p.x, p.y, 0.0f};
                            },
                            [rect](Platform::Vector3 p) {
                                rect->SetAnchoredPosition({p.x, p.y});
                            },
                            time, Platform::Vector3{50.0f, 50.0f, 0.0f}, 50, 90.0f, true)
                        .SetTarget(Platform::TweenTarget{rect, rect->Object().Lifetime()})
                        .OnKill([rect, rest] { rect->SetAnchoredPosition(rest); });
    co_await Platform::WaitForSeconds{time};
}

// Does nothing on page 0, where the cell has no price label.
void ShopElement::SetPrice(int value) {
    if (price) price->SetText(std::to_string(value));
}

void ShopElement::TurnOffPrice() {
    if (priceFlag) priceFlag->SetActive(false);
}

// Asking for the icon is not enough: it shows only for an item that is given for following.
// Without an item it stays hidden.
void ShopElement::TurnSpecialIcon(bool on) {
    Show(specialIcon, on && _ballItem && _ballItem->IsForFollowing());
}

bool ShopElement::HighlightShown() const {
    return Shown(highlightImage);
}

bool ShopElement::SelectionShown() const {
    return Shown(selectedImage);
}

bool ShopElement::PriceShown() const {
    return priceFlag && priceFlag->ActiveSelf();
}

bool ShopElement::PictureShown() const {
    return Shown(ballImage);
}

} // namespace Screens::Elements
