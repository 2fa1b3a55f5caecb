#pragma once

namespace Playfield {

// The ball the stage is played with, as the grid sees it: told of every domino that falls, so a ball
// that has already hit one can leave the table. The aim indicator, which holds the current ball,
// answers.
class IStageBall {
public:
    virtual ~IStageBall() = default;
    virtual void DominoFell() = 0;
};

} // namespace Playfield
