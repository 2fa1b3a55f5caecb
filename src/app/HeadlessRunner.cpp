#include "app/HeadlessRunner.h"

#include "app/GameSession.h"
#include "app/LevelAutoplay.h"
#include "app/StageSummary.h"
#include "platform/store/KeyValueStore.h"
#include "startup/GameSceneContext.h"

#include <cstdio>

namespace App {

namespace {
// Plays the catalogue's levels from the stored progress on, one line per level.
int Autoplay(const Options& options) {
    GameSession session(options);
    if (!session.WaitForGameScene() || !session.Composition().GameScene()->LevelService()) {
        std::fprintf(stderr, "krevolt: the game scene did not load\n");
        return 2;
    }
    LevelAutoplay autoplay(session);
    int won = 0;
    for (int i = 0; i < options.autoplayLevels; ++i) {
        const LevelAutoplay::Result r = autoplay.PlayLevel();
        if (r.won) ++won;
        std::printf("autoplay %s\n", LevelAutoplay::ToString(r).c_str());
        std::fflush(stdout);
    }
    std::printf("autoplay played %d levels, won %d\n", options.autoplayLevels, won);
    session.Composition().Project().Store().Flush();
    return 0;
}
} // namespace

int RunHeadless(const Options& options) {
    if (options.autoplay && options.stage.empty()) return Autoplay(options);
    GameSession session(options);
    if (!options.stage.empty()) {
        if (!session.LoadStage(options.stage)) return 2;
    } else if (!session.WaitForGameScene()) {
        std::fprintf(stderr, "krevolt: the game scene did not load\n");
        return 2;
    }
    const int frames = options.frames < 0 ? 600 : options.frames;
    if ((options.tip || options.autoplay) && session.Grid()) session.TipFirstDomino();
    for (int i = 0; i < frames; ++i)
        session.Frame();
    std::printf("frames=%d", frames);
    if (session.Grid())
        std::printf(" stage=%s %s", options.stage.c_str(),
                    StageSummary::Of(*session.Grid()).ToString().c_str());
    std::printf("\n");
    session.Composition().Project().Store().Flush();
    return 0;
}

} // namespace App
