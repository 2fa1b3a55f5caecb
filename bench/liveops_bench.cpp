// Live-ops benchmark: many simulated game clients, each on its own keep-alive connection with its own
// device id, send event batches and fetch their remote configuration from a real server on loopback for
// a fixed time; beside it, the raw rate of the same inserts straight into the same database.
//
// Own options (before Google Benchmark's): --store=sqlite|postgresql (postgresql starts a durable
// cluster of its own), --clients=N (500), --seconds=S (10), --batch=E events per batch (20),
// --think-ms=T pause of a client between requests (50), --config-every=K (a configuration fetch after
// every K batches, 5), --group=G batches per transaction of the writer and of the raw inserts (64).
// `--summary` ends with `scene=events clients=<c> sent=<n> stored=<n> lost=<n> events_per_s=<r>
// p99_ms=<p> limit_events_per_s=<l>`.
#include "liveops/LiveOpsServer.h"
#include "liveops/store/OpenStore.h"
#include "liveopstest/TempFolder.h"
#include "liveopstest/TempPostgres.h"
#include "liveopstest/TestServer.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <httplib.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/SummaryFlag.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Options {
    std::string store = "sqlite";
    int clients = 500;
    double seconds = 10;
    int batch = 20;
    int thinkMs = 50;
    int configEvery = 5;
    int group = 64; // batches per transaction, of the server's writer and of the raw inserts alike
};
Options TheOptions;

struct Figures {
    std::int64_t sent = 0, stored = 0;
    double eventsPerSecond = 0, p99Ms = 0, limitEventsPerSecond = 0;
    std::int64_t failedRequests = 0;
};
Figures TheFigures;

// One database for the run: a SQLite file or a PostgreSQL cluster of its own.
struct Database {
    LiveOpsTest::TempFolder folder{"krevolt-liveops-bench"};
    std::unique_ptr<LiveOpsTest::TempPostgres> postgres;
    std::string url;
    Database() {
        if (TheOptions.store == "postgresql") {
            postgres = std::make_unique<LiveOpsTest::TempPostgres>(true);
            url = postgres->Url();
        } else {
            url = "sqlite:" + (folder.Path() / "bench.db").string();
        }
    }
};
Database& TheDatabase() {
    static Database database;
    return database;
}

LiveOps::Store::EventBatch MakeBatch(const std::string& device, std::int64_t firstSeq) {
    LiveOps::Store::EventBatch batch;
    batch.device = device;
    batch.stream = "stream-" + device;
    batch.group = "control";
    batch.receivedMs = 1767225600000;
    for (int i = 0; i < TheOptions.batch; ++i) {
        LiveOps::Store::EventRecord event;
        event.seq = firstSeq + i;
        event.name = i % 3 == 0 ? "Level_Start" : i % 3 == 1 ? "Mini_level_end" : "Level_End";
        event.timeMs = 1767225600000 + event.seq * 1000;
        event.session = 1;
        event.hasLevel = true;
        event.level = 1 + i % 12;
        event.parametersJson =
            R"({"coins":350,"level":)" + std::to_string(event.level) + R"(,"step":2,"version":"0.1"})";
        batch.events.push_back(std::move(event));
    }
    return batch;
}

// The database's own pace for these rows: batches written straight through the store, in transactions
// as large as the server's writer makes them, from one thread, for a third of the run's time.
void StoreRaw(benchmark::State& state) {
    const auto store = LiveOps::Store::OpenStore(TheDatabase().url);
    const auto group = static_cast<std::size_t>(TheOptions.group);
    std::int64_t events = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto until = start + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(TheOptions.seconds / 3));
        std::int64_t round = 0;
        while (Clock::now() < until) {
            std::vector<LiveOps::Store::EventBatch> batches;
            for (std::size_t i = 0; i < group; ++i)
                batches.push_back(MakeBatch("raw-" + std::to_string(i), round * TheOptions.batch));
            std::vector<const LiveOps::Store::EventBatch*> pointers;
            for (const auto& batch : batches)
                pointers.push_back(&batch);
            store->WriteBatches(pointers);
            events += static_cast<std::int64_t>(group) * TheOptions.batch;
            ++round;
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    TheFigures.limitEventsPerSecond = static_cast<double>(events) / seconds;
    state.counters["events_per_s"] = TheFigures.limitEventsPerSecond;
}

void ClientsOverHttp(benchmark::State& state) {
    for (auto _ : state) {
        LiveOpsTest::DataCopy data;
        data.EditSettings([](json& settings) {
            settings["http"]["threads"] = TheOptions.clients + 16;
            // Every client here is one device sending far more often than a player's would, all from one
            // address: the limits are for players and would only measure themselves.
            settings["rate_limit"]["device"]["per_second"] = 0;
            settings["rate_limit"]["address"]["per_second"] = 0;
            settings["ingest"]["max_group"] = TheOptions.group;
            // The clients connect one after the other before the clock starts; the first must not be
            // dropped as idle meanwhile.
            settings["http"]["keep_alive_seconds"] = 120;
        });
        LiveOpsTest::TempFolder state_{"krevolt-liveops-bench-state"};
        LiveOps::LiveOpsServer::Options options;
        options.dataDir = data.Path();
        options.port = 0;
        options.dbUrl = TheDatabase().url;
        options.tokenFile = state_.Path() / "admin-token";
        LiveOps::LiveOpsServer server(options);
        const int port = server.Bind();
        std::thread serving([&] { server.Run(); });
        while (!server.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto before = server.EventStore().ReadCounts().events;

        const int clients = TheOptions.clients;
        std::atomic<int> connected{0};
        std::atomic<bool> go{false};
        std::atomic<std::int64_t> sent{0}, failed{0};
        std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
        Clock::time_point until;
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                const std::string device = "bench-device-" + std::to_string(c);
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_connection_timeout(10, 0);
                client.set_read_timeout(15, 0);
                const httplib::Headers headers{{"X-Device-Id", device}};
                // Connect before the clock starts: the listen backlog is short, and a storm of 500 new
                // connections measures the kernel, not the service.
                while (!client.Get("/v1/ping"))
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++connected;
                while (!go)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                auto& mine = latencies[static_cast<std::size_t>(c)];
                std::int64_t seq = 0;
                int batches = 0;
                const auto timed = [&](auto&& request) {
                    const auto start = Clock::now();
                    const bool ok = request();
                    mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                    return ok;
                };
                // Stagger the first requests over one pause.
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(TheOptions.thinkMs * c / std::max(1, clients)));
                while (Clock::now() < until) {
                    json events = json::array();
                    for (int i = 0; i < TheOptions.batch; ++i)
                        events.push_back(
                            {{"seq", seq + i},
                             {"name", i % 3 == 0   ? "Level_Start"
                                      : i % 3 == 1 ? "Mini_level_end"
                                                   : "Level_End"},
                             {"time", 1767225600000 + (seq + i) * 1000},
                             {"session", 1},
                             {"parameters",
                              {{"level", 1 + i % 12}, {"coins", 350}, {"step", 2}, {"version", "0.1"}}}});
                    const std::string body = json{{"stream", "stream-" + device}, {"events", events}}.dump();
                    sent += TheOptions.batch;
                    // A batch is sent until it is acknowledged, as the game's outbox does.
                    while (!timed([&] {
                        const auto answer = client.Post("/v1/events", headers, body, "application/json");
                        if (answer && answer->status == 200) return true;
                        static std::atomic<int> told{0};
                        if (told++ < 3)
                            std::fprintf(stderr, "liveops_bench: a batch failed: %s\n",
                                         answer ? std::to_string(answer->status).c_str()
                                                : httplib::to_string(answer.error()).c_str());
                        return false;
                    })) {
                        ++failed;
                        if (Clock::now() >= until + std::chrono::seconds(10)) break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                    seq += TheOptions.batch;
                    if (++batches % TheOptions.configEvery == 0 && !timed([&] {
                            const auto answer = client.Get("/v1/remote-config", headers);
                            return answer && answer->status == 200;
                        }))
                        ++failed;
                    if (TheOptions.thinkMs > 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(TheOptions.thinkMs));
                }
            });
        }
        while (connected < clients)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = Clock::now();
        until = start + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(TheOptions.seconds));
        go = true;
        for (auto& thread : threads)
            thread.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);

        TheFigures.sent = sent;
        TheFigures.stored = server.EventStore().ReadCounts().events - before;
        TheFigures.failedRequests = failed;
        TheFigures.eventsPerSecond = static_cast<double>(TheFigures.stored) / seconds;
        std::vector<double> all;
        for (const auto& mine : latencies)
            all.insert(all.end(), mine.begin(), mine.end());
        std::sort(all.begin(), all.end());
        TheFigures.p99Ms =
            all.empty() ? 0 : all[static_cast<std::size_t>(0.99 * static_cast<double>(all.size() - 1))];
        state.counters["events_per_s"] = TheFigures.eventsPerSecond;
        state.counters["p99_ms"] = TheFigures.p99Ms;
        state.counters["requests"] = static_cast<double>(all.size());
        server.Stop();
        serving.join();
    }
}

BENCHMARK(StoreRaw)->Name("store_raw")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(ClientsOverHttp)->Name("events_http")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Takes this benchmark's own options out of the arguments.
std::vector<char*> TakeOptions(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](const char* name) -> const char* {
            const std::string prefix = std::string(name) + "=";
            return arg.starts_with(prefix) ? argv[i] + prefix.size() : nullptr;
        };
        if (const char* v = value("--store"))
            TheOptions.store = v;
        else if (const char* v = value("--clients"))
            TheOptions.clients = std::max(1, std::atoi(v));
        else if (const char* v = value("--seconds"))
            TheOptions.seconds = std::max(0.5, std::atof(v));
        else if (const char* v = value("--batch"))
            TheOptions.batch = std::clamp(std::atoi(v), 1, 200);
        else if (const char* v = value("--think-ms"))
            TheOptions.thinkMs = std::max(0, std::atoi(v));
        else if (const char* v = value("--group"))
            TheOptions.group = std::max(1, std::atoi(v));
        else if (const char* v = value("--config-every"))
            TheOptions.configEvery = std::max(1, std::atoi(v));
        else
            rest.push_back(argv[i]);
    }
    return rest;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest = TakeOptions(argc, argv);
    if (TheOptions.store != "sqlite" && TheOptions.store != "postgresql") {
        std::fprintf(stderr, "liveops_bench: --store is sqlite or postgresql\n");
        return 2;
    }
    if (TheOptions.store == "postgresql" && !LiveOpsTest::TempPostgres::Unavailable().empty()) {
        std::fprintf(stderr, "liveops_bench: PostgreSQL cannot run here: %s\n",
                     LiveOpsTest::TempPostgres::Unavailable().c_str());
        return 1;
    }
    if (!BenchSupport::RunBenchmarks(static_cast<int>(rest.size()), rest.data())) return 0;
    std::printf("store=%s batch=%d think_ms=%d failed_requests=%lld\n", TheOptions.store.c_str(),
                TheOptions.batch, TheOptions.thinkMs, static_cast<long long>(TheFigures.failedRequests));
    std::printf("scene=events clients=%d sent=%lld stored=%lld lost=%lld events_per_s=%.0f p99_ms=%.1f "
                "limit_events_per_s=%.0f\n",
                TheOptions.clients, static_cast<long long>(TheFigures.sent),
                static_cast<long long>(TheFigures.stored),
                static_cast<long long>(std::max<std::int64_t>(0, TheFigures.sent - TheFigures.stored)),
                TheFigures.eventsPerSecond, TheFigures.p99Ms, TheFigures.limitEventsPerSecond);
    return 0;
}
