#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

#include <vector>

namespace Platform {
class Transform;
}

namespace Playfield {
class Cell;
class GameGrid;
} // namespace Playfield

namespace Playfield::Generation {

class BezierSpline;

// Lays a row of dominoes into a grid along a spline, each turned to face its predecessor (so that it
// falls along the row); with equal steps they stand `step` apart along the curve and may shade from
// one colour to another.
class CurveGenerator : public Platform::Component {
public:
    void SetGrid(GameGrid* grid) { _gameGrid = grid; }
    void SetSpline(const BezierSpline* spline) { _spline = spline; }
    void SetStep(float step) { _step = step; }
    float Step() const { return _step; }
    void SetEqualSteps(bool on) { equalSteps = on; }
    bool EqualSteps() const { return equalSteps; }
    void SetColors(Platform::Color from, Platform::Color to) {
        _colorFrom = from;
        _colorTo = to;
    }

    void PlaceByCurve();
    void ClearGenerated();
    const std::vector<Cell*>& LastGenerated() const { return _lastGenerated; }

    // Turns a domino to stand across its row and fall (towards its local -x) away from `previous`.
    static void FaceAlongRow(Platform::Transform& domino, Platform::Vector3 previous);

    // With equal steps, a last domino closer than this share of a step to the one before is left out.
    static constexpr float SHORTEST_LAST_STEP = 0.75f;
    // Parameter walks stop after this many dominoes, so a step too small for the curve cannot hang.
    static constexpr int MAX_DOMINOES = 100000;

private:
    GameGrid* _gameGrid = nullptr;
    const BezierSpline* _spline = nullptr;
    float _step = 0.5f;
    bool autoAngle = true; // kept with the other settings; the row is always turned
    bool equalSteps = true;
    Platform::Color _colorFrom{0.5f, 0.5f, 0.5f, 1.0f};
    Platform::Color _colorTo = Platform::Color::Black();
    std::vector<Cell*> _lastGenerated;
};

} // namespace Playfield::Generation
