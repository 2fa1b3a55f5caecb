#include "app/HeadlessRunner.h"

#include "app/GameSession.h"
#include "app/StageSummary.h"
#include "platform/assets/AssetPaths.h"
#include "platform/store/KeyValueStore.h"

#include <cstdio>

namespace App {

namespace {
// Until the level catalogue comes in, autoplay runs through the sample stages.
constexpr const char* AutoplayStages[] = {"levels/row30.json", "levels/curve.json", "levels/block.json"};

int Autoplay(const Options& options) {
    int played = 0;
    for (const char* stage : AutoplayStages) {
        GameSession session(options);
        const std::string file = Platform::AssetPaths::Resolve(stage).string();
        if (!session.LoadStage(file)) return 2;
        session.TipFirstDomino();
        const int frames = options.frames < 0 ? 900 : options.frames;
        for (int i = 0; i < frames; ++i)
            session.Frame();
        std::printf("autoplay stage=%s %s\n", stage, StageSummary::Of(*session.Grid()).ToString().c_str());
        ++played;
    }
    std::printf("autoplay played %d stages\n", played);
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
