#pragma once

namespace Grid {
class GameGrid;
}

namespace Levels {

// The first level's guidance. For now it only knows the grid being played and counts the tries;
// showing and hiding the guide paths joins with the tutorial screens.
class TutorialService {
public:
    void SetGrid(Grid::GameGrid* grid) { _grid = grid; }
    void NextTry() { ++_tries; }

    Grid::GameGrid* CurrentGrid() const { return _grid; }
    int Tries() const { return _tries; }

private:
    Grid::GameGrid* _grid = nullptr;
    int _tries = 0;
};

} // namespace Levels
