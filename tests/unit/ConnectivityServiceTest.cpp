/*
 * Drives the connectivity check frame by frame with scripted HTTP answers, so its retry timing is
 * tested without a network or a real clock. A frame ticks the dispatcher first and the service
 * second, and the service is told that each frame lasts a sixtieth of a second. The script holds
 * three failures and then a success, and the request counter shows when checks went out.
 */
#include "integration/ConnectivityService.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/QueuedHttpClient.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

// Answers each request with the next scripted status (0: no answer at all), from the queue.
class ScriptedHttp final : public Platform::QueuedHttpClient {
public:
    using QueuedHttpClient::QueuedHttpClient;
    mutable std::deque<int> statuses;
    mutable int requests = 0;

protected:
    Platform::HttpResponse Answer(const Platform::HttpRequest& request) const override {
        ++requests;
        EXPECT_EQ(request.method, Platform::HttpRequest::Method::Head);
        Platform::HttpResponse response;
        const int status = statuses.empty() ? 0 : statuses.front();
        if (!statuses.empty()) statuses.pop_front();
        response.error =
            status == 0 ? Platform::HttpResponse::Error::Network : Platform::HttpResponse::Error::None;
        response.status = status;
        return response;
    }
};

TEST(ConnectivityServiceTest, ChecksEveryFiveSecondsUntilTheFirstSuccessThenNoMore) {
    Platform::MainThreadDispatcher dispatcher;
    ScriptedHttp http(dispatcher);
    // Filled before the first Check, because Answer reads an empty script as no answer.
    http.statuses = {0, 503, 404, 204};
    Integration::ConnectivityService service(http, "http://127.0.0.1:1/v1/ping", [] { return 1.0f / 60.0f; });
    int changes = 0;
    service.ConnectivityChanged.Subscribe([&] { ++changes; });
    std::optional<bool> first;
    service.Check().Then([&](const bool& connected) { first = connected; });
    service.Check(); // while one runs, the same check
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            dispatcher.Tick();
            service.Tick();
        }
    };
    frames(2);
    EXPECT_EQ(first, false);
    EXPECT_EQ(http.requests, 1);
    // 2 + 290 = 292 frames, short of the 300 that make five seconds; the next 20 bring it to 312.
    frames(60 * 5 - 10);
    EXPECT_EQ(http.requests, 1) << "not before five seconds";
    frames(20);
    EXPECT_EQ(http.requests, 2);
    EXPECT_FALSE(service.HasConnection()) << "an error status is no connection";
    // 660 frames are 11 seconds, room for two more checks: the 404, then the 204.
    frames(60 * 11);
    EXPECT_EQ(http.requests, 4);
    EXPECT_TRUE(service.HasConnection());
    // Three failures and one success add up to a single change event.
    EXPECT_EQ(changes, 1);
    frames(60 * 30);
    EXPECT_EQ(http.requests, 4) << "connected for good";
}

} // namespace
