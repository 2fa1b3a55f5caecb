// A reward record of the chest, read against a small ball collection; what it reads must be a prize
// the chest can give.
#include "FuzzSupport.h"

#include "economy/BallItem.h"
#include "economy/BallReward.h"
#include "economy/CrystalService.h"
#include "economy/RewardRecords.h"
#include "economy/ShoppingService.h"
#include "platform/core/IRandom.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteSettingsHandler.h"

#include <memory>
#include <vector>

// Parses each input as one reward against services that are built for the first input and shared
// by the later ones. The parser is given the crystal and shopping services, and the reward it
// returns is only inspected here. A refused input ends the run; otherwise the ball, if there is
// one, and the two texts are checked.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // These statics are built in this order on the first call, since later ones take earlier ones
    // as arguments, and are destroyed in reverse.
    static const std::filesystem::path dir = Fuzz::FreshScratch();
    static Platform::MainThreadDispatcher dispatcher;
    static Platform::FileRemoteSettings remote(dir / "remote.json", dispatcher);
    static Platform::KeyValueStore store(dir / "store");
    static Remote::RemoteSettingsHandler settings(remote, store);
    static Economy::CrystalService crystals(settings, store);
    static Platform::SeededRandom random{1};
    static Economy::ShoppingService shopping(
        settings,
        std::vector<Economy::BallItem>{
            {"01-Classic", "Ball", "Classic", 0, true, Economy::ItemShopRecieveMethod::None},
            {"03-Marble", "MarbleBall", "Marble", 0, false, Economy::ItemShopRecieveMethod::None}},
        crystals, store, random);
    const auto reward = Economy::RewardRecords::Parse(Fuzz::Text(data, size), "rewards/Fuzz.json", "Fuzz", crystals,
                                                      shopping);
    if (!reward) return 0;
    // A null from AsBall skips this check, so a reward of another kind passes.
    if (const Economy::BallReward* ball = reward->AsBall(); ball && !ball->BallItem())
        Fuzz::Broken("a ball reward of a ball the collection lacks");
    // A text of exactly MAX_TEXT still passes.
    if (reward->RewardPrefab().size() > Economy::RewardRecords::MAX_TEXT ||
        reward->Text().size() > Economy::RewardRecords::MAX_TEXT)
        Fuzz::Broken("a reward text beyond its limit");
    return 0;
}
