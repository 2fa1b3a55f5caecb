/*
 * Picks prizes for the reward chest and counts the boxes opened. The constructor makes sure at
 * least one crystals reward exists, and the draws rely on that for a non-empty list and a valid
 * filler. The service owns the rewards and hands out plain pointers, which stay valid as long as
 * it lives because the list does not change after construction. Ownership of balls is asked anew
 * through BallsToWin.
 */
#include "economy/RewardService.h"

#include "economy/BallReward.h"
#include "economy/CrystalsReward.h"
#include "platform/core/IRandom.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <limits>

namespace Economy {

RewardService::RewardService(std::vector<std::unique_ptr<RewardBase>> rewards, CrystalService& crystals,
                             ShoppingService& shopping, Platform::KeyValueStore& store,
                             Platform::IRandom& random)
    : _rewards(std::move(rewards)), _shoppingService(shopping), _store(store), _random(random) {
    for (const auto& reward : _rewards)
        if (reward->IsCrystals()) {
            _firstCrystals = reward.get();
            break;
        }
    if (!_firstCrystals) {
        _rewards.insert(_rewards.begin(), std::make_unique<CrystalsReward>("crystals", "", "", crystals));
        _firstCrystals = _rewards.front().get();
    }
}

RewardService::~RewardService() = default;

void RewardService::Initialize() {
    const std::int32_t opened = _store.GetInt(PRIZES_OPEN, 0);
    if (opened < 0)
        Platform::Log::Warning("stored \"PrizesOpen\" " + std::to_string(opened) + " below 0; read as 0");
    _prizesOpen = std::max(opened, 0);
}

void RewardService::OpenPrize() {
    // The count stops at the largest int32 instead of overflowing.
    if (_prizesOpen < std::numeric_limits<std::int32_t>::max()) ++_prizesOpen;
    _store.SetInt(PRIZES_OPEN, _prizesOpen);
}

// Draws from all records, balls already owned included.
RewardBase* RewardService::RandomReward() {
    return _rewards[static_cast<std::size_t>(_random.Range(0, static_cast<int>(_rewards.size())))].get();
}

std::vector<BallReward*> RewardService::BallsToWin() const {
    std::vector<BallReward*> balls;
    for (const auto& reward : _rewards)
        if (const BallReward* ball = reward->AsBall(); ball && !ball->IsOwned())
            balls.push_back(const_cast<BallReward*>(ball));
    return balls;
}

BallReward* RewardService::RandomBall() {
    if (_allOpened) return nullptr;
    const std::vector<BallReward*> balls = BallsToWin();
    if (balls.empty()) {
        // The flag latches: later calls return null without looking at the balls again.
        _allOpened = true;
        return nullptr;
    }
    return balls[static_cast<std::size_t>(_random.Range(0, static_cast<int>(balls.size())))];
}

BallReward* RewardService::MarbleBall() {
    for (BallReward* ball : BallsToWin())
        if (ball->BallName() == MARBLE) return ball;
    return nullptr;
}

std::vector<RewardBase*> RewardService::RandomRewards(int count, bool onlyCrystals) {
    std::vector<RewardBase*> slots(static_cast<std::size_t>(std::max(count, 0)), _firstCrystals);
    if (slots.empty()) return slots;
    if (onlyCrystals) {
        // Index 4 is the middle of nine boxes and needs at least five slots. The slot becomes null
        // once the ball is owned, so callers have to expect an empty one.
        if (slots.size() > 4) slots[4] = MarbleBall();
        return slots;
    }
    const std::vector<BallReward*> balls = BallsToWin();
    if (!balls.empty()) {
        // Range needs a positive count here; zero and negative counts have left through the empty
        // check.
        const int slot = _random.Range(0, count);
        slots[static_cast<std::size_t>(slot)] =
            balls[static_cast<std::size_t>(_random.Range(0, static_cast<int>(balls.size())))];
    }
    return slots;
}

void RewardService::ResetPrefs() {
    _store.SetInt(PRIZES_OPEN, 0);
}

} // namespace Economy
