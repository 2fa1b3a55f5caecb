/*
 * Checks which addresses may be opened, how one is handed to an outside program, and how
 * reachability is read from a folder of network interface states. Temporary folders stand in for
 * the system: a small script plays the opener and plain files play the interfaces, so the tests
 * open no browser and need no network.
 */
#include "platform/services/IBrowser.h"
#include "platform/services/NullBrowser.h"
#include "platform/services/desktop/SystemReachability.h"
#include "platform/services/desktop/XdgOpenBrowser.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {
using TestSupport::TempDataFolder;

TEST(BrowserService, OnlyWebAddressesAreOpened) {
    for (const char* good : {"https://www.instagram.com/", "http://example.org/a?b=1&c=$(x)"})
        EXPECT_TRUE(Platform::IBrowser::IsWebAddress(good)) << good;
    // The refused cases cover other schemes, text that would look like an option, a missing host,
    // and a space or line break inside the address.
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "-help", "https://",
                            "https:///path", "https://a b", "https://a\nb", "mailto:x@y"})
        EXPECT_FALSE(Platform::IBrowser::IsWebAddress(bad)) << bad;
    Platform::NullBrowser browser;
    EXPECT_FALSE(browser.OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(browser.OpenUrl("https://www.instagram.com/"));
    // The refused address must leave no trace: only what was accepted is recorded.
    EXPECT_EQ(browser.Opened(), std::vector<std::string>{"https://www.instagram.com/"});
}

// The address reaches the program as one argument, exactly as given: no shell reads it, so the
// characters a shell would act on stay in the text.
TEST(BrowserService, XdgOpenGetsTheAddressAsItsOneArgument) {
    TempDataFolder folder;
    const std::filesystem::path out = folder.Path() / "args.txt";
    const std::filesystem::path fake = folder.Path() / "fake-xdg-open";
    {
        // The inner block closes the stream, so the script is fully written before it is run.
        std::ofstream script(fake);
        // The script writes its argument count and then the arguments, each followed by a bar. One
        // intact argument gives "1|", the address and "|"; an address split in two would start
        // with "2|".
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    Platform::XdgOpenBrowser browser(fake.string());
    const std::string url = "https://example.org/p?a=1;touch${IFS}/tmp/x&b=$(id)`id`";
    ASSERT_TRUE(browser.OpenUrl(url));
    std::string seen;
    // The script runs as a process of its own and may write after OpenUrl has returned, so its
    // output is polled for up to 200 * 20 ms = 4 s, ending at the first text seen.
    for (int i = 0; i < 200 && seen.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        seen = text.str();
    }
    EXPECT_EQ(seen, "1|" + url + "|");
    EXPECT_FALSE(browser.OpenUrl("file:///etc/passwd"));
    // A good address still fails when the program cannot be started, and the caller is told so.
    Platform::XdgOpenBrowser missing((folder.Path() / "no-such-program").string());
    EXPECT_FALSE(missing.OpenUrl("https://example.org/"));
}

TEST(BrowserService, ReachabilityFollowsTheInterfacesThatAreUp) {
    TempDataFolder folder;
    // Writes one interface's state as a folder holding an operstate file. The value ends with a
    // line break, which the reader has to cope with.
    auto state = [&](const std::string& name, const std::string& value) {
        std::filesystem::create_directories(folder.Path() / name);
        std::ofstream(folder.Path() / name / "operstate") << value << "\n";
    };
    state("lo", "unknown");
    // Made once and asked again after the files change, so the states must be read at each
    // question and not kept from construction. The loopback entry alone does not count, and one
    // interface that is up is enough even while another is down.
    Platform::SystemReachability reach(folder.Path());
    EXPECT_FALSE(reach.IsReachable());
    state("eth0", "down");
    EXPECT_FALSE(reach.IsReachable());
    state("wlan0", "up");
    EXPECT_EQ(reach.InternetReachability(), Platform::NetworkReachability::ViaLocalAreaNetwork);
    EXPECT_FALSE(Platform::SystemReachability(folder.Path() / "missing").IsReachable());
}

} // namespace
