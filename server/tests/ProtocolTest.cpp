// The read side of the protocol over real HTTP: documents by A/B group with their validators,
// reachability, geolocation behind proxies, and the error answers of docs/liveops-protocol.md.
#include "liveops/AbAssignment.h"
#include "liveopstest/TestServer.h"

#include <gtest/gtest.h>

namespace {

using LiveOpsTest::TestServer;
using nlohmann::json;

httplib::Headers Device(const std::string& id) {
    return {{"X-Device-Id", id}};
}

// A device id that the shipped groups place in `group`.
std::string DeviceIn(const TestServer& server, const std::string& group) {
    // Reads the same file the server was given, so the assignment rebuilt here places a device
    // just as the server does.
    const json groups = server.Data().Read("ab-groups.json");
    std::vector<LiveOps::AbAssignment::Group> list;
    for (const auto& g : groups["groups"])
        list.push_back({g["name"], g["weight"]});
    const LiveOps::AbAssignment assignment(groups["experiment"], list);
    // The loop has no upper limit: it ends when some id falls into the group. A name that is not
    // in the groups file, or one that no device is given, would keep it running forever.
    for (int i = 0;; ++i) {
        const std::string id = "device-" + std::to_string(i);
        if (assignment.GroupOf(id) == group) return id;
    }
}

TEST(Protocol, RemoteSettingsCarryTheGroupsVariantAndItsName) {
    TestServer server;
    auto client = server.Client();
    // The ids are searched for, not written down, so a change of the groups' weights does not
    // break the tests as long as both groups still receive devices.
    const std::string inB = DeviceIn(server, "B"), inControl = DeviceIn(server, "control");

    const auto b = client->Get("/v1/remote-settings", Device(inB));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->status, 200);
    EXPECT_EQ(b->get_header_value("Content-Type"), "application/json; charset=utf-8");
    const json bBody = json::parse(b->body);
    EXPECT_EQ(bBody["group"], "B");
    EXPECT_EQ(bBody["values"]["ab_test_group"], "B");
    // This and the numbers below come from the data folder, so an edit of those files can make
    // this test fail without any change to the server.
    EXPECT_EQ(bBody["values"]["payCrystalsAmount"], 100); // B's variant
    EXPECT_EQ(bBody["values"]["ballSpeed"], 12.5);        // the base value

    const json control = json::parse(client->Get("/v1/remote-settings", Device(inControl))->body);
    EXPECT_EQ(control["group"], "control");
    EXPECT_EQ(control["values"]["payCrystalsAmount"], 120);

    // The remote configuration agrees on the group and carries it as "ab_group_name".
    const json config = json::parse(client->Get("/v1/remote-config", Device(inB))->body);
    EXPECT_EQ(config["group"], "B");
    EXPECT_EQ(config["fields"]["ab_group_name"], "B");
    EXPECT_EQ(config["fields"]["inter_cooldown"], 45);
    EXPECT_EQ(config["fields"]["rewarded_cooldown"], 45);
}

TEST(Protocol, AnEtagThatStillHoldsGetsNotModified) {
    TestServer server;
    auto client = server.Client();
    for (const std::string path : {"/v1/remote-settings", "/v1/remote-config"}) {
        // The same device asks all three times, because the body depends on its group and the tag
        // on the body; another device could get a 200 for that reason alone.
        const auto first = client->Get(path.c_str(), Device("device-etag"));
        ASSERT_TRUE(first);
        const std::string etag = first->get_header_value("ETag");
        ASSERT_FALSE(etag.empty()) << path;
        // "no-cache" lets a client keep the answer but makes it ask again before each use, which
        // is where the tag pays off.
        EXPECT_EQ(first->get_header_value("Cache-Control"), "no-cache");

        const auto again =
            client->Get(path.c_str(), {{"X-Device-Id", "device-etag"}, {"If-None-Match", etag}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304) << path;
        EXPECT_TRUE(again->body.empty());

        // A well-formed tag that belongs to no current answer must bring the full document.
        const auto stale =
            client->Get(path.c_str(), {{"X-Device-Id", "device-etag"}, {"If-None-Match", "\"0\""}});
        EXPECT_EQ(stale->status, 200) << path;
    }
    // Another group's answer has another validator.
    const auto b = client->Get("/v1/remote-settings", Device(DeviceIn(server, "B")));
    const auto c = client->Get("/v1/remote-settings", Device(DeviceIn(server, "C")));
    EXPECT_NE(b->get_header_value("ETag"), c->get_header_value("ETag"));
}

TEST(Protocol, PingAnswersHeadAndGet) {
    TestServer server;
    auto client = server.Client();
    const auto head = client->Head("/v1/ping");
    ASSERT_TRUE(head);
    // The same path answers in two ways: HEAD gets 204, which has no body, and GET gets 200 with a
    // small JSON object.
    EXPECT_EQ(head->status, 204);
    const auto get = client->Get("/v1/ping");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(json::parse(get->body)["ok"], true);
}

TEST(Protocol, GeolocationTrustsForwardedAddressesOnlyFromListedProxies) {
    {
        // The braces end this server and its client before the second pair, with other settings,
        // takes the same names.
        TestServer server; // no trusted proxies
        auto client = server.Client();
        const auto plain = client->Get("/v1/geo");
        ASSERT_TRUE(plain);
        ASSERT_EQ(plain->status, 200);
        EXPECT_EQ(json::parse(plain->body), (json{{"country", "Germany"}, {"countryCode", "DE"}}));
        // A forwarded address from an untrusted peer is ignored.
        const auto forged = client->Get("/v1/geo", {{"X-Forwarded-For", "198.51.100.7"}});
        // Had the header been believed, the answer would be CN, as the first case below shows for
        // the same address.
        EXPECT_EQ(json::parse(forged->body)["countryCode"], "DE");
    }
    TestServer server({"", [](json& settings) {
                           settings["trusted_proxies"] = {"127.0.0.1/32", "10.0.0.0/8"};
                       }});
    auto client = server.Client();
    // A null code stands for an address without a location, where the error code is checked in
    // place of the country.
    struct Case {
        const char* forwardedFor;
        int status;
        const char* code;
    } cases[] = {
        {"198.51.100.7", 200, "CN"},
        // The right-most hop that is not a trusted proxy is the client; what it claims before it is not.
        {"198.51.100.7, 203.0.113.9", 200, "FR"},
        {"203.0.113.9, 10.1.2.3", 200, "FR"},
        {"2001:db8::5", 200, "JP"},
        {"8.8.8.8", 404, nullptr}, // in no range
        {"garbage", 200, "DE"},    // unreadable: the proxy itself is the caller
    };
    for (const Case& c : cases) {
        const auto answer = client->Get("/v1/geo", {{"X-Forwarded-For", c.forwardedFor}});
        ASSERT_TRUE(answer) << c.forwardedFor;
        EXPECT_EQ(answer->status, c.status) << c.forwardedFor;
        const json body = json::parse(answer->body);
        if (c.code)
            EXPECT_EQ(body["countryCode"], c.code) << c.forwardedFor;
        else
            EXPECT_EQ(body["error"]["code"], "unknown_location");
    }
}

TEST(Protocol, RefusalsCarryTheirStatusAndCode) {
    // The lowered limit lets the case of the large body work with about 5000 bytes.
    TestServer server({"", [](json& settings) { settings["limits"]["max_body_bytes"] = 4096; }});
    // A batch without fault, so that the cases that send it are refused for their headers or their
    // size and not for its content.
    const std::string good = LiveOpsTest::MakeBatch("stream-refusals", 1, 1).dump();
    // Each case is a function that takes the client, so the loop can give it a fresh one and go on
    // using that connection afterwards.
    struct Case {
        const char* what;
        std::function<httplib::Result(httplib::Client&)> send;
        int status;
        const char* code;
    } cases[] = {
        {"no device id", [&](httplib::Client& c) { return c.Get("/v1/remote-settings"); }, 400, "bad_device"},
        {"a device id with a space",
         [&](httplib::Client& c) { return c.Get("/v1/remote-config", Device("a b c d")); }, 400,
         "bad_device"},
        {"a device id too long",
         [&](httplib::Client& c) { return c.Get("/v1/remote-config", Device(std::string(65, 'x'))); }, 400,
         "bad_device"},
        {"a wrong content type",
         [&](httplib::Client& c) { return c.Post("/v1/events", Device("device-1"), good, "text/plain"); },
         415, "unsupported_media_type"},
        {"another charset",
         [&](httplib::Client& c) {
             // The media type is right and just the charset differs, which is enough for a 415.
             return c.Post("/v1/events", Device("device-1"), good, "application/json; charset=latin1");
         },
         415, "unsupported_media_type"},
        {"garbage",
         [&](httplib::Client& c) {
             // The text breaks off after the colon, so it fails as JSON before any field is looked
             // at.
             return c.Post("/v1/events", Device("device-1"), "{\"stream\": ", "application/json");
         },
         400, "bad_json"},
        {"invalid UTF-8",
         [&](httplib::Client& c) {
             // The bytes FF and FE occur nowhere in UTF-8, so the body is refused as JSON although
             // its brackets and quotes are in order.
             return c.Post("/v1/events", Device("device-1"), "{\"stream\": \"\xff\xfe\"}",
                           "application/json");
         },
         400, "bad_json"},
        {"deep nesting",
         [&](httplib::Client& c) {
             // The brackets balance, so this is valid JSON and the code is bad_request, not
             // bad_json; what is refused is the depth of 2000.
             return c.Post("/v1/events", Device("device-1"), std::string(2000, '[') + std::string(2000, ']'),
                           "application/json");
         },
         400, "bad_request"},
        {"a body too large",
         [&](httplib::Client& c) {
             // Spaces before a JSON value are allowed, so the batch would be readable. The 5000
             // spaces alone exceed the 4096 bytes, and the size decides.
             return c.Post("/v1/events", Device("device-1"), std::string(5000, ' ') + good,
                           "application/json");
         },
         413, "too_large"},
        {"no events",
         [&](httplib::Client& c) {
             return c.Post("/v1/events", Device("device-1"), R"({"stream":"stream-refusals","events":[]})",
                           "application/json");
         },
         400, "bad_request"},
        {"no stream",
         [&](httplib::Client& c) {
             return c.Post("/v1/events", Device("device-1"), R"({"events":[{"seq":1}]})", "application/json");
         },
         400, "bad_request"},
        {"an array body",
         [&](httplib::Client& c) {
             // Valid JSON again, but a list where an object with a stream and events is expected.
             return c.Post("/v1/events", Device("device-1"), "[]", "application/json");
         },
         400, "bad_request"},
        {"an unknown path", [&](httplib::Client& c) { return c.Get("/v1/nothing"); }, 404, "not_found"},
        {"the wrong method", [&](httplib::Client& c) { return c.Get("/v1/events", Device("device-1")); }, 405,
         "method_not_allowed"},
    };
    for (const Case& c : cases) {
        // A new client per case keeps one refusal from disturbing the next, since a server may
        // close the connection after it.
        auto client = server.Client();
        const auto answer = c.send(*client);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, c.status) << c.what;
        // With the last argument false, a body that is not JSON gives a discarded value and no
        // exception, so the check below fails with the name of the case and the text received.
        const json body = json::parse(answer->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << c.what << ": " << answer->body;
        EXPECT_EQ(body["error"]["code"], c.code) << c.what;
        EXPECT_TRUE(body["error"]["message"].is_string()) << c.what;
        if (c.status == 405) {
            // A 405 has to name the methods the path does accept.
            EXPECT_EQ(answer->get_header_value("Allow"), "POST");
        }
        // The connection (or a fresh one) serves the next request: an unread body is not taken for one.
        const auto next = client->Get("/v1/ping");
        ASSERT_TRUE(next) << c.what;
        EXPECT_EQ(next->status, 200) << c.what;
    }

    // A chunked body is refused before it is read.
    const std::string chunked = "POST /v1/events HTTP/1.1\r\nHost: x\r\nX-Device-Id: device-1\r\n"
                                "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                [&] {
                                    // A chunk begins with its length in hexadecimal: a batch of
                                    // 255 bytes is announced as "ff".
                                    char size[16];
                                    std::snprintf(size, sizeof size, "%zx\r\n", good.size());
                                    // The zero-length chunk and the empty line close the body
                                    // properly, so the missing Content-Length is what is left to
                                    // refuse.
                                    return std::string(size) + good + "\r\n0\r\n\r\n";
                                }();
    // Sent over a bare socket so that exactly these bytes go out, with no client library choosing
    // the framing.
    const std::string answer = LiveOpsTest::RawExchange(server.Port(), chunked, 1000);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 411")) << answer;
    EXPECT_NE(answer.find("length_required"), std::string::npos);
}

} // namespace
