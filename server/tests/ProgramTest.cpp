// The program itself as a child process: `serve --port 0` announces its address once it accepts
// connections, keeps its token to itself, stops on SIGTERM; `stats` prints the counts for scripts; and the
// dashboard of a dozen players' first twelve levels, opened in headless Chromium and saved as a picture.
#include "liveopstest/ChildProcess.h"
#include "liveopstest/TempFolder.h"
#include "liveopstest/TestServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using LiveOpsTest::ChildProcess;
using nlohmann::json;

// A file that is missing or empty gives an empty string. The failure messages rely on that: they
// print a child's error output even when it wrote none.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Twelve players over four days: each plays up to some level of the first twelve, losing now and then.
void ReportPlayers(httplib::Client& client) {
    for (int player = 0; player < 12; ++player) {
        const std::string device = "player-" + std::to_string(1000 + player * 37);
        json events = json::array();
        std::int64_t seq = 1;
        // Player 0 reaches level 12, player 6 stops at 12 - 6 - 1 = 5 and player 7 gets to 12 - 0
        // - 1 = 11, so the later levels have fewer players.
        const int reached = 12 - player % 7 - player / 4; // 12 down to 3
        // Times are in milliseconds: player % 4 shifts the start by zero to three days of 86400000
        // each.
        const std::int64_t day = 1767225600000 + static_cast<std::int64_t>(player % 4) * 86400000;
        int session = 1;
        for (int level = 1; level <= reached; ++level) {
            // Levels 5 and 10 open a new session, so a player who gets that far has up to three.
            if (level % 5 == 0) ++session;
            // Captures by reference, so each call takes the level, session and sequence number of
            // the moment. The sequence number rises by one per event and the stream has no gaps.
            // The time grows by 45 seconds per event and by a further day per session, so it never
            // runs backwards.
            const auto add = [&](const char* name) {
                events.push_back(
                    {{"seq", seq},
                     {"name", name},
                     {"time", day + seq * 45000 + (session - 1) * 86400000},
                     {"session", session},
                     {"parameters", {{"level", level}, {"coins", 100 * level}, {"version", "0.1"}}}});
                ++seq;
            };
            add("Level_Start");
            // Harder levels are lost more often before they are won.
            for (int loss = 0; loss < (level * 3 + player) % 4 * level / 6; ++loss) {
                // The loop's bound is worked out from left to right, with the division last and
                // rounding down. Player 0 on level 9 gets 27 % 4 = 3, times 9 is 27, divided by 6
                // is 4 losses; on level 12 the remainder is 0 and there are none. Level 1 is never
                // lost, since 3 * 1 / 6 is 0.
                add("Game_over");
                add("Restart_pressed");
            }
            // The last level reached is won only by players 0, 3, 6 and 9; for the others it stays
            // started without an end.
            if (level < reached || player % 3 == 0) add("Level_End");
        }
        // A player's events go out as one batch, in a stream named after the device, so no two
        // players share a stream.
        const auto answer =
            client.Post("/v1/events", {{"X-Device-Id", device}},
                        json{{"stream", "stream-" + device}, {"events", events}}.dump(), "application/json");
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200) << answer->body;
    }
}

TEST(Program, ServesAnnouncesStopsAndCounts) {
    LiveOpsTest::DataCopy data;
    LiveOpsTest::TempFolder state("krevolt-liveops-program");
    // Port 0 lets the system pick a free port, so the test does not collide with a server already
    // running. The error output goes to a file, which is searched for the token later.
    ChildProcess server({KREVOLT_LIVEOPS_BINARY, "serve", "--data", data.Path().string(), "--port", "0",
                         "--state", state.Path().string()},
                        state.Path() / "stderr.txt");
    std::string line;
    ASSERT_TRUE(server.ReadLine(line, 20000)) << ReadFile(state.Path() / "stderr.txt");
    std::smatch match;
    // The match points into the line it was made from, so that string must stay unchanged until
    // the port has been read out of it.
    ASSERT_TRUE(
        std::regex_match(line, match, std::regex(R"(liveops: listening on http://127\.0\.0\.1:(\d+))")))
        << line;
    const int port = std::stoi(match[1]);
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    const auto ping = client.Head("/v1/ping");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->status, 204);

    const auto tokenFile = state.Path() / "admin-token";
    struct stat info {};
    ASSERT_EQ(::stat(tokenFile.c_str(), &info), 0);
    // The mask keeps the nine permission bits and drops the file type: 0600 is read and write for
    // the owner and nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string token = ReadFile(tokenFile);
    // Cuts the newline at the end: with 64 characters before it, the last one is at 63 and the
    // erase starts at 64. For an empty file the search gives npos, which plus one wraps to 0, and
    // the erase does nothing.
    token.erase(token.find_last_not_of("\n") + 1);
    ASSERT_EQ(token.size(), 64u);

    ReportPlayers(client);
    // Asked while the server still runs, because this answer is what the output of the second
    // process is compared with after the stop.
    const auto stats = client.Get("/v1/admin/stats", {{"Authorization", "Bearer " + token}});
    ASSERT_EQ(stats->status, 200);

    // Exit status 0 means an orderly end within ten seconds. The log is read after it, when the
    // process can write no more.
    EXPECT_EQ(server.Terminate(10000), 0);
    const std::string log = ReadFile(state.Path() / "stderr.txt");
    EXPECT_EQ(log.find(token), std::string::npos) << "the token reached the log";
    EXPECT_NE(log.find("admin token in"), std::string::npos) << log;

    // A separate process that shares nothing with the stopped server but the database file, so
    // equal counts also show that the events were stored.
    ChildProcess counts(
        {KREVOLT_LIVEOPS_BINARY, "stats", "--db", "sqlite:" + (state.Path() / "liveops.db").string()},
        state.Path() / "stats-stderr.txt");
    std::string output;
    ASSERT_EQ(counts.Wait(output, 20000), 0) << ReadFile(state.Path() / "stats-stderr.txt");
    // Kept in a variable because items() refers to the object it walks, which has to outlive the
    // loop.
    const json byName = json::parse(stats->body)["by_name"];
    std::string expected =
        "events=" + std::to_string(json::parse(stats->body)["events"].get<int>()) + " devices=12\n";
    // A JSON object of this library is walked in the order of its keys, so the program has to
    // print the names sorted for the texts to be equal.
    for (const auto& [name, count] : byName.items())
        expected += "event=" + name + " count=" + std::to_string(count.get<int>()) + "\n";
    EXPECT_EQ(output, expected);
}

TEST(Program, RefusesWrongArgumentsAndAnOpenTokenFile) {
    LiveOpsTest::TempFolder state("krevolt-liveops-program");
    std::string output;
    // Wrong usage ends with status 2: no options at all, a port above 65535, an unknown command. A
    // token file that is refused ends with 1, so scripts can tell the two apart.
    EXPECT_EQ(ChildProcess({KREVOLT_LIVEOPS_BINARY, "serve"}, state.Path() / "e1").Wait(output, 10000), 2);
    EXPECT_EQ(
        ChildProcess({KREVOLT_LIVEOPS_BINARY, "serve", "--data", "x", "--port", "99999"}, state.Path() / "e2")
            .Wait(output, 10000),
        2);
    EXPECT_EQ(ChildProcess({KREVOLT_LIVEOPS_BINARY, "launch"}, state.Path() / "e3").Wait(output, 10000), 2);

    LiveOpsTest::DataCopy data;
    // The token has the usual 64 characters and the data folder is complete, which leaves the
    // file's mode as the reason for the refusal.
    std::ofstream(state.Path() / "admin-token") << std::string(64, 'a') << "\n";
    ::chmod((state.Path() / "admin-token").c_str(), 0644);
    EXPECT_EQ(ChildProcess({KREVOLT_LIVEOPS_BINARY, "serve", "--data", data.Path().string(), "--port", "0",
                            "--state", state.Path().string()},
                           state.Path() / "e4")
                  .Wait(output, 10000),
              1);
    // The message has to tell the operator the command that puts it right.
    EXPECT_NE(ReadFile(state.Path() / "e4").find("chmod 600"), std::string::npos);
}

// Gives the first candidate this user may execute, or an empty string, on which the dashboard test
// is skipped and not failed.
std::string FindChromium() {
    for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (::access(candidate, X_OK) == 0) return candidate;
    return {};
}

TEST(Dashboard, OpensInAHeadlessBrowser) {
    const std::string chromium = FindChromium();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed (scripts/install-deps --with-render-tests)";
    LiveOpsTest::TestServer server;
    auto client = server.Client();
    ReportPlayers(*client);
    // The browser is started with nothing but a URL and sends no Authorization header, so the link
    // has to open the page by itself.
    const auto link = client->Post("/v1/admin/dashboard-link",
                                   {{"Authorization", "Bearer " + server.Token()}}, "", "application/json");
    ASSERT_EQ(link->status, 200);
    const std::string url = server.Url() + json::parse(link->body)["path"].get<std::string>();

    LiveOpsTest::TempFolder profile("krevolt-chromium");
    const std::filesystem::path picture =
        std::filesystem::path(KREVOLT_LIVEOPS_OUTPUT_DIR) / "liveops_dashboard.png";
    // A picture left by an earlier run would pass the checks below even if the browser drew
    // nothing.
    std::filesystem::remove(picture);
    std::vector<std::string> args{chromium,
                                  "--headless",
                                  "--disable-gpu",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--hide-scrollbars",
                                  "--user-data-dir=" + profile.Path().string(),
                                  "--window-size=1280,1500",
                                  "--screenshot=" + picture.string(),
                                  url};
    // Chromium does not start as root with its sandbox on. The switch goes in at the second place,
    // since the first is the program to run.
    if (::geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
    ChildProcess browser(args, profile.Path() / "chromium.log");
    std::string output;
    ASSERT_EQ(browser.Wait(output, 60000), 0) << ReadFile(profile.Path() / "chromium.log");
    ASSERT_TRUE(std::filesystem::exists(picture)) << ReadFile(profile.Path() / "chromium.log");
    EXPECT_GT(std::filesystem::file_size(picture),
              30000u); // a page with charts, not a blank or an error page
    std::printf("dashboard screenshot: %s\n", picture.c_str());
}

} // namespace
