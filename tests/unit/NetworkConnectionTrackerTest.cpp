#include "ads/NetworkConnectionTracker.h"

#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/IReachability.h"
#include "platform/services/QueuedHttpClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ads::NetworkConnectionTracker;
using Platform::HttpResponse;
using Platform::NetworkReachability;

// A network whose answer to the check can be changed between checks: an answer with a status, or
// one of the failures of a request that got none.
class SwitchableNetwork final : public Platform::QueuedHttpClient {
public:
    using QueuedHttpClient::QueuedHttpClient;
    HttpResponse::Error error = HttpResponse::Error::None;
    int status = 204;
    mutable int checks = 0;

protected:
    HttpResponse Answer(const Platform::HttpRequest& request) const override {
        ++checks;
        EXPECT_EQ(request.method, Platform::HttpRequest::Method::Head);
        HttpResponse response;
        response.error = error;
        response.status = error == HttpResponse::Error::None ? status : 0;
        return response;
    }
};

struct Rig {
    Platform::MainThreadDispatcher dispatcher;
    SwitchableNetwork network{dispatcher};
    Platform::FixedReachability reachability;
    NetworkConnectionTracker tracker{network, reachability, "http://check.example/v1/ping"};
    std::vector<bool> changes;

    Rig() {
        tracker.OnConnectivityChangedEvent.Subscribe(
            [this](bool connected) { changes.push_back(connected); });
    }
    // One frame: the tracker's tick, then the answers that came in.
    void Frame(float seconds = 1.0f / 60.0f) {
        tracker.Tick(seconds);
        dispatcher.Tick();
    }
    // Past the pause after a check, and the next check's answer.
    void NextCheck() {
        Frame(NetworkConnectionTracker::CHECK_TIMEOUT);
        Frame();
    }
};

TEST(NetworkConnectionTrackerTest, OfflineUntilTheFirstCheckHasAnsweredThenOneChange) {
    Rig rig;
    EXPECT_FALSE(rig.tracker.HasConnection());
    rig.tracker.Tick(0.0f); // the check is sent; its answer has not come
    EXPECT_FALSE(rig.tracker.HasConnection());
    rig.dispatcher.Tick();
    EXPECT_TRUE(rig.tracker.HasConnection());
    EXPECT_EQ(rig.changes, (std::vector<bool>{true}));
    // Checks wait out the pause between them, and the same state again raises nothing.
    for (int i = 0; i < 60; ++i)
        rig.Frame();
    EXPECT_EQ(rig.network.checks, 1);
    rig.NextCheck();
    EXPECT_EQ(rig.network.checks, 2);
    EXPECT_EQ(rig.changes, (std::vector<bool>{true}));
}

// A request that got no answer is no connection, whatever the device says of its network; an answer
// of any status is one, while the device has a network.
TEST(NetworkConnectionTrackerTest, ErrorsAreOfflineAndAnyAnswerOnANetworkIsOnline) {
    struct Case {
        const char* name;
        HttpResponse::Error error;
        int status;
        NetworkReachability device;
        bool connected;
    };
    const Case cases[] = {
        {"no content", HttpResponse::Error::None, 204, NetworkReachability::ViaLocalAreaNetwork, true},
        {"server error", HttpResponse::Error::None, 503, NetworkReachability::ViaCarrierDataNetwork, true},
        {"not found", HttpResponse::Error::None, 404, NetworkReachability::ViaLocalAreaNetwork, true},
        {"refused", HttpResponse::Error::Network, 0, NetworkReachability::ViaLocalAreaNetwork, false},
        {"timed out", HttpResponse::Error::Timeout, 0, NetworkReachability::ViaLocalAreaNetwork, false},
        {"offline", HttpResponse::Error::Offline, 0, NetworkReachability::ViaLocalAreaNetwork, false},
        {"answer, device without network", HttpResponse::Error::None, 204, NetworkReachability::NotReachable,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.network.error = c.error;
        rig.network.status = c.status;
        rig.reachability.Set(c.device);
        rig.Frame();
        EXPECT_EQ(rig.tracker.HasConnection(), c.connected);
        EXPECT_EQ(rig.changes, c.connected ? std::vector<bool>{true} : std::vector<bool>{});
    }
}

// The connection goes and comes back: each change is told once, within one check of happening.
TEST(NetworkConnectionTrackerTest, AvailabilityReturnsWithTheConnection) {
    Rig rig;
    rig.Frame();
    ASSERT_TRUE(rig.tracker.HasConnection());
    rig.network.error = HttpResponse::Error::Network;
    rig.NextCheck();
    EXPECT_FALSE(rig.tracker.HasConnection());
    rig.NextCheck();
    EXPECT_FALSE(rig.tracker.HasConnection());
    rig.network.error = HttpResponse::Error::None;
    rig.NextCheck();
    EXPECT_TRUE(rig.tracker.HasConnection());
    rig.reachability.Set(NetworkReachability::NotReachable);
    rig.NextCheck();
    EXPECT_FALSE(rig.tracker.HasConnection());
    rig.reachability.Set(NetworkReachability::ViaCarrierDataNetwork);
    rig.NextCheck();
    EXPECT_TRUE(rig.tracker.HasConnection());
    EXPECT_EQ(rig.changes, (std::vector<bool>{true, false, true, false, true}));
}

// The game's own offline client (--offline): never a connection.
TEST(NetworkConnectionTrackerTest, TheOfflineClientIsNeverAConnection) {
    Platform::MainThreadDispatcher dispatcher;
    Platform::OfflineHttpClient offline(dispatcher);
    Platform::FixedReachability reachability;
    NetworkConnectionTracker tracker(offline, reachability, "http://check.example/v1/ping");
    for (int i = 0; i < 3; ++i) {
        tracker.Tick(NetworkConnectionTracker::CHECK_TIMEOUT);
        dispatcher.Tick();
        EXPECT_FALSE(tracker.HasConnection());
    }
}

} // namespace
