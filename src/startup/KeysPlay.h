#pragma once

#include "economy/IKeysPlay.h"

namespace Levels {
class GameFlowService;
class LevelService;
} // namespace Levels
namespace Integration {
class IntegrationService;
}

namespace Startup {

// The keys' view of play: the flow's level and pause, the level service's stages, the reports.
class KeysPlay final : public Economy::IKeysPlay {
public:
    KeysPlay(Levels::GameFlowService& flow, Levels::LevelService& levels,
             Integration::IntegrationService& integration)
        : _flow(flow), _levels(levels), _integration(integration) {}

    std::int32_t LevelIndex() const override;
    bool IsPaused() const override;
    void ClearKeys(bool keepRandomStage) override;
    void GetKey(int count, int levelCount, int stepCount, int level, int coins) override;
    void LostKey(int count, int levelCount, int stepCount, int level, int coins) override;

private:
    Levels::GameFlowService& _flow;
    Levels::LevelService& _levels;
    Integration::IntegrationService& _integration;
};

} // namespace Startup
