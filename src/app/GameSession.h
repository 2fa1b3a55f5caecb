#pragma once

#include "app/Options.h"
#include "platform/core/Engine.h"
#include "startup/GameComposition.h"

#include <memory>
#include <string>

namespace Grid {
class GameGrid;
}

namespace App {

// One run of the game: the engine, the composition, and (with --stage) a stage on the table.
class GameSession {
public:
    explicit GameSession(const Options& options);
    // Frames until the game scene is in (false if it never came).
    bool WaitForGameScene(int maxFrames = 600);
    // Loads the stage document; false after a message naming the file.
    bool LoadStage(const std::string& file);
    // Pushes the stage's first domino over, as a ball would.
    void TipFirstDomino();
    void Frame();

    Platform::Engine& Engine() { return _engine; }
    Installers::GameComposition& Composition() { return *_composition; }
    Grid::GameGrid* Grid() const { return _grid; }
    float FrameDelta() const { return 1.0f / 60.0f; }

private:
    Platform::Engine _engine;
    std::unique_ptr<Installers::GameComposition> _composition;
    Grid::GameGrid* _grid = nullptr;
};

} // namespace App
