/*
 * Runs the HTTP clients against a local server that misbehaves in a chosen way and checks what
 * reaches the caller. A request goes out with Send, and its callback runs when the test drains the
 * MainThreadDispatcher, so a test must keep calling Tick, through Frames or by itself, for an
 * answer to arrive. Exchanged wraps one such round trip, and Get builds the usual request with its
 * time and size limits. The last tests cover the offline and embedded clients, which need no
 * server here, and the back-off formula alone.
 */
#include "consent/WWWTask.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/Backoff.h"
#include "platform/services/QueuedHttpClient.h"
#include "platform/services/curl/CurlHttpClient.h"
#include "platform/services/liveops/LiveOpsAdFills.h"
#include "support/FaultServer.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

using Platform::HttpRequest;
using Platform::HttpResponse;
using TestSupport::FaultServer;
using Clock = std::chrono::steady_clock;

// Drains the main-thread queue every few milliseconds, as frames would, until `done` or `seconds` pass.
// Returns the number of drains (frames) that ran.
template <class Done>
int Frames(Platform::MainThreadDispatcher& dispatcher, double seconds, Done done) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    int frames = 0;
    // The condition is asked before each drain, so one that already holds costs no frame.
    while (!done() && Clock::now() < end) {
        dispatcher.Tick();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return frames;
}

struct Exchange {
    std::optional<HttpResponse> response;
    double seconds = 0.0;
};

// The callback fills a local of this function, so waitSeconds must cover the whole life of the
// request, retries and their waits included. If no answer comes, response stays empty, and the
// caller has to assert it before reading.
Exchange Exchanged(Platform::IHttpClient& http, Platform::MainThreadDispatcher& dispatcher,
                   HttpRequest request, double waitSeconds = 20.0) {
    Exchange exchange;
    const auto start = Clock::now();
    http.Send(std::move(request), [&](const HttpResponse& r) { exchange.response = r; });
    EXPECT_FALSE(exchange.response) << "the answer never comes inside Send";
    Frames(dispatcher, waitSeconds, [&] { return exchange.response.has_value(); });
    exchange.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return exchange;
}

HttpRequest Get(const FaultServer& server, double timeout = 10.0) {
    HttpRequest request;
    request.url = server.Url() + "/v1/remote-config";
    request.timeoutSeconds = timeout;
    request.maxResponseBytes = 64 * 1024;
    return request;
}

TEST(HttpClientTest, EveryFaultOfAServerEndsInAClearResultWithoutHoldingTheFrames) {
    Platform::MainThreadDispatcher dispatcher;
    Platform::CurlHttpClient http(dispatcher);
    struct Case {
        FaultServer::Fault fault;
        double timeout;
        HttpResponse::Error error;
        int status;
    };
    // The error tells about the transport, not the content: a 500, a garbage body and a wrong
    // content type are whole answers, so they carry no error and keep their status. Where the
    // transfer itself fails, the status is 0. Hang has a limit of 1 s, so the case ends after
    // about that time instead of 10 s.
    const Case cases[] = {
        {FaultServer::Fault::None, 10.0, HttpResponse::Error::None, 200},
        {FaultServer::Fault::ServerError, 10.0, HttpResponse::Error::None, 500},
        {FaultServer::Fault::Garbage, 10.0, HttpResponse::Error::None, 200},
        {FaultServer::Fault::WrongContentType, 10.0, HttpResponse::Error::None, 200},
        {FaultServer::Fault::Truncated, 10.0, HttpResponse::Error::Network, 0},
        {FaultServer::Fault::Huge, 10.0, HttpResponse::Error::TooLarge, 0},
        {FaultServer::Fault::Hang, 1.0, HttpResponse::Error::Timeout, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // Each case has its own server but shares the client, so a fault that left the client
        // stuck would show in the next case.
        FaultServer server(c.fault, R"({"fields":{"a":1}})");
        const Exchange e = Exchanged(http, dispatcher, Get(server, c.timeout));
        ASSERT_TRUE(e.response);
        EXPECT_EQ(e.response->error, c.error) << e.response->Describe();
        EXPECT_EQ(e.response->status, c.status);
        EXPECT_LT(e.seconds, c.timeout + 3.0);
        // No part of a failed transfer is handed out, even where bytes had already arrived, as
        // with Truncated and Huge.
        if (c.error != HttpResponse::Error::None) {
            EXPECT_TRUE(e.response->body.empty());
        }
        if (c.fault == FaultServer::Fault::WrongContentType) {
            EXPECT_EQ(e.response->Header("Content-Type"), "text/html; charset=utf-8");
        }
        if (c.fault == FaultServer::Fault::Huge) {
            EXPECT_LT(e.seconds, 5.0) << "cut off at the limit, not read whole";
        }
    }
}

TEST(HttpClientTest, ASlowAnswerComesWhileTheFramesGoOn) {
    Platform::MainThreadDispatcher dispatcher;
    Platform::CurlHttpClient http(dispatcher);
    FaultServer server(FaultServer::Fault::Slow, R"({"fields":{}})");
    std::optional<HttpResponse> response;
    http.Send(Get(server), [&](const HttpResponse& r) { response = r; });
    const auto start = Clock::now();
    double longestTick = 0;
    while (!response && Clock::now() - start < std::chrono::seconds(10)) {
        const auto before = Clock::now();
        dispatcher.Tick();
        // Only Tick is timed, without the sleep, so a wait for the answer inside a drain would
        // show here.
        longestTick = std::max(longestTick, std::chrono::duration<double>(Clock::now() - before).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->Ok());
    // The clock starts after Send, so it may miss a little of the server's 5 s; the bound sits
    // half a second lower.
    EXPECT_GE(seconds, 4.5);
    // The 5 s wait never held up a frame (the longest tick, not a rate, so a busy machine passes).
    EXPECT_LT(longestTick, 1.0);
}

TEST(HttpClientTest, RetriesFollowThePolicyAndOnlyForWhatMaySucceedLater) {
    Platform::MainThreadDispatcher dispatcher;
    Platform::CurlHttpClient http(dispatcher);
    {
        FaultServer server(FaultServer::Fault::ServerError);
        HttpRequest request = Get(server);
        // Three tries have two waits between them. With delays of 0.1 and 0.2 s, each cut by at
        // most half, they add up to 0.15 s or more, above the 0.1 s checked below.
        request.retry = {3, 0.1, 0.2};
        const Exchange e = Exchanged(http, dispatcher, request);
        ASSERT_TRUE(e.response);
        EXPECT_EQ(e.response->status, 500);
        EXPECT_EQ(e.response->attempts, 3);
        // The server's own count shows that the tries really went out and were not just counted by
        // the client.
        EXPECT_EQ(server.Answered(), 3);
        EXPECT_GE(e.seconds, 0.1) << "two back-offs of at least half their delay each";
    }
    {
        // A cut-off body is a failure of the network: tried again.
        FaultServer server(FaultServer::Fault::Truncated, R"({"fields":{"a":1}})");
        HttpRequest request = Get(server);
        request.retry = {2, 0.05, 0.05};
        const Exchange e = Exchanged(http, dispatcher, request);
        ASSERT_TRUE(e.response);
        EXPECT_EQ(e.response->attempts, 2);
    }
    {
        // An answer that is wrong but whole is not a reason to ask again, nor is one that is too large.
        FaultServer server(FaultServer::Fault::Huge);
        HttpRequest request = Get(server);
        request.retry = {3, 0.05, 0.05};
        const Exchange e = Exchanged(http, dispatcher, request);
        ASSERT_TRUE(e.response);
        EXPECT_EQ(e.response->error, HttpResponse::Error::TooLarge);
        EXPECT_EQ(e.response->attempts, 1);
    }
}

// A hostile server answers the ad fill and the consent check with 100 MB: each reader stops at its own
// limit, takes it as no answer (no advertisement; the consent dialog is shown) and keeps nothing of it.
TEST(HttpClientTest, TheAdFillAndTheConsentAnswersStopAtTheirSizeLimits) {
    Platform::MainThreadDispatcher dispatcher;
    Platform::CurlHttpClient http(dispatcher);
    FaultServer server(FaultServer::Fault::Huge);
    std::string problem;
    const auto endpoint = Platform::LiveOps::LiveOpsEndpoint::FromUrl(server.Url(), "device-0001", problem);
    ASSERT_TRUE(endpoint) << problem;
    Platform::LiveOps::LiveOpsAdFills fills(http, *endpoint);
    std::optional<Platform::AdFill> fill;
    fills.RequestFill(Platform::AdFormat::Rewarded, [&](const Platform::AdFill& f) { fill = f; });
    Consent::WWWTask consent(http, 16);
    std::optional<Consent::GdprResponse> answer;
    consent.WebRequest(server.Url() + "/v1/consent", [&](const Consent::GdprResponse& r) { answer = r; });
    // Both requests are made before the first drain, so one wait serves the two and ends when both
    // callbacks have run.
    Frames(dispatcher, 30.0, [&] { return fill && answer; });
    ASSERT_TRUE(fill);
    EXPECT_FALSE(fill->filled);
    EXPECT_NE(fill->error.find("answer too large"), std::string::npos) << fill->error;
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->NeedsDialog());
    EXPECT_EQ(answer->minAge, 16);
    EXPECT_EQ(http.PendingCount(), 0u);
}

TEST(HttpClientTest, ARefusedConnectionAndACanceledRequest) {
    Platform::MainThreadDispatcher dispatcher;
    Platform::CurlHttpClient http(dispatcher);
    int port = 0;
    {
        FaultServer gone(FaultServer::Fault::None);
        // The port is the text after the last colon of the URL. The server is destroyed at the end
        // of this block, which leaves a port that was just in use and has lost its listener.
        port = std::stoi(gone.Url().substr(gone.Url().rfind(':') + 1));
    }
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/v1/ping";
    const Exchange refused = Exchanged(http, dispatcher, request);
    ASSERT_TRUE(refused.response);
    EXPECT_EQ(refused.response->error, HttpResponse::Error::Network);
    EXPECT_TRUE(refused.response->Retryable());

    FaultServer slow(FaultServer::Fault::Slow);
    bool called = false;
    const Platform::HttpRequestId id = http.Send(Get(slow), [&](const HttpResponse&) { called = true; });
    http.Cancel(id);
    // The condition never holds, so Frames drains for the full half second. The pending count then
    // shows that Cancel took the request out and did not just silence its callback.
    Frames(dispatcher, 0.5, [] { return false; });
    EXPECT_FALSE(called);
    EXPECT_EQ(http.PendingCount(), 0u);

    // Only http and https are spoken.
    HttpRequest file;
    // libcurl can read file URLs by itself, so the refusal has to come from the client; the empty
    // body shows that nothing of the file came back.
    file.url = "file:///etc/passwd";
    const Exchange other = Exchanged(http, dispatcher, file);
    ASSERT_TRUE(other.response);
    EXPECT_EQ(other.response->error, HttpResponse::Error::Network);
    EXPECT_TRUE(other.response->body.empty());
}

TEST(HttpClientTest, OfflineFailsEveryRequestOnTheNextDrain) {
    Platform::MainThreadDispatcher dispatcher;
    Platform::OfflineHttpClient http(dispatcher);
    std::optional<HttpResponse> response;
    HttpRequest request;
    request.url = "http://127.0.0.1:1/v1/ping";
    // Send only queues the failure, so a caller sees the same order as with a real answer: Send
    // returns first, and the callback follows in a Tick.
    http.Send(request, [&](const HttpResponse& r) { response = r; });
    EXPECT_FALSE(response);
    dispatcher.Tick();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpResponse::Error::Offline);
    EXPECT_FALSE(response->Ok());

    Platform::EmbeddedHttpClient embedded(dispatcher);
    // Without the reset the offline answer would still be there and pass the check for a value
    // below.
    response.reset();
    embedded.Send(request, [&](const HttpResponse& r) { response = r; });
    dispatcher.Tick();
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->Ok()) << "the embedded services are always there";
}

TEST(HttpClientTest, BackoffDoublesUpToItsCapWithJitterInTheUpperHalf) {
    struct Case {
        int attempt;
        double unit;
        double expected;
    };
    // The delay doubles from 1 s with each attempt, is held to 60 s and is then scaled by 0.5 +
    // unit / 2. Attempt 3 with unit 0.5 gives 4 * 0.75 = 3, attempt 7 gives 64 cut to 60, and
    // attempt 40 with unit 0 gives 60 * 0.5 = 30, so a large attempt must not overflow. Attempt 0
    // counts as attempt 1.
    const Case cases[] = {{1, 0.0, 0.5},  {1, 1.0, 1.0},   {2, 1.0, 2.0}, {3, 0.5, 3.0},
                          {7, 1.0, 60.0}, {40, 0.0, 30.0}, {0, 1.0, 1.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Platform::BackoffDelay(c.attempt, 1.0, 60.0, c.unit), c.expected) << c.attempt;
}

} // namespace
