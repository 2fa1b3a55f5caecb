#pragma once

#include "platform/core/Event.h"

namespace Util {

// Raises OnLevelFinished when the player wins a level (the game flow).
class ILevelProgress {
public:
    Platform::Event<> OnLevelFinished;

protected:
    ~ILevelProgress() = default;
};

// The count of levels completed (the game flow).
class IGameStatsProvider {
public:
    virtual int LastCompletedLevel() const = 0;

protected:
    ~IGameStatsProvider() = default;
};

// Raised when an advertisement is shown and when one is clicked (the integration service).
class IImpressionsAndClicksCounter {
public:
    Platform::Event<> OnImpression;
    Platform::Event<> OnAddClick;

protected:
    ~IImpressionsAndClicksCounter() = default;
};

} // namespace Util
