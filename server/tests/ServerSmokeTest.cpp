/*
 * Starts a server in this process and expects status 200 from its ping.
 */
#include "support/TestServer.h"

#include <gtest/gtest.h>

TEST(ServerSmoke, PingAnswers) {
    LiveOpsTest::TestServer server;
    auto client = server.Client();
    const auto answer = client->Get("/v1/ping");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}
