#include "XvfbDisplay.h"

#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Made by the first test that draws, for the whole program.
std::unique_ptr<TestSupport::XvfbServer>& Server() {
    static std::unique_ptr<TestSupport::XvfbServer> server;
    return server;
}

// Stops the server when the test program ends.
class XvfbEnvironment : public ::testing::Environment {
public:
    void TearDown() override { XvfbDisplay::Stop(); }
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);
} // namespace

bool XvfbDisplay::Ensure(std::string& why) {
    std::unique_ptr<TestSupport::XvfbServer>& server = Server();
    if (!server) server = std::make_unique<TestSupport::XvfbServer>();
    if (!server->Ok()) why = "no display: " + server->Why() + "; render tests skipped";
    return server->Ok();
}

void XvfbDisplay::Stop() {
    if (std::unique_ptr<TestSupport::XvfbServer>& server = Server()) server->Stop();
}
