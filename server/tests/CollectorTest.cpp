// The analytics collector over real HTTP, the same cases on the embedded store (SQLite) and on a real
// PostgreSQL server started for the test: idempotent batches, re-batching, rejected events, concurrent
// resends, the counts of `stats`, the dashboard's figures.
#include "liveops/store/OpenStore.h"
#include "liveopstest/TempPostgres.h"
#include "liveopstest/TestServer.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using LiveOpsTest::MakeBatch;
using LiveOpsTest::TestServer;
using nlohmann::json;

// Runs each test once per store named by the parameter. GoogleTest builds a new fixture for each
// run, so every test starts its own server, and its own database server for `postgresql`.
class Collector : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            // A skip in `SetUp` returns at once and the test body doesn't run, so `_server`
            // staying null does no harm.
            if (const std::string why = LiveOpsTest::TempPostgres::Unavailable(); !why.empty())
                GTEST_SKIP() << "PostgreSQL cannot run here: " << why;
            _postgres = std::make_unique<LiveOpsTest::TempPostgres>();
        }
        TestServer::Config config;
        // Without a URL the configuration keeps its default, which is how the `sqlite` runs get
        // the embedded store.
        if (_postgres) config.dbUrl = _postgres->Url();
        // Resends in a loop: the device limit is not what these tests are about.
        config.editSettings = [](json& settings) { settings["rate_limit"]["device"]["per_second"] = 0; };
        _server = std::make_unique<TestServer>(config);
    }

    // Posts one batch as the given device and returns the parsed answer. A wrong status is
    // recorded but doesn't stop the test, and a missing answer gives a null json instead of
    // dereferencing an empty result.
    json Send(const std::string& device, const json& batch, int expectStatus = 200) {
        auto client = _server->Client();
        const auto answer =
            client->Post("/v1/events", {{"X-Device-Id", device}}, batch.dump(), "application/json");
        EXPECT_TRUE(answer);
        if (!answer) return {};
        EXPECT_EQ(answer->status, expectStatus) << answer->body;
        return json::parse(answer->body);
    }

    // Asks the store itself, not an endpoint, so the count checks what was kept independently of
    // what the answers claimed.
    LiveOps::Store::EventCounts Counts() { return _server->Server().EventStore().ReadCounts(); }

    // Members are destroyed in reverse order, so the server stops before the database it is
    // connected to. Keep `_postgres` declared first.
    std::unique_ptr<LiveOpsTest::TempPostgres> _postgres;
    std::unique_ptr<TestServer> _server;
};

TEST_P(Collector, ABatchSentTwiceIsStoredOnce) {
    const json batch = MakeBatch("stream-aaaa1111", 1, 25);
    // Compares the whole body, so an additional or missing field fails as well.
    EXPECT_EQ(Send("device-1", batch),
              (json{{"stored", 25}, {"duplicates", 0}, {"rejected", json::array()}}));
    // The answer was lost; the device sends the same batch again.
    EXPECT_EQ(Send("device-1", batch),
              (json{{"stored", 0}, {"duplicates", 25}, {"rejected", json::array()}}));
    const auto counts = Counts();
    EXPECT_EQ(counts.events, 25);
    EXPECT_EQ(counts.devices, 1);
}

TEST_P(Collector, EventsAreKnownByDeviceStreamAndSequence) {
    EXPECT_EQ(Send("device-1", MakeBatch("stream-aaaa1111", 1, 10))["stored"], 10);
    // Re-batched: 6..15 overlaps 1..10 by five.
    const json overlap = Send("device-1", MakeBatch("stream-aaaa1111", 6, 10));
    // Sequences 6 to 10 are already known, 11 to 15 are new.
    EXPECT_EQ(overlap["stored"], 5);
    EXPECT_EQ(overlap["duplicates"], 5);
    // The same numbers in a new stream (a new outbox) and from another device are new events.
    EXPECT_EQ(Send("device-1", MakeBatch("stream-bbbb2222", 1, 10))["stored"], 10);
    EXPECT_EQ(Send("device-2", MakeBatch("stream-aaaa1111", 1, 10))["stored"], 10);
    // 10 + 5 + 10 + 10 events, from two devices.
    EXPECT_EQ(Counts().events, 35);
    EXPECT_EQ(Counts().devices, 2);
}

TEST_P(Collector, BadEventsAreRejectedAloneAndTheRestIsStored) {
    // The event at index i has sequence i + 1. Indexes 1 to 6 are each broken in a different way,
    // which leaves the first and the last one intact.
    json batch = MakeBatch("stream-mixed001", 1, 8);
    batch["events"][1]["name"] = "no spaces allowed";
    batch["events"][2]["time"] = 12;                          // 1970
    batch["events"][3]["parameters"]["deep"] = json::array(); // not a scalar
    batch["events"][4]["session"] = -1;
    batch["events"][5].erase("seq");
    batch["events"][6]["parameters"]["text"] = std::string(5000, 'x');
    const json answer = Send("device-1", batch);
    EXPECT_EQ(answer["stored"], 2); // events 1 and 8
    ASSERT_EQ(answer["rejected"].size(), 6u);
    EXPECT_EQ(answer["rejected"][0]["seq"], 2);
    EXPECT_EQ(answer["rejected"][0]["code"], "bad_request");
    // Rejections keep the order of the batch, so entry 4 is the event at index 5. Its `seq` was
    // erased, so there is no number to report.
    EXPECT_TRUE(answer["rejected"][4]["seq"].is_null());
    // Sent again, the stored ones are duplicates and the rejected ones stay rejected.
    const json again = Send("device-1", batch);
    EXPECT_EQ(again["stored"], 0);
    EXPECT_EQ(again["duplicates"], 2);
    EXPECT_EQ(again["rejected"].size(), 6u);
    EXPECT_EQ(Counts().events, 2);
}

TEST_P(Collector, ConcurrentResendsOfOneBatchStoreItOnce) {
    const json batch = MakeBatch("stream-race0001", 100, 50);
    // Shared by all sender threads, hence atomic.
    std::atomic<int> stored{0}, duplicates{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < 8; ++i)
        senders.emplace_back([&] {
            // Each thread has its own client, so the requests really overlap instead of queueing
            // on one connection.
            auto client = _server->Client();
            for (int round = 0; round < 5; ++round) {
                const auto answer = client->Post("/v1/events", {{"X-Device-Id", "device-race"}}, batch.dump(),
                                                 "application/json");
                // A failed request adds nothing to either sum, so it shows up below as a shortfall
                // in the duplicates.
                if (!answer || answer->status != 200) continue;
                const json body = json::parse(answer->body);
                stored += body["stored"].get<int>();
                duplicates += body["duplicates"].get<int>();
            }
        });
    for (auto& sender : senders)
        sender.join();
    EXPECT_EQ(stored.load(), 50);
    // 8 threads * 5 rounds * 50 events make 2000 sent. The 50 stored once leave 1950 duplicates.
    EXPECT_EQ(duplicates.load(), 8 * 5 * 50 - 50);
    EXPECT_EQ(Counts().events, 50);
}

TEST_P(Collector, CountsAndDashboardFiguresFollowTheEvents) {
    // Three players: one reaches level 3 (losing level 2 once), one level 2, one only level 1.
    const auto play = [&](const std::string& device, std::vector<std::pair<std::string, int>> events) {
        json batch{{"stream", "stream-" + device}, {"events", json::array()}};
        std::int64_t seq = 1;
        // Braced lists are evaluated left to right, so `time` sees `seq` already increased: the
        // first event has sequence 1 and an offset of 2 minutes. Events lie one minute apart,
        // which keeps them all within one day.
        for (const auto& [name, level] : events)
            batch["events"].push_back({{"seq", seq++},
                                       {"name", name},
                                       {"time", 1767225600000 + seq * 60000},
                                       {"session", 1},
                                       {"parameters", {{"level", level}}}});
        Send(device, batch);
    };
    play("player-a", {{"Level_Start", 1},
                      {"Level_End", 1},
                      {"Level_Start", 2},
                      {"Game_over", 2},
                      {"Level_Start", 2},
                      {"Level_End", 2},
                      {"Level_Start", 3}});
    play("player-b", {{"Level_Start", 1}, {"Level_End", 1}, {"Level_Start", 2}});
    play("player-c", {{"Level_Start", 1}});
    const auto data = _server->Server().EventStore().ReadDashboard();
    // 7 + 3 + 1 events from the three players.
    EXPECT_EQ(data.counts.events, 11);
    EXPECT_EQ(data.counts.devices, 3);
    ASSERT_EQ(data.counts.byName.size(), 3u);
    // Names come in alphabetical order. `Level_Start` totals 4 + 2 + 1 = 7, and the unchecked
    // entry between the two is `Level_End`.
    EXPECT_EQ(data.counts.byName[0], (std::pair<std::string, std::int64_t>{"Game_over", 1}));
    EXPECT_EQ(data.counts.byName[2], (std::pair<std::string, std::int64_t>{"Level_Start", 7}));
    ASSERT_EQ(data.levels.size(), 3u);
    // Index 0 is level 1. Level 2 was started three times but by two players, so the figure counts
    // players and not starts.
    EXPECT_EQ(data.levels[0].players, 3);
    EXPECT_EQ(data.levels[1].players, 2);
    EXPECT_EQ(data.levels[2].players, 1);
    EXPECT_EQ(data.levels[1].losses, 1);
    EXPECT_EQ(data.levels[1].wins, 1);
    ASSERT_EQ(data.days.size(), 1u);
    EXPECT_EQ(data.days[0].players, 3);
    // All three devices use session number 1, so sessions must be told apart by device as well as
    // number.
    EXPECT_EQ(data.days[0].sessions, 3);
    // The server assigns the groups, so only the total is checked: each player must be counted in
    // exactly one.
    std::int64_t grouped = 0;
    for (const auto& [group, count] : data.groups)
        grouped += count;
    EXPECT_EQ(grouped, 3);
}

// A database server can go away under a running collector; a SQLite file cannot.
class CollectorOnADatabaseServer : public Collector {};

TEST_P(CollectorOnADatabaseServer, AStoreThatCannotBeReachedAnswersUnavailable) {
    // A successful write first, so the later 503 can only come from the stopped database.
    EXPECT_EQ(Send("device-1", MakeBatch("stream-down0001", 1, 5))["stored"], 5);
    _postgres.reset(); // the database server stops
    auto client = _server->Client();
    // Sequences 6 to 10 are new and need a real write. The request is made directly because `Send`
    // returns only the body, and the `Retry-After` header is needed too.
    const auto answer = client->Post("/v1/events", {{"X-Device-Id", "device-1"}},
                                     MakeBatch("stream-down0001", 6, 5).dump(), "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 503);
    EXPECT_EQ(json::parse(answer->body)["error"]["code"], "unavailable");
    EXPECT_EQ(answer->get_header_value("Retry-After"), "2");
    // The rest of the service goes on.
    EXPECT_EQ(client->Get("/v1/remote-config", {{"X-Device-Id", "device-1"}})->status, 200);
}

// The parameter doubles as the suffix of the test name, so a failure shows which store it happened
// on.
INSTANTIATE_TEST_SUITE_P(Stores, Collector, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });
// Tests of the base fixture aren't inherited, so this runs only the outage test, and only on
// PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Stores, CollectorOnADatabaseServer, ::testing::Values("postgresql"),
                         [](const auto& info) { return info.param; });

} // namespace
