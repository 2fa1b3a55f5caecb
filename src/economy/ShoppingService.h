#pragma once

#include "economy/BallItem.h"
#include "platform/core/Event.h"
#include "util/IInitializable.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class IRandom;
class KeyValueStore;
} // namespace Platform
namespace Remote {
class RemoteSettingsHandler;
}

namespace Economy {

class CrystalService;

// The ball collection: the catalogue of every ball, which are owned, which one is thrown, what the next
// ball costs, and the purchase against the wallet. Regular balls (page 0) all cost the same at a given
// moment, a price that rises with the regular balls owned (remote "ballOpenPrices"); planet balls (pages
// 1 and up) each have their own price (remote "planetPrices", by their index across those pages) or are
// given for following the studio. Ownership and selection are stored under "openedBalls" (names joined
// by commas) and "selectedBall", both written by every change, not flushed.
class ShoppingService : public Util::IInitializable {
public:
    static constexpr const char* OPENED_BALLS = "openedBalls";
    static constexpr const char* SELECTED_BALL = "selectedBall";

    // The records in the loader's order, which is the catalogue's order. Without any record the game's
    // plain ball stands in; without a default-open record the first one is opened by default (both
    // with a warning): a player always has a ball.
    ShoppingService(const Remote::RemoteSettingsHandler& settings, std::vector<BallItem> items,
                    CrystalService& crystalService, Platform::KeyValueStore& store,
                    Platform::IRandom& random);
    ShoppingService(const ShoppingService&) = delete;
    ShoppingService& operator=(const ShoppingService&) = delete;

    // The template name of the record that stands in when there is none.
    static constexpr const char* FallbackPrefab = "Ball";

    void Initialize() override;
    // Reads the stored ownership and selection (Initialize does); writes nothing.
    void ReadPrefs();

    // The price of a ball: a planet's own, or the next regular ball's for a regular record or none.
    std::int32_t GetBallPrice(const BallItem* ballItem) const;
    // -1 when the catalogue has no such ball.
    std::int32_t GetBallPrice(std::string_view ballName) const;
    std::int32_t BallPrice() const { return GetBallPrice(static_cast<const BallItem*>(nullptr)); }
    // The balance pays for the next regular ball.
    bool CheckEnoughMoney() const;
    bool IsBallBuyingAvailable() const { return CheckEnoughMoney(); }
    bool IsAllBallsOpen() const;
    bool IsAllOpen() const { return IsAllBallsOpen(); }

    // The purchase; false and nothing changed when the wallet refuses. It does not select the ball.
    bool OpenBall(std::string_view ballName);
    // A free gift, owned and selected at once; false and nothing changed when it is owned already.
    bool PresentBall(std::string_view ballName);
    // An owned ball becomes the thrown one (onBallChanged is raised even when it already was).
    void SelectBall(std::string_view ballName);
    void CloseBall(std::string_view ballName);
    // Empty when every ball is owned.
    std::string GetRandomUnbuyedBall();
    // Writes the first-start state of both keys (the state in memory stays).
    void ResetData();

    // The records of one page, in catalogue order.
    std::vector<const BallItem*> GetBalls(std::int32_t pageNumber) const;
    // Null when the catalogue has no such ball.
    const BallItem* GetBall(std::string_view ballName) const;
    const std::vector<BallItem>& BallItems() const { return _ballitems; }
    const std::set<std::string, std::less<>>& OpenedBalls() const { return _openedBalls; }
    bool IsOpened(std::string_view ballName) const { return _openedBalls.contains(ballName); }
    const std::string& SelectedBall() const { return _selectedBall; }
    const BallItem& SelectedBallItem() const;

    // Raised by SelectBall with the newly selected record (its template is named by Prefab()).
    Platform::Event<const BallItem&> onBallChanged;

private:
    void SavePrefs();
    void NumberPages();
    const BallItem& FirstOpenedByDefault() const;

    std::set<std::string, std::less<>> _openedBalls;
    std::string _selectedBall;
    const Remote::RemoteSettingsHandler& _settings;
    CrystalService& _crystalService;
    std::vector<BallItem> _ballitems; // catalogue order; names are unique
    std::vector<std::string> _unbuyed;
    Platform::KeyValueStore& _store;
    Platform::IRandom& _random;
};

} // namespace Economy
