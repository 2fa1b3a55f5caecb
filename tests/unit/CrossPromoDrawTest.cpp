/*
 * Tests the two steps that lead to a promoted banner. One test runs a configuration document
 * through the parser and a processor, and checks which header, address, weight and limits each
 * banner gets for a given country. The other gives a list of weighted banners to the random draw
 * and compares how often each one comes up with its share of the total weight. The processor is
 * built on a selector, which has to be initialised and ticked first.
 */
#include "crosspromo/CrossPromoFeature.h"
#include "crosspromo/CrossPromoFeatureProcessor.h"
#include "crosspromo/CrossPromoModel.h"
#include "crosspromo/RemoteConfigCrossPromoFeatureSelector.h"
#include "platform/core/IRandom.h"
#include "remote/GameRemoteConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using CrossPromo::CrossPromoData;
using CrossPromo::CrossPromoModel;

CrossPromoData Banner(const std::string& package, float weight) {
    CrossPromoData data;
    data.PackageName = package;
    data.Weight = weight;
    return data;
}

// Over many draws of one seed each banner comes in proportion to its weight; a negative weight never
// comes, nor a weight of 0 beside positive ones.
TEST(CrossPromoDrawTest, WeightsAreHonouredOverManyDraws) {
    const std::vector<CrossPromoData> banners = {Banner("a", 3), Banner("b", 2), Banner("c", 1),
                                                 Banner("zero", 0), Banner("negative", -1)};
    // The list points into `banners`, so that vector must stay alive and unchanged for as long as
    // the draws go on.
    std::vector<const CrossPromoData*> list;
    for (const CrossPromoData& banner : banners)
        list.push_back(&banner);
    // The fixed seed gives the same sequence on every run, so the tolerances below cannot fail by
    // chance now and then.
    Platform::SeededRandom random(20261225);
    constexpr int DRAWS = 10000;
    std::map<std::string, int> drawn;
    for (int i = 0; i < DRAWS; ++i) {
        const CrossPromoData* banner = CrossPromoModel::GetWeightedBanner(list, random);
        // Stops the test on null, because the next line reads through the pointer.
        ASSERT_NE(banner, nullptr);
        ++drawn[banner->PackageName];
    }
    // The positive weights add up to 6, so "a" should come about 5,000 times in 10,000; 0.02
    // allows 4,800 to 5,200. Were the -1 added to the total, it would be 5 and the share 0.6,
    // outside the tolerance.
    EXPECT_NEAR(drawn["a"] / double(DRAWS), 3.0 / 6.0, 0.02);
    EXPECT_NEAR(drawn["b"] / double(DRAWS), 2.0 / 6.0, 0.02);
    EXPECT_NEAR(drawn["c"] / double(DRAWS), 1.0 / 6.0, 0.02);
    // `count` adds no key, unlike the `[]` above, so 0 here means the name was never drawn.
    EXPECT_EQ(drawn.count("zero"), 0u);
    EXPECT_EQ(drawn.count("negative"), 0u);

    // Only negative weights: nothing is drawn; nothing at all: nothing either.
    const CrossPromoData negative = Banner("negative", -1);
    EXPECT_EQ(CrossPromoModel::GetWeightedBanner({&negative}, random), nullptr);
    EXPECT_EQ(CrossPromoModel::GetWeightedBanner({}, random), nullptr);
}

// Weight and content each pick their own segment: "b" has a French weight but only default
// content, and lists its French weight before the default one. The limits stand once, beside the
// banners. The third package is the name given to the processor as the game's own.
const char* SEGMENTED = R"json({"crosspromo_mainscreen_android": {"banners": [
    {"package": "com.example.a", "playStoreUrl": "https://example.com/a",
     "weight": [{"segment": "default", "value": 1}, {"segment": "country_de", "value": 5}],
     "content": [{"segment": "default", "header": "A", "bannerUrl": "/v/a.mp4"},
                 {"segment": "country_de", "header": "A (de)", "bannerUrl": "/v/a-de.mp4"}]},
    {"package": "com.example.b", "playStoreUrl": "https://example.com/b",
     "weight": [{"segment": "country_fr", "value": 7}, {"segment": "default", "value": 2}],
     "content": [{"segment": "default", "header": "B", "bannerUrl": "/v/b.mp4"}]},
    {"package": "com.krevolt.game", "weight": [{"segment": "default", "value": 9}],
     "content": [{"segment": "default", "header": "Ourselves", "bannerUrl": "/v/own.mp4"}]}],
    "minLevelNumber": 2, "impressionLimit": 3, "clickLimit": 1, "repeat": 2}})json";

// The player's segment is "country_" and the country code in lower case; a country without its own
// entry, or no country at all (the geolocation failed), takes the "default" one. The game never
// promotes itself.
TEST(CrossPromoDrawTest, TheCountryChoosesTheSegmentAndNoCountryTheDefault) {
    struct Case {
        std::optional<std::string> country;
        std::string segment;
        std::string headerA, urlA;
        float weightA, weightB;
    };
    // "DE" and "de" must give the same result. Japan still gets a segment name of its own, but no
    // entry matches it, so the default weights 1 and 2 apply.
    const Case cases[] = {
        {"DE", "country_de", "A (de)", "/v/a-de.mp4", 5, 2},
        {"de", "country_de", "A (de)", "/v/a-de.mp4", 5, 2},
        {"FR", "country_fr", "A", "/v/a.mp4", 1, 7},
        {"JP", "country_jp", "A", "/v/a.mp4", 1, 2},
        {"", "", "A", "/v/a.mp4", 1, 2},
        {std::nullopt, "", "A", "/v/a.mp4", 1, 2},
    };
    std::string problem;
    const auto document = CrossPromo::CrossPromoDocument::Parse(SEGMENTED, "test", problem);
    ASSERT_TRUE(document) << problem;
    Remote::GameRemoteConfig config;
    CrossPromo::RemoteConfigCrossPromoFeatureSelector selector(config, "crosspromo");
    bool initialised = false;
    selector.Initialize([&](bool ok) { initialised = ok; });
    // One tick slightly longer than the wait takes the place of real waiting.
    selector.Tick(CrossPromo::RemoteConfigCrossPromoFeatureSelector::WAIT_SECONDS + 0.1);
    ASSERT_TRUE(initialised);
    const CrossPromo::CrossPromoFeatureProcessor processor(selector, "crosspromo", "com.krevolt.game");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country.value_or("no country"));
        EXPECT_EQ(CrossPromo::CrossPromoFeatureProcessor::SegmentOf(c.country), c.segment);
        const CrossPromo::PlacementBanners placements = processor.Process(*document, c.country);
        // The key "crosspromo_mainscreen_android" comes out as the placement "mainscreen". The
        // check must stop the test on failure, as `at` would throw for a missing key; the size
        // check does the same for the indexing below.
        ASSERT_EQ(placements.count("mainscreen"), 1u);
        const std::vector<CrossPromoData>& banners = placements.at("mainscreen");
        ASSERT_EQ(banners.size(), 2u) << "the game's own entry is left out";
        EXPECT_EQ(banners[0].PackageName, "com.example.a");
        EXPECT_EQ(banners[0].Header, c.headerA);
        EXPECT_EQ(banners[0].BannerUrl, c.urlA);
        EXPECT_FLOAT_EQ(banners[0].Weight, c.weightA);
        EXPECT_EQ(banners[1].Header, "B");
        EXPECT_FLOAT_EQ(banners[1].Weight, c.weightB);
        // The limits written once for the placement must reach each of its banners.
        for (const CrossPromoData& banner : banners) {
            EXPECT_EQ(banner.MinLevelNumber, 2);
            EXPECT_EQ(banner.ImpressionLimit, 3);
            EXPECT_EQ(banner.ClickLimit, 1);
            EXPECT_EQ(banner.Repeat, 2);
        }
    }
}

} // namespace
