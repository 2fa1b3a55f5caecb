#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Playfield {

class Cell;

// The dominoes counted as fallen during a stage attempt: a mark per place in the grid's list, so
// that counting a fall neither searches nor allocates once the grid has reserved its size.
class FallenCells {
public:
    void Reserve(std::size_t cells) {
        _marks.reserve(cells);
        _extra.reserve(cells);
    }
    // True when `cell` (found at `index` of `cells`, or anywhere) was not counted before.
    bool Insert(const Cell* cell, int index, const std::vector<Cell*>& cells) {
        if (index < 0 || static_cast<std::size_t>(index) >= cells.size() || cells[index] != cell)
            return InsertExtra(cell);
        if (_marks.size() < cells.size()) _marks.resize(cells.size(), 0);
        if (_marks[index]) return false;
        _marks[index] = 1;
        ++_count;
        return true;
    }
    bool Contains(const Cell* cell, int index, const std::vector<Cell*>& cells) const {
        if (index >= 0 && static_cast<std::size_t>(index) < cells.size() && cells[index] == cell)
            return static_cast<std::size_t>(index) < _marks.size() && _marks[index];
        for (const Cell* c : _extra)
            if (c == cell) return true;
        return false;
    }
    void Clear() {
        std::fill(_marks.begin(), _marks.end(), 0);
        _extra.clear();
        _count = 0;
    }
    int Count() const { return _count; }

private:
    // Dominoes the grid does not list at their own place (added by hand in the editing tool).
    bool InsertExtra(const Cell* cell) {
        for (const Cell* c : _extra)
            if (c == cell) return false;
        _extra.push_back(cell);
        ++_count;
        return true;
    }

    std::vector<char> _marks;
    std::vector<const Cell*> _extra;
    int _count = 0;
};

} // namespace Playfield
