/*
 * Builds a two-page shop, regular balls on page 0 and planets on page 1, and runs its selecting
 * and buying. Layout creates the cells and buttons, Setup fills the cells once from
 * ShoppingService, and OnOpen connects the buttons that OnClosing disconnects. Taps on cells
 * arrive through OnSelect and go to BallSelected or PlanetSelected; purchases run as routines that
 * lock the buttons, ask the service to open the ball and then play the result. The element list,
 * the last tapped planet and the crystal count's start are shared by these steps, so Layout must
 * run before Setup, and Setup before the rest.
 */
#include "screens/ShopPanel.h"

#include "economy/CrystalService.h"
#include "economy/ShoppingService.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/IBrowser.h"
#include "platform/services/IHaptics.h"
#include "platform/services/IReachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAnimator.h"
#include "platform/ui/UiFactory.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/StartPanel.h"
#include "screens/controls/GetCrystalsByRewardedButton.h"
#include "screens/elements/ButtonStateChanger.h"
#include "screens/elements/CountingText.h"
#include "screens/elements/CrystalBalance.h"
#include "screens/elements/LocalizedText.h"
#include "screens/elements/NestedScrollRect.h"
#include "screens/elements/PageSnap.h"
#include "screens/elements/ScrollAlphaColor.h"
#include "screens/elements/ScrollBullet.h"
#include "screens/elements/ScrollLineScale.h"
#include "screens/elements/ShopElement.h"
#include "screens/elements/UiTheme.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Screens {

using Elements::ButtonStateChanger;
using Elements::ShopElement;
using Elements::UiTheme;
using Integration::ShopAction;
using Platform::Color;

namespace {
// The heights stack from both edges of the content: the page scroller starts 190 + 130 = 320 below
// the top and ends 80 above the bottom. FOOTER is taken from inside each page, so the list of
// cells ends 330 above the page's own bottom edge.
constexpr float HEADER = 190.0f;
constexpr float TABS = 130.0f;
constexpr float BULLETS = 80.0f;
constexpr float FOOTER = 330.0f;
constexpr float GAP = 18.0f;
constexpr float COUNT_SECONDS = 2.0f;
// Raising this takes more than a new number: the tab titles, the tabs' half-width anchors, the
// bullets' offsets and the two footers are each written for exactly two pages.
constexpr int PAGE_COUNT = 2;

Platform::RectTransform& Rect(Platform::SceneObject& o) {
    return UiTheme::Rect(o);
}

Color Disabled() {
    return Color::FromHex(0x5B6080);
}

// Null is accepted and skipped, so callers can pass a part that was not built.
void Show(Platform::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
} // namespace

// Reads the curve by straight lines between keys, which must be in ascending order of time. Before
// the first key and after the last the end values hold, and no keys give 0. With the keys set in
// Layout, 0.25 lies halfway from 0 to 0.5 and gives 0.07 + 0.03 * 0.5 = 0.085.
float ShopPanel::JumpCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            const float span = keys[i].first - keys[i - 1].first;
            const float f = span > 0.0f ? (t - keys[i - 1].first) / span : 1.0f;
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * f;
        }
    // Reached when t is past the last key. The roulette's final pass can ask for slightly more
    // than 1 and then gets the longest wait.
    return keys.back().second;
}

// --- layout ---

void ShopPanel::Layout(Platform::Engine& engine) {
    // Time is the share of openTime that has passed, the value is the pause in seconds after a
    // hop. The pauses grow from 0.07 to 0.45, so the roulette slows down, most sharply in its last
    // quarter.
    openJumpCurve.keys = {{0.0f, 0.07f}, {0.5f, 0.1f}, {0.75f, 0.18f}, {0.9f, 0.3f}, {1.0f, 0.45f}};
    Platform::SceneObject& root = Object();
    // The backdrop runs under the notch; the rest keeps to the safe area (the "Content" child).
    Platform::Image& backdrop =
        Platform::UiFactory::CreateImage(engine, "Backdrop", root, Color::FromHex(0x1C1F3F));
    UiTheme::Stretch(Rect(backdrop.Object()));
    UiTheme::Gradient(engine, "Glow", backdrop.Object(), Color(0.42f, 0.28f, 0.78f, 0.55f));
    Platform::SceneObject* content = root.FindChild("Content");
    // Without a "Content" child everything goes straight into the root. With one, it has to become
    // the last sibling, since the backdrop was added after it and would otherwise be drawn over
    // it.
    if (!content) content = &root;
    content->SetAsLastSibling();
    const float m = UiTheme::MARGIN;

    // The header: close, title, balance.
    closeButton = &UiTheme::IconButton(engine, "CloseButton", *content, "\u2715", 80);
    Rect(closeButton->Object()).Place({0, 1}, {UiTheme::MIN_TOUCH, UiTheme::MIN_TOUCH}, {m, -m});
    Rect(closeButton->Object()).SetPivot({0, 1});
    Platform::Text& title = UiTheme::KeyLabel(engine, "Title", *content, _services.localisation, "shop", 96);
    Rect(title.Object()).Place({0.5f, 1.0f}, {520, HEADER - 40}, {0, -HEADER * 0.5f});
    Elements::CrystalBalance balance = Elements::CrystalBalance::Create(engine, *content, m);
    balance.root->SetAnchoredPosition(
        {-m, -m - (UiTheme::MIN_TOUCH - Elements::CrystalBalance::HEIGHT) * 0.5f});
    scoreText = balance.count;
    crystalAnimator = balance.animator;

    // The pages: a horizontal scroller over two pages side by side.
    Platform::RectTransform& viewport = Platform::UiFactory::CreateNode(engine, "PageScroller", *content);
    viewport.Stretch(0, BULLETS, 0, HEADER + TABS);
    viewport.Object().AddComponent<Platform::RectMask>();
    // Catches drags that start between the cells.
    Platform::Image& catcher =
        Platform::UiFactory::CreateImage(engine, "DragArea", viewport.Object(), Color(0, 0, 0, 0));
    UiTheme::Stretch(Rect(catcher.Object()));
    Platform::RectTransform& pages = Platform::UiFactory::CreateNode(engine, "Pages", viewport.Object());
    // Anchors from 0 to 2 make the node twice as wide as the viewport, so each page is exactly one
    // viewport wide at any screen size. The left pivot with a zero position starts the scroller on
    // page 0.
    pages.SetAnchors({0, 0}, {static_cast<float>(PAGE_COUNT), 1});
    pages.SetPivot({0, 0.5f});
    pages.SetSizeDelta({});
    pages.SetAnchoredPosition({});
    scrollView = &viewport.Object().AddComponent<Platform::ScrollRect>();
    scrollView->SetContent(&pages);
    scrollView->SetAxes(true, false);
    // With inertia off the scroller does not glide on after a drag; settling on a page is left to
    // PageSnap, which the tabs and bullets also use to turn pages.
    scrollView->SetInertia(false);
    _pages = &viewport.Object().AddComponent<Elements::PageSnap>(*scrollView, PAGE_COUNT);

    // Page 0 is built first, so its cells come first in _elements. FillElements relies on this
    // order when it matches groups of cells to page numbers.
    for (int page = 0; page < PAGE_COUNT; ++page)
        BuildPage(engine, pages.Object(), page);

    // Tabs over the pages: each title brightens and its line grows on its own page; a tap turns to it.
    const char* tabKeys[PAGE_COUNT] = {"shop_balls", "shop_planets"};
    for (int page = 0; page < PAGE_COUNT; ++page) {
        Platform::Button& tab = Platform::UiFactory::CreateButton(engine, "Tab", *content, Color(0, 0, 0, 0));
        // Each tab takes half of the width, page 0 from 0 to 0.5 and page 1 from 0.5 to 1. The
        // negative width below then trims the margin from both of its sides.
        Rect(tab.Object()).SetAnchors({page * 0.5f, 1.0f}, {(page + 1) * 0.5f, 1.0f});
        Rect(tab.Object()).SetPivot({0.5f, 1.0f});
        Rect(tab.Object()).SetSizeDelta({-2 * m, TABS});
        Rect(tab.Object()).SetAnchoredPosition({0, -HEADER});
        Platform::Text& label =
            UiTheme::KeyLabel(engine, "Label", tab.Object(), _services.localisation, tabKeys[page], 60);
        UiTheme::Stretch(Rect(label.Object()), 0, 24, 0, 0);
        label.Object().AddComponent<Elements::ScrollAlphaColor>(*scrollView, label, page == 0, 1.0f, 0.45f);
        Platform::Image& line =
            Platform::UiFactory::CreateImage(engine, "Line", tab.Object(), UiTheme::Gold());
        line.SetRoundedRect(5);
        line.SetRaycastTarget(false);
        Rect(line.Object()).Place({0.5f, 0.0f}, {300, 10}, {0, 12});
        line.Object().AddComponent<Elements::ScrollLineScale>(*scrollView, page == 0);
        tab.AddListener([this, page] { _pages->GoTo(page); });
    }

    // The page bullets under the pages: the first's dimming cover and the second's lit fill follow the
    // scroller.
    for (int page = 0; page < PAGE_COUNT; ++page) {
        // The two bullets use opposite colours: the first is lit under a dim fill, the second dim
        // under a lit fill. With both fills at 0 this shows page 0 as current, and one scroll
        // movement can dim the first while lighting the second.
        const Color lit = Color::White(), dim = Color::FromHex(0x5E6390);
        Platform::Button& bullet =
            Platform::UiFactory::CreateButton(engine, "Bullet", *content, page == 0 ? lit : dim);
        Rect(bullet.Object()).Place({0.5f, 0.0f}, {34, 34}, {(page == 0 ? -36.0f : 36.0f), BULLETS * 0.5f});
        if (auto* image = bullet.Object().GetComponent<Platform::Image>()) image->SetRoundedRect(17);
        Platform::Image& fill =
            Platform::UiFactory::CreateImage(engine, "Fill", bullet.Object(), page == 0 ? dim : lit);
        fill.SetRaycastTarget(false);
        fill.SetRoundedRect(17);
        UiTheme::Stretch(Rect(fill.Object()));
        fill.SetFillMethod(Platform::Image::FillMethod::Horizontal);
        fill.SetFillOrigin(page == 0 ? Platform::Image::FillOrigin::End : Platform::Image::FillOrigin::Start);
        fill.SetFillAmount(0.0f);
        bullet.Object().AddComponent<Elements::ScrollBullet>(bullet, *scrollView, fill);
        bullet.AddListener([this, page] { _pages->GoTo(page); });
    }
}

// Builds one page: the scrolled list with a cell per ball, then the footer. The cells are still
// blank here and get their names, pictures and handlers in FillElements. Without a shopping
// service the page has a footer but no cells.
Platform::SceneObject& ShopPanel::BuildPage(Platform::Engine& engine, Platform::SceneObject& pages,
                                            int page) {
    Platform::RectTransform& node =
        Platform::UiFactory::CreateNode(engine, page == 0 ? "Balls" : "Planets", pages);
    // Anchors are fractions of the double-width parent: page 0 spans 0 to 0.5 and page 1 spans 0.5
    // to 1.
    node.SetAnchors({page / static_cast<float>(PAGE_COUNT), 0},
                    {(page + 1) / static_cast<float>(PAGE_COUNT), 1});
    node.SetSizeDelta({});
    node.SetAnchoredPosition({});

    // The grid: a vertical list of rows of three, scrolled up and down; a sideways drag turns the page.
    Platform::RectTransform& list = Platform::UiFactory::CreateNode(engine, "List", node.Object());
    list.Stretch(0, FOOTER, 0, 0);
    list.Object().AddComponent<Platform::RectMask>();
    Platform::Image& catcher =
        Platform::UiFactory::CreateImage(engine, "DragArea", list.Object(), Color(0, 0, 0, 0));
    UiTheme::Stretch(Rect(catcher.Object()));
    Platform::RectTransform& rows = Platform::UiFactory::CreateNode(engine, "Rows", list.Object());
    rows.SetAnchors({0, 1}, {1, 1});
    rows.SetPivot({0.5f, 1.0f});
    rows.SetSizeDelta({0, 0});
    rows.SetAnchoredPosition({});
    auto& layout = rows.Object().AddComponent<Platform::LayoutGroup>();
    layout.SetAxis(Platform::LayoutGroup::Axis::Vertical);
    layout.SetSpacing(GAP);
    layout.SetPadding({0, 0, 20, 30});
    layout.SetCrossAlign(Platform::LayoutGroup::CrossAlign::Center);
    // The node starts with zero height and grows with its rows, which gives the vertical scroller
    // its range.
    layout.SetFitContent(true);
    auto& scroll = list.Object().AddComponent<Elements::NestedScrollRect>();
    scroll.SetContent(&rows);
    scroll.SetAxes(false, true);
    _scrollRects.push_back(&scroll);

    const auto balls =
        _services.shopping ? _services.shopping->GetBalls(page) : std::vector<const Economy::BallItem*>{};
    const int count = static_cast<int>(balls.size());
    Platform::RectTransform* row = nullptr;
    for (int i = 0; i < count; ++i) {
        // A new row starts at every multiple of _cols. With three columns and seven balls, rows
        // begin at 0, 3 and 6, and the last one holds a single cell. UpdateScroll depends on this
        // nesting of cell, row, rows and list.
        if (i % _cols == 0) {
            row = &Platform::UiFactory::CreateNode(engine, "Row", rows.Object());
            row->SetSizeDelta({_cols * ShopElement::SIZE + (_cols - 1) * GAP, ShopElement::SIZE});
            auto& across = row->Object().AddComponent<Platform::LayoutGroup>();
            across.SetAxis(Platform::LayoutGroup::Axis::Horizontal);
            across.SetSpacing(GAP);
            across.SetCrossAlign(Platform::LayoutGroup::CrossAlign::Center);
        }
        _elements.push_back(&ShopElement::Create(engine, row->Object(), page, _services.haptics));
    }
    BuildFooter(engine, node.Object(), page);
    return node.Object();
}

// Called once per page, so two such buttons exist. Both are kept in _watchCrystals because
// TurnBuyPlanetButtonVariant shows or hides them together.
Platform::SceneObject& ShopPanel::WatchButton(Platform::Engine& engine, Platform::SceneObject& parent) {
    // Crystals for a rewarded advertisement, shown only while one is available.
    Platform::Button& watch =
        UiTheme::PillButton(engine, "WatchCrystals", parent, "", UiTheme::Positive(), {300, 150}, 52);
    Platform::Text* label = watch.Object().FindChild("Label")->GetComponent<Platform::Text>();
    UiTheme::Stretch(Rect(label->Object()), 90, 8, 24, 8);
    Platform::Text& play = UiTheme::Label(engine, "Play", watch.Object(), "\u25B6", 56);
    Rect(play.Object()).Place({0.0f, 0.5f}, {80, 80}, {56, 0});
    Controls::GetCrystalsByRewardedButton::Parts parts;
    parts.button = &watch;
    parts.text = label;
    parts.gameFlowService = _services.flow;
    parts.crystalService = _services.crystals;
    parts.remoteSettingsHandler = _services.remote;
    parts.adsService = _services.integration;
    parts.store = _services.saves;
    watch.Object().AddComponent<Controls::GetCrystalsByRewardedButton>(parts);
    _watchCrystals.push_back(&watch.Object());
    return watch.Object();
}

// Page 0 gets the roulette button and returns early; page 1 gets the planet controls and the
// follow button, which share the same place and are never shown together. Members set here, such
// as buyButton, priceText and _followButton, are used later without null checks, so both footers
// must be built.
void ShopPanel::BuildFooter(Platform::Engine& engine, Platform::SceneObject& page, int pageNumber) {
    Platform::RectTransform& footer = Platform::UiFactory::CreateNode(engine, "Footer", page);
    footer.SetAnchors({0, 0}, {1, 0});
    footer.SetPivot({0.5f, 0.0f});
    footer.SetSizeDelta({0, FOOTER});
    footer.SetAnchoredPosition({});
    const ButtonStateChanger::Looks looks{UiTheme::Accent(), Disabled(), Color::White(),
                                          Color(1, 1, 1, 0.55f)};
    // Adds the diamond and the price along the parent's bottom edge and returns only the price
    // text. A caller that wants the diamond elsewhere finds it by its child name, as the planet
    // price tag does below.
    auto priceRow = [&](Platform::SceneObject& parent, const char* name) -> Platform::Text& {
        Platform::Text& diamond = UiTheme::Label(engine, "Diamond", parent, "\u25C6", 44, UiTheme::Crystal());
        Rect(diamond.Object()).Place({0.5f, 0.0f}, {50, 56}, {-70, 36});
        Platform::Text& price = UiTheme::Label(engine, name, parent, "0", 52);
        price.SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Middle);
        Rect(price.Object()).Place({0.5f, 0.0f}, {200, 60}, {56, 36});
        return price;
    };
    if (pageNumber == 0) {
        // The roulette's button: "open" and the price of the next regular ball.
        buyButton =
            &UiTheme::PillButton(engine, "BuyButton", footer.Object(), "", UiTheme::Accent(), {600, 190});
        Rect(buyButton->Object()).Place({0.5f, 0.5f}, {600, 190}, {0, 10});
        Platform::Text* label = buyButton->Object().FindChild("Label")->GetComponent<Platform::Text>();
        label->Object().AddComponent<Elements::LocalizedText>(_services.localisation, "shop_open");
        UiTheme::Stretch(Rect(label->Object()), 24, 80, 24, 10);
        priceText = &priceRow(buyButton->Object(), "Price");
        _buyButtonChanger = &buyButton->Object().AddComponent<ButtonStateChanger>(
            *buyButton, buyButton->Object().GetComponent<Platform::Image>(),
            std::vector<Platform::Text*>{label, priceText}, looks);
        Platform::SceneObject& watch = WatchButton(engine, footer.Object());
        Rect(watch).Place({1.0f, 0.5f}, {300, 150}, {-40, 10});
        Rect(watch).SetPivot({1.0f, 0.5f});
        return;
    }
    // Planets: the buy controls for the tapped planet, or the follow button.
    Platform::RectTransform& buy = Platform::UiFactory::CreateNode(engine, "BuyPlanet", footer.Object());
    buy.Stretch();
    _buyPlanetButton = &buy.Object();
    // The first control tells the tapped planet's price; the second buys it.
    Platform::Button& tag = UiTheme::PillButton(engine, "PlanetPrice", buy.Object(), "",
                                                Color(0.05f, 0.06f, 0.14f, 0.8f), {300, 150});
    Rect(tag.Object()).Place({0.5f, 0.5f}, {300, 150}, {-330, 10});
    planetPriceText = &priceRow(tag.Object(), "Price");
    Rect(planetPriceText->Object()).Place({0.5f, 0.5f}, {200, 70}, {30, 0});
    if (Platform::SceneObject* d = tag.Object().FindChild("Diamond"))
        Rect(*d).Place({0.5f, 0.5f}, {50, 60}, {-90, 0});
    // The order of this list matters: the price tag's changer is entry 0 and the buy button's is
    // entry 1. TurnBuyPlanetButtonVariant hides entry 1 for an opened planet. The tag's two
    // background colours are equal, so an unaffordable price differs in its text colour alone.
    _buyPlanetButtonChangers.push_back(&tag.Object().AddComponent<ButtonStateChanger>(
        tag, nullptr, std::vector<Platform::Text*>{planetPriceText},
        ButtonStateChanger::Looks{Color(0.05f, 0.06f, 0.14f, 0.8f), Color(0.05f, 0.06f, 0.14f, 0.8f),
                                  Color::White(), UiTheme::Negative()}));
    Platform::Button& buyPlanet =
        UiTheme::PillButton(engine, "BuyPlanetButton", buy.Object(), "", UiTheme::Accent(), {440, 190});
    Rect(buyPlanet.Object()).Place({0.5f, 0.5f}, {440, 190}, {60, 10});
    Platform::Text* buyLabel = buyPlanet.Object().FindChild("Label")->GetComponent<Platform::Text>();
    buyLabel->Object().AddComponent<Elements::LocalizedText>(_services.localisation, "shop_buy");
    buyPlanetButtons.push_back(&buyPlanet);
    _buyPlanetButtonChangers.push_back(&buyPlanet.Object().AddComponent<ButtonStateChanger>(
        buyPlanet, buyPlanet.Object().GetComponent<Platform::Image>(), std::vector<Platform::Text*>{buyLabel},
        looks));
    Platform::SceneObject& watch = WatchButton(engine, footer.Object());
    Rect(watch).Place({1.0f, 0.5f}, {300, 150}, {-40, 10});
    Rect(watch).SetPivot({1.0f, 0.5f});

    _followButton = &UiTheme::PillButton(engine, "FollowButton", footer.Object(), "",
                                         Color::FromHex(0xE8336A), {620, 190});
    Rect(_followButton->Object()).Place({0.5f, 0.5f}, {620, 190}, {0, 10});
    Platform::Text* followLabel = _followButton->Object().FindChild("Label")->GetComponent<Platform::Text>();
    followLabel->Object().AddComponent<Elements::LocalizedText>(_services.localisation, "shop_follow");
    UiTheme::Stretch(Rect(followLabel->Object()), 150, 8, 30, 8);
    Platform::RectTransform& iconNode =
        Platform::UiFactory::CreateNode(engine, "Icon", _followButton->Object());
    iconNode.Place({0.0f, 0.5f}, {110, 110}, {90, 0});
    auto& icon = iconNode.Object().AddComponent<Platform::RawImage>();
    icon.SetRaycastTarget(false);
    // If several items for following have a special sprite, the last one in the list supplies the
    // icon; with none, the icon keeps no texture.
    if (_services.shopping)
        for (const Economy::BallItem& item : _services.shopping->BallItems())
            if (item.IsForFollowing() && item.SpecialSprite()) icon.SetTexture(item.SpecialSprite());
    // At creation: the follow button's tap follows.
    _followButton->SetListener([this] { Follow(); });
}

// --- opening and closing ---

void ShopPanel::Setup() {
    // The guard makes this a one-time step. Filling with attach set subscribes to each cell's
    // OnSelect, so a second run would handle every tap twice.
    if (_inited) return;
    _inited = true;
    FillElements(true);
    UpdateScroll();
    TurnBuyPlanetButtonVariant(nullptr);
}

// Copies the shop's state into the cells: name, picture, and whether the ball is opened and
// selected. With attach set it also subscribes the tap handlers and writes the planet prices. Does
// nothing without a shopping service.
void ShopPanel::FillElements(bool attach) {
    Economy::ShoppingService* shop = _services.shopping;
    if (!shop) return;
    // Elements grouped by page in the order of their first elements; the n-th group takes page n's balls.
    std::vector<std::vector<ShopElement*>> groups;
    std::vector<int> pageOfGroup;
    for (ShopElement* e : _elements) {
        auto it = std::find(pageOfGroup.begin(), pageOfGroup.end(), e->PageNumber());
        if (it == pageOfGroup.end()) {
            pageOfGroup.push_back(e->PageNumber());
            groups.emplace_back();
            it = pageOfGroup.end() - 1;
        }
        groups[static_cast<std::size_t>(it - pageOfGroup.begin())].push_back(e);
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // The first fill uses the page number the cells carry, later ones the group's position.
        // While both pages have cells, the groups come out in the order 0, 1 and the two agree.
        const int page = attach ? pageOfGroup[g] : static_cast<int>(g);
        const auto balls = shop->GetBalls(page);
        int column = 0, row = 0;
        // Cells and balls are paired by position until the shorter list ends, so the service must
        // return a page's balls in the same order each time. A surplus cell keeps what it had.
        for (std::size_t i = 0; i < groups[g].size() && i < balls.size(); ++i) {
            ShopElement& e = *groups[g][i];
            const Economy::BallItem& item = *balls[i];
            e.Init(item.Name(), shop->IsOpened(item.Name()), shop->SelectedBall() == item.Name(),
                   item.Image(), column, row, _services.sound, &item);
            if (attach) {
                // Only planets show a price of their own. Regular balls are won at random, all for
                // the single price on the roulette button.
                if (e.PageNumber() <= 0) {
                    e.OnSelect.Subscribe(
                        [this](ShopElement& el, std::string_view name) { BallSelected(el, name); });
                } else {
                    e.OnSelect.Subscribe(
                        [this](ShopElement& el, std::string_view name) { PlanetSelected(el, name); });
                    e.SetPrice(shop->GetBallPrice(&item));
                }
            }
            // Steps through the grid from left to right. With three columns the fifth ball, i = 4,
            // gets column 1 in row 1.
            if (++column == _cols) column = 0, ++row;
        }
    }
}

// Prepares the panel before it is shown. Setup comes first because the later calls read the cells
// it fills. The scroll position is remembered for Update, which measures a page turn from where
// this opening began.
void ShopPanel::OnOpening() {
    Setup();
    _startScrollPos = scrollView->HorizontalNormalizedPosition();
    _pageSwapped = false;
    if (_services.sound) _services.sound->PlaySound("money");
    if (_services.integration) _services.integration->OpenShopEvent(LevelNumber(), Balance());
    UpdateElements();
    UpdateBuyBallButton();
    SetPlanetButtons(false);
    if (_services.shopping) priceText->SetText(std::to_string(_services.shopping->BallPrice()));
    // Cleared before adding, so a repeated opening cannot leave two handlers counting the same
    // crystals.
    _subscriptions.Clear();
    if (_services.crystals)
        _subscriptions.Add(_services.crystals->OnCrystalCollected,
                           [this](std::int32_t b) { CrystalCollected(b); });
    // The balance shown now is also where the first counting animation will start.
    _startCrystals = Balance();
    scoreText->SetText(std::to_string(_startCrystals));
}

void ShopPanel::BeforeOpen() {
    TurnBuyPlanetButtonVariant(nullptr);
}

// Buttons are connected only here, so a tap on buy or close does nothing while the panel is still
// opening. Clearing _inProgress lets the roulette run again after a reopening.
void ShopPanel::OnOpen() {
    ConnectButtons();
    UpdateSelectBall();
    UpdateScroll();
    _inProgress = false;
}

void ShopPanel::OnClosing() {
    if (_services.integration) _services.integration->CloseShopEvent(LevelNumber(), Balance());
    DisconnectButtons();
    _subscriptions.Clear();
}

void ShopPanel::ConnectButtons() {
    buyButton->SetListener([this] { OpenRandom(); });
    for (Platform::Button* b : buyPlanetButtons)
        b->SetListener([this] { OpenPlanet(); });
    closeButton->SetListener([this] { Close(); });
}

void ShopPanel::DisconnectButtons() {
    buyButton->RemoveAllListeners();
    for (Platform::Button* b : buyPlanetButtons)
        b->RemoveAllListeners();
    closeButton->RemoveAllListeners();
}

void ShopPanel::Close() {
    PanelsController* panels = _services.panels;
    // With no controller there is no start screen to return to, so the panel just closes itself.
    if (!panels) {
        Panel::Close();
        return;
    }
    panels->Open<StartPanel>();
    panels->Close<ShopPanel>();
}

void ShopPanel::Update() {
    if (_pageSwapped || !IsOpen()) return;
    // Reports a page turn at most once per opening. With two pages the position runs from 0 to 1,
    // so a drag from page 0 to 0.25 counts, while one to 0.15 does not.
    if (std::fabs(scrollView->HorizontalNormalizedPosition() - _startScrollPos) > 0.2f) {
        _pageSwapped = true;
        ReportAction(ShopAction::PageSwapped, "");
    }
}

// --- what the shop shows ---

Elements::ShopElement* ShopPanel::ElementOf(std::string_view ballName) const {
    for (ShopElement* e : _elements)
        if (e->BallName() == ballName) return e;
    return nullptr;
}

void ShopPanel::UpdateSelectBall() {
    if (!_services.shopping) return;
    if (ShopElement* e = ElementOf(_services.shopping->SelectedBall())) e->Select();
}

void ShopPanel::UpdateScroll() {
    for (ShopElement* e : _elements) {
        if (!e->IsSelected()) continue;
        // Climbs from the cell to its row, the rows node and the list that holds the scroller, as
        // BuildPage nested them. A change to that nesting must be repeated here.
        Platform::SceneObject* row = e->Object().Parent();
        Platform::SceneObject* rows = row ? row->Parent() : nullptr;
        Platform::ScrollRect* scroll =
            rows && rows->Parent() ? rows->Parent()->GetComponent<Platform::ScrollRect>() : nullptr;
        if (!scroll) return;
        const int n = rows->ChildCount();
        const int i = row->SiblingIndex();
        // The scrollbar value is 1 at the top and 0 at the bottom. In five rows, the second has i
        // = 1 and gives 1 - 1/4 = 0.75. A single row would divide by zero and takes 1 instead.
        scroll->SetVerticalScrollbarValue(n > 1 ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1)
                                                : 1.0f);
        return;
    }
}

void ShopPanel::UpdateBuyBallButton() {
    Economy::ShoppingService* shop = _services.shopping;
    const bool closed =
        std::any_of(_elements.begin(), _elements.end(), [](ShopElement* e) { return !e->IsOpened(); });
    _buyButtonChanger->SetInterractable(shop && shop->IsBallBuyingAvailable() && closed);
}

void ShopPanel::SetPlanetButtons(bool on) {
    for (ButtonStateChanger* c : _buyPlanetButtonChangers)
        c->SetInterractable(on);
}

bool ShopPanel::RewardedAvailable() const {
    return _services.integration &&
           _services.integration->IsAdAvailable(Integration::AdReason::MarketCrystalsReward);
}

// Chooses what the footers offer. Null means no planet has been tapped: only the crystals button
// can show. A planet for following shows the follow button until it is opened; any other shows its
// price and, while closed, the buy button.
void ShopPanel::TurnBuyPlanetButtonVariant(ShopElement* element) {
    const bool r = RewardedAvailable();
    auto watch = [this](bool on) {
        for (Platform::SceneObject* w : _watchCrystals)
            Show(w, on);
    };
    if (!element) {
        Show(_buyPlanetButton, false);
        watch(r);
        Show(&_followButton->Object(), false);
        return;
    }
    // Follow acts on this element later. A call with null returns before this line and leaves the
    // earlier choice in place.
    _lastSelectedPlanet = element;
    const Economy::BallItem* item = element->BallItem();
    if (item && item->IsForFollowing()) {
        Show(_buyPlanetButton, false);
        watch(false);
        Show(&_followButton->Object(), !element->IsOpened());
        return;
    }
    Show(_buyPlanetButton, true);
    watch(r);
    Show(&_followButton->Object(), false);
    // An opened planet keeps its price tag, now with a tick instead of a number, and loses only
    // the buy button.
    if (_buyPlanetButtonChangers.size() > 1)
        Show(&_buyPlanetButtonChangers[1]->Object(), !element->IsOpened());
    if (planetPriceText && _services.shopping)
        planetPriceText->SetText(
            element->IsOpened() ? "\u2713" : std::to_string(_services.shopping->GetBallPrice(item)));
}

void ShopPanel::BallSelected(ShopElement& element, std::string_view name) {
    Economy::ShoppingService* shop = _services.shopping;
    // A closed regular ball cannot be chosen by tapping; it has to be won in the roulette.
    if (!shop || !shop->IsOpened(name)) return;
    // The loop covers both pages, because one ball is in use at a time across balls and planets.
    for (ShopElement* e : _elements)
        if (e != &element) e->Deselect();
    const std::string selected(name);
    shop->SelectBall(selected);
    ReportAction(ShopAction::ChangeBall, selected);
    UpdateScroll();
}

// A tap on a closed planet only marks it for buying and leaves the ball in use unchanged. A tap on
// an opened one selects it at once.
void ShopPanel::PlanetSelected(ShopElement& element, std::string_view name) {
    Economy::ShoppingService* shop = _services.shopping;
    if (!shop) return;
    const std::string ball(name);
    if (!shop->IsOpened(ball)) {
        // A balance equal to the price is enough: 400 crystals buy a planet that costs 400.
        SetPlanetButtons(Balance() >= shop->GetBallPrice(ball));
        element.StartRoutine(element.Highlight(0.1f));
        for (ShopElement* e : _elements)
            if (e != &element) e->StartRoutine(e->Dehighlight(0.1f));
        // Only closed cells lose their selection, so the opened ball in use stays marked. It also
        // leaves no other closed planet selected, which is how PlanetPurchase can find the tapped
        // one.
        for (ShopElement* e : _elements)
            if (e != &element && !e->IsOpened()) e->Deselect();
        TurnBuyPlanetButtonVariant(&element);
        return;
    }
    SetPlanetButtons(false);
    for (ShopElement* e : _elements)
        if (e != &element) e->Deselect();
    shop->SelectBall(ball);
    ReportAction(ShopAction::ChangeBall, ball);
    TurnBuyPlanetButtonVariant(&element);
}

void ShopPanel::Follow() {
    // Offline, or before any planet was tapped, the tap does nothing and no ball is given.
    if (!_services.reachability || !_services.reachability->IsReachable() || !_lastSelectedPlanet) return;
    if (_services.browser) _services.browser->OpenUrl(_services.socialPage);
    if (_services.shopping) _services.shopping->PresentBall(_lastSelectedPlanet->BallName());
    // The cells must be refreshed before the footer is chosen again, since the follow button's
    // visibility depends on the cell's opened state.
    UpdateElements();
    TurnBuyPlanetButtonVariant(_lastSelectedPlanet);
}

// --- buying ---

std::vector<ShopElement*> ShopPanel::ClosedOnPage(int page) const {
    std::vector<ShopElement*> closed;
    for (ShopElement* e : _elements)
        if (e->PageNumber() == page && !e->IsOpened()) closed.push_back(e);
    return closed;
}

void ShopPanel::OpenRandom() {
    // Ignores further taps until the running roulette clears the flag, which it does on both of
    // its ways out.
    if (_inProgress) return;
    _inProgress = true;
    StartRoutine(RandomOpening());
}

// The light jumps between closed balls, ever more slowly, until openTime has passed; the ball it
// stops on is the one the shop is asked to open. The hops are display only, and nothing is bought
// before OpenBall.
Platform::Routine ShopPanel::RandomOpening() {
    _activePage = 0;
    _hops = 0;
    std::vector<ShopElement*> page;
    for (ShopElement* e : _elements)
        if (e->PageNumber() == _activePage) page.push_back(e);
    std::vector<ShopElement*> closed = ClosedOnPage(_activePage);
    for (ShopElement* e : _elements)
        e->Deselect();
    if (closed.empty() || page.empty()) {
        _inProgress = false;
        co_return;
    }
    // Closing and both kinds of buying stay locked for the whole routine, so no second purchase or
    // tap on close can cut into it.
    closeButton->SetInteractable(false);
    _buyButtonChanger->SetInterractable(false);
    SetPlanetButtons(false);
    Platform::IRandom& random = GetEngine().Random();
    // The first light may fall on any ball of the page, even an opened one. From the first hop on
    // only closed balls are used.
    ShopElement* highlighted = page[static_cast<std::size_t>(random.Range(0, static_cast<int>(page.size())))];
    co_await highlighted->Highlight(1.0f);
    const double start = GetEngine().GetTime().time;
    int previous = -1;
    if (closed.size() > 1) {
        float elapsed = 0.0f;
        // The time is read at the start of a pass and includes the fades and pauses. A pass begun
        // before the limit is always finished, so the roulette runs a little over openTime.
        while (elapsed < openTime) {
            elapsed = static_cast<float>(GetEngine().GetTime().time - start);
            int index = random.Range(0, static_cast<int>(closed.size()));
            // Draws again until the ball differs from the last, so each hop is visible. With four
            // closed balls and the light on 2, the result is 0, 1 or 3. It needs at least two
            // closed balls, as one would loop forever, which is why a single ball takes the other
            // branch.
            while (index == previous)
                index = random.Range(0, static_cast<int>(closed.size()));
            previous = index;
            // Named first: g++ 12 may destroy a temporary awaited in a nested block twice.
            Platform::Routine off = highlighted->Dehighlight(0.1f);
            co_await std::move(off);
            highlighted = closed[static_cast<std::size_t>(index)];
            Platform::Routine on = highlighted->Highlight(0.1f);
            co_await std::move(on);
            ++_hops;
            co_await Platform::WaitForSeconds{openJumpCurve.Evaluate(elapsed / openTime)};
        }
    } else {
        Platform::Routine off = highlighted->Dehighlight(0.1f);
        co_await std::move(off);
    }
    // With one closed ball there were no hops, and the highlighted cell may be an opened one, so
    // the closed ball is taken directly.
    ShopElement* chosen = closed.size() == 1 ? closed.front() : highlighted;
    Economy::ShoppingService* shop = _services.shopping;
    // The service decides whether the purchase succeeds. On refusal, or without a service, the
    // cell flashes, the device gives an error vibration and the ball stays closed.
    if (shop && shop->OpenBall(chosen->BallName())) {
        Platform::Routine opening = chosen->Open(1.5f);
        co_await std::move(opening);
        chosen->SelectSlow();
        std::erase(closed, chosen);
        ReportAction(ShopAction::BuyBall, chosen->BallName());
    } else {
        Platform::Routine refusal = chosen->Flash(1.0f);
        co_await std::move(refusal);
        if (_services.haptics) _services.haptics->ErrorNotification();
    }
    // Read again after the purchase, because the label shows the price of the next ball.
    if (shop) priceText->SetText(std::to_string(shop->BallPrice()));
    closeButton->SetInteractable(true);
    _buyButtonChanger->SetInterractable(shop && shop->IsBallBuyingAvailable() && !ClosedOnPage(0).empty());
    _inProgress = false;
}

void ShopPanel::OpenPlanet() {
    StartRoutine(PlanetPurchase());
}

Platform::Routine ShopPanel::PlanetPurchase() {
    _activePage = 1;
    std::vector<ShopElement*> closed = ClosedOnPage(_activePage);
    if (closed.empty()) co_return;
    // The tapped planet is the closed one that is still selected. If there is none the routine
    // ends here, before any button has been locked.
    auto it = std::find_if(closed.begin(), closed.end(), [](ShopElement* e) { return e->IsSelected(); });
    if (it == closed.end()) co_return;
    ShopElement* chosen = *it;
    // No flag guards this routine as it does the roulette; switching off the planet buttons is
    // what stops a second tap. They stay off afterwards until another tap on a planet sets them.
    closeButton->SetInteractable(false);
    _buyButtonChanger->SetInterractable(false);
    SetPlanetButtons(false);
    Economy::ShoppingService* shop = _services.shopping;
    if (shop && shop->OpenBall(chosen->BallName())) {
        Platform::Routine opening = chosen->Open(1.5f);
        co_await std::move(opening);
        chosen->SelectSlow();
        std::erase(closed, chosen);
        ReportAction(ShopAction::BuyBall, chosen->BallName());
    } else {
        Platform::Routine refusal = chosen->Flash(1.0f);
        co_await std::move(refusal);
        if (_services.haptics) _services.haptics->ErrorNotification();
    }
    _activePage = 0;
    if (shop) priceText->SetText(std::to_string(shop->BallPrice()));
    closeButton->SetInteractable(true);
    _buyButtonChanger->SetInterractable(shop && shop->IsBallBuyingAvailable() && !ClosedOnPage(0).empty());
}

// --- the balance and the reports ---

void ShopPanel::CrystalCollected(int balance) {
    crystalAnimator->SetTrigger("Collected");
    UpdateBuyBallButton();
    Platform::Component* async = _services.async;
    if (!async) {
        scoreText->SetText(std::to_string(balance));
        _startCrystals = balance;
        return;
    }
    // Only one count may write to the text. Zero in _count means that none is running.
    if (_count) async->StopRoutine(_count);
    Platform::Text* text = scoreText;
    Platform::UiAnimator* animator = crystalAnimator;
    _count = async->StartRoutine(Elements::CountingText(
        GetEngine(),
        [text, animator](int value) {
            text->SetText(std::to_string(value));
            animator->SetTrigger("Collected");
        },
        _startCrystals, balance, COUNT_SECONDS,
        [this, balance] {
            // The start moves only when a count finishes. After 100 to 150 has run to its end the
            // next begins at 150; if it was stopped early, the next begins at 100 again.
            _count = 0;
            _startCrystals = balance;
        }));
}

int ShopPanel::LevelNumber() const {
    // The level being played is one past those completed: four passed gives 5, and without a flow
    // service it is 1.
    return (_services.flow ? _services.flow->LevelsPassed() : 0) + 1;
}

int ShopPanel::Balance() const {
    return _services.crystals ? _services.crystals->CollectedCount() : 0;
}

// Level and balance are read at the moment of the report, so a purchase, reported after its
// opening animation, carries the balance of that later time.
void ShopPanel::ReportAction(ShopAction action, std::string_view ballName) {
    if (_services.integration) _services.integration->ShopAction(action, ballName, LevelNumber(), Balance());
}

} // namespace Screens
