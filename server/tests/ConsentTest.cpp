// The consent check over real HTTP: the caller's region from the geolocation table, the dialog and the
// minimum age from the consent regions of the data folder, and a broken regions file refused.
#include "liveopstest/TestServer.h"

#include <gtest/gtest.h>

namespace {

using LiveOpsTest::TestServer;
using nlohmann::json;

TEST(Consent, TheLoopbackCallerIsInARegionThatNeedsTheDialog) {
    TestServer server;
    auto client = server.Client();
    // No device id: the check comes before the player has allowed anything.
    const auto answer = client->Get("/v1/consent");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-store");
    EXPECT_EQ(json::parse(answer->body), (json{{"dialogType", "gdpr"}, {"minAge", 16}, {"country", "DE"}}));
    const auto head = client->Head("/v1/consent");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    const auto post = client->Post("/v1/consent", "{}", "application/json");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD");
}

TEST(Consent, EachRegionGetsItsDialogAndAgeAndAnUnplacedCallerIsAsked) {
    TestServer server({"", [](json& settings) { settings["trusted_proxies"] = {"127.0.0.1/32"}; }});
    auto client = server.Client();
    struct Case {
        const char* forwardedFor;
        json answer;
    } cases[] = {
        {"203.0.113.9", {{"dialogType", "gdpr"}, {"minAge", 15}, {"country", "FR"}}},
        {"192.0.2.1", {{"dialogType", "none"}, {"minAge", 0}, {"country", "US"}}},
        {"2001:db8::5", {{"dialogType", "none"}, {"minAge", 0}, {"country", "JP"}}},
        // In no range of the geolocation table: asked, with the table's age for the unknown.
        {"8.8.8.8", {{"dialogType", "gdpr"}, {"minAge", 16}, {"country", "none"}}},
    };
    for (const Case& c : cases) {
        const auto answer = client->Get("/v1/consent", {{"X-Forwarded-For", c.forwardedFor}});
        ASSERT_TRUE(answer) << c.forwardedFor;
        EXPECT_EQ(answer->status, 200) << c.forwardedFor;
        EXPECT_EQ(json::parse(answer->body), c.answer) << c.forwardedFor;
    }
}

TEST(Consent, ARegionsFileWithAWrongEntryIsRefusedAndTheOldTableStays) {
    TestServer server;
    auto client = server.Client();
    json regions = server.Data().Read("consent-regions.json");
    // Germany no longer needs the dialog: a reload takes the new table.
    for (auto& entry : regions["regions"])
        if (entry["countryCode"] == "DE") entry["dialogType"] = "none";
    server.Data().Write("consent-regions.json", regions);
    const httplib::Headers admin{{"Authorization", "Bearer " + server.Token()}};
    ASSERT_EQ(client->Post("/v1/admin/reload", admin, "", "application/json")->status, 200);
    EXPECT_EQ(json::parse(client->Get("/v1/consent")->body)["dialogType"], "none");

    for (const json& broken :
         {json{{"regions", {{{"countryCode", "DEU"}, {"dialogType", "gdpr"}, {"minAge", 16}}}}},
          json{{"regions", {{{"countryCode", "FR"}, {"dialogType", "gdpr"}, {"minAge", -1}}}}},
          json{{"regions", {{{"countryCode", "FR"}, {"minAge", 15}}}}},
          json{{"regions",
                {{{"countryCode", "FR"}, {"dialogType", "gdpr"}, {"minAge", 15}},
                 {{"countryCode", "fr"}, {"dialogType", "gdpr"}, {"minAge", 15}}}}},
          json{{"unknown", "gdpr"}, {"regions", json::array()}}, json::array()}) {
        server.Data().Write("consent-regions.json", broken);
        const auto refused = client->Post("/v1/admin/reload", admin, "", "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 422) << broken.dump();
        EXPECT_NE(
            json::parse(refused->body)["error"]["message"].get<std::string>().find("consent-regions.json"),
            std::string::npos);
        EXPECT_EQ(json::parse(client->Get("/v1/consent")->body)["dialogType"], "none") << broken.dump();
    }
}

} // namespace
