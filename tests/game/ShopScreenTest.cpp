#include "LevelRig.h"
#include "economy/CrystalService.h"
#include "economy/ShoppingService.h"
#include "platform/json/JsonReader.h"
#include "platform/services/IReachability.h"
#include "platform/services/NullBrowser.h"
#include "platform/services/liveops/OutboxEventAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "screens/BottomPanel.h"
#include "screens/PanelsController.h"
#include "screens/ShopPanel.h"
#include "screens/StartPanel.h"
#include "screens/elements/ButtonStateChanger.h"
#include "screens/elements/NotifyFlash.h"
#include "screens/elements/PageSnap.h"
#include "screens/elements/ShopElement.h"
#include "startup/GameSettings.h"
#include "startup/LiveOpsServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using Screens::Elements::ShopElement;
using TestSupport::LevelRig;

std::string AllRegularBut(const std::vector<std::string>& closed) {
    const std::vector<std::string> regular{"Classic",    "Soccer",   "Marble", "Tennis",     "Basketball",
                                           "Volleyball", "Baseball", "Beach",  "Bouncy",     "Golf",
                                           "Eight Ball", "Bowling",  "Candy",  "Watermelon", "Rainbow",
                                           "Smiley",     "Gold",     "Disco",  "Lava",       "Mystic"};
    std::string owned;
    for (const std::string& b : regular)
        if (std::find(closed.begin(), closed.end(), b) == closed.end())
            owned += (owned.empty() ? "" : ",") + b;
    return owned;
}

// The real game with its screens, past the first level, the shop open from the start screen's button.
class ShopRig {
public:
    ShopRig(int balance, const std::string& owned = "", const std::string& selected = "")
        : _rig([=](const std::filesystem::path& data) {
              Platform::KeyValueStore store(data);
              store.SetInt("levelsPassed", 3);
              store.SetInt("collected", balance);
              if (!owned.empty()) store.SetString("openedBalls", owned);
              if (!selected.empty()) store.SetString("selectedBall", selected);
              store.Flush();
          }) {
        if (!_rig.Session().WaitForUi()) ADD_FAILURE() << "no interface";
        for (int i = 0; i < 900 && !Panels().IsOpen<Screens::StartPanel>(); ++i)
            _rig.Frames(1);
        _rig.Frames(60); // the start screen has faded in and connected its buttons
        Panels().GetPanel<Screens::StartPanel>().ShopButton().Click();
        _rig.Frames(40); // the shop has faded in
        if (!Panels().IsOpen<Screens::ShopPanel>()) ADD_FAILURE() << "the shop did not open";
    }
    Screens::PanelsController& Panels() { return _rig.Session().Composition().Ui()->Panels(); }
    Screens::ShopPanel& Shop() { return Panels().GetPanel<Screens::ShopPanel>(); }
    Economy::ShoppingService& Shopping() { return _rig.Scene().Shopping(); }
    int Balance() { return _rig.Session().Composition().Crystals()->CollectedCount(); }
    LevelRig& Rig() { return _rig; }
    ShopElement& Element(const std::string& name) {
        ShopElement* e = Shop().ElementOf(name);
        if (!e) throw std::runtime_error("no element for " + name);
        return *e;
    }
    void Tap(const std::string& name) {
        Element(name).GetButton().Click();
        _rig.Frames(2);
    }
    void UntilDone(int frames = 3000) {
        for (int i = 0; i < frames && Shop().InProgress(); ++i)
            _rig.Frames(1);
    }
    // The shop's analytics reports so far, as "action:ball".
    std::vector<std::string> ShopActions() {
        std::vector<std::string> actions;
        for (const auto& event : _rig.Session().Composition().LiveOps().EventAnalytics().Outbox().Events()) {
            const auto j = Platform::OrderedJson::parse(event.line);
            if (j["name"] == "Shop_action")
                actions.push_back(j["parameters"]["action"].get<std::string>() + ":" +
                                  j["parameters"]["ballName"].get<std::string>());
        }
        return actions;
    }

private:
    LevelRig _rig;
};

} // namespace

TEST(ShopScreen, OpensFromTheStartScreenAndClosesBackToIt) {
    ShopRig shop(500);
    EXPECT_FALSE(shop.Panels().IsOpen<Screens::StartPanel>());
    // Every ball of the collection has its element, the selected one framed, the closed ones dark.
    EXPECT_EQ(shop.Shop().Elements().size(), shop.Shopping().BallItems().size());
    EXPECT_TRUE(shop.Element("Classic").SelectionShown());
    EXPECT_TRUE(shop.Element("Classic").PictureShown());
    EXPECT_FALSE(shop.Element("Soccer").PictureShown());
    EXPECT_EQ(shop.Shop().PriceText().GetText(), "1000");
    EXPECT_EQ(shop.Shop().ScoreText().GetText(), std::to_string(shop.Balance()));
    EXPECT_FALSE(shop.Shop().BuyButton().Interactable()) << "500 does not pay 1000";
    shop.Shop().CloseButton().Click();
    shop.Rig().Frames(40);
    EXPECT_TRUE(shop.Panels().IsOpen<Screens::StartPanel>());
    EXPECT_FALSE(shop.Panels().IsOpen<Screens::ShopPanel>());
}

// With one closed regular ball there is no hopping: that ball is opened, for the price once.
TEST(ShopScreen, TheRouletteWithOneClosedBallOpensItDirectly) {
    ShopRig shop(5000, AllRegularBut({"Mystic"}));
    const int price = shop.Shopping().BallPrice(), balance = shop.Balance();
    ASSERT_EQ(price, 2500);
    ASSERT_TRUE(shop.Shop().BuyButton().Interactable());
    shop.Shop().BuyButton().Click();
    EXPECT_TRUE(shop.Shop().InProgress());
    EXPECT_FALSE(shop.Shop().CloseButton().Interactable()) << "no closing in the middle of a purchase";
    shop.UntilDone();
    EXPECT_EQ(shop.Shop().Hops(), 0);
    EXPECT_TRUE(shop.Shopping().IsOpened("Mystic"));
    EXPECT_EQ(shop.Balance(), balance - price);
    shop.Rig().Frames(150); // the selection frame fades in and selects it
    EXPECT_EQ(shop.Shopping().SelectedBall(), "Mystic");
    EXPECT_EQ(shop.Rig().Levels().CurrentBall()->Object().Name(), "MysticBall")
        << "the table has the new ball";
    EXPECT_TRUE(shop.Shop().CloseButton().Interactable());
    EXPECT_FALSE(shop.Shop().BuyButton().Interactable()) << "no closed regular ball is left";
    const auto actions = shop.ShopActions();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "BuyBall:Mystic"), 1);
}

// The hops only ever land on closed regular balls, never twice in a row on the same; the one the
// roulette stops on is opened, for the price once.
TEST(ShopScreen, TheRouletteHopsOverClosedRegularBallsAndOpensWhereItStops) {
    struct Case {
        std::vector<std::string> closed;
    };
    for (const Case& c : {Case{{"Soccer", "Lava"}}, Case{{"Marble", "Golf", "Candy", "Disco", "Smiley"}}}) {
        ShopRig shop(5000, AllRegularBut(c.closed));
        shop.Shop().SetOpenTime(1.5f);
        const int price = shop.Shopping().BallPrice(), balance = shop.Balance();
        shop.Shop().BuyButton().Click();
        std::vector<std::string> landed;
        int hops = 0;
        for (int i = 0; i < 2000 && shop.Shop().InProgress(); ++i) {
            shop.Rig().Frames(1);
            if (shop.Shop().Hops() == hops) continue;
            hops = shop.Shop().Hops();
            for (ShopElement* e : shop.Shop().Elements())
                if (e->IsHighlighted()) landed.push_back(e->BallName());
        }
        ASSERT_GE(landed.size(), 3u);
        for (std::size_t i = 0; i < landed.size(); ++i) {
            EXPECT_NE(std::find(c.closed.begin(), c.closed.end(), landed[i]), c.closed.end()) << landed[i];
            if (i > 0) {
                EXPECT_NE(landed[i], landed[i - 1]) << "hop " << i;
            }
        }
        int opened = 0;
        for (const std::string& b : c.closed)
            opened += shop.Shopping().IsOpened(b);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(shop.Shopping().IsOpened(landed.back())) << "the ball it stopped on";
        EXPECT_EQ(shop.Balance(), balance - price);
    }
}

TEST(ShopScreen, TooFewCrystalsShakeTheChosenBallAndBuyNothing) {
    ShopRig shop(300, AllRegularBut({"Golf"}));
    // The button is off; the roulette started all the same (as an advertisement's crystals could
    // have run out meanwhile) opens nothing.
    EXPECT_FALSE(shop.Shop().BuyButton().Interactable());
    const int balance = shop.Balance();
    shop.Shop().OpenRandom();
    shop.UntilDone();
    EXPECT_FALSE(shop.Shopping().IsOpened("Golf"));
    EXPECT_EQ(shop.Balance(), balance);
    EXPECT_TRUE(shop.Shop().CloseButton().Interactable());
    EXPECT_FALSE(shop.Shop().BuyButton().Interactable());
}

// Only planets closed and enough for the regular price: the button stays on, and pressing it only
// deselects everything.
TEST(ShopScreen, TheBuyButtonWithOnlyPlanetsClosedDeselectsAndEnds) {
    ShopRig shop(3000, AllRegularBut({}));
    const int balance = shop.Balance();
    EXPECT_TRUE(shop.Shop().BuyButton().Interactable());
    shop.Shop().BuyButton().Click();
    shop.Rig().Frames(2);
    EXPECT_FALSE(shop.Shop().InProgress());
    for (ShopElement* e : shop.Shop().Elements())
        EXPECT_FALSE(e->IsSelected()) << e->BallName();
    EXPECT_EQ(shop.Balance(), balance);
}

TEST(ShopScreen, APlanetIsBoughtByTappingItAndItsBuyButton) {
    ShopRig shop(1000, "Soccer");
    const int balance = shop.Balance();
    shop.Shop().Pages().GoTo(1);
    shop.Tap("Mars");
    EXPECT_TRUE(shop.Shop().BuyPlanetContainer().ActiveInHierarchy());
    EXPECT_TRUE(shop.Element("Mars").HighlightShown());
    EXPECT_TRUE(shop.Shop().BuyPlanetButton().Interactable()) << "1000 pays Mars's 900";
    shop.Tap("Venus");
    EXPECT_FALSE(shop.Shop().BuyPlanetButton().Interactable()) << "but not Venus's 3000";
    shop.Tap("Mars");
    // A tap on an owned regular ball deselects the planet: the buy control stays, and buys nothing.
    shop.Tap("Soccer");
    EXPECT_EQ(shop.Shopping().SelectedBall(), "Soccer");
    EXPECT_TRUE(shop.Shop().BuyPlanetContainer().ActiveInHierarchy());
    const bool closeBefore = shop.Shop().CloseButton().Interactable();
    const bool buyBefore = shop.Shop().BuyButton().Interactable();
    shop.Shop().BuyPlanetButton().Click();
    shop.Rig().Frames(120);
    EXPECT_FALSE(shop.Shopping().IsOpened("Mars"));
    EXPECT_EQ(shop.Shop().CloseButton().Interactable(), closeBefore);
    EXPECT_EQ(shop.Shop().BuyButton().Interactable(), buyBefore);
    // Tapped again and bought.
    shop.Tap("Mars");
    shop.Shop().BuyPlanetButton().Click();
    shop.Rig().Frames(200);
    EXPECT_TRUE(shop.Shopping().IsOpened("Mars"));
    EXPECT_EQ(shop.Balance(), balance - 900);
    EXPECT_EQ(shop.Shopping().SelectedBall(), "Mars");
    EXPECT_FALSE(shop.Element("Mars").PriceShown());
}

TEST(ShopScreen, TappingTheSelectedPlanetAgainSelectsItAndReportsItAgain) {
    ShopRig shop(0, "Earth", "Earth");
    shop.Shop().Pages().GoTo(1);
    const auto before = shop.ShopActions();
    shop.Tap("Earth");
    shop.Tap("Earth");
    auto actions = shop.ShopActions();
    actions.erase(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(before.size()));
    std::erase(actions, "PageSwapped:"); // the turn to the planets' page
    EXPECT_EQ(actions, (std::vector<std::string>{"ChangeBall:Earth", "ChangeBall:Earth"}));
    EXPECT_FALSE(shop.Shop().BuyPlanetButtonChangers().back()->Object().ActiveSelf())
        << "owned: nothing to buy";
}

// The planet given for following: no price, the follow button opens the studio's page in the browser
// and gives the ball at once; without a network the button does nothing.
TEST(ShopScreen, TheFollowButtonGivesItsPlanetAndOpensTheStudiosPage) {
    ShopRig shop(0);
    const int balance = shop.Balance();
    auto& browser = dynamic_cast<Platform::NullBrowser&>(shop.Rig().Session().Composition().Browser());
    auto& network =
        dynamic_cast<Platform::FixedReachability&>(shop.Rig().Session().Composition().Reachability());
    shop.Shop().Pages().GoTo(1);
    EXPECT_FALSE(shop.Element("Moon").PriceShown());
    shop.Tap("Moon");
    ASSERT_TRUE(shop.Shop().FollowButton().Object().ActiveInHierarchy());
    EXPECT_FALSE(shop.Shop().BuyPlanetContainer().ActiveInHierarchy());
    network.Set(Platform::NetworkReachability::NotReachable);
    shop.Shop().FollowButton().Click();
    EXPECT_TRUE(browser.Opened().empty());
    EXPECT_FALSE(shop.Shopping().IsOpened("Moon"));
    network.Set(Platform::NetworkReachability::ViaLocalAreaNetwork);
    shop.Shop().FollowButton().Click();
    ASSERT_EQ(browser.Opened().size(), 1u);
    EXPECT_EQ(browser.Opened().front(), shop.Rig().Session().Composition().Settings().socialPageUrl);
    EXPECT_TRUE(shop.Shopping().IsOpened("Moon"));
    EXPECT_EQ(shop.Shopping().SelectedBall(), "Moon");
    EXPECT_EQ(shop.Balance(), balance);
    EXPECT_FALSE(shop.Shop().FollowButton().Object().ActiveInHierarchy())
        << "given: nothing left to follow for";
}

// The start screen's shop button shows the selected ball and its marker says a ball can be bought.
TEST(ShopScreen, TheStartScreensShopButtonShowsTheBallAndTheMarker) {
    ShopRig shop(2000, "Tennis", "Tennis");
    auto& start = shop.Panels().GetPanel<Screens::StartPanel>();
    EXPECT_EQ(start.BallImage().GetTexture(), shop.Shopping().GetBall("Tennis")->Image());
    EXPECT_TRUE(start.ShopNotify().IsOn()) << "2000 pays the next regular ball";
    shop.Tap("Classic");
    shop.Shop().CloseButton().Click();
    shop.Rig().Frames(40);
    EXPECT_EQ(start.BallImage().GetTexture(), shop.Shopping().GetBall("Classic")->Image());
}

// The selected ball is the one thrown: on the table at once, in the next try, and after a restart.
TEST(ShopScreen, TheSelectionIsThrownNowInTheNextTryAndAfterARestart) {
    TestSupport::TempDataFolder data;
    App::Options o;
    o.headless = true;
    o.levels = true;
    o.dataDir = data.Path().string();
    auto session = std::make_unique<App::GameSession>(o);
    ASSERT_TRUE(session->WaitForGameScene());
    auto& scene = *session->Composition().GameScene();
    for (int i = 0; i < 30; ++i)
        session->Frame();
    ASSERT_TRUE(scene.Shopping().PresentBall("Tennis"));
    ASSERT_NE(scene.LevelService().CurrentBall(), nullptr);
    EXPECT_EQ(scene.LevelService().CurrentBall()->Object().Name(), "TennisBall");
    // The next try's ball: the ball is thrown at the first domino as a finger would.
    Ball::ClickBall* first = scene.LevelService().CurrentBall();
    const App::BallDrag drag(*scene.Camera());
    for (int i = 0; i < 900 && session->InterfaceCovers(drag.ScreenOf(first->StartPoint())); ++i)
        session->Frame();
    const Platform::Vector3 from = first->StartPoint();
    Platform::Vector3 away =
        from - scene.LevelService().CurrentGrid()->Cells().front()->GetTransform().Position();
    away.y = 0.0f;
    scene.LevelService().CurrentGrid()->SetTryCount(3);
    drag.Script(session->Script(), from, from + away.Normalized() * 0.9f, 12);
    while (!session->Script().Done())
        session->Frame();
    ASSERT_TRUE(first->IsFired());
    // The turn ends as the flow ends it; the next ball comes 0.3 s later.
    scene.LevelService().NextTry();
    for (int i = 0; i < 60 && scene.LevelService().CurrentBall() == first; ++i)
        session->Frame();
    ASSERT_NE(scene.LevelService().CurrentBall(), first);
    EXPECT_EQ(scene.LevelService().CurrentBall()->Object().Name(), "TennisBall");
    session->Composition().Project().Store().Flush();
    session.reset();

    // A new process on the same data.
    session = std::make_unique<App::GameSession>(o);
    ASSERT_TRUE(session->WaitForGameScene());
    auto& again = *session->Composition().GameScene();
    EXPECT_EQ(again.Shopping().SelectedBall(), "Tennis");
    ASSERT_NE(again.LevelService().CurrentBall(), nullptr);
    EXPECT_EQ(again.LevelService().CurrentBall()->Object().Name(), "TennisBall");
}

// The bar under play shows the ball in play, and the new one as soon as the selection changes.
TEST(ShopScreen, TheBarUnderPlayShowsTheSelectedBall) {
    LevelRig rig({}, 1, {}, "Tennis");
    ASSERT_TRUE(rig.Session().WaitForUi());
    Screens::PanelsController& panels = rig.Session().Composition().Ui()->Panels();
    for (int i = 0; i < 900 && !panels.IsOpen<Screens::BottomPanel>(); ++i)
        rig.Frames(1);
    ASSERT_TRUE(panels.IsOpen<Screens::BottomPanel>());
    const Screens::BottomPanel& bar = panels.GetPanel<Screens::BottomPanel>();
    Economy::ShoppingService& shopping = rig.Scene().Shopping();
    ASSERT_NE(shopping.GetBall("Tennis")->Image(), nullptr);
    EXPECT_EQ(bar.BallImage().GetTexture(), shopping.GetBall("Tennis")->Image());
    EXPECT_TRUE(bar.BallImage().Object().ActiveInHierarchy());
    ASSERT_TRUE(shopping.PresentBall("Saturn"));
    EXPECT_EQ(bar.BallImage().GetTexture(), shopping.GetBall("Saturn")->Image());
}
