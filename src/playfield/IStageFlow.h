#pragma once

namespace Playfield {

// Where a grid at play sends the verdict of each judged throw. The game flow answers.
class IStageFlow {
public:
    virtual ~IStageFlow() = default;
    // Every domino of the stage is down (or, on a bonus stage, the throws are spent).
    virtual void StageWin() = 0;
    // The throw ended the stage neither way: another ball follows.
    virtual void NextTry() = 0;
    // The last throw left too many dominoes standing.
    virtual void StageLoose() = 0;
};

} // namespace Playfield
