/*
 * Holds the ball catalogue, the set of opened balls and the selected one, and sells or presents
 * balls. The constructor guarantees a non-empty catalogue with at least one ball open by default,
 * which the fallbacks in later methods depend on. Initialize then replaces the first-start state
 * with the stored one. OpenBall, PresentBall, SelectBall and CloseBall change that state and save
 * it. Pointers handed out lead into the catalogue, so its vector must not grow or be reordered
 * after construction.
 */
#include "economy/ShoppingService.h"

#include "economy/CrystalService.h"
#include "platform/core/IRandom.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteSettingsHandler.h"
#include "util/ListText.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace Economy {

namespace {
// A price list with nothing in it sells nothing.
constexpr std::int32_t NO_PRICE = std::numeric_limits<std::int32_t>::max();
} // namespace

ShoppingService::ShoppingService(const Remote::RemoteSettingsHandler& settings, std::vector<BallItem> items,
                                 CrystalService& crystalService, Platform::KeyValueStore& store,
                                 Platform::IRandom& random)
    : _settings(settings), _crystalService(crystalService), _ballitems(std::move(items)), _store(store),
      _random(random) {
    if (_ballitems.empty()) {
        Platform::Log::Warning("ball catalogue: no ball record; the plain ball stands in");
        _ballitems.emplace_back("Ball", FallbackPrefab, FallbackPrefab, BallItem::REGULAR_PAGE, true,
                                ItemShopRecieveMethod::None);
    }
    // Without such a ball there would be nothing to select on a first start, so the first record
    // is opened.
    if (std::none_of(_ballitems.begin(), _ballitems.end(),
                     [](const BallItem& b) { return b.OpenedByDefault(); })) {
        Platform::Log::Warning("ball catalogue: no ball is open by default; \"" + _ballitems.front().Name() +
                               "\" is");
        _ballitems.front().SetOpenedByDefault(true);
    }
    NumberPages();
    _unbuyed.reserve(_ballitems.size());
    // Until the stored state is read: the first start's.
    _selectedBall = FirstOpenedByDefault().Name();
    for (const BallItem& b : _ballitems)
        if (b.OpenedByDefault()) _openedBalls.insert(b.Name());
}

// Sorts pointers by page and then asset name, leaving the catalogue itself in record order. Two
// planets on one page and one on the next get 0, 1 and 2, while regular balls count separately
// from 0.
void ShoppingService::NumberPages() {
    std::vector<BallItem*> sorted;
    sorted.reserve(_ballitems.size());
    for (BallItem& b : _ballitems)
        sorted.push_back(&b);
    std::stable_sort(sorted.begin(), sorted.end(), [](const BallItem* a, const BallItem* b) {
        if (a->PageNumber() != b->PageNumber()) return a->PageNumber() < b->PageNumber();
        return a->AssetName() < b->AssetName();
    });
    // Planets share one count across their pages: it is their index into "planetPrices".
    std::int32_t regular = 0, planets = 0;
    for (BallItem* b : sorted)
        b->SetIndexOnPage(b->IsRegular() ? regular++ : planets++);
}

void ShoppingService::Initialize() {
    Platform::Log::Dev("shopping service inited");
    ReadPrefs();
}

void ShoppingService::ReadPrefs() {
    const std::vector<std::string> stored = Util::ListText::Split(_store.GetString(OPENED_BALLS, ""));
    const std::string selected = _store.GetString(SELECTED_BALL, "");
    // A stored name that the catalogue no longer has falls back to the first default ball.
    _selectedBall = !selected.empty() && GetBall(selected) ? selected : FirstOpenedByDefault().Name();
    _openedBalls.clear();
    for (const std::string& name : stored)
        if (GetBall(name)) _openedBalls.insert(name);
    // Added after the stored names, so a ball that became a default one later is open for existing
    // players too.
    for (const BallItem& b : _ballitems)
        if (b.OpenedByDefault()) _openedBalls.insert(b.Name());
}

void ShoppingService::SavePrefs() {
    std::vector<std::string> owned;
    // Written in catalogue order, whatever order the balls were opened in.
    for (const BallItem& b : _ballitems)
        if (IsOpened(b.Name())) owned.push_back(b.Name());
    _store.SetString(SELECTED_BALL, _selectedBall);
    _store.SetString(OPENED_BALLS, Util::ListText::Join(owned));
}

// A planet's price depends on its index, a regular ball's on how many regular balls are owned; a
// null item is priced as a regular ball.
std::int32_t ShoppingService::GetBallPrice(const BallItem* ballItem) const {
    if (ballItem && !ballItem->IsRegular()) {
        const auto& prices = _settings.PlanetPrices();
        if (prices.empty()) return NO_PRICE;
        std::int32_t i = ballItem->IndexOnPage();
        // A planet beyond the end of the list costs the first price.
        if (i < 0 || i >= static_cast<std::int32_t>(prices.size())) i = 0;
        return prices[static_cast<std::size_t>(i)];
    }
    const auto& prices = _settings.BallOpenPrices();
    if (prices.empty()) return NO_PRICE;
    const auto owned = std::count_if(_ballitems.begin(), _ballitems.end(), [this](const BallItem& b) {
        return b.IsRegular() && IsOpened(b.Name());
    });
    // The first owned ball does not count. With prices 100, 200, 300, one owned ball gives 100 and
    // three give 300; with five the index is held at the last entry, again 300.
    const std::size_t i = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(owned - 1, 0)), prices.size() - 1);
    return prices[i];
}

std::int32_t ShoppingService::GetBallPrice(std::string_view ballName) const {
    const BallItem* item = GetBall(ballName);
    // -1 marks an unknown name and is not a price; callers must test for it before comparing
    // amounts.
    return item ? GetBallPrice(item) : -1;
}

bool ShoppingService::CheckEnoughMoney() const {
    return _crystalService.CollectedCount() >= GetBallPrice(&_ballitems.front());
}

bool ShoppingService::IsAllBallsOpen() const {
    // Comparing sizes is enough because only names found in the catalogue are ever inserted; it
    // relies on ball names being unique.
    return _openedBalls.size() == _ballitems.size();
}

bool ShoppingService::OpenBall(std::string_view ballName) {
    const BallItem* item = GetBall(ballName);
    if (!item) {
        Platform::Log::Warning("shop: no ball \"" + std::string(ballName) + "\" to open");
        return false;
    }
    // The price is taken before the insert, since owning one more regular ball moves the price on.
    // If Buy refuses, nothing is changed or saved.
    if (!_crystalService.Buy(GetBallPrice(item))) return false;
    _openedBalls.insert(item->Name());
    SavePrefs();
    return true;
}

bool ShoppingService::PresentBall(std::string_view ballName) {
    const BallItem* item = GetBall(ballName);
    if (!item || IsOpened(ballName)) return false;
    // Must precede SelectBall, which ignores a ball that is not open.
    _openedBalls.insert(item->Name());
    SelectBall(ballName);
    SavePrefs();
    return true;
}

void ShoppingService::SelectBall(std::string_view ballName) {
    if (!IsOpened(ballName)) return;
    // Set before the event, so listeners that ask for the selected ball already get the new one.
    // Choosing the same ball again raises the event too.
    _selectedBall = std::string(ballName);
    onBallChanged.Raise(SelectedBallItem());
    SavePrefs();
}

// A ball open by default comes back at the next ReadPrefs.
void ShoppingService::CloseBall(std::string_view ballName) {
    if (auto it = _openedBalls.find(ballName); it != _openedBalls.end()) _openedBalls.erase(it);
    SavePrefs();
}

std::string ShoppingService::GetRandomUnbuyedBall() {
    // Rebuilt on every call in a member buffer, which saves an allocation. Planets take part as
    // well; with everything open the result is an empty name.
    _unbuyed.clear();
    for (const BallItem& b : _ballitems)
        if (!IsOpened(b.Name())) _unbuyed.push_back(b.Name());
    if (_unbuyed.empty()) return {};
    return _unbuyed[static_cast<std::size_t>(_random.Range(0, static_cast<int>(_unbuyed.size())))];
}

// Works on the store only; the balls in memory stay until ReadPrefs, and a SavePrefs before that
// writes them back.
void ShoppingService::ResetData() {
    _store.SetString(SELECTED_BALL, "");
    _store.SetString(OPENED_BALLS, "");
}

// The page comes in record order, not sorted by IndexOnPage.
std::vector<const BallItem*> ShoppingService::GetBalls(std::int32_t pageNumber) const {
    std::vector<const BallItem*> page;
    for (const BallItem& b : _ballitems)
        if (b.PageNumber() == pageNumber) page.push_back(&b);
    return page;
}

const BallItem* ShoppingService::GetBall(std::string_view ballName) const {
    for (const BallItem& b : _ballitems)
        if (b.Name() == ballName) return &b;
    return nullptr;
}

const BallItem& ShoppingService::SelectedBallItem() const {
    const BallItem* item = GetBall(_selectedBall);
    return item ? *item : FirstOpenedByDefault();
}

const BallItem& ShoppingService::FirstOpenedByDefault() const {
    for (const BallItem& b : _ballitems)
        if (b.OpenedByDefault()) return b;
    return _ballitems.front();
}

} // namespace Economy
