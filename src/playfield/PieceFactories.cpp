/*
 * Builds the pools that dominoes and crystals are drawn from, and passes each Create call on to
 * its pool. The creation lambdas hold the engine and the template by reference, so both must
 * outlive the factory.
 */
#include "platform/core/ObjectTemplate.h"
#include "playfield/CellFactory.h"
#include "playfield/CrystalFactory.h"
#include "playfield/GameGrid.h"

namespace Playfield {

CellFactory::CellFactory(Platform::Engine& engine, const Platform::ObjectTemplate& cellTemplate)
    : _pool(engine, "CellsPool", INITIAL_SIZE,
            [&engine, &cellTemplate](Platform::SceneObject& group) -> Cell& {
                Platform::SceneObject& o = cellTemplate.Instantiate(engine, &group);
                // A template that already carries a Cell keeps it with its settings; a plain one
                // gets a new Cell, so the pool receives a valid reference either way.
                Cell* c = o.GetComponent<Cell>();
                return c ? *c : o.AddComponent<Cell>();
            }) {}

Cell& CellFactory::Create(GameGrid&, const SerializedCell& data, Platform::Transform& parent) {
    return _pool.SpawnUnder(parent.Object(), data, parent);
}

CrystalFactory::CrystalFactory(Platform::Engine& engine, const Platform::ObjectTemplate& crystalTemplate,
                               Injector inject)
    : _pool(
          engine, "CrystalsPool", INITIAL_SIZE,
          [&engine, &crystalTemplate, inject = std::move(inject)](Platform::SceneObject& group) -> Crystal& {
              Platform::SceneObject& o = crystalTemplate.Instantiate(engine, &group);
              Crystal* c = o.GetComponent<Crystal>();
              Crystal& crystal = c ? *c : o.AddComponent<Crystal>();
              // Injection belongs to making the crystal, not to Create, so collaborators are in
              // place before the pool gets it.
              inject(crystal);
              return crystal;
          }) {}

Crystal& CrystalFactory::Create(Platform::Vector3 position, Platform::Color color,
                                Platform::Transform& parent) {
    return _pool.Spawn(position, color, parent);
}

} // namespace Playfield
