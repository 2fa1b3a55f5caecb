#include "platform/services/desktop/EventOutbox.h"
#include "platform/json/JsonReader.h"
#include "support/TempDataFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace {

using Platform::EventOutbox;
using Platform::OrderedJson;

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Names(const EventOutbox& outbox) {
    std::vector<std::string> names;
    for (const auto& event : outbox.Events())
        names.push_back(OrderedJson::parse(event.line)["name"].get<std::string>());
    return names;
}

struct EventOutboxTest : ::testing::Test {
    TestSupport::TempDataFolder data;
    std::filesystem::path File() const { return data.Path() / EventOutbox::FileName; }
};

TEST_F(EventOutboxTest, EventsOutliveTheProcessAndKeepTheirStreamAndNumbers) {
    std::string stream;
    {
        EventOutbox outbox(File());
        stream = outbox.Stream();
        EXPECT_EQ(stream.size(), 32u);
        EXPECT_EQ(outbox.Append("Level_Start", 1767225600123, 3, R"({"level":7})"), 1u);
        EXPECT_EQ(outbox.Append("Level_End", 1767225600999, 3, "{}"), 2u);
        EXPECT_EQ(outbox.UnsyncedCount(), 2u);
        EXPECT_TRUE(outbox.Oldest(10, 1 << 20).empty()) << "only synced events may leave";
        ASSERT_TRUE(outbox.Sync());
        const auto batch = outbox.Oldest(10, 1 << 20);
        ASSERT_EQ(batch.size(), 2u);
        EXPECT_EQ(
            batch[0]->line,
            R"({"seq":1,"name":"Level_Start","time":1767225600123,"session":3,"parameters":{"level":7}})");
        outbox.RemoveThrough(1);
        outbox.Append("Open_Game", 1767225601000, 3, "{}"); // left for the destructor to sync
    }
    EventOutbox again(File());
    EXPECT_EQ(again.Stream(), stream);
    EXPECT_EQ(Names(again), (std::vector<std::string>{"Level_End", "Open_Game"}));
    EXPECT_EQ(again.Append("Next", 1767225602000, 4, "{}"), 4u);
    again.RemoveThrough(4);
    EXPECT_EQ(again.Size(), 0u);
    // With every event gone, the numbers still go on: a collector keeps what it stored under them.
    EventOutbox third(File());
    EXPECT_EQ(third.Size(), 0u);
    EXPECT_EQ(third.Append("Later", 1767225603000, 5, "{}"), 5u);
}

TEST_F(EventOutboxTest, TheBoundDropsTheOldestAndCountsThemAcrossRestarts) {
    {
        EventOutbox outbox(File(), {5, 1 << 20, 1024});
        for (int i = 0; i < 8; ++i)
            outbox.Append(std::string("e").append(std::to_string(i)), 1767225600000 + i, 1, "{}");
        EXPECT_EQ(Names(outbox), (std::vector<std::string>{"e3", "e4", "e5", "e6", "e7"}));
        EXPECT_EQ(outbox.DroppedCount(), 3u);
        // An event over the line limit is left out, not stored half.
        EXPECT_EQ(outbox.Append("big", 1767225600000, 1, R"({"t":")" + std::string(2000, 'x') + R"("})"), 0u);
        EXPECT_EQ(outbox.Size(), 5u);
    }
    EventOutbox again(File(), {5, 1 << 20, 1024});
    EXPECT_EQ(again.DroppedCount(), 3u);
    EXPECT_EQ(Names(again).front(), "e3");
    again.ClearDropped();
    again.Sync();
    EXPECT_EQ(EventOutbox(File(), {5, 1 << 20, 1024}).DroppedCount(), 0u);
}

TEST_F(EventOutboxTest, ADamagedFileKeepsWhatReads) {
    {
        EventOutbox outbox(File());
        for (int i = 1; i <= 3; ++i)
            outbox.Append(std::string("e").append(std::to_string(i)), 1767225600000, 1, "{}");
    }
    const std::string stream = EventOutbox(File()).Stream();
    {
        // A line damaged in the middle and one cut short at the end, as a crash in mid-write leaves it.
        std::string text = Read(File());
        const auto second = text.find("\"name\":\"e2\"");
        text.replace(second, 4, "####");
        text += R"({"seq":4,"name":"e4","ti)";
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << text;
    }
    TestSupport::LogCapture log;
    EventOutbox outbox(File());
    EXPECT_EQ(outbox.Stream(), stream);
    EXPECT_EQ(Names(outbox), (std::vector<std::string>{"e1", "e3"}));
    EXPECT_EQ(log.Warnings({"do not read"}).size(), 1u);
    // The torn event never reached a sync, so it never left: its number may serve again.
    EXPECT_EQ(outbox.Append("e5", 1767225600000, 1, "{}"), 4u);
    outbox.Sync();
    // The rewritten file reads cleanly.
    log.Clear();
    EXPECT_EQ(Names(EventOutbox(File())), (std::vector<std::string>{"e1", "e3", "e5"}));
    EXPECT_TRUE(log.Warnings().empty());

    // Without its header the stream is unknown: the events are kept under a new one.
    std::string text = Read(File());
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << text.substr(text.find('\n') + 1);
    EventOutbox renumbered(File());
    EXPECT_NE(renumbered.Stream(), stream);
    EXPECT_EQ(Names(renumbered), (std::vector<std::string>{"e1", "e3", "e5"}));
    std::set<std::uint64_t> seqs;
    for (const auto& event : renumbered.Events())
        seqs.insert(event.seq);
    EXPECT_EQ(seqs, (std::set<std::uint64_t>{1, 2, 3}));
}

TEST_F(EventOutboxTest, BatchesAreTheOldestWithinTheirLimits) {
    EventOutbox outbox(File());
    for (int i = 0; i < 10; ++i)
        outbox.Append("e", 1767225600000, 1, "{}");
    outbox.Sync();
    EXPECT_EQ(outbox.Oldest(4, 1 << 20).size(), 4u);
    const std::size_t line = outbox.Events().front().line.size() + 1;
    EXPECT_EQ(outbox.Oldest(100, 3 * line).size(), 3u);
    EXPECT_EQ(outbox.Oldest(100, 1).size(), 1u) << "one at least";
    EXPECT_EQ(outbox.Oldest(4, 1 << 20).front()->seq, 1u);
}

} // namespace
