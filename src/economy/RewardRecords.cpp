/*
 * Turns the chest's JSON record files into reward objects and defines how the two kinds of reward
 * are given. Load lists the folder and passes each readable file to Parse, which returns a reward
 * or, after a warning, null. The rewards keep references to the crystal and shopping services, so
 * both must outlive them. The shopping service must already hold its balls when records are read,
 * because a ball record is checked against them.
 */
#include "economy/RewardRecords.h"

#include "economy/BallReward.h"
#include "economy/CrystalService.h"
#include "economy/CrystalsReward.h"
#include "economy/ShoppingService.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/RecordFolder.h"
#include "platform/core/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>

namespace Economy {

void CrystalsReward::ApplyPresent(std::int32_t data) {
    _service.PresentCrystals(data, false);
}

// The amount is ignored. PresentBall opens the ball, selects it and saves; for a ball already
// owned it changes nothing.
void BallReward::ApplyPresent(std::int32_t) {
    _shoppingService.PresentBall(_ballName);
}

const BallItem* BallReward::BallItem() const {
    return _shoppingService.GetBall(_ballName);
}

// Asked of the shop on each call, so the answer changes as soon as the ball is bought or
// presented.
bool BallReward::IsOwned() const {
    return _shoppingService.IsOpened(_ballName);
}

namespace {
void Warn(std::string_view source, const std::string& what) {
    Platform::Log::Warning("reward record " + std::string(source) + ": " + what);
}
} // namespace

std::unique_ptr<RewardBase> RewardRecords::Parse(std::string_view text, std::string_view source,
                                                 std::string assetName, CrystalService& crystals,
                                                 ShoppingService& shopping) {
    // Checked before parsing, so an oversized text costs no JSON work.
    if (text.size() > MAX_RECORD_BYTES) {
        Warn(source, "is larger than " + std::to_string(MAX_RECORD_BYTES) + " bytes; left out");
        return nullptr;
    }
    // Failed checks in this block end in the JsonError catch below, so one broken record costs
    // only itself and the caller goes on with the next file.
    try {
        const Platform::OrderedJson doc = Platform::ParseJson(text, source);
        Platform::JsonReader root(doc, source);
        if (!doc.is_object()) root.Fail("is not a reward record");
        if (!root.Has("kind")) root.Member("kind").Fail("is missing");
        const std::string kind = root.ReadString("kind");
        std::string prefab = root.ReadString("rewardPrefab");
        std::string label = root.ReadString("text");
        if (prefab.size() > MAX_TEXT || label.size() > MAX_TEXT)
            root.Fail("has a template name or text longer than " + std::to_string(MAX_TEXT));
        if (kind == "crystals")
            return std::make_unique<CrystalsReward>(std::move(assetName), std::move(prefab), std::move(label),
                                                    crystals);
        // Crystals records have already returned here, so a "ball" member is required of ball
        // records alone.
        if (kind != "ball") root.Member("kind").Fail("must be \"crystals\" or \"ball\"");
        std::string ball = root.ReadString("ball");
        if (!shopping.GetBall(ball)) root.Member("ball").Fail("names no ball of the collection");
        return std::make_unique<BallReward>(std::move(assetName), std::move(prefab), std::move(label),
                                            std::move(ball), shopping);
    } catch (const Platform::JsonError& e) {
        Warn(source, std::string(e.what()) + "; left out");
        return nullptr;
    }
}

std::vector<std::unique_ptr<RewardBase>> RewardRecords::Load(const std::filesystem::path& folder,
                                                             CrystalService& crystals,
                                                             ShoppingService& shopping) {
    const Platform::RecordFolder listed = Platform::ListRecords(folder, MAX_RECORDS);
    // A listing error is only logged; whatever files the listing still holds are read.
    if (listed.listError) Warn(folder.string(), "cannot be listed (" + listed.listError.message() + ")");
    if (listed.cut)
        Warn(folder.string(),
             "holds more than " + std::to_string(MAX_RECORDS) + " records; the rest are left out");
    const std::vector<std::filesystem::path>& files = listed.files;
    std::vector<std::unique_ptr<RewardBase>> rewards;
    for (const auto& file : files) {
        const std::optional<std::string> text = Platform::AssetPaths::ReadText(file);
        if (!text) continue;
        // The file name without its extension becomes the asset name: "gold.json" gives "gold".
        // The order of the files is kept, and it decides which crystals reward RewardService
        // treats as the first.
        if (auto reward = Parse(*text, file.string(), file.stem().string(), crystals, shopping))
            rewards.push_back(std::move(reward));
    }
    if (std::none_of(rewards.begin(), rewards.end(), [](const auto& r) { return r->IsCrystals(); }))
        Warn(folder.string(), "holds no crystals reward; the chest gives plain crystals");
    return rewards;
}

} // namespace Economy
