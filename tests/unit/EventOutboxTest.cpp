#include "platform/services/desktop/EventOutbox.h"
#include "platform/json/JsonReader.h"
#include "support/TempDataFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>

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

// A file every line of which is live is appended to as it stands; one with removed events in it is
// rewritten without them when opened.
TEST_F(EventOutboxTest, AFileOfLiveEventsIsAppendedToAsItStandsAndOneWithRemovedEventsRewritten) {
    const auto inode = [this] {
        struct stat s {};
        return ::stat(File().c_str(), &s) == 0 ? s.st_ino : 0;
    };
    {
        EventOutbox outbox(File());
        outbox.Append("e1", 1767225600000, 1, "{}");
    }
    const auto written = inode();
    const std::string text = Read(File());
    {
        EventOutbox outbox(File());
        EXPECT_EQ(inode(), written);
        EXPECT_EQ(Read(File()), text) << "not rewritten on opening";
        EXPECT_EQ(outbox.Append("e2", 1767225600001, 1, "{}"), 2u);
        ASSERT_TRUE(outbox.Sync());
        outbox.RemoveThrough(1);
    }
    EXPECT_EQ(inode(), written);
    EventOutbox again(File());
    EXPECT_NE(inode(), written) << "the removed event's line goes";
    EXPECT_EQ(Names(again), std::vector<std::string>{"e2"});
    EXPECT_EQ(Read(File()).find("\"e1\""), std::string::npos);
    EXPECT_EQ(again.Append("e3", 1767225600002, 1, "{}"), 3u);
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

// Numbers no outbox reaches (the largest there is) are damage: taken as they stand, the next number
// would wrap round to 0 and an event would be given a number already in the file.
TEST_F(EventOutboxTest, NumbersBeyondAnyOutboxAreDamage) {
    std::ofstream(File(), std::ios::binary | std::ios::trunc)
        << R"({"outbox":1,"stream":"6f1c2a9e0b7d4c35a1e8f0d2c4b6a890","next":5,"dropped":18446744073709551615})"
        << "\n"
        << R"({"seq":18446744073709551615,"name":"A","time":0,"session":0,"parameters":{}})" << "\n"
        << R"({"seq":3,"name":"B","time":0,"session":0,"parameters":{}})" << "\n";
    TestSupport::LogCapture log;
    EventOutbox outbox(File());
    EXPECT_EQ(Names(outbox), std::vector<std::string>{"B"});
    EXPECT_EQ(log.Warnings({"do not read"}).size(), 1u);
    for (const auto& event : outbox.Events())
        EXPECT_LT(event.seq, outbox.NextSeq());
    EXPECT_EQ(outbox.Append("C", 1767225600000, 1, "{}"), 5u);
}

// An outbox file that is no regular file (a FIFO would block the start) or far larger than its bound is
// not read: it is kept aside, and a new outbox starts, with a warning.
TEST_F(EventOutboxTest, AFileThatIsNoOutboxIsKeptAsideUnread) {
    const std::filesystem::path aside = File().string() + ".refused";
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    {
        TestSupport::LogCapture log;
        EventOutbox outbox(File());
        EXPECT_EQ(outbox.Size(), 0u);
        EXPECT_EQ(log.Warnings({"cannot be read", "kept as analytics-outbox.jsonl.refused"}).size(), 1u);
        EXPECT_TRUE(std::filesystem::is_fifo(aside));
        EXPECT_TRUE(std::filesystem::is_regular_file(File())) << "the new outbox";
    }
    std::filesystem::remove(aside);
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << std::string(2u << 20, ' ');
    TestSupport::LogCapture log;
    EventOutbox::Limits limits;
    limits.maxBytes = 1024;
    EventOutbox outbox(File(), limits);
    EXPECT_EQ(outbox.Size(), 0u);
    EXPECT_EQ(log.Warnings({"cannot be read", "kept as"}).size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(aside), 2u << 20) << "nothing of it lost";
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
