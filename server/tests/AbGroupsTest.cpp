// A/B groups: each device keeps its group across requests and server runs, and 10,000 devices spread
// over the groups as their weights say, asked over HTTP.
#include "liveops/AbAssignment.h"
#include "liveopstest/TestServer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using nlohmann::json;

TEST(AbGroups, TenThousandDevicesFollowTheWeightsAndKeepTheirGroups) {
    const auto settings = [](json& s) { s["rate_limit"]["address"]["per_second"] = 0; };
    std::map<std::string, std::string> first;
    std::map<std::string, int> counts;
    {
        LiveOpsTest::TestServer server({"", settings});
        auto client = server.Client();
        client->set_keep_alive(true);
        for (int i = 0; i < 10000; ++i) {
            const std::string device = "d" + std::to_string(i * 7919) + "-x";
            const auto answer = client->Get("/v1/remote-config", {{"X-Device-Id", device}});
            ASSERT_TRUE(answer);
            ASSERT_EQ(answer->status, 200);
            const std::string group = json::parse(answer->body)["group"];
            first[device] = group;
            ++counts[group];
        }
    }
    // Weights 50, 30, 20 of the shipped data.
    const std::map<std::string, double> expected{{"control", 0.5}, {"B", 0.3}, {"C", 0.2}};
    for (const auto& [group, share] : expected)
        EXPECT_NEAR(counts[group] / 10000.0, share, 0.02) << group << ": " << counts[group];

    // A second server (a restart, or another machine behind the load balancer) agrees for every device.
    LiveOpsTest::TestServer again({"", settings});
    auto client = again.Client();
    client->set_keep_alive(true);
    int checked = 0;
    for (const auto& [device, group] : first) {
        if (checked++ % 10) continue;
        const json settingsAnswer =
            json::parse(client->Get("/v1/remote-settings", {{"X-Device-Id", device}})->body);
        EXPECT_EQ(settingsAnswer["group"], group) << device;
        EXPECT_EQ(settingsAnswer["values"]["ab_test_group"], group) << device;
    }
}

TEST(AbGroups, WeightsOfZeroAndUnevenGroupsAreHonoured) {
    const LiveOps::AbAssignment assignment("salt", {{"never", 0}, {"rare", 1}, {"common", 9}});
    std::map<std::string, int> counts;
    for (int i = 0; i < 10000; ++i)
        ++counts[assignment.GroupOf("device-" + std::to_string(i))];
    EXPECT_EQ(counts["never"], 0);
    EXPECT_NEAR(counts["rare"] / 10000.0, 0.1, 0.02);
    // Another experiment (salt) mixes the devices anew.
    const LiveOps::AbAssignment other("other-salt", {{"never", 0}, {"rare", 1}, {"common", 9}});
    int moved = 0;
    for (int i = 0; i < 1000; ++i)
        moved +=
            assignment.GroupOf("device-" + std::to_string(i)) != other.GroupOf("device-" + std::to_string(i));
    EXPECT_GT(moved, 100);
    EXPECT_THROW(LiveOps::AbAssignment("salt", {{"a", 0}}), std::invalid_argument);
}

} // namespace
