/*
 * Checks that the five mediation settings go to separate keys of the key-value store and come back
 * from a store opened anew on the same folder. Unit ids that were never saved read as the built-in
 * defaults, while a missing app key reads as empty.
 */
#include "ads/mediation/MediationAdsKeyStorage.h"

#include "platform/store/KeyValueStore.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {
using Ads::Mediation::MediationAdsKeyStorage;
using Ads::Mediation::MediationAdsSettings;
using Platform::KeyValueStore;

TEST(MediationAdsKeyStorageTest, EachKeyKeepsItsOwnValueAndAMissingUnitIsOurNetworksOwn) {
    TestSupport::TempDataFolder folder;
    {
        // The inner scope ends this store before the second one opens the folder, so the values
        // read below come from what Flush wrote and not from memory.
        KeyValueStore store(folder.Path());
        const MediationAdsSettings none = MediationAdsKeyStorage::GetSettingsKeys(store);
        EXPECT_EQ(none.appKey, "");
        EXPECT_EQ(none.bannerUnitPhone, MediationAdsKeyStorage::DEFAULT_BANNER_UNIT);
        EXPECT_EQ(none.bannerUnitTablet, MediationAdsKeyStorage::DEFAULT_BANNER_UNIT);
        EXPECT_EQ(none.rewardUnit, MediationAdsKeyStorage::DEFAULT_REWARDED_UNIT);
        EXPECT_EQ(none.interUnit, MediationAdsKeyStorage::DEFAULT_INTER_UNIT);

        MediationAdsKeyStorage::SetSettingsKeys(store, {"app", "phone", "tablet", "reward", "inter"});
        ASSERT_TRUE(store.Flush());
    }
    const KeyValueStore store(folder.Path());
    EXPECT_EQ(store.GetString("APP_ID"), "app");
    EXPECT_EQ(store.GetString("BANNER_UNITS"), "phone");
    EXPECT_EQ(store.GetString("BANNER_TABLET_UNITS"), "tablet");
    EXPECT_EQ(store.GetString("REWARDED_UNITS"), "reward");
    EXPECT_EQ(store.GetString("INTER_UNITS"), "inter");
    const MediationAdsSettings read = MediationAdsKeyStorage::GetSettingsKeys(store);
    EXPECT_EQ(read.bannerUnitTablet, "tablet");
    EXPECT_EQ(read.interUnit, "inter");
}

} // namespace
