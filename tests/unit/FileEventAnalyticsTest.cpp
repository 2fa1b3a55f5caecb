/*
 * Checks the analytics service that appends each event as one line of JSON to a file. Reports are
 * written only after activation and with statistics sending switched on, and the tests read the
 * file back to see what arrived. A clock set by hand makes the time stamps predictable.
 */
#include "platform/services/desktop/FileEventAnalytics.h"

#include "platform/json/JsonReader.h"
#include "platform/services/ManualWallClock.h"
#include "support/TempDataFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Platform::FileEventAnalytics;
using Platform::OrderedJson;
using TestSupport::LogCapture;
using TestSupport::TempDataFolder;

// A file that cannot be opened gives an empty list, because the first getline already fails.
std::vector<OrderedJson> ReadLines(const std::filesystem::path& file) {
    std::vector<OrderedJson> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(OrderedJson::parse(line));
    return lines;
}

TEST(FileEventAnalyticsTest, EachReportIsOneJsonLineOnlyWhileActivatedAndSending) {
    TempDataFolder data;
    Platform::ManualWallClock clock(
        *Platform::DateTime::FromCalendar(2026, 3, 4, 5, 6, 7, Platform::DateTimeKind::Utc));
    // The quarter of a second shows up as .250 in the expected time stamp.
    clock.AdvanceSeconds(0.25);
    // The "sub" folder does not exist yet, so the first written report depends on the service
    // creating it.
    const auto file = data.Path() / "sub" / FileEventAnalytics::FileName;
    {
        // The block ends this service before the next one opens the same file, as between two
        // runs.
        FileEventAnalytics analytics(file, clock);
        analytics.ReportEvent("before", {});
        analytics.Activate("key");
        analytics.ReportEvent("not sending", {});
        EXPECT_FALSE(std::filesystem::exists(file));
        analytics.SetStatisticsSending(true);
        analytics.ReportEvent("Level_Start", {{"level", 3}, {"steps.passed", std::string("12")}, {"t", 1.5}});
        // Flushed per line: readable while the service still holds the file.
        EXPECT_EQ(ReadLines(file).size(), 1u);
    }
    FileEventAnalytics again(file, clock);
    again.Activate("");
    again.SetStatisticsSending(true);
    again.ReportEvent("Open_Game", {});

    const std::vector<OrderedJson> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u) << "a new run appends";
    // Compared as text, so the order of the members and the form of the numbers are checked too.
    EXPECT_EQ(lines[0].dump(),
              R"({"name":"Level_Start","parameters":{"level":3,"steps.passed":"12","t":1.5},)"
              R"("time":"2026-03-04T05:06:07.250Z"})");
    EXPECT_EQ(lines[1]["name"], "Open_Game");
    EXPECT_TRUE(lines[1]["parameters"].empty());
}

TEST(FileEventAnalyticsTest, AnUnwritableFileGetsOneWarningAndTheReportsAreDropped) {
    TempDataFolder data;
    Platform::ManualWallClock clock;
    // A folder where the file should be: it can never be opened for writing.
    const auto file = data.Path() / FileEventAnalytics::FileName;
    std::filesystem::create_directories(file);
    LogCapture log;
    FileEventAnalytics analytics(file, clock);
    analytics.Activate("");
    analytics.SetStatisticsSending(true);
    for (int i = 0; i < 3; ++i)
        analytics.ReportEvent("Level_Start", {{"level", i}});
    const std::vector<std::string> warnings = log.Warnings({"analytics", file.string()});
    EXPECT_EQ(warnings.size(), 1u);
    // Counts without a filter, so a further warning with another wording would be noticed as well.
    EXPECT_EQ(log.Warnings().size(), 1u);
}

} // namespace
