// The desktop store's readers: the system language by locale, the products asset, and the journal of
// purchases in the data folder (what does not read is left out or set aside, never lost).
#include "integration/ProductCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/services/SystemLanguage.h"
#include "platform/services/desktop/ReceiptBook.h"
#include "support/TempDataFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using Platform::ReceiptBook;
using Platform::SystemLanguage;

// A script (Hans, Hant) or region (CN, SG, TW, HK) picks the kind of Chinese, and a bare zh stays
// plain Chinese. The language code must match whole, so zhx is not Chinese. A language outside the
// known ones gives Other, while C, POSIX and an empty locale name no language and give Unknown.
TEST(StoreRecordsTest, SystemLanguageByLocale) {
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh_Hant_HK", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"zh.UTF-8", SystemLanguage::Chinese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"de_DE@euro", SystemLanguage::Other},
        {"zhx_CN", SystemLanguage::Other},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(Platform::SystemLanguageOfLocale(locale), language) << locale;
}

TEST(StoreRecordsTest, TheProductsAssetSellsNoAdsAndACrystalsPack) {
    // Reads the game's own asset, so changing an id, the title or the crystals there means
    // changing this test; the price need only be present.
    const auto catalogue =
        Integration::ProductCatalogue::Load(Platform::AssetPaths::Resolve("records/store/products.json"));
    const auto* noAds = catalogue.Find(Integration::ProductCatalogue::NO_ADS_ID);
    ASSERT_NE(noAds, nullptr);
    EXPECT_EQ(noAds->listing.definition.type, Platform::ProductType::NonConsumable);
    EXPECT_EQ(noAds->listing.title, "Remove ads");
    EXPECT_FALSE(noAds->listing.price.empty());
    const auto* pack = catalogue.Find("crystals_pack");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->listing.definition.type, Platform::ProductType::Consumable);
    EXPECT_EQ(pack->crystals, 500);

    TestSupport::LogCapture log;
    // One pack_1 is left of five items: "forever" is no type, x has no type, the second pack_1
    // repeats an id and 3 is not an object. The crystals of -5 cost only that field, which becomes
    // 0, and bring the warnings to five.
    const auto bad = Integration::ProductCatalogue::Parse(
        R"({"products": [{"id": "no_ads", "type": "forever"}, {"id": "x"}, {"id": "pack_1", "type": "consumable",
            "crystals": -5}, {"id": "pack_1", "type": "consumable"}, 3]})",
        "products.json");
    ASSERT_TRUE(bad);
    ASSERT_EQ(bad->products.size(), 1u);
    EXPECT_EQ(bad->products[0].crystals, 0);
    EXPECT_EQ(log.Warnings({"products.json", "products["}).size(), 5u);
    // A list at the top level fails the whole parse, whereas a bad item inside a proper object
    // costs only itself.
    EXPECT_FALSE(Integration::ProductCatalogue::Parse("[]", "products.json"));
}

TEST(StoreRecordsTest, TheJournalReadsBackAndLeavesOutWhatDoesNotRead) {
    TestSupport::TempDataFolder data;
    const auto file = data.Path() / ReceiptBook::FILE_NAME;
    ReceiptBook book(file);
    book.Load();
    EXPECT_TRUE(book.Entries().empty()) << "no file: no purchases";
    // Entries gives access to the book's own list, so this assignment is what Save writes.
    book.Entries() = {{"0123456789abcdef", "no_ads", ReceiptBook::State::Owned, "v1.00.11"},
                      {"fedcba9876543210", "crystals_pack", ReceiptBook::State::Asked, ""}};
    ASSERT_TRUE(book.Save());
    // A second book knows only what the file holds, so equal entries show that the journal
    // survives being written and read.
    ReceiptBook again(file);
    again.Load();
    EXPECT_EQ(again.Entries(), book.Entries());

    std::vector<std::string> problems;
    // Four of the five items are refused: the first is owned without a receipt, the third has an
    // unknown state, the fourth has a space in its id and the last is null. The second is kept
    // although it shares the first one's id, because a refused entry does not claim its id.
    const auto entries = ReceiptBook::Parse(
        R"({"purchases": [{"transactionId": "0123456789abcdef", "productId": "no_ads", "state": "owned"},
            {"transactionId": "0123456789abcdef", "productId": "no_ads", "state": "asked"},
            {"transactionId": "0123456789abcdef", "productId": "no_ads", "state": "gone"},
            {"transactionId": "a b", "productId": "no_ads", "state": "asked"}, null]})",
        problems);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->at(0).state, ReceiptBook::State::Asked) << "an owned entry needs its receipt";
    EXPECT_EQ(problems.size(), 4u);
}

TEST(StoreRecordsTest, ADamagedJournalIsSetAsideWithAWarning) {
    TestSupport::TempDataFolder data;
    const auto file = data.Path() / ReceiptBook::FILE_NAME;
    // The list is cut off in the middle, as an interrupted write would leave it. The temporary
    // stream closes at the end of the statement, so the text is on disk before Load.
    std::ofstream(file) << "{\"purchases\": [";
    // Must exist before Load, or the warning would be missed.
    TestSupport::LogCapture log;
    ReceiptBook book(file);
    book.Load();
    EXPECT_TRUE(book.Entries().empty());
    // The name is spelled out in full, so a change to the file name or the suffix shows up here.
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "receipts.json.damaged")) << "kept, not lost";
    EXPECT_EQ(log.Warnings({ReceiptBook::FILE_NAME, "damaged"}).size(), 1u);
}

} // namespace
