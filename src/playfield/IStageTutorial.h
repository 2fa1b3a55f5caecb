#pragma once

namespace Playfield {

class GameGrid;

// Told which stage is being played (its guide paths are the tutorial's hint) and of every throw that
// did not end it. The tutorial service answers.
class IStageTutorial {
public:
    virtual ~IStageTutorial() = default;
    virtual void SetGrid(GameGrid* grid) = 0;
    virtual void NextTry() = 0;
};

} // namespace Playfield
