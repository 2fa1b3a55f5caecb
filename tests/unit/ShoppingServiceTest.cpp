/*
 * Exercises the ball collection: page numbering, prices, purchases, gifts, selection, what is
 * stored, and the reader that turns JSON records into balls. The fixture builds a chain in which
 * remote settings and the store feed the crystal wallet, and the wallet feeds the shop. Start()
 * tears that chain down and rebuilds it on the same folder, but does not flush, so a test that
 * needs its stored state to survive calls Flush() first. Ball change events are collected by name
 * in _changed, starting anew with each Start().
 */
#include "economy/ShoppingService.h"
#include "economy/BallItemRecords.h"
#include "economy/CrystalService.h"

#include "platform/core/IRandom.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteSettingsHandler.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
using Economy::BallItem;
using Economy::BallItemRecords;
using Economy::ItemShopRecieveMethod;
using Economy::ShoppingService;
using TestSupport::LogCapture;
using TestSupport::TempDataFolder;

// Records in loader order: asset names decide the order within a page.
std::vector<BallItem> Catalogue() {
    // Seven regular balls on page 0 and six planets over pages 1 and 2, with Classic the one ball
    // open by default. Comet is listed before Moon on purpose: 60-Moon sits on page 1 and must be
    // numbered first, so numbering by list position would show up as an error.
    return {
        {"01-Classic", "Ball", "Classic", 0, true, ItemShopRecieveMethod::None},
        {"02-Soccer", "SoccerBall", "Soccer", 0, false, ItemShopRecieveMethod::None},
        {"03-Marble", "MarbleBall", "Marble", 0, false, ItemShopRecieveMethod::None},
        {"04-Tennis", "TennisBall", "Tennis", 0, false, ItemShopRecieveMethod::None},
        {"05-Golf", "GolfBall", "Golf", 0, false, ItemShopRecieveMethod::None},
        {"06-Candy", "CandyBall", "Candy", 0, false, ItemShopRecieveMethod::None},
        {"07-Lava", "LavaBall", "Lava", 0, false, ItemShopRecieveMethod::None},
        {"51-Mercury", "MercuryBall", "Mercury", 1, false, ItemShopRecieveMethod::BuyByCrystalls},
        {"52-Venus", "VenusBall", "Venus", 1, false, ItemShopRecieveMethod::BuyByCrystalls},
        {"53-Earth", "EarthBall", "Earth", 1, false, ItemShopRecieveMethod::BuyByCrystalls},
        {"54-Mars", "MarsBall", "Mars", 1, false, ItemShopRecieveMethod::BuyByCrystalls},
        // A second planet page continues the planets' count.
        {"70-Comet", "CometBall", "Comet", 2, false, ItemShopRecieveMethod::None},
        {"60-Moon", "MoonBall", "Moon", 1, false, ItemShopRecieveMethod::SubscribeInstagram},
    };
}

// The collection over a temporary data folder with the default price lists; Start() is a new process.
class ShoppingServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }

    void Start(const std::string& remote = "{}") {
        // Released from the shop inwards, because each object was built on references to those
        // released after it. The old store goes last, when its replacement is assigned below.
        _shop.reset();
        _crystals.reset();
        _settings.reset();
        _remoteSettings.reset();
        // Written before the settings objects are built on this path. The default "{}" names no
        // price list, which leaves the built-in ones in force.
        _folder.Write("remote-settings.json", remote);
        _store = std::make_unique<Platform::KeyValueStore>(_folder.Path());
        _remoteSettings = std::make_unique<Platform::FileRemoteSettings>(
            _folder.Path() / "remote-settings.json", _dispatcher);
        _settings = std::make_unique<Remote::RemoteSettingsHandler>(*_remoteSettings, *_store);
        _crystals = std::make_unique<Economy::CrystalService>(*_settings, *_store);
        _crystals->Initialize();
        _shop = std::make_unique<ShoppingService>(*_settings, Catalogue(), *_crystals, *_store, _random);
        _shop->Initialize();
        // Cleared and subscribed after Initialize(), so _changed holds what the test itself causes
        // and nothing from loading.
        _changed.clear();
        _shop->onBallChanged.Subscribe([this](const BallItem& item) { _changed.push_back(item.Name()); });
    }
    // Presents the difference to the current count, so the argument is the resulting balance: at
    // 899, Balance(900) presents 1.
    void Balance(int crystals) { _crystals->PresentCrystals(crystals - _crystals->CollectedCount(), false); }

    // Members are destroyed in reverse order: the shop goes before the wallet, settings and store
    // it uses, and the folder goes last.
    TempDataFolder _folder;
    LogCapture _logs;
    Platform::MainThreadDispatcher _dispatcher;
    // A fixed seed makes the random draws repeat from run to run. Start() does not reseed it.
    Platform::SeededRandom _random{7};
    std::unique_ptr<Platform::KeyValueStore> _store;
    std::unique_ptr<Platform::FileRemoteSettings> _remoteSettings;
    std::unique_ptr<Remote::RemoteSettingsHandler> _settings;
    std::unique_ptr<Economy::CrystalService> _crystals;
    std::unique_ptr<ShoppingService> _shop;
    std::vector<std::string> _changed;
};

TEST_F(ShoppingServiceTest, PagesAreNumberedByPageThenAssetNameAndPlanetsCountAcrossPages) {
    // Regular balls 0.. on page 0; planets share one count over pages 1 and 2, Moon's file coming after
    // Mars and before the second page's Comet.
    for (const auto& [name, index] : std::vector<std::pair<std::string, int>>{
             {"Classic", 0}, {"Lava", 6}, {"Mercury", 0}, {"Mars", 3}, {"Moon", 4}, {"Comet", 5}})
        EXPECT_EQ(_shop->GetBall(name)->IndexOnPage(), index) << name;
    // The catalogue keeps the loader's order; a page lists its records in it.
    EXPECT_EQ(_shop->BallItems().back().Name(), "Moon");
    // Comet shares the planets' count but stands on page 2, so page 1 lists five balls, with Moon,
    // at index 4, as its last.
    const auto planets = _shop->GetBalls(1);
    ASSERT_EQ(planets.size(), 5u);
    EXPECT_EQ(planets.back()->Name(), "Moon");
}

TEST_F(ShoppingServiceTest, RegularPriceStepsWithEveryRegularBallOwnedAndStaysOnTheLastEntry) {
    // "1000,1250,1500,2000,2500": one owned (the default ball) costs the first entry.
    Balance(100000);
    // The entry is the number of regular balls owned minus one, held at the last entry. Classic
    // alone gives entry 0, 1000; with Soccer it is entry 1, 1250; with five owned it is entry 4,
    // 2500, and it stays there. The six purchases cost 10750 together, so the balance cannot be
    // what stops one.
    const std::vector<int> expected{1000, 1250, 1500, 2000, 2500, 2500, 2500};
    const std::vector<std::string> regular{"Soccer", "Marble", "Tennis", "Golf", "Candy", "Lava"};
    for (std::size_t i = 0; i < regular.size(); ++i) {
        EXPECT_EQ(_shop->BallPrice(), expected[i]) << "after " << i << " bought";
        const int before = _crystals->CollectedCount();
        // Asserted, because each later price depends on this purchase having gone through.
        ASSERT_TRUE(_shop->OpenBall(regular[i]));
        EXPECT_EQ(_crystals->CollectedCount(), before - expected[i]);
    }
    EXPECT_EQ(_shop->BallPrice(), 2500);
    // Planets owned leave the regular price alone.
    const int price = _shop->BallPrice();
    ASSERT_TRUE(_shop->OpenBall("Venus"));
    ASSERT_TRUE(_shop->OpenBall("Earth"));
    EXPECT_EQ(_shop->BallPrice(), price);
}

TEST_F(ShoppingServiceTest, PlanetPricesComeFromTheirIndexAndAnIndexBeyondTheListCostsTheFirst) {
    // The list has four entries for planet indices 0 to 3: Venus, index 1, costs 3000 and Mars,
    // index 3, costs 900.
    Start(R"({"planetPrices": "2500,3000,3500,900"})");
    EXPECT_EQ(_shop->GetBallPrice("Mars"), 900);
    EXPECT_EQ(_shop->GetBallPrice("Venus"), 3000);
    // Moon (4) and Comet (5) lie beyond a list of four.
    EXPECT_EQ(_shop->GetBallPrice("Moon"), 2500);
    // Unlike the regular price, which stays on its last entry, a planet past the end goes back to
    // the first, 2500.
    EXPECT_EQ(_shop->GetBallPrice("Comet"), 2500);
    // An unknown name gives -1, so callers must test for it before using the result as a price.
    EXPECT_EQ(_shop->GetBallPrice("Nothing"), -1);
    // The default list: the fourth planet costs 900.
    Start();
    EXPECT_EQ(_shop->GetBallPrice("Mars"), 900);
}

TEST_F(ShoppingServiceTest, APurchaseTheWalletRefusesChangesNothing) {
    // One crystal short: Mars costs 900 and the next regular ball 1000, so neither can be bought.
    Balance(899);
    EXPECT_FALSE(_shop->IsBallBuyingAvailable());
    EXPECT_FALSE(_shop->OpenBall("Mars"));
    EXPECT_FALSE(_shop->IsOpened("Mars"));
    EXPECT_EQ(_crystals->CollectedCount(), 899);
    // The refusal writes nothing, and Classic is owned without having been stored, so the key does
    // not exist yet.
    EXPECT_FALSE(_store->HasKey(ShoppingService::OPENED_BALLS));
    Balance(900);
    EXPECT_TRUE(_shop->OpenBall("Mars"));
    EXPECT_EQ(_crystals->CollectedCount(), 0);
    // Bought, not selected.
    EXPECT_EQ(_shop->SelectedBall(), "Classic");
    EXPECT_TRUE(_changed.empty());
    // The first write holds the whole owned set, the default ball included, in name order.
    EXPECT_EQ(_store->GetString(ShoppingService::OPENED_BALLS), "Classic,Mars");
}

TEST_F(ShoppingServiceTest, PresentAndSelectRaiseTheChangeOnlyForWhatTheyChange) {
    // A gift both opens the ball and selects it, whereas a purchase only opens it.
    EXPECT_TRUE(_shop->PresentBall("Soccer"));
    EXPECT_EQ(_shop->SelectedBall(), "Soccer");
    EXPECT_EQ(_changed, std::vector<std::string>{"Soccer"});
    // An owned ball is no gift: false, nothing selected, nothing raised.
    _shop->SelectBall("Classic");
    _changed.clear();
    EXPECT_FALSE(_shop->PresentBall("Soccer"));
    EXPECT_EQ(_shop->SelectedBall(), "Classic");
    EXPECT_TRUE(_changed.empty());
    // A ball not owned cannot be selected; an owned one is, again and again.
    _shop->SelectBall("Marble");
    EXPECT_EQ(_shop->SelectedBall(), "Classic");
    EXPECT_TRUE(_changed.empty());
    // Classic is already selected, yet the event is raised again, so listeners must cope with a
    // repeated name.
    _shop->SelectBall("Classic");
    EXPECT_EQ(_changed, std::vector<std::string>{"Classic"});
    // Both keys written, the selection first.
    EXPECT_EQ(_store->GetString(ShoppingService::SELECTED_BALL), "Classic");
    EXPECT_EQ(_store->GetString(ShoppingService::OPENED_BALLS), "Classic,Soccer");
}

TEST_F(ShoppingServiceTest, StoredStateDropsUnknownNamesAndDefaultOpenBallsComeBackAtEveryStart) {
    // Planted directly in the store behind the running shop. The flush puts it on disk, where the
    // next Start() finds it.
    _store->SetString(ShoppingService::OPENED_BALLS, "Soccer,Retired");
    _store->SetString(ShoppingService::SELECTED_BALL, "Retired");
    _store->Flush();
    Start();
    // Classic is owned although the stored text lacks it, and Retired is dropped because no record
    // has that name.
    EXPECT_EQ(_shop->OpenedBalls(), (std::set<std::string, std::less<>>{"Classic", "Soccer"}));
    // A selection the catalogue does not know falls back to the first default-open ball.
    EXPECT_EQ(_shop->SelectedBall(), "Classic");
    // Nothing is written back until something changes; then the unknown name is gone.
    EXPECT_EQ(_store->GetString(ShoppingService::OPENED_BALLS), "Soccer,Retired");
    _shop->SelectBall("Soccer");
    EXPECT_EQ(_store->GetString(ShoppingService::OPENED_BALLS), "Classic,Soccer");
    // The default ball is owned even with an empty stored list, and a reset writes the first start.
    _shop->ResetData();
    // Start() opens the folder with a new store, so the reset has to reach the disk first.
    _store->Flush();
    Start();
    EXPECT_TRUE(_shop->IsOpened("Classic"));
    EXPECT_EQ(_shop->SelectedBall(), "Classic");
    EXPECT_EQ(_shop->OpenedBalls().size(), 1u);
}

TEST_F(ShoppingServiceTest, RandomUnbuyedBallAndAllOpen) {
    Balance(1000000);
    std::set<std::string> drawn;
    // Two hundred draws over 12 candidates make it very unlikely that one is missed, and the fixed
    // seed keeps the outcome the same in each run.
    for (int i = 0; i < 200; ++i)
        drawn.insert(_shop->GetRandomUnbuyedBall());
    EXPECT_FALSE(drawn.count("Classic"));
    EXPECT_EQ(drawn.size(), _shop->BallItems().size() - 1);
    for (const BallItem& b : _shop->BallItems())
        if (!_shop->IsOpened(b.Name())) {
            // PresentBall is tried when OpenBall returns false, so a ball the shop refuses to sell
            // still ends up owned.
            ASSERT_TRUE(_shop->OpenBall(b.Name()) || _shop->PresentBall(b.Name()));
        }
    EXPECT_TRUE(_shop->IsAllOpen());
    // With nothing left to draw the result is an empty string, which is no ball's name, so callers
    // must check for it.
    EXPECT_EQ(_shop->GetRandomUnbuyedBall(), "");
    _shop->CloseBall("Lava");
    EXPECT_FALSE(_shop->IsAllOpen());
    // Lava is now the single unowned ball, which makes the random draw certain.
    EXPECT_EQ(_shop->GetRandomUnbuyedBall(), "Lava");
}

// Stands outside the fixture, because it needs catalogues of its own: one with no records, and one
// whose single ball is not open by default.
TEST(ShoppingServiceCatalogue, ACatalogueWithoutADefaultBallOrWithoutRecordsStillHasOne) {
    LogCapture logs;
    TempDataFolder folder;
    Platform::MainThreadDispatcher dispatcher;
    Platform::KeyValueStore store(folder.Path());
    Platform::FileRemoteSettings remote(folder.Path() / "none.json", dispatcher);
    Remote::RemoteSettingsHandler settings(remote, store);
    Economy::CrystalService crystals(settings, store);
    Platform::SeededRandom random;
    ShoppingService none(settings, {}, crystals, store, random);
    none.Initialize();
    // Even an empty catalogue yields an item with a prefab to show, so callers need not handle a
    // missing selection.
    EXPECT_EQ(none.SelectedBallItem().Prefab(), ShoppingService::FallbackPrefab);
    ShoppingService closed(settings, {{"a", "A", "A", 0, false, ItemShopRecieveMethod::None}}, crystals,
                           store, random);
    closed.Initialize();
    // The record says closed, but the shop opens it so that the player has a ball, and logs a
    // warning about it.
    EXPECT_TRUE(closed.IsOpened("A"));
    EXPECT_TRUE(!logs.Warnings({"no ball is open by default"}).empty());
}

// The records reader: a broken record is named and left out, the others load.
TEST(BallItemRecordsTest, ParsesRecordsAndRefusesBrokenOnes) {
    LogCapture logs;
    const auto good = BallItemRecords::Parse(
        R"({"ballPrefab":"EarthBall","ballName":"Earth","pageNumber":1,"openedByDefault":false,
            "specialSprite":"balls/Follow.png","recieveMethod":2})",
        "earth.json", "53-Earth");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Name(), "Earth");
    // The asset name comes from the last argument, not from the JSON text. It matters because
    // numbering within a page sorts by it.
    EXPECT_EQ(good->AssetName(), "53-Earth");
    EXPECT_EQ(good->PageNumber(), 1);
    EXPECT_TRUE(good->IsForFollowing());
    EXPECT_EQ(good->SpecialSpriteFile(), "balls/Follow.png");
    struct Case {
        const char* text;
        const char* says;
    };
    // Each text breaks one rule, and the second string is the part of the warning that must name
    // it. Commas are refused in ball names because owned balls are stored as one comma-separated
    // text, where "Red,Blue" would read back as two names.
    for (const Case& c : std::vector<Case>{
             {"not json", "not valid JSON"},
             {"[1,2]", "is not a ball record"},
             {R"({"ballName":"A","pageNumber":0})", "ballPrefab"},
             {R"({"ballPrefab":"A","ballName":"Red,Blue","pageNumber":0})", "commas"},
             {R"({"ballPrefab":"A","ballName":"","pageNumber":0})", "commas"},
             {R"({"ballPrefab":"A","ballName":"A","pageNumber":-1})", "pageNumber"},
             {R"({"ballPrefab":"A","ballName":"A","pageNumber":0,"recieveMethod":7})", "recieveMethod"},
             {R"({"ballPrefab":"A","ballName":"A","pageNumber":"one"})", "pageNumber"},
         }) {
        // Cleared for each case, so a warning left by an earlier one cannot satisfy the checks.
        logs.Clear();
        EXPECT_FALSE(BallItemRecords::Parse(c.text, "bad.json", "bad")) << c.text;
        EXPECT_TRUE(!logs.Warnings({"bad.json"}).empty()) << c.text;
        EXPECT_TRUE(!logs.Warnings({c.says}).empty()) << c.text;
    }
    EXPECT_FALSE(
        BallItemRecords::Parse(std::string(BallItemRecords::MAX_RECORD_BYTES + 1, ' '), "big.json", "big"));

    // A folder: file-name order, a repeated name keeps its first record.
    TempDataFolder folder;
    // Written out of name order, so the result shows that loading sorts by file name. a.json comes
    // first, b.json takes the name "Same", c.json repeats it and is left out, and d.json is not
    // valid JSON, which leaves two records.
    folder.Write("b.json", R"({"ballPrefab":"B","ballName":"Same","pageNumber":0})");
    folder.Write("a.json", R"({"ballPrefab":"A","ballName":"First","pageNumber":0,"openedByDefault":true})");
    folder.Write("c.json", R"({"ballPrefab":"C","ballName":"Same","pageNumber":0})");
    folder.Write("d.json", "{");
    const auto items = BallItemRecords::Load(folder.Path(), folder.Path());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Name(), "First");
    EXPECT_EQ(items[1].Prefab(), "B");
    EXPECT_TRUE(!logs.Warnings({"again"}).empty());
}

} // namespace
