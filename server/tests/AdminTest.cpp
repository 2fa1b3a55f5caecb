// The admin side: the token file, the token every admin endpoint needs, reloads that keep the old data
// when the new is broken, the browser's way in (login form, single-use links, session cookie).
#include "liveops/AdminToken.h"
#include "liveopstest/TempFolder.h"
#include "liveopstest/TestServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

using LiveOpsTest::TestServer;
using nlohmann::json;

httplib::Headers Bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
}

TEST(AdminToken, IsCreatedOwnerOnlyAndReadBack) {
    LiveOpsTest::TempFolder folder("krevolt-token");
    // Nothing here creates `state`, so `LoadOrCreate` has to make the folder as well as the file.
    const auto file = folder.Path() / "state" / "admin-token";
    const auto created = LiveOps::AdminToken::LoadOrCreate(file);
    EXPECT_TRUE(created.Created());
    EXPECT_EQ(created.Secret().size(), 64u);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions, which must be exactly read and
    // write for the owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
    // Only the group and other bits count for the folder: 0700 passes, while 0750 leaves 050 and
    // fails.
    EXPECT_EQ(info.st_mode & 077, 0u);

    // The second call must read the file. A newly made token would report `Created()` and not
    // match the first secret.
    const auto again = LiveOps::AdminToken::LoadOrCreate(file);
    EXPECT_FALSE(again.Created());
    EXPECT_TRUE(again.Matches(created.Secret()));
    EXPECT_FALSE(again.Matches(""));
    // The secret without its first character, 63 of 64, so a partial match isn't enough.
    EXPECT_FALSE(again.Matches(created.Secret().substr(1)));

    // A token that others can read is no secret: the server refuses to start on it, without quoting it.
    ::chmod(file.c_str(), 0644);
    // Reaching `ADD_FAILURE` means nothing was thrown. The message has to name the remedy but must
    // not contain the secret.
    try {
        LiveOps::AdminToken::LoadOrCreate(file);
        ADD_FAILURE() << "a world-readable token file was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("chmod 600"), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).find(created.Secret()), std::string::npos);
    }
}

TEST(Admin, EveryAdminEndpointNeedsTheToken) {
    TestServer server;
    auto client = server.Client();
    // Three ways to fail: no header at all, a token of the right length with the wrong value, and
    // the right token under the wrong scheme.
    const httplib::Headers nobody, wrong = Bearer(std::string(64, '0')),
                                   basic = {{"Authorization", "Basic " + server.Token()}};
    for (const auto& headers : {nobody, wrong, basic}) {
        EXPECT_EQ(client->Post("/v1/admin/reload", headers, "", "application/json")->status, 401);
        EXPECT_EQ(client->Get("/v1/admin/stats", headers)->status, 401);
        EXPECT_EQ(client->Post("/v1/admin/dashboard-link", headers, "", "application/json")->status, 401);
        // The dashboard is a page for people, so it sends them to the login form instead of
        // answering 401. The client doesn't follow redirects by default, which keeps the 303
        // visible.
        const auto page = client->Get("/v1/admin/dashboard", headers);
        EXPECT_EQ(page->status, 303);
        EXPECT_EQ(page->get_header_value("Location"), "/v1/admin/login");
    }
    // The same requests with the real token, which shows that the refusals above came from the
    // credentials and not from the requests.
    const auto admin = Bearer(server.Token());
    EXPECT_EQ(client->Post("/v1/admin/reload", admin, "", "application/json")->status, 200);
    EXPECT_EQ(client->Get("/v1/admin/stats", admin)->status, 200);
    const auto page = client->Get("/v1/admin/dashboard", admin);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
    EXPECT_EQ(page->body.find("<script"), std::string::npos);
}

TEST(Admin, ABrokenReloadKeepsThePreviousData) {
    TestServer server;
    auto client = server.Client();
    const auto admin = Bearer(server.Token());
    json settings = server.Data().Read("remote-settings.json");
    // A valid reload sets 20 first. That value is the marker: as long as it is served after a
    // broken reload, the previous data is still in use.
    settings["values"]["ballSpeed"] = 20;
    server.Data().Write("remote-settings.json", settings);
    ASSERT_EQ(client->Post("/v1/admin/reload", admin, "", "application/json")->status, 200);
    EXPECT_EQ(
        json::parse(
            client->Get("/v1/remote-settings", {{"X-Device-Id", "device-1"}})->body)["values"]["ballSpeed"],
        20);

    // The cases run from JSON cut short to well-formed JSON with unusable values, such as an
    // address part of 300 or groups whose weights add up to 0. The first one carries a `ballSpeed`
    // of 30, which would show if a half-read file got through.
    struct Case {
        const char* file;
        std::string text;
    } broken[] = {
        {"remote-settings.json", "{\"values\": {\"ballSpeed\": 30"},
        {"remote-settings.json", R"({"values": {"ballSpeed": [1, 2]}})"},
        {"remote-config.json", R"({"fields": {}, "variants": {"Z": {}}})"},
        {"ab-groups.json", R"({"experiment": "x", "groups": [{"name": "A", "weight": 0}]})"},
        {"geo.json", R"({"ranges": [{"cidr": "300.1.1.1/8", "country": "X", "countryCode": "XX"}]})"},
        {"settings.json", R"({"limits": {"max_body_bytes": 10}})"},
    };
    for (const Case& c : broken) {
        // The good content is written back at the end of each round, so one file at a time is
        // broken and the 422 can't stem from an earlier case.
        const std::string good = server.Data().Read(c.file).dump();
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before the reload is requested.
        std::ofstream(server.Data().Path() / c.file, std::ios::trunc) << c.text;
        const auto answer = client->Post("/v1/admin/reload", admin, "", "application/json");
        EXPECT_EQ(answer->status, 422) << c.file << " " << c.text;
        const json body = json::parse(answer->body);
        EXPECT_EQ(body["error"]["code"], "bad_data");
        EXPECT_NE(body["error"]["message"].get<std::string>().find(c.file), std::string::npos) << body.dump();
        EXPECT_EQ(json::parse(client->Get("/v1/remote-settings", {{"X-Device-Id", "device-1"}})
                                  ->body)["values"]["ballSpeed"],
                  20)
            << c.file;
        std::ofstream(server.Data().Path() / c.file, std::ios::trunc) << good;
    }
}

TEST(Admin, ABrowserGetsInByFormOrSingleUseLinkAndKeepsASession) {
    TestServer server;
    auto client = server.Client();
    EXPECT_EQ(client->Get("/v1/admin/login")->status, 200);
    EXPECT_EQ(client->Post("/v1/admin/login", "token=wrong", "application/x-www-form-urlencoded")->status,
              401);
    const auto login =
        client->Post("/v1/admin/login", "token=" + server.Token(), "application/x-www-form-urlencoded");
    ASSERT_EQ(login->status, 303);
    const std::string cookie = login->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    // A browser sends back only the name and value, so the attributes from the first semicolon on
    // are cut off.
    const std::string session = cookie.substr(0, cookie.find(';'));
    EXPECT_EQ(client->Get("/v1/admin/dashboard", {{"Cookie", session}})->status, 200);
    EXPECT_EQ(client->Get("/v1/admin/stats", {{"Cookie", session}})->status, 200);
    // A session is no admin token: changing the data needs the token itself.
    EXPECT_EQ(client->Post("/v1/admin/reload", {{"Cookie", session}}, "", "application/json")->status, 401);
    // A session id of plausible form that the server never issued is treated like no session:
    // redirected, not let in.
    EXPECT_EQ(
        client->Get("/v1/admin/dashboard", {{"Cookie", "krevolt_admin=00112233445566778899aabbccddeeff"}})
            ->status,
        303);

    const auto link =
        client->Post("/v1/admin/dashboard-link", Bearer(server.Token()), "", "application/json");
    ASSERT_EQ(link->status, 200);
    const std::string path = json::parse(link->body)["path"];
    EXPECT_EQ(path.find(server.Token()), std::string::npos);
    // The client keeps no cookies between requests, so both visits rest on the link alone. The
    // first one gets a session cookie and a redirect, the second is refused.
    const auto first = client->Get(path.c_str());
    EXPECT_EQ(first->status, 303);
    EXPECT_FALSE(first->get_header_value("Set-Cookie").empty());
    EXPECT_EQ(client->Get(path.c_str())->status, 401); // used up
}

TEST(RateLimit, OneDeviceCannotFloodTheServer) {
    TestServer server({"", [](json& settings) {
                           settings["rate_limit"]["device"] = {{"per_second", 2}, {"burst", 5}};
                       }});
    auto client = server.Client();
    // The same batch is posted each time. Resent events count as duplicates and still answer 200,
    // so the limit alone decides which requests fail.
    const std::string batch = LiveOpsTest::MakeBatch("stream-flood001", 1, 1).dump();
    int accepted = 0;
    int refusedStatus = 0;
    std::string refusedBody, retryAfter;
    for (int i = 0; i < 12; ++i) {
        // Even rounds post events and odd ones read the config, which shows that both endpoints
        // draw on the same device's bucket.
        auto answer =
            i % 2 ? client->Get("/v1/remote-config", {{"X-Device-Id", "device-flood"}})
                  : client->Post("/v1/events", {{"X-Device-Id", "device-flood"}}, batch, "application/json");
        ASSERT_TRUE(answer);
        if (answer->status == 200)
            ++accepted;
        else {
            refusedStatus = answer->status;
            refusedBody = answer->body;
            retryAfter = answer->get_header_value("Retry-After");
        }
    }
    EXPECT_GE(accepted, 5);
    // At 2 tokens per second a refill takes 500 ms, so a seventh accepted request would need the
    // loop to last a full second.
    EXPECT_LE(accepted, 6); // the burst, and at most one token refilled meanwhile
    EXPECT_EQ(refusedStatus, 429);
    EXPECT_EQ(json::parse(refusedBody)["error"]["code"], "rate_limited");
    EXPECT_GE(std::stoi(retryAfter), 1);
    // Another device is served meanwhile.
    EXPECT_EQ(client->Get("/v1/remote-config", {{"X-Device-Id", "device-other"}})->status, 200);
}

TEST(RateLimit, BucketsRefillAtTheirRateAndStayBounded) {
    using Clock = LiveOps::RateLimiter::Clock;
    LiveOps::RateLimiter limiter({4, 2, 64});
    // Time is passed in as an argument, so the refill can be tested without sleeping.
    const auto t0 = Clock::now();
    EXPECT_TRUE(limiter.Take("a", t0).allowed);
    EXPECT_TRUE(limiter.Take("a", t0).allowed);
    const auto refused = limiter.Take("a", t0);
    EXPECT_FALSE(refused.allowed);
    // The next token is only 250 ms away at 4 per second, but the wait is given in whole seconds
    // and rounded up to 1.
    EXPECT_EQ(refused.retryAfterSeconds, 1);
    // After 260 ms the bucket holds 0.26 * 4 = 1.04 tokens and this call takes one. Ten
    // milliseconds later it holds about 0.08, too little for the next call.
    EXPECT_TRUE(limiter.Take("a", t0 + std::chrono::milliseconds(260)).allowed); // one token in 250 ms
    EXPECT_FALSE(limiter.Take("a", t0 + std::chrono::milliseconds(270)).allowed);
    // A flood of new keys does not grow the table without end, and the limit still holds for each.
    for (int i = 0; i < 10000; ++i)
        limiter.Take("key-" + std::to_string(i), t0);
    // A key not seen before still starts with tokens after 10,000 others have passed through.
    EXPECT_TRUE(limiter.Take("fresh", t0).allowed);
}

} // namespace
