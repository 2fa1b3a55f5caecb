/*
 * Checks that both store rate services remember that the player has rated, through a text flag in
 * the key-value store. A table of variants builds each service behind the shared interface, so the
 * same test bodies run for both and differ only in the pages the browser is expected to have
 * opened. Persistence is tested by closing one store and opening a second on the same folder.
 */
#include "integration/AndroidRateService.h"
#include "integration/IOsRateService.h"
#include "platform/services/NullBrowser.h"
#include "platform/store/KeyValueStore.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::TempDataFolder;

constexpr const char* PAGE = "https://play.google.com/store/apps/details?id=com.krevolt.game";

// Both services over one store, as the game makes them (the browser only the Android one's).
struct Variant {
    const char* name;
    std::function<std::unique_ptr<Integration::IStoreRateService>(Platform::KeyValueStore&,
                                                                  Platform::NullBrowser&)>
        make;
    std::vector<std::string> opened; // what RateApp opens
};

// Each maker calls Initialize on the concrete service before returning it as the interface, so the
// tests receive one that is ready to use. The iOS maker ignores the browser, hence its empty list
// of opened pages.
std::vector<Variant> Variants() {
    return {{"android",
             [](Platform::KeyValueStore& store, Platform::NullBrowser& browser) {
                 auto s = std::make_unique<Integration::AndroidRateService>(store, browser, PAGE);
                 s->Initialize();
                 return std::unique_ptr<Integration::IStoreRateService>(std::move(s));
             },
             {PAGE}},
            {"ios",
             [](Platform::KeyValueStore& store, Platform::NullBrowser&) {
                 auto s = std::make_unique<Integration::IOsRateService>(store);
                 s->Initialize();
                 return std::unique_ptr<Integration::IStoreRateService>(std::move(s));
             },
             {}}};
}

TEST(RateServices, RateAppIsRememberedInThisAndEveryLaterRun) {
    for (const Variant& v : Variants()) {
        SCOPED_TRACE(v.name);
        TempDataFolder folder;
        Platform::NullBrowser browser;
        {
            // The inner scope ends the first service and its store before another store opens the
            // same folder. The later answer can therefore come only from what was written there,
            // not from an object still in memory.
            Platform::KeyValueStore store(folder.Path());
            auto rating = v.make(store, browser);
            EXPECT_FALSE(rating->IsRated());
            EXPECT_FALSE(store.HasKey("rated")) << "reading never creates the key";
            rating->RateApp();
            EXPECT_TRUE(rating->IsRated());
            EXPECT_EQ(store.GetString("rated"), "True");
            store.Flush();
        }
        EXPECT_EQ(browser.Opened(), v.opened);
        Platform::KeyValueStore later(folder.Path());
        EXPECT_TRUE(v.make(later, browser)->IsRated());
    }
}

TEST(RateServices, TheStoredFlagIsATextBooleanReadInAnyCase) {
    // Letter case does not matter, but the word does: "1" and an empty text both count as not
    // rated.
    const struct {
        const char* stored;
        bool rated;
    } cases[] = {{"True", true}, {"true", true}, {"TRUE", true}, {"False", false}, {"1", false}, {"", false}};
    for (const Variant& v : Variants())
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(v.name) + " \"" + c.stored + "\"");
            TempDataFolder folder;
            Platform::NullBrowser browser;
            Platform::KeyValueStore store(folder.Path());
            // The flag is written before the service is made, so it is in place whether the
            // service reads it in Initialize or in IsRated.
            store.SetString("rated", c.stored);
            EXPECT_EQ(v.make(store, browser)->IsRated(), c.rated);
        }
}

// A page the browser refuses still leaves the game rated: the player answered the prompt.
TEST(RateServices, APageThatCannotBeOpenedStillCountsAsRated) {
    TempDataFolder folder;
    Platform::NullBrowser browser;
    Platform::KeyValueStore store(folder.Path());
    // Built directly instead of through the variants, because this test needs a different page,
    // one that NullBrowser does not list as opened.
    Integration::AndroidRateService rating(store, browser, "market://details?id=com.krevolt.game");
    rating.Initialize();
    rating.RateApp();
    EXPECT_TRUE(rating.IsRated());
    EXPECT_TRUE(browser.Opened().empty());
}

} // namespace
