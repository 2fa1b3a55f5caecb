#include "app/HeadlessRunner.h"

#include "app/GameSession.h"
#include "app/StageSummary.h"

#include <cstdio>

namespace App {

int RunHeadless(const Options& options) {
    GameSession session(options);
    if (!options.stage.empty()) {
        if (!session.LoadStage(options.stage)) return 2;
    } else if (!session.WaitForGameScene()) {
        std::fprintf(stderr, "krevolt: the game scene did not load\n");
        return 2;
    }
    const int frames = options.frames < 0 ? 600 : options.frames;
    bool tipped = false;
    for (int i = 0; i < frames; ++i) {
        if (options.tip && !tipped && session.Grid()) {
            session.TipFirstDomino();
            tipped = true;
        }
        session.Frame();
    }
    std::printf("frames=%d", frames);
    if (session.Grid())
        std::printf(" stage=%s %s", options.stage.c_str(),
                    StageSummary::Of(*session.Grid()).ToString().c_str());
    std::printf("\n");
    session.Composition().Project().Store().Flush();
    return 0;
}

} // namespace App
