/*
 * Builds one stage from its document, runs and judges its play, and writes it back. Deserialize
 * fills the lists of pieces, StartPlaying listens to the dominoes and BallFired starts the clocks.
 * Fall reports then come through CellFalled, which counts a domino once, and Update weighs the
 * count and the clocks to announce a win, another try or a loss. Grid indices, fall marks and
 * subscriptions follow the order of _cells, so a change to that order has to renew them. Without
 * _deps.play the grid serves editing and Update judges nothing.
 */
#include "playfield/GameGrid.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/IHaptics.h"
#include "playfield/Cell.h"
#include "playfield/CellFactory.h"
#include "playfield/ColorMatcher.h"
#include "playfield/Crystal.h"
#include "playfield/CrystalFactory.h"
#include "playfield/IStageBall.h"
#include "playfield/IStageCamera.h"
#include "playfield/IStageFlow.h"
#include "playfield/IStageTutorial.h"
#include "playfield/LevelDocument.h"
#include "playfield/Obstacle.h"
#include "playfield/ObstacleFactory.h"
#include "playfield/PrefabsHolder.h"
#include "playfield/trajectory/Trajectory.h"
#include "playfield/trajectory/TrajectoryFactory.h"
#include "remote/RemoteSettingsHandler.h"
#include "sound/ISoundManager.h"
#include "util/FloatExt.h"
#include "util/StringExt.h"

#include <algorithm>
#include <cstdio>

namespace Playfield {

using Platform::Quaternion;
using Platform::Vector3;

namespace {
// The domino's turn about the vertical. While its rotation is still the one made from its stored
// angle (up to the rounding of the transform's normalising), that angle is kept: read back from the
// quaternion it can differ in the last bits, and a document read and written again would drift a
// little with every round.
float YawOf(const Cell& cell) {
    const Quaternion r = cell.GetTransform().Rotation();
    const Quaternion made = Quaternion::AngleAxis(cell.Angle(), Vector3::Up());
    constexpr float Same = 2e-6f; // a few float steps of a unit quaternion, far below a visible turn
    // A quaternion and its negative are the same turn, so the made one is flipped when their dot
    // product is negative.
    const float sign = r.w * made.w + r.y * made.y + r.x * made.x + r.z * made.z < 0.0f ? -1.0f : 1.0f;
    if (std::fabs(r.x - sign * made.x) <= Same && std::fabs(r.y - sign * made.y) <= Same &&
        std::fabs(r.z - sign * made.z) <= Same && std::fabs(r.w - sign * made.w) <= Same)
        return cell.Angle();
    return cell.GetTransform().EulerAngles().y;
}

bool SamePosition(Vector3 a, Vector3 b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}

std::string CoordsName(Vector3 c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(c.x), static_cast<double>(c.y),
                  static_cast<double>(c.z));
    return buf;
}
} // namespace

GameGrid::GameGrid(const GameGridDeps& deps)
    : _deps(deps), cellPrefab(deps.settings.cellPrefab), crystalPrefab(deps.settings.crystalPrefab) {}

void GameGrid::Awake() {
    // A grid made while a scene is built wakes after it was loaded, perhaps hidden (a later stage of
    // the level): its pieces count whether or not they are active yet.
    _cells = Object().GetComponentsInChildren<Cell>(true);
    _obstacles = Object().GetComponentsInChildren<Obstacle>(true);
}

// Destroys the listed pieces and empties the lists, so that no pointer to a destroyed piece stays
// behind. With onlyExisting, pieces that were already destroyed on their own are passed over.
void GameGrid::DestroyListed(bool onlyExisting) {
    Platform::Engine& engine = GetEngine();
    auto destroyAll = [&](auto& list) {
        for (auto* piece : list)
            if (piece && (!onlyExisting || !piece->Object().IsDestroyed()))
                engine.DestroyImmediate(piece->Object());
        list.clear();
    };
    destroyAll(_cells);
    destroyAll(_obstacles);
    destroyAll(_crystals);
    destroyAll(_trajectories);
}

void GameGrid::LoadTable(const SerializedGrid& grid, const std::string& tablePostfix,
                         const std::string& source) {
    // An empty name means the default table, and a name saved from a live copy loses its "(Clone)"
    // mark: "TableA(Clone)" with the postfix "B" looks for "TableAB".
    const std::string name = grid.tablePrefab.empty()
                                 ? std::string("TableMain")
                                 : Util::StringExt::RemoveAll(grid.tablePrefab, "(Clone)");
    tablePrefab = _deps.holder.PrefabByName(name + tablePostfix);
    if (!tablePrefab && name != "TableMain") {
        // A stage is never played without a table: an unknown one is replaced by the default.
        tablePrefab = _deps.holder.PrefabByName("TableMain" + tablePostfix);
        Platform::Log::Warning("stage " + source + ": no table template \"" + name + tablePostfix + "\"; " +
                               (tablePrefab ? "the default table is used" : "no table"));
    }
    if (!tablePrefab) return; // no table template at all; Table keeps its value
    Platform::SceneObject& table = tablePrefab->Instantiate(GetEngine(), &Object());
    // Found also while the stage is built hidden (every stage but the first).
    _table = table.GetComponentInChildren<Platform::MeshRenderer>(true);
}

void GameGrid::Deserialize(const std::string& json, const std::string& tablePostfix,
                           const std::string& obstaclePostfix, bool trajectories, bool isBonus,
                           const std::string& source) {
    Deserialize(ParseLevelDocument(json, source), tablePostfix, obstaclePostfix, trajectories, isBonus,
                source); // the parse throws before anything changes
}

void GameGrid::Deserialize(const SerializedGrid& grid, const std::string& tablePostfix,
                           const std::string& obstaclePostfix, bool trajectories, bool isBonus,
                           const std::string& source) {
    _bonusLevel = isBonus;
    DestroyListed(false);
    ReInit();
    // The table comes before the paths, because its renderer is needed to find the first path's
    // starting point.
    LoadTable(grid, tablePostfix, source);
    _tryCount = _oldTryCount = grid.tryCount;

    const GridPlay& play = Play();
    Platform::Transform& root = GetTransform();
    for (SerializedCell record : grid.cells) {
        record.color = play.colorMatcher.MatchWithPaletter(record.color);
        _cells.push_back(&play.cellFactory.Create(*this, record, root));
        // coords.y is the depth along world z; its extremes set the width over which CountFall
        // pans the sound.
        const float v = record.coords.y;
        if (v < _minZ) _minZ = v;
        if (v > _maxZ) _maxZ = v;
    }
    for (const SerializedObstacle& record : grid.obstacles) {
        if (Obstacle* o = play.obstacleFactory.Create(Object(), record, obstaclePostfix, source)) {
            // The colour is carried through so that writing the stage back keeps it.
            o->color = record.color;
            _obstacles.push_back(o);
        }
    }
    for (const SerializedCrystal& record : grid.crystals)
        _crystals.push_back(&play.crystalFactory.Create(record.position, record.color, root));
    IndexCells();
    if (trajectories) {
        for (const SerializedTrajectory& record : grid.trajectories) {
            _trajectories.push_back(&play.trajectoryFactory.Create(record, root));
            if (_table) _trajectories.front()->SetFirstPoint(play.camera.BallTablePoint(*_table));
        }
    }
}

// Takes the lists and the stored poses from the scene as it stands, so that pieces moved, added or
// removed by hand are picked up. Domino masses return to the common setting when the grid can be
// played.
void GameGrid::ReInit() {
    _cells = Object().GetComponentsInChildren<Cell>();
    _obstacles = Object().GetComponentsInChildren<Obstacle>();
    _crystals = Object().GetComponentsInChildren<Crystal>();
    _trajectories = Object().GetComponentsInChildren<Trajectory::Trajectory>();
    _outtable = false;
    for (Cell* cell : _cells) {
        const Platform::Transform& t = cell->GetTransform();
        const Vector3 p = t.Position();
        // Stored coordinates swap two axes: world (1, 0.5, 2) is kept as (1, 2, 0.5).
        cell->SetCoords({p.x, p.z, p.y});
        cell->SetAngle(YawOf(*cell));
        if (Platform::Rigidbody* body = cell->GetRigidbody(); body && _deps.play)
            body->SetMass(_deps.play->commonSettings.dominoMass);
    }
    IndexCells();
}

// Has to follow a change to the order of _cells, since FallenCells marks by this index. The
// reserves let a chain of falls be counted without allocating.
void GameGrid::IndexCells() {
    for (size_t i = 0; i < _cells.size(); ++i)
        _cells[i]->SetGridIndex(static_cast<int>(i));
    _falledCells.Reserve(_cells.size());
    _fallSubscriptions.reserve(_cells.size());
}

// Sets the stage up for a new attempt. All dominoes are put in their poses as kinematic bodies
// before the first is released to the physics, so that none is pushed by a neighbour still lying
// where it fell.
void GameGrid::Reset() {
    _outtable = false;
    Platform::Log::Dev("grid reset");
    _isCellsFalling = false;
    _ballsFired = 0;
    _falledCells.Clear();
    if (_deps.play) {
        for (Cell* cell : _cells)
            cell->Reset(_deps.settings.YOffset);
    } else {
        // An editing grid poses its dominoes from their coords and angle, at the height from the
        // settings.
        const float y = _deps.settings.YOffset;
        for (Cell* cell : _cells) {
            if (Platform::Rigidbody* body = cell->GetRigidbody()) body->SetKinematic(true);
            cell->GetTransform().SetPosition({cell->Coords().x, y, cell->Coords().y});
            cell->GetTransform().SetRotation(Quaternion::AngleAxis(cell->Angle(), Vector3::Up()));
        }
    }
    for (Crystal* crystal : _crystals)
        crystal->Reset();
    for (Cell* cell : _cells)
        if (Platform::Rigidbody* body = cell->GetRigidbody()) body->SetKinematic(false);
    for (Obstacle* obstacle : _obstacles)
        obstacle->Reset();
}

void GameGrid::Dispose() {
    // Crystals first, then dominoes, back to their pools; Dispose also drops the grid's listeners.
    _fallSubscriptions.clear();
    for (Crystal* crystal : _crystals)
        crystal->Dispose();
    // A pooled domino can be used again elsewhere, so its index and the grid's pointer to it are
    // cleared before it goes back.
    for (Cell* cell : _cells) {
        if (cell == _previousFall) _previousFall = nullptr;
        cell->SetGridIndex(-1);
        cell->Dispose();
    }
    _cells.clear();
    _crystals.clear();
    _falledCells.Clear();
    GetEngine().Destroy(Object());
}

void GameGrid::OnDestroy() {
    StopPlaying();
}

// Call it once the list is complete: a domino added later is heard only after the next start.
void GameGrid::StartPlaying() {
    Play().tutorial.SetGrid(this);
    StopPlaying(); // a second start must not count every report twice
    for (Cell* cell : _cells)
        _fallSubscriptions.push_back(cell->OnFall.Subscribe(
            [this](Cell* sender, const FallEventArgs& args) { CellFalled(sender, args); }));
    _falledCells.Clear();
}

// Subscription i belongs to domino i, so this has to run before _cells changes its order. The
// shorter length bounds the loop when the two lists differ.
void GameGrid::StopPlaying() {
    const size_t n = std::min(_fallSubscriptions.size(), _cells.size());
    for (size_t i = 0; i < n; ++i)
        _cells[i]->OnFall.Unsubscribe(_fallSubscriptions[i]);
    _fallSubscriptions.clear();
}

// Opens the judging of a throw: fall reports are accepted while _isCellsFalling is set. Two clocks
// start together, one since the last fall and one since the throw, and the throw's own cool-off
// holds until the first fall replaces it.
void GameGrid::BallFired() {
    Platform::Log::Dev("ball fired!");
    for (Cell* cell : _cells)
        cell->StartPlaying();
    _isCellsFalling = true;
    const float now = GetEngine().GetTime().SceneTime();
    _startFallTime = now;
    _lastFallTime = now;
    _fallCoolofTime = THROW_COOL_OFF;
    ++_ballsFired;
}

void GameGrid::OutTable() {
    _outtable = true;
}

void GameGrid::GodMode(bool isOn) {
    _tryCount = isOn ? GOD_TRY_COUNT : _oldTryCount;
}

// Keys are hidden rather than destroyed, so that ActivateKeys can show and reset them.
void GameGrid::ClearKeys() {
    Platform::Log::Dev("Grid cleared " + Object().Name());
    for (Obstacle* o : _obstacles)
        if (o->IsKey()) o->Object().SetActive(false);
}

void GameGrid::ActivateKeys() {
    for (Obstacle* o : _obstacles)
        if (o->IsKey()) {
            o->Object().SetActive(true);
            o->Reset();
        }
}

void GameGrid::UpdateColors() {
    for (Cell* cell : _cells)
        cell->UpdateColor();
}

int GameGrid::IndexOf(const Cell* cell) const {
    const auto it = std::find(_cells.begin(), _cells.end(), cell);
    return it == _cells.end() ? -1 : static_cast<int>(it - _cells.begin());
}

bool GameGrid::IsFalled(const Cell* cell) const {
    return cell && _falledCells.Contains(cell, cell->GridIndex(), _cells);
}

// Handles a report, which one domino may send several times. Every accepted report renews the
// cool-off and so puts off the end of the attempt, but only the first from a domino is counted and
// sounded. Reports that come while _isCellsFalling is off are ignored.
void GameGrid::CellFalled(Cell* sender, const FallEventArgs&) {
    if (!_isCellsFalling || !sender) return;
    Play().ball.DominoFell();
    sender->Object().SetTag("falledDomino");
    _fallCoolofTime = FALL_COOL_OFF;
    _lastFallTime = GetEngine().GetTime().SceneTime();
    if (_falledCells.Insert(sender, sender->GridIndex(), _cells)) CountFall(*sender);
    _isCellsFalling = true;
}

void GameGrid::CountFall(Cell& cell) {
    using Util::FloatExt::Map;
    const GridPlay& play = Play();
    play.haptics.Selection();
    Platform::Rigidbody* body = cell.GetRigidbody();
    if (_previousFall && body)
        if (Platform::Rigidbody* previous = _previousFall->GetRigidbody()) {
            // Mass builds up along the chain: a domino becomes one step heavier than the one that
            // fell before it, up to CHAIN_MASS_MAX. The volume below follows that mass.
            const float m = previous->Mass();
            body->SetMass(m < CHAIN_MASS_MAX ? m + CHAIN_MASS_STEP : CHAIN_MASS_MAX);
        }
    // A stage whose dominoes all share one coords.y has no width to pan across: it plays centred.
    const float pan = _maxZ > _minZ ? Map(cell.Coords().y, _minZ, _maxZ, -1.0f, 1.0f) : 0.0f;
    // A mass of 2 plays at 0.6, 2.5 at 0.8 and 3 at full volume.
    const float volume = Map(body ? body->Mass() : Cell::MASS_AT_RESET, 2.0f, 3.0f, 0.6f, 1.0f);
    const Platform::Color c = cell.Color();
    const float brightest = std::max({c.r, c.g, c.b});
    const float emptied = _cells.empty() ? 0.0f
                                         : Map(static_cast<float>(_falledCells.Count()), 0.0f,
                                               static_cast<float>(_cells.size()), 0.0f, 0.5f);
    // Pitch rises with the fallen share and the colour's brightest channel: 10 of 20 dominoes down
    // gives 0.25, and a brightest channel of 0.5 makes it 0.75. The clamp holds a bright domino at
    // 1.
    const float pitch = std::clamp(emptied + brightest, 0.0f, 1.0f);
    _lastFallSound = {pan, volume, pitch};
    ++_fallSounds;
    play.sound.FallDomino(pan, volume, pitch);
    _previousFall = &cell;
}

void GameGrid::Update() {
    if (!_deps.play) return; // an editing grid is never played, so never judged
    // Clearing _isCellsFalling keeps the win from being announced again on the next frame, and the
    // return keeps the other test from judging this one. An empty grid does not win here.
    if (!_cells.empty() && _falledCells.Count() >= static_cast<int>(_cells.size()) && _isCellsFalling) {
        Play().haptics.HeavyImpact();
        _isCellsFalling = false;
        Play().flow.StageWin();
        return;
    }
    CheckLooseConditions();
}

// Ends the attempt when no fall came within the cool-off, when the whole run has passed its time
// limit, or when OutTable was called and nothing is falling. A bonus stage doubles both times, so
// a cool-off of 2 seconds would become 4.
void GameGrid::CheckLooseConditions() {
    const float scale = _bonusLevel ? 2.0f : 1.0f;
    const float cool = _fallCoolofTime * scale;
    const float limit = _maxFalltime * scale;
    const float now = GetEngine().GetTime().SceneTime();
    const bool over = (_isCellsFalling && now - _lastFallTime > cool) ||
                      (_isCellsFalling && now - _startFallTime > limit) || (_outtable && !_isCellsFalling);
    if (!over) return;
    // Both flags drop before the flow is told, so that one ending gives one verdict.
    _outtable = false;
    _isCellsFalling = false;
    const GridPlay& play = Play();
    const float mass = play.commonSettings.dominoMass;
    for (Cell* cell : _cells)
        if (Platform::Rigidbody* body = cell->GetRigidbody()) body->SetMass(mass);
    const int left = static_cast<int>(_cells.size()) - _falledCells.Count();
    if (left <= 0 && !_bonusLevel) return; // the every-frame test announces the win
    const int allowed = play.remoteSettings.DominosLeftCount();
    // With 50 dominoes and 3 allowed to stand, 47 down wins and 46 down does not. A bonus stage
    // that gets this far comes in here whatever the count: it uses up its throws and then passes
    // as won.
    if (left > allowed || _bonusLevel) {
        // With a try count of 2, the first ball leads to another try and the second to the final
        // verdict.
        if (_ballsFired < _tryCount) {
            play.flow.NextTry();
            play.tutorial.NextTry();
        } else if (!_bonusLevel) {
            play.flow.StageLoose();
        } else {
            play.flow.StageWin();
        }
        return;
    }
    play.flow.StageWin();
}

std::string GameGrid::Serialize() {
    // Changes made by hand in the scene reach the document through this rescan.
    ReInit();
    SerializedGrid grid;
    for (Cell* cell : _cells)
        grid.cells.push_back(
            {cell->Coords(), cell->Color(), cell->EmissionColor(), YawOf(*cell), cell->ColorAfterFall()});
    for (Obstacle* o : _obstacles) {
        // The template name is the object's name without its bracketed part, so "Ramp(Clone)" is
        // written as "Ramp".
        const Platform::Transform& t = o->GetTransform();
        grid.obstacles.push_back(
            {t.Position(), t.LocalScale(), t.Rotation(), o->color, o->time,
             Util::StringExt::TrimEnd(Util::StringExt::RemoveBetween(o->Object().Name(), '(', ')'))});
    }
    for (Crystal* c : _crystals)
        grid.crystals.push_back({c->GetTransform().Position(), c->Color()});
    for (Trajectory::Trajectory* t : _trajectories)
        grid.trajectories.push_back(t->Serialize());
    grid.tablePrefab = tablePrefab ? tablePrefab->Name() : std::string();
    Platform::Log::Dev(std::string("table template absent: ") + (tablePrefab ? "false" : "true"));
    grid.tryCount = _tryCount;
    return WriteLevelDocument(grid);
}

void GameGrid::DeserializeEditor(const std::string& json, const std::string& tablePostfix,
                                 const std::string& obstaclePostfix, const std::string& source) {
    // Parsed first, so that a broken document throws before the present stage is torn down.
    SerializedGrid grid = ParseLevelDocument(json, source);
    Platform::Engine& engine = GetEngine();
    DestroyListed(true);
    // The children are copied to a vector because destroying one can change the list being walked.
    for (Platform::SceneObject* child :
         std::vector<Platform::SceneObject*>(Object().Children().begin(), Object().Children().end()))
        engine.DestroyImmediate(*child);
    ReInit();
    LoadTable(grid, tablePostfix, source);
    _tryCount = _oldTryCount = grid.tryCount;
    for (const SerializedCell& record : grid.cells) {
        Cell& cell = AddDomino(record.coords, record.angle);
        cell.SetColorAfterFall(record.colorAfterFall);
        cell.SetColor(_deps.play ? _deps.play->colorMatcher.MatchWithPaletter(record.color) : record.color,
                      false);
        cell.SetEmissionColor(record.emission);
    }
    for (const SerializedObstacle& record : grid.obstacles) {
        const std::string name = ObstacleFactory::TemplateName(record, obstaclePostfix);
        const Platform::ObjectTemplate* t = _deps.holder.PrefabByName(name);
        if (!t) {
            Platform::Log::Warning(source + ": obstacle \"" + name + "\" matches no template; skipped");
            continue;
        }
        Platform::SceneObject& o = t->Instantiate(engine, &Object());
        o.GetTransform().SetPositionAndRotation(record.position, record.rotation);
        if (record.scale.Magnitude() > 0.01f)
            o.GetTransform().SetLocalScale(record.scale); // else the template's
        // An object without an Obstacle component stays in the scene but is not listed, so
        // Serialize does not write it.
        if (auto* obstacle = o.GetComponent<Obstacle>()) {
            obstacle->time = record.time;
            obstacle->color = record.color;
            _obstacles.push_back(obstacle);
        }
    }
    for (const SerializedCrystal& record : grid.crystals)
        AddCrystal(record.position, record.color);
    const Platform::ObjectTemplate* pathTemplate = _deps.holder.PrefabByName("Trajectory");
    for (const SerializedTrajectory& record : grid.trajectories) {
        if (!pathTemplate) break;
        Platform::SceneObject& o = pathTemplate->Instantiate(engine, &Object());
        o.GetTransform().SetLocalPosition({});
        auto* path = o.GetComponent<Trajectory::Trajectory>();
        if (!path) path = &o.AddComponent<Trajectory::Trajectory>();
        path->DeserializeEditor(record);
        _trajectories.push_back(path);
    }
}

// Makes a domino from a place on the table: x and y of position lie on its plane and z is the
// height, so (1, 2, 0.5) stands at world (1, 0.5, 2). A domino found at the spot is only logged,
// and the new one is added all the same.
Cell& GameGrid::AddDomino(Vector3 position, float angle) {
    const Vector3 world{position.x, 0.0f, position.y};
    for (Cell* c : _cells)
        if (SamePosition(c->GetTransform().Position(), world)) {
            Platform::Log::Dev("already exists!!!");
            break;
        }
    const Platform::ObjectTemplate* t = _deps.holder.PrefabByName(cellPrefab);
    Platform::SceneObject& o =
        t ? t->Instantiate(GetEngine(), &Object()) : GetEngine().CreateObject("Domino", &Object());
    Cell* cell = o.GetComponent<Cell>();
    if (!cell) cell = &o.AddComponent<Cell>();
    cell->SetCoords({position.x, position.y, 0.0f});
    o.GetTransform().SetPosition({position.x, position.z, position.y});
    o.GetTransform().SetRotation(Quaternion::AngleAxis(angle, Vector3::Up()));
    cell->SetAngle(angle);
    o.SetName(CoordsName(cell->Coords()));
    cell->SetGridIndex(static_cast<int>(_cells.size()));
    _cells.push_back(cell);
    return *cell;
}

// Lists a domino that already exists. It has to sit under this grid's object, or the next ReInit
// drops it from the list.
Cell& GameGrid::AddDomino(Cell& domino) {
    domino.SetGridIndex(static_cast<int>(_cells.size()));
    _cells.push_back(&domino);
    return domino;
}

Crystal& GameGrid::AddCrystal(Vector3 position, Platform::Color color) {
    // Destroyed crystals leave the list first, because the loop reads the position of each one
    // that remains.
    std::erase_if(_crystals, [](Crystal* c) { return c == nullptr || c->Object().IsDestroyed(); });
    for (Crystal* c : _crystals)
        if (SamePosition(c->GetTransform().Position(), position)) {
            Platform::Log::Dev("already exists!!!");
            break;
        }
    const Platform::ObjectTemplate* t = _deps.holder.PrefabByName(crystalPrefab);
    Platform::SceneObject& o =
        t ? t->Instantiate(GetEngine(), &Object()) : GetEngine().CreateObject("Crystal", &Object());
    Crystal* crystal = o.GetComponent<Crystal>();
    if (!crystal) crystal = &o.AddComponent<Crystal>();
    // Construct gives the crystal no pool, so its Dispose does nothing and it goes with the grid's
    // object.
    crystal->Construct(position, color, GetTransform());
    _crystals.push_back(crystal);
    return *crystal;
}

// The cursor domino may be listed or not; it is never compared with itself, and dominoes without a
// collider are passed over.
bool GameGrid::IsIntersecting(const Cell& cursorCell) const {
    const Platform::BoxCollider* mine = cursorCell.GetCollider();
    if (!mine) return false;
    for (const Cell* other : _cells) {
        if (other == &cursorCell || !other->GetCollider()) continue;
        if (mine->Bounds().Intersects(other->GetCollider()->Bounds())) {
            Platform::Log::Dev("colliding by bounds in grid!!!!!");
            return true;
        }
    }
    return false;
}

// The domino leaves the lists before its object is destroyed, so that the grid keeps no pointer to
// it.
void GameGrid::RemoveCell(Cell& cell) {
    ForgetCell(cell);
    GetEngine().Destroy(cell.Object());
}

void GameGrid::RemoveImmediate(Cell& cell) {
    ForgetCell(cell);
    GetEngine().DestroyImmediate(cell.Object());
}

// The order matters: listeners are dropped while subscriptions still match their dominoes, and
// only then is the domino erased. Erasing shifts the later places, so the fall marks are cleared
// and the list is indexed again. Falls are not heard until the next StartPlaying.
void GameGrid::ForgetCell(Cell& cell) {
    StopPlaying();
    if (_previousFall == &cell) _previousFall = nullptr;
    std::erase(_cells, &cell);
    cell.SetGridIndex(-1);
    _falledCells.Clear();
    IndexCells();
}

} // namespace Playfield
