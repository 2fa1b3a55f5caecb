/*
 * Builds a headless session on a temporary data folder and waits for its game scene, so tests can
 * load stage documents and step frames by hand. Time in the game moves on as Run or the test calls
 * Frame.
 */
#pragma once

#include "app/GameSession.h"
#include "platform/core/ObjectTemplate.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TestSupport {

// The real game, headless, on a data folder of its own, with the game scene loaded.
class GameRig {
public:
    explicit GameRig(std::uint64_t seed = 1) {
        App::Options o;
        o.headless = true;
        o.dataDir = _data.Path().string();
        o.seed = seed;
        _session = std::make_unique<App::GameSession>(o);
        // A constructor can't use ASSERT, which returns a value-less result, so the failure is
        // recorded and construction goes on.
        if (!_session->WaitForGameScene()) ADD_FAILURE() << "the game scene did not load";
    }
    App::GameSession& Session() { return *_session; }
    Platform::Engine& Engine() { return _session->Engine(); }
    Startup::GameSceneContext& Scene() { return *_session->Composition().GameScene(); }
    // A new grid with a document loaded for play.
    Playfield::GameGrid& Load(const std::string& json, const std::string& tablePostfix = "",
                         bool trajectories = true) {
        Playfield::GameGrid& grid = Scene().GridFactory().Create();
        grid.Deserialize(json, tablePostfix, "", trajectories, false, "test-stage.json");
        return grid;
    }
    void Run(float seconds) {
        // Counts 60 frames to the second and drops the fraction: 0.1 gives 6 frames, 0.01 gives
        // none.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            _session->Frame();
    }

private:
    // Declared before the session so that it is destroyed after it, while the session may still
    // use the folder.
    TempDataFolder _data;
    std::unique_ptr<App::GameSession> _session;
};

} // namespace TestSupport
