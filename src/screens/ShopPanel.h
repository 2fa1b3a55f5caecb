#pragma once

#include "platform/core/Routine.h"
#include "screens/Panel.h"
#include "screens/elements/Subscriptions.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class Button;
class Engine;
class RectTransform;
class ScrollRect;
class SceneObject;
class Text;
class UiAnimator;
} // namespace Platform

namespace Integration {
enum class ShopAction;
}

namespace Screens {

struct ScreenServices;
namespace Elements {
class ButtonStateChanger;
class PageSnap;
class ShopElement;
} // namespace Elements

// The shop: the ball collection on two pages (regular balls, planets) that the player swipes between,
// the balance, and the ways to get a ball. A regular ball is only opened by the roulette, which hops a
// highlight over the closed regular balls for a while and opens the one it stops on at the regular
// price; a planet is bought by tapping it and its buy button, or, the one given for following the
// studio, by the follow button. Tapping an owned ball selects it. Opened from the start screen, which
// comes back when the shop is closed.
class ShopPanel : public Panel {
public:
    // The pause after each hop of the roulette, by the elapsed share of openTime: quick at first,
    // slowing down towards the end (keys of a line graph, read past its ends at the end values).
    struct JumpCurve {
        std::vector<std::pair<float, float>> keys;
        float Evaluate(float t) const;
    };

    explicit ShopPanel(ScreenServices& services) : _services(services) {}

    void Layout(Platform::Engine& engine);
    void Update() override;

    void OpenRandom();
    void OpenPlanet();
    void Follow();
    void Close();

    bool InProgress() const { return _inProgress; }
    const std::vector<Elements::ShopElement*>& Elements() const { return _elements; }
    Elements::ShopElement* ElementOf(std::string_view ballName) const;
    Platform::Button& BuyButton() const { return *buyButton; }
    Platform::Button& BuyPlanetButton() const { return *buyPlanetButtons.front(); }
    Platform::Button& FollowButton() const { return *_followButton; }
    Platform::Button& CloseButton() const { return *closeButton; }
    Platform::SceneObject& BuyPlanetContainer() const { return *_buyPlanetButton; }
    const std::vector<Platform::SceneObject*>& WatchCrystals() const { return _watchCrystals; }
    Platform::Text& PriceText() const { return *priceText; }
    Platform::Text& ScoreText() const { return *scoreText; }
    Platform::ScrollRect& PageScroller() const { return *scrollView; }
    Elements::PageSnap& Pages() const { return *_pages; }
    Elements::ButtonStateChanger& BuyButtonChanger() const { return *_buyButtonChanger; }
    const std::vector<Elements::ButtonStateChanger*>& BuyPlanetButtonChangers() const {
        return _buyPlanetButtonChangers;
    }
    float OpenTime() const { return openTime; }
    void SetOpenTime(float seconds) { openTime = seconds; }
    const JumpCurve& OpenJumpCurve() const { return openJumpCurve; }
    Elements::ShopElement* LastSelectedPlanet() const { return _lastSelectedPlanet; }
    // The roulette's hops so far (for the screen's tests).
    int Hops() const { return _hops; }

protected:
    void OnOpening() override;
    void BeforeOpen() override;
    void OnOpen() override;
    void OnClosing() override;

private:
    Platform::SceneObject& BuildPage(Platform::Engine& engine, Platform::SceneObject& pages, int page);
    void BuildFooter(Platform::Engine& engine, Platform::SceneObject& page, int pageNumber);
    Platform::SceneObject& WatchButton(Platform::Engine& engine, Platform::SceneObject& parent);

    void Setup();
    void FillElements(bool attach);
    void UpdateElements() { FillElements(false); }
    void UpdateSelectBall();
    void UpdateScroll();
    void UpdateBuyBallButton();
    void BallSelected(Elements::ShopElement& element, std::string_view name);
    void PlanetSelected(Elements::ShopElement& element, std::string_view name);
    void TurnBuyPlanetButtonVariant(Elements::ShopElement* element);
    void SetPlanetButtons(bool on);
    bool RewardedAvailable() const;
    void ConnectButtons();
    void DisconnectButtons();
    void CrystalCollected(int balance);
    void ReportAction(Integration::ShopAction action, std::string_view ballName);
    int LevelNumber() const;
    int Balance() const;
    std::vector<Elements::ShopElement*> ClosedOnPage(int page) const;
    Platform::Routine RandomOpening();
    Platform::Routine PlanetPurchase();

    ScreenServices& _services;
    std::vector<Elements::ShopElement*> _elements;
    Elements::ShopElement* _lastSelectedPlanet = nullptr;
    std::vector<Platform::SceneObject*> _watchCrystals;
    Platform::Button* _followButton = nullptr;
    Platform::SceneObject* _buyPlanetButton = nullptr;
    Elements::ButtonStateChanger* _buyButtonChanger = nullptr;
    std::vector<Elements::ButtonStateChanger*> _buyPlanetButtonChangers;
    Platform::Button* buyButton = nullptr;
    std::vector<Platform::Button*> buyPlanetButtons;
    Platform::Text* priceText = nullptr;
    Platform::Text* planetPriceText = nullptr;
    Platform::Button* closeButton = nullptr;
    JumpCurve openJumpCurve;
    float openTime = 5.0f;
    Platform::UiAnimator* crystalAnimator = nullptr;
    Platform::Text* scoreText = nullptr;
    Platform::ScrollRect* scrollView = nullptr;
    int _activePage = 0;
    int _cols = 4; // four across: every regular ball in sight while the roulette hops
    int _startCrystals = 0;
    bool _pageSwapped = false;
    float _startScrollPos = 0.0f;
    bool _inited = false;
    std::vector<Platform::ScrollRect*> _scrollRects; // each page's vertical list
    bool _inProgress = false;
    Elements::PageSnap* _pages = nullptr;
    Elements::Subscriptions _subscriptions;
    Platform::RoutineHandle _count = 0;
    int _hops = 0;
};

} // namespace Screens
