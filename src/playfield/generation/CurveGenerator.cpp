#include "playfield/generation/CurveGenerator.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "playfield/PrefabsHolder.h"
#include "playfield/generation/BezierSpline.h"
#include "util/ColorExt.h"

#include <algorithm>
#include <string>

namespace Playfield::Generation {

using Platform::Vector3;

void CurveGenerator::FaceAlongRow(Platform::Transform& domino, Vector3 previous) {
    // Looking back at the previous domino points the local z along the row; the domino is thin along
    // its local x and falls towards -x, so a quarter turn makes it stand across the row and fall on.
    domino.LookAt(previous, Vector3::Up());
    domino.SetRotation(domino.Rotation() * Platform::Quaternion::AngleAxis(-90.0f, Vector3::Up()));
}

void CurveGenerator::PlaceByCurve() {
    (void)autoAngle;
    if (!_gameGrid || !_spline) return;
    const float len = _spline->GetLengthApproximately(0.0f, 1.0f, 100.0f);
    Platform::Log::Dev(std::to_string(len));
    _lastGenerated.clear();
    float t = 0.0f;
    const float limit = equalSteps ? 1.0f : len;
    if (!(limit > 0.0f)) return;
    // The grid's own domino template, as the grid would make one.
    const GameGridDeps& deps = _gameGrid->Deps();
    const Platform::ObjectTemplate* prefab = deps.holder.PrefabByName(deps.settings.cellPrefab);
    Platform::Engine& engine = _gameGrid->GetEngine();
    const bool shade = equalSteps && !Util::ColorExt::Compare(_colorTo, Platform::Color::Black());

    float a = 0.0f;
    Cell* previous = nullptr;
    // Each domino is made and placed under an inactive object and only then joins the grid, so its body
    // enters the world where it stands: made under the grid, every one would first stand at the grid's
    // origin, all of them in one spot, each meeting every other.
    Platform::SceneObject& staging = engine.CreateObject("CurveStaging");
    staging.SetActive(false);
    while (true) {
        const float before = t;
        const Vector3 point = equalSteps ? _spline->MoveAlongSpline(t, _step, 3) : _spline->GetPoint(a / len);
        // The curve's end, reached before a whole step: a domino there would stand against the one
        // before it and stall the chain, so the row ends one short.
        if (equalSteps && previous && !(t < 1.0f) &&
            Vector3::Distance(point, previous->GetTransform().Position()) < SHORTEST_LAST_STEP * _step)
            break;
        Platform::SceneObject& o =
            prefab ? prefab->Instantiate(engine, &staging) : engine.CreateObject("Domino", &staging);
        Cell* cell = o.GetComponent<Cell>();
        if (!cell) cell = &o.AddComponent<Cell>();
        cell->SetColor(shade ? Platform::Color::Lerp(_colorFrom, _colorTo, t / limit) : _colorFrom, false);
        Platform::Transform& tr = o.GetTransform();
        tr.SetPosition(point);
        cell->SetCoords({point.x, point.z, 0.0f});
        if (previous) FaceAlongRow(tr, previous->GetTransform().Position());
        cell->SetAngle(tr.EulerAngles().y);
        o.SetParent(&_gameGrid->Object(), true);
        _lastGenerated.push_back(cell);

        a = t;
        if (!equalSteps) {
            a += _step;
            t = a;
        }
        // A step that no longer moves along the curve (0, negative, or lost in rounding) ends the row.
        const bool stuck = equalSteps ? !(t > before) : !(_step > 0.0f) || !(a > before);
        if (!(a < limit) || stuck || static_cast<int>(_lastGenerated.size()) >= MAX_DOMINOES) break;
        previous = cell;
    }
    engine.DestroyImmediate(staging);
    if (_lastGenerated.size() >= 2) {
        // The first falls towards the second, the way the rest of the row falls.
        Platform::Transform& first = _lastGenerated[0]->GetTransform();
        const Vector3 at = first.Position();
        FaceAlongRow(first, at * 2.0f - _lastGenerated[1]->GetTransform().Position());
        _lastGenerated[0]->SetAngle(first.EulerAngles().y);
    }
}

void CurveGenerator::ClearGenerated() {
    // Only dominoes still found under the grid are destroyed: one removed by other means is gone.
    if (_gameGrid && !_lastGenerated.empty()) {
        std::vector<Cell*> alive;
        _gameGrid->Object().GetComponentsInChildren<Cell>(alive, true);
        Platform::Engine& engine = _gameGrid->GetEngine();
        for (Cell* cell : _lastGenerated)
            if (std::find(alive.begin(), alive.end(), cell) != alive.end())
                engine.DestroyImmediate(cell->Object());
    }
    _lastGenerated.clear();
}

} // namespace Playfield::Generation
