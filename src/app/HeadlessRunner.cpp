#include "app/HeadlessRunner.h"

#include "app/GameSession.h"
#include "app/LevelAutoplay.h"
#include "app/StageSummary.h"
#include "app/StopSignal.h"
#include "app/StorePilot.h"
#include "economy/ShoppingService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/store/KeyValueStore.h"
#include "startup/GameSceneContext.h"
#include "startup/LiveOpsServices.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace App {

namespace {
// Frames the game may take to load the stored progress (it waits for the consent gate).
constexpr int COUNTERS_FRAMES = 600;

// The end of every headless run: the analytics are delivered, the progress is flushed, and a run whose
// progress could not be saved, or that a signal stopped, says so in its exit status.
int EndRun(GameSession& session, int status) {
    // The run's events reach the live-ops server before the process goes, when there is one.
    session.Composition().LiveOps().DeliverPending(StopSignal::Requested() ? 1.0 : 10.0);
    Platform::KeyValueStore& store = session.Composition().Project().Store();
    const bool saved = store.Flush();
    if (StopSignal::Requested())
        std::fprintf(stderr, "krevolt: stopped by %s; %s\n", StopSignal::Name(),
                     saved ? "the progress is saved" : "the progress could not be saved");
    if (!saved) {
        // The store said why when saving first failed.
        std::fprintf(stderr, "krevolt: the progress of this run is not saved in %s\n",
                     store.FilePath().string().c_str());
        return EXIT_NOT_SAVED;
    }
    if (StopSignal::Requested()) return 128 + StopSignal::Number();
    return status;
}
} // namespace

// --level: the game goes to that level of the catalogue, as the developer level list does (the stored
// progress is left as it is). False after a message when there is no such level.
bool StartAtLevel(GameSession& session, const Options& options) {
    if (options.startLevel <= 0) return true;
    Startup::GameSceneContext& scene = *session.Composition().GameScene();
    Levels::GameFlowService& flow = scene.FlowService();
    Levels::LevelService& levels = scene.LevelService();
    for (int i = 0; i < COUNTERS_FRAMES && !flow.CountersLoaded() && !StopSignal::Requested(); ++i)
        session.Frame();
    if (StopSignal::Requested()) return true; // the run ends before it plays
    if (options.startLevel > levels.LevelsCount()) {
        std::fprintf(stderr, "krevolt: --level %d: the catalogue has %d levels\n", options.startLevel,
                     levels.LevelsCount());
        return false;
    }
    flow.SetLevelsPassed(options.startLevel - 1);
    flow.GoToLevel(options.startLevel - 1);
    return true;
}

bool KnownBall(GameSession& session, const Options& options) {
    if (options.ball.empty()) return true;
    const Economy::ShoppingService& shopping = session.Composition().GameScene()->Shopping();
    if (shopping.GetBall(options.ball)) return true;
    std::string names;
    for (const Economy::BallItem& item : shopping.BallItems())
        names += (names.empty() ? "" : ", ") + item.Name();
    std::fprintf(stderr, "krevolt: --ball %s: the collection has no such ball (%s)\n", options.ball.c_str(),
                 names.c_str());
    return false;
}

namespace {
// Plays the catalogue's levels from the stored progress (or --level) on, one line per stage.
int Autoplay(const Options& options) {
    GameSession session(options);
    if (!session.WaitForGameScene()) {
        std::fprintf(stderr, "krevolt: the game scene did not load\n");
        return EndRun(session, 2);
    }
    if (!KnownBall(session, options) || !StartAtLevel(session, options)) return EndRun(session, 2);
    LevelAutoplay autoplay(session, options);
    int won = 0, lost = 0;
    for (int i = 0; i < options.autoplayLevels && !StopSignal::Requested(); ++i) {
        const LevelAutoplay::Result r = autoplay.PlayLevel();
        if (r.stages.empty() && !StopSignal::Requested()) {
            std::fprintf(stderr, "krevolt: autoplay: nothing to play on the table\n");
            break;
        }
        // A level cut short by a signal is neither won nor lost; its stages so far are still told.
        if (r.won || !StopSignal::Requested()) (r.won ? won : lost) += 1;
        for (const LevelAutoplay::StageResult& s : r.stages)
            std::printf("%s\n", LevelAutoplay::ToString(s).c_str());
        for (const std::string& line : r.adLines)
            std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    if (!StopSignal::Requested())
        for (const std::string& line : autoplay.Finish())
            std::printf("%s\n", line.c_str());
    std::printf("autoplay: %d won, %d lost\n", won, lost);
    std::fflush(stdout);
    return EndRun(session, 0);
}
} // namespace

int RunHeadless(const Options& options) {
    StopSignal::Install();
    if (options.autoplay && options.stage.empty()) return Autoplay(options);
    GameSession session(options);
    if (!options.stage.empty()) {
        if (!session.LoadStage(options.stage)) return EndRun(session, 2);
    } else if (!session.WaitForGameScene()) {
        std::fprintf(stderr, "krevolt: the game scene did not load\n");
        return EndRun(session, 2);
    } else if (!KnownBall(session, options) || !StartAtLevel(session, options)) {
        return EndRun(session, 2);
    }
    const int frames = options.frames < 0 ? 600 : options.frames;
    if ((options.tip || options.autoplay) && session.Grid()) session.TipFirstDomino();
    int played = 0;
    std::optional<StorePilot> buyer;
    if (!options.buy.empty()) buyer.emplace(session, options.buy);
    for (; played < frames && !StopSignal::Requested(); ++played) {
        session.Frame();
        if (!buyer) continue;
        // The store's answers take real time.
        buyer->Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::printf("frames=%d", played);
    if (session.Grid())
        std::printf(" stage=%s %s", options.stage.c_str(),
                    StageSummary::Of(*session.Grid()).ToString().c_str());
    std::printf("\n");
    std::fflush(stdout);
    return EndRun(session, 0);
}

} // namespace App
