/*
 * Checks how present records are read and what the presents built from them give. The fixture
 * wires a wallet and a shop over a temporary folder and hands both to the parser and the loader,
 * so applying a present changes state that a later call in the same test sees. Single records go
 * in as JSON text, while the shipped ones are loaded from the asset folder. Stored times are
 * tested apart from this, as text read back into a time.
 */
#include "economy/CrystalService.h"
#include "economy/ShoppingService.h"
#include "economy/presents/BallPresent.h"
#include "economy/presents/CrystalsPresent.h"
#include "economy/presents/PresentRecords.h"
#include "economy/presents/StoredTime.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/IRandom.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteDefaults.h"
#include "remote/RemoteSettingsHandler.h"
#include "support/TempDataFolder.h"
#include "util/ListText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Economy::Presents::PresentRecords;
using TestSupport::LogCapture;
using TestSupport::TempDataFolder;

// The wallet and a two-ball collection the records give through.
struct Services {
    // Members are built in the order written, and later ones take earlier ones: the store and the
    // remote settings need the folder, the handler needs both of these, and the shop comes last
    // because it uses the handler, wallet, store and random source.
    TempDataFolder folder;
    Platform::MainThreadDispatcher dispatcher;
    Platform::KeyValueStore store{folder.Path()};
    Platform::FileRemoteSettings remote{folder.Path() / "none.json", dispatcher};
    Remote::RemoteSettingsHandler settings{remote, store};
    Economy::CrystalService crystals{settings, store};
    Platform::SeededRandom random;
    Economy::ShoppingService shopping{settings,
                                      {{"01-Classic", "Ball", "Classic", 0, true, Economy::ItemShopRecieveMethod::None},
                                       {"02-Soccer", "SoccerBall", "Soccer", 0, false, Economy::ItemShopRecieveMethod::None}},
                                      crystals,
                                      store,
                                      random};
    PresentRecords::Services Of() { return {crystals, shopping}; }
};

TEST(PresentRecordsTest, BrokenRecordsAreLeftOutWithAWarningNamingTheirFile) {
    Services s;
    // Each pair is a record text and a fragment its warning must contain. The last text lacks its
    // closing brace, so it fails as JSON.
    const std::pair<const char*, const char*> broken[] = {
        {"[1, 2]", "is not a present record"},
        {"{\"kind\": \"gold\"}", "must be \"crystals\" or \"ball\""},
        {"{\"kind\": \"crystals\", \"crystalsCount\": -5}", "crystalsCount"},
        {"{\"kind\": \"crystals\", \"crystalsCount\": \"many\"}", "crystalsCount"},
        {"{\"kind\": \"ball\", \"ballName\": \"Nowhere\"}", "names no ball"},
        {"{\"kind\": \"crystals\"", "present record"},
    };
    for (const auto& [text, why] : broken) {
        // A new capture for each record keeps a warning about an earlier text from satisfying this
        // check.
        LogCapture logs;
        EXPECT_EQ(PresentRecords::Parse(text, "presents/x.json", "x", s.Of()), nullptr) << text;
        EXPECT_FALSE(logs.Warnings({"presents/x.json", why}).empty()) << text;
    }
    // Without an amount a crystals present gives 100.
    auto plain = PresentRecords::Parse(R"({"kind": "crystals"})", "p", "c", s.Of());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Contents().ToString(), "crystals:100");
    auto ball = PresentRecords::Parse(R"({"kind": "ball", "ballName": "Soccer"})", "p", "Soccer", s.Of());
    ASSERT_NE(ball, nullptr);
    // The order matters: the first call adds the ball to the collection in s, and the second finds
    // it there.
    EXPECT_EQ(ball->ApplyPresent(false).ToString(), "ball:Soccer");
    EXPECT_EQ(ball->ApplyPresent(false).ToString(), "none") << "a ball owned already gives nothing";
}

TEST(PresentRecordsTest, EveryNameOfTheDefaultSequencesHasItsRecord) {
    Services s;
    LogCapture logs;
    const auto records = PresentRecords::Load(Platform::AssetPaths::Resolve("records/presents"), s.Of());
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logs.Warnings().empty()) << logs.Warnings().front();
    std::set<std::string> names;
    for (const auto& r : records)
        names.insert(r->Name());
    for (std::string_view list : {Remote::RemoteDefaults::PRESENT_NAMES, Remote::RemoteDefaults::SPEC_PRESENT_NAMES})
        for (const std::string& name : Util::ListText::Split(list))
            EXPECT_TRUE(names.contains(name)) << name;
    // A crystals record's amount is its own field; these match their names.
    for (const auto& r : records)
        if (r->Name().front() == 'c') {
            // A record named c250 would have to give "crystals:250". The leading c alone selects
            // the record, so a ball record named with a lower-case c would be held to this too.
            EXPECT_EQ(r->Contents().ToString(), "crystals:" + r->Name().substr(1));
        }
}

TEST(PresentRecordsTest, StoredTimesReadBackAndRejectWhatIsNotOne) {
    const Platform::DateTime when = *Platform::DateTime::FromCalendar(2025, 3, 30, 1, 30, 0, Platform::DateTimeKind::Utc);
    const std::string text = Economy::Presents::StoredTime::ToText(when);
    EXPECT_EQ(text.front(), '-') << "a local time is stored with its top bit set";
    EXPECT_EQ(Economy::Presents::StoredTime::FromText(text), when);
    // In turn: nothing at all, no digits, a character after the number, more digits than 64 bits
    // can hold, and a leading space.
    for (const char* bad : {"", "yesterday", "12x", "99999999999999999999999", " 5"})
        EXPECT_FALSE(Economy::Presents::StoredTime::FromText(bad).has_value()) << bad;
}

} // namespace
