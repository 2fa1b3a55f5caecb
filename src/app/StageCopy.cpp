/*
 * Runs a headless game session around one level and plays throws on it, frame by frame. The
 * constructor brings the session up, and _ready records whether that worked. LayoutOf and Play
 * both begin with SwitchTo, which sets the stage up anew, so neither sees the state an earlier
 * play left on it. LayoutOf also fills _layout, which FingerCanMake and ScreenPoints read, so
 * those come after it. Waiting goes through RunUntil with a frame budget, so a game that gets
 * stuck ends in a failed result instead of a hang.
 */
#include "app/StageCopy.h"

#include "app/BallDrag.h"
#include "app/CacheFolder.h"
#include "app/GameSession.h"
#include "app/ThrowPlay.h"
#include "ball/ClickBall.h"
#include "economy/CrystalService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "playfield/ObstacleMover.h"
#include "startup/GameSceneContext.h"

namespace App {

namespace {
// Frames the copy may take to come up (its splash fades after 3 s), to switch stage, for a ball.
constexpr int START_FRAMES = 60 * 20;
constexpr int SWITCH_FRAMES = 60 * 10;
// This budget includes the throw's own wait: a wait of 3 s needs 10 + 180 = 190 ready frames,
// while one of 10 s needs 610 and would never be thrown.
constexpr int BALL_FRAMES = 60 * 10;
// Longest a throw may take to be judged: the grid's own limit is 20 s (40 s on a bonus stage).
constexpr int JUDGE_FRAMES = 60 * 45;

// The game's own data folder.
std::filesystem::path GameDataDir(const Options& game) {
    return game.dataDir.empty() ? Platform::DefaultDataDir() : std::filesystem::path(game.dataDir);
}

// Starts from a default Options, so a setting of the game that is not copied here does not reach
// the copy.
Options CopyOptions(const Options& game, const std::filesystem::path& dataDir) {
    Options o;
    o.headless = true;
    o.levels = true;
    o.seed = game.seed;
    o.assetsDir = game.assetsDir;
    o.log = game.log;
    // The copy's folder, not the game's, which is why the settings path below is built from the
    // game's folder when none was given.
    o.dataDir = dataDir.string();
    // The same tuning as the game: its remote settings document, wherever the game reads it from.
    if (!game.remoteSettings.empty())
        o.remoteSettings = game.remoteSettings;
    else
        o.remoteSettings = (GameDataDir(game) / "remote-settings.json").string();
    return o;
}
} // namespace

std::filesystem::path StageCopy::FoldersOf(const Options& game) {
    return GameDataDir(game) / "cache" / "stage-copies";
}

// An early return leaves _ready false, and _session may then be null; a caller has to test Ready()
// before relying on the copy.
StageCopy::StageCopy(const Options& game, Levels::Level level)
    : _level(std::move(level)), _folder(std::make_unique<CacheFolder>(FoldersOf(game), FolderPrefix)) {
    if (_folder->Path().empty()) {
        Platform::Log::Warning("throw search: no folder for the stage copy");
        return;
    }
    // No screens: nothing between the finger and the ball, and no screen moves the copy on by itself.
    _session = std::make_unique<GameSession>(CopyOptions(game, _folder->Path()),
                                             std::vector<Levels::Level>{_level}, false);
    // The scene is dereferenced below, so it must exist before the level is loaded again.
    if (!_session->WaitForGameScene()) return;
    // Loaded again once the scene is up, as the game loads every level after its first: a stage that
    // stays hidden while the scene is being built keeps no dominoes when it is shown.
    _session->Composition().GameScene()->FlowService().GoToLevel(0);
    // Until the splash has faded a finger cannot reach the ball.
    _ready = RunUntil([this] { return ThrowPlay::Ready(*_session); }, START_FRAMES);
    if (!_ready) Platform::Log::Warning("throw search: the stage copy did not come up");
}

// Members are destroyed in reverse order of declaration, which gives the same order; the explicit
// reset keeps it if the members are ever rearranged.
StageCopy::~StageCopy() {
    // The game goes before its folder.
    _session.reset();
}

int StageCopy::Stages() const {
    return _ready ? _session->Composition().GameScene()->LevelService().StagesCount() : 0;
}

// Tests done before each frame and once more after the last, so a condition met by the final frame
// still counts. The predicate runs once per frame, which lets Play count frames inside it.
bool StageCopy::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        _session->Frame();
    }
    return done();
}

bool StageCopy::SwitchTo(int stage) {
    Levels::LevelService& levels = _session->Composition().GameScene()->LevelService();
    if (stage < 0 || stage >= levels.StagesCount()) return false;
    // What is left of an earlier drag must not play on into the new stage.
    _session->Script().Clear();
    bool switched = false;
    // Subscribed before the switch is asked for, so that an event raised during the call itself is
    // not missed. The handler refers to a local, so it has to be unsubscribed on the timeout path
    // too.
    const auto sub = levels.StageSwitched.Subscribe([&switched] { switched = true; });
    levels.SwitchStage(stage);
    const bool ok = RunUntil([&switched] { return switched; }, SWITCH_FRAMES);
    levels.StageSwitched.Unsubscribe(sub);
    return ok;
}

// Cleared first, so a failed switch returns a layout without dominoes, which ThrowSearch::Next
// takes as nothing to aim at.
StageCopy::Layout StageCopy::LayoutOf(int stage) {
    _layout = Layout{};
    if (!_ready || !SwitchTo(stage)) return _layout;
    const Levels::LevelService& levels = _session->Composition().GameScene()->LevelService();
    const Playfield::GameGrid& grid = *levels.CurrentGrid();
    if (const Ball::ClickBall* ball = levels.CurrentBall()) _layout.ball = ball->StartPoint();
    for (const Playfield::Cell* cell : grid.Cells())
        _layout.dominoes.push_back(cell->GetTransform().Position());
    if (grid.Table()) {
        const Platform::Bounds b = grid.Table()->Bounds();
        _layout.tableMin = b.Min();
        _layout.tableMax = b.Max();
    }
    _layout.tries = grid.TryCount();
    _layout.moving = !grid.Object().GetComponentsInChildren<Playfield::ObstacleMover>().empty();
    _layout.bonus = grid.IsBonusLevel();
    return _layout;
}

// Projects with the camera as it stands at this moment, so the same throw can give other pixels
// once the camera has moved. The release point keeps the ball's height. The session is used
// without a test of _ready.
void StageCopy::ScreenPoints(const Throw& t, float& fromX, float& fromY, float& toX, float& toY) const {
    const BallDrag drag(*_session->Composition().GameScene()->Camera());
    const Platform::Vector2 from = drag.ScreenOf(_layout.ball);
    const Platform::Vector2 to = drag.ScreenOf(_layout.ball + Platform::Vector3{t.dx, 0.0f, t.dz});
    fromX = from.x;
    fromY = from.y;
    toX = to.x;
    toY = to.y;
}

bool StageCopy::FingerCanMake(const Throw& t) const {
    if (!_ready) return false;
    const Platform::Camera& camera = *_session->Composition().GameScene()->Camera();
    const float w = static_cast<float>(camera.PixelWidth()), h = static_cast<float>(camera.PixelHeight());
    float fx = 0, fy = 0, tx = 0, ty = 0;
    ScreenPoints(t, fx, fy, tx, ty);
    // Keeps one pixel clear of each edge: on a screen 1080 wide, x may run from 1 to 1079.
    auto onScreen = [w, h](float x, float y) {
        return x >= 1.0f && y >= 1.0f && x <= w - 1.0f && y <= h - 1.0f;
    };
    const Platform::Vector3 end = _layout.ball + Platform::Vector3{t.dx, 0.0f, t.dz};
    // Compares x and z only; the height of the release point plays no part.
    const bool overTable = end.x >= _layout.tableMin.x && end.x <= _layout.tableMax.x &&
                           end.z >= _layout.tableMin.z && end.z <= _layout.tableMax.z;
    return onScreen(fx, fy) && onScreen(tx, ty) && overTable;
}

// Backdates each wall's start: with the clock at 50 s and 3.5 s elapsed, the start becomes 46.5.
// Values are matched by position in the component list, and surplus entries on either side are
// ignored.
void StageCopy::AlignMovers(const std::vector<float>& elapsed) {
    const Playfield::GameGrid* grid = _session->Composition().GameScene()->LevelService().CurrentGrid();
    if (!grid) return;
    const float now = _session->Engine().GetTime().AppTime();
    const auto movers = grid->Object().GetComponentsInChildren<Playfield::ObstacleMover>();
    for (std::size_t i = 0; i < movers.size() && i < elapsed.size(); ++i)
        movers[i]->SetStartTime(now - elapsed[i]);
}

// A stage that cannot be set up gives a default outcome with no throws and no dominoes. Otherwise
// the outcome describes the stage as it stood when the loop ended, even if a wait ran out and it
// is undecided.
ThrowOutcome StageCopy::Play(int stage, const std::vector<Throw>& throws,
                             const std::vector<float>* moverElapsed) {
    ThrowOutcome o;
    if (!_ready || !SwitchTo(stage)) return o;
    Startup::GameSceneContext& scene = *_session->Composition().GameScene();
    Levels::LevelService& levels = scene.LevelService();
    Levels::GameFlowService& flow = scene.FlowService();
    const Playfield::GameGrid& grid = *levels.CurrentGrid();
    const float start = _session->Engine().GetTime().SceneTime();
    Economy::CrystalService* crystals = _session->Composition().Crystals();
    // The count is compared with this starting value: 7 before and 9 after gives 2 for the stage.
    const int crystalsAtStart = crystals ? crystals->CollectedCount() : 0;
    o.dominoes = static_cast<int>(grid.Cells().size());
    o.bonus = grid.IsBonusLevel();

    bool won = false, lost = false, next = false;
    const auto winSub = flow.OnStageWin.Subscribe([&won] { won = true; });
    const auto lossSub = flow.OnStageLoose.Subscribe([&lost] { lost = true; });
    const auto nextSub = flow.OnNextTry.Subscribe([&next] { next = true; });
    for (std::size_t k = 0; k < throws.size(); ++k) {
        const Throw& t = throws[k];
        const bool align = moverElapsed && k + 1 == throws.size();
        int readyFrames = 0;
        const bool ready = RunUntil(
            [&] {
                // Ready frames must be consecutive; one frame that is not ready starts the count
                // at 0 again, and the walls are then aligned afresh.
                readyFrames = ThrowPlay::Ready(*_session) ? readyFrames + 1 : 0;
                // The moment the game searched its throw at: the ball settled, the wait still ahead.
                if (align && readyFrames == ThrowPlay::SETTLE_FRAMES) AlignMovers(*moverElapsed);
                return readyFrames >= ThrowPlay::ReadyFrames(t);
            },
            BALL_FRAMES);
        if (!ready) break;
        // Still true from the previous throw; left so, the wait for a verdict below would end
        // before this throw was judged.
        next = false;
        ThrowPlay::Drag(*_session, t);
        ++o.throws;
        if (!RunUntil([&] { return won || lost || next; }, JUDGE_FRAMES)) break;
        if (won || lost) break;
    }
    // The handlers hold references to locals, so the loop leaves by break rather than return to
    // get here.
    flow.OnStageWin.Unsubscribe(winSub);
    flow.OnStageLoose.Unsubscribe(lossSub);
    flow.OnNextTry.Unsubscribe(nextSub);
    o.won = won;
    o.decided = won || lost;
    o.down = grid.FalledCount();
    o.crystals = (crystals ? crystals->CollectedCount() : 0) - crystalsAtStart;
    o.simSeconds = _session->Engine().GetTime().SceneTime() - start;
    return o;
}

} // namespace App
