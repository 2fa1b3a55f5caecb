#include "app/LevelAutoplay.h"

#include "app/GameSession.h"
#include "app/StopSignal.h"
#include "app/ThrowPlay.h"
#include "app/ThrowSearch.h"
#include "economy/CrystalService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "playfield/GameGrid.h"
#include "playfield/ObstacleMover.h"
#include "startup/GameSceneContext.h"

#include <algorithm>
#include <cstdio>

namespace App {

namespace {
// Frames the pilot may take to move on after the last level.
constexpr int FINISH_FRAMES = 60 * 15;
} // namespace

LevelAutoplay::LevelAutoplay(GameSession& session, const Options& options)
    : _session(session), _pilot(session, options.consent, options.watchAds),
      _search(std::make_unique<ThrowSearch>(options)),
      _stored(StoredThrows::Load(StoredThrows::FileFor(options.catalogue))) {
    Levels::GameFlowService& flow = _session.Composition().GameScene()->FlowService();
    _stageChanging = flow.OnStageChanging.Subscribe([this](const Levels::LevelEventArgs& e) {
        if (e.IsWin) EndStage(true);
    });
    _levelChanging = flow.OnLevelChanging.Subscribe([this](const Levels::LevelEventArgs& e) {
        if (!e.IsWin) return;
        EndStage(true);
        if (_playing) _playing->won = true;
        _levelOver = true;
    });
    _loose = flow.OnLoose.Subscribe([this](const Levels::LevelEventArgs&) {
        EndStage(false);
        _levelOver = true;
    });
    _crystalsCounted = Balance();
}

LevelAutoplay::~LevelAutoplay() {
    if (Startup::GameSceneContext* scene = _session.Composition().GameScene()) {
        scene->FlowService().OnStageChanging.Unsubscribe(_stageChanging);
        scene->FlowService().OnLevelChanging.Unsubscribe(_levelChanging);
        scene->FlowService().OnLoose.Unsubscribe(_loose);
    }
}

float LevelAutoplay::Now() const {
    return _session.Engine().GetTime().SceneTime();
}

int LevelAutoplay::Balance() const {
    // What the advertisement and reward lines paid is theirs, not a stage's.
    const Economy::CrystalService* crystals = _session.Composition().Crystals();
    return (crystals ? crystals->CollectedCount() : 0) - _pilot.Ads().PaidCrystals();
}

void LevelAutoplay::CountCrystals() {
    // With no line counting, what comes in waits for the next line (whose verdict counts it).
    if (!_playing || _countingLine < 0 || _countingLine >= static_cast<int>(_playing->stages.size())) return;
    const int balance = Balance();
    _playing->stages[static_cast<std::size_t>(_countingLine)].crystals += balance - _crystalsCounted;
    _crystalsCounted = balance;
}

void LevelAutoplay::StartStage() {
    // What came in since the last line's verdict (its last falls) is the last line's.
    CountCrystals();
    _countingLine = -1;
    _stageStarted = true;
    _stageStart = Now();
    _history.clear();
    _readyFrames = 0;
    _aimed = false;
}

void LevelAutoplay::EndStage(bool won) {
    if (!_playing || !_stageStarted) return;
    _stageStarted = false;
    Startup::GameSceneContext& scene = *_session.Composition().GameScene();
    const Levels::LevelService& levels = scene.LevelService();
    if (!won && !_history.empty())
        _lost[{levels.CurrentLevelIndex(), levels.CurrentStage()}].push_back(_history);
    StageResult s;
    s.level = scene.FlowService().LevelsPassed() + 1;
    s.stage = levels.CurrentStage() + 1;
    s.stages = levels.StagesCount();
    s.won = won;
    if (const Playfield::GameGrid* grid = levels.CurrentGrid()) {
        s.throws = grid->BallsFired();
        s.down = grid->FalledCount();
        s.dominoes = static_cast<int>(grid->Cells().size());
    }
    s.crystals = Balance() - _crystalsCounted;
    _crystalsCounted += s.crystals;
    s.simSeconds = Now() - _stageStart;
    _playing->stages.push_back(s);
    _countingLine = static_cast<int>(_playing->stages.size()) - 1;
}

void LevelAutoplay::Aim() {
    Startup::GameSceneContext& scene = *_session.Composition().GameScene();
    const Levels::LevelService& levels = scene.LevelService();
    ThrowSearch::InGame game;
    // The walls move on the application clock, whatever the copy's clock says: their phase now.
    if (const Playfield::GameGrid* grid = levels.CurrentGrid()) {
        const float now = _session.Engine().GetTime().AppTime();
        for (const Playfield::ObstacleMover* m :
             grid->Object().GetComponentsInChildren<Playfield::ObstacleMover>())
            game.moverElapsed.push_back(now - m->StartTime());
    }
    const auto lost = _lost.find({levels.CurrentLevelIndex(), levels.CurrentStage()});
    if (lost != _lost.end())
        for (const std::vector<App::Throw>& attempt : lost->second)
            if (attempt.size() > _history.size() &&
                std::equal(_history.begin(), _history.end(), attempt.begin()))
                game.avoid.push_back(attempt[_history.size()]);
    const Levels::Level& level = *levels.CurrentLevel();
    const auto stage = static_cast<std::size_t>(levels.CurrentStage());
    if (stage < level.stageFiles.size()) game.stored = _stored.Of(level.stageFiles[stage]);
    const ThrowSearch::Found found = _search->Next(level, levels.CurrentStage(), _history, nullptr, &game);
    // Without a copy to aim on, the ball goes straight down the table.
    _aim = found.valid ? found.next : App::Throw{ThrowSearch::LONGEST_DRAG, 0.0f};
    _aimed = true;
}

LevelAutoplay::Result LevelAutoplay::PlayLevel() {
    Startup::GameSceneContext& scene = *_session.Composition().GameScene();
    Levels::LevelService& levels = scene.LevelService();
    Result r;
    _playing = &r;
    _levelOver = false;
    _stageStarted = false;
    bool blocked = true;
    for (; r.frames < MAX_FRAMES_PER_LEVEL && !_levelOver && !StopSignal::Requested(); ++r.frames) {
        _pilot.Frame();
        if (_pilot.BlocksPlay()) {
            blocked = true;
        } else {
            if (blocked) {
                // The stage on the table is a new one (or the level started again): its own clock.
                blocked = false;
                if (r.levelIndex < 0) r.levelIndex = levels.CurrentLevelIndex();
                // A table without dominoes (a catalogue with nothing playable) has nothing to play.
                if (!levels.CurrentGrid() || levels.CurrentGrid()->Cells().empty()) break;
                StartStage();
            }
            if (ThrowPlay::Ready(_session)) {
                ++_readyFrames;
                // The throw is searched once the ball has settled, and dragged after its wait.
                if (!_aimed && _readyFrames >= ThrowPlay::SETTLE_FRAMES) Aim();
                if (_aimed && _readyFrames >= ThrowPlay::ReadyFrames(_aim)) {
                    _readyFrames = 0;
                    _aimed = false;
                    ThrowPlay::Drag(_session, _aim);
                    _history.push_back(_aim);
                }
            } else {
                _readyFrames = 0;
            }
        }
        _session.Frame();
    }
    // Out of time counts as lost; a stage cut short by a stop signal is left out.
    if (!_levelOver && _stageStarted && !StopSignal::Requested()) EndStage(false);
    // The last stage's falls go on behind the end screens: its line counts them until play moves on.
    for (int i = 0; _levelOver && i < FINISH_FRAMES && _pilot.BlocksPlay(); ++i) {
        _pilot.Frame();
        _session.Frame();
    }
    CountCrystals();
    _countingLine = -1;
    _playing = nullptr;
    r.adLines = _pilot.Ads().TakeLines();
    return r;
}

std::vector<std::string> LevelAutoplay::Finish() {
    for (int i = 0; i < FINISH_FRAMES && _pilot.BlocksPlay() && !StopSignal::Requested(); ++i) {
        _pilot.Frame();
        _session.Frame();
    }
    return _pilot.Ads().TakeLines();
}

std::string LevelAutoplay::ToString(const StageResult& r) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "level=%d stage=%d/%d result=%s throws=%d down=%d/%d crystals=%d sim_s=%.2f", r.level,
                  r.stage, r.stages, r.won ? "won" : "lost", r.throws, r.down, r.dominoes, r.crystals,
                  static_cast<double>(r.simSeconds));
    return buf;
}

} // namespace App
