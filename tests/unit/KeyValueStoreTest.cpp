/*
 * Exercises KeyValueStore against real files in a temporary folder: typed reads and writes,
 * flushing, recovery from damage and failed or killed saves. Sets stay in memory until Flush,
 * which goes through a temporary file, keeps the previous file as a backup and then renames the
 * new one into place. Opening a second store on the same folder shows what reached the disk, since
 * it loads from the file or, if that is missing or damaged, from the backup. Warnings are caught
 * through the log sink, so the tests can check what is reported and how often. A last fixture
 * covers the choice of the default data folder from the environment.
 */
#include "platform/store/KeyValueStore.h"

#include "platform/core/Log.h"

#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Platform::KeyValueStore;
using Platform::Log;
using Stage = KeyValueStore::FlushStage;

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty text, not an error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file but does not create its folder, so tests that call this before any store
// exists create the folder first.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Comparing patterns lets a NaN equal itself and tells -0.0f from 0.0f, neither of which float
// comparison does.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Gives each test its own folder and a list of the warnings logged while it runs. The data folder
// itself is not created here, so that the store has to do it.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters in place, so the string must be
        // writable and holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "krevolt-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        _dir = _root / "data";
        // The sink captures this fixture, so it has to be taken out again in TearDown before the
        // fixture is destroyed. Lines of level Dev are left out; the others count as warnings
        // here.
        Log::SetSink([this](Log::Level level, std::string_view line) {
            if (level != Log::Level::Dev) _warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetSink({});
        // With an error code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(_root, ec);
    }

    fs::path File() const { return _dir / "prefs.json"; }
    fs::path Backup() const { return _dir / "prefs.json.bak"; }
    bool Warned(std::string_view part) const {
        for (const auto& line : _warnings)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Two flushes, so the file holds "a" = 2 and the backup "a" = 1.
    void WriteTwoGenerations() {
        // The first flush has no earlier file to keep, so the second one is needed to produce a
        // backup. The two names, "first" and "second", show later which copy was loaded.
        KeyValueStore store(_dir);
        store.SetInt("a", 1);
        store.SetString("name", "first");
        ASSERT_TRUE(store.Flush());
        store.SetInt("a", 2);
        store.SetString("name", "second");
        ASSERT_TRUE(store.Flush());
    }

    fs::path _root;
    fs::path _dir;
    std::vector<std::string> _warnings;
};

TEST_F(KeyValueStoreTest, EachKindReadsBackAndTheNumberKindsConvert) {
    KeyValueStore store(_dir);
    store.SetInt("count", 3);
    store.SetFloat("volume", 0.5f);
    store.SetString("name", "x");

    EXPECT_EQ(store.GetInt("count", -1), 3);
    EXPECT_EQ(store.GetFloat("volume", -1.0f), 0.5f);
    EXPECT_EQ(store.GetString("name", "d"), "x");
    EXPECT_EQ(store.GetInt("missing", 9), 9);
    EXPECT_EQ(store.GetString("Name", "case"), "case");

    // A number of the other kind converts; a float read as an int rounds to the nearest.
    EXPECT_EQ(store.GetFloat("count", 7.5f), 3.0f);
    // Halves round away from zero: 0.5 reads as 1 and, below, -2.5 as -3. Truncation would fail on
    // 149.99998, which has to read as 150.
    EXPECT_EQ(store.GetInt("volume", 9), 1);
    struct Case {
        float stored;
        std::int32_t read;
    };
    // The last two rows are the edges of the int range: 2147483520 is the largest float below
    // 2^31, and -2147483648 is exactly the lowest int.
    const Case cases[] = {{150.0f, 150},
                          {149.99998f, 150},
                          {2.4f, 2},
                          {-2.5f, -3},
                          {-0.0f, 0},
                          {2147483520.0f, 2147483520},
                          {-2147483648.0f, std::numeric_limits<std::int32_t>::min()}};
    for (const Case& c : cases) {
        store.SetFloat("f", c.stored);
        EXPECT_EQ(store.GetInt("f", -7), c.read) << c.stored;
    }
    // 16777217 is 2^24 + 1, which no float can hold. It lies halfway between two floats and goes
    // to the even one, 16777216.
    store.SetInt("i", 16777217);
    EXPECT_EQ(store.GetFloat("i"), 16777216.0f) << "the nearest float";
    // Conversions between numbers are not worth a warning. The message after << is evaluated on
    // failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(_warnings.empty()) << _warnings.front();

    // A write of another kind replaces the kind.
    store.SetString("count", "three");
    // A text does not convert to an int, so the default comes back, and the failed read leaves the
    // text in place for the next line.
    EXPECT_EQ(store.GetInt("count", -1), -1);
    EXPECT_EQ(store.GetString("count"), "three");
}

// A value that no number conversion can read is set aside before the write that follows the read
// replaces it, and kept in the file from then on; the warning names the key, the value and the file.
TEST_F(KeyValueStoreTest, AValueThatCannotBeReadIsKeptAsideAndReportedOnce) {
    struct Case {
        std::string name;
        std::function<void(KeyValueStore&)> store;
        std::function<void(KeyValueStore&)> read;
        std::string kept;
    };
    // The expected text is the stored entry with its kind letter. 3e9 is above the int limit of
    // 2147483647, and NaN and infinity appear as strings because JSON has no numbers for them.
    const std::vector<Case> cases = {
        {"text for an int", [](KeyValueStore& s) { s.SetString("k", "many"); },
         [](KeyValueStore& s) { EXPECT_EQ(s.GetInt("k", 5), 5); }, R"({"s":"many"})"},
        {"text for a float", [](KeyValueStore& s) { s.SetString("k", "0,5"); },
         [](KeyValueStore& s) { EXPECT_EQ(s.GetFloat("k", 0.25f), 0.25f); }, R"({"s":"0,5"})"},
        {"int for a text", [](KeyValueStore& s) { s.SetInt("k", 1); },
         [](KeyValueStore& s) { EXPECT_EQ(s.GetString("k", "true"), "true"); }, R"({"i":1})"},
        {"float too large for an int", [](KeyValueStore& s) { s.SetFloat("k", 3e9f); },
         [](KeyValueStore& s) { EXPECT_EQ(s.GetInt("k", 5), 5); }, R"({"f":3000000000.0})"},
        {"not a number for an int",
         [](KeyValueStore& s) { s.SetFloat("k", std::numeric_limits<float>::quiet_NaN()); },
         [](KeyValueStore& s) { EXPECT_EQ(s.GetInt("k", 5), 5); }, R"({"f":"nan"})"},
        {"infinity for an int",
         [](KeyValueStore& s) { s.SetFloat("k", -std::numeric_limits<float>::infinity()); },
         [](KeyValueStore& s) { EXPECT_EQ(s.GetInt("k", 5), 5); }, R"({"f":"-inf"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_dir);
        _warnings.clear();
        {
            // This store lives in its own scope and flushes, so the value read below comes from
            // the file, as it would after a new start.
            KeyValueStore earlier(_dir);
            c.store(earlier);
            ASSERT_TRUE(earlier.Flush());
        }
        KeyValueStore store(_dir);
        c.read(store);
        // The second identical read must again give the default but add no second warning and no
        // second kept entry.
        c.read(store);
        ASSERT_EQ(_warnings.size(), 1u) << "said once";
        EXPECT_TRUE(Warned("\"k\""));
        EXPECT_TRUE(Warned(File().string()));
        // The value is already set aside after the reads, before anything is written over it.
        EXPECT_EQ(store.Kept("k"), std::vector<std::string>{c.kept});

        // What the game does next: it writes the key with its own kind.
        store.SetInt("k", 7);
        ASSERT_TRUE(store.Flush());
        KeyValueStore later(_dir);
        EXPECT_EQ(later.GetInt("k"), 7);
        EXPECT_EQ(later.Kept("k"), std::vector<std::string>{c.kept});
        // Kept entries sit beside "values" under their key, in a list, so that one key can hold
        // several.
        EXPECT_NE(ReadText(File()).find(R"("kept":{"k":[)" + c.kept + "]}"), std::string::npos)
            << ReadText(File());
        // Kept through later flushes, and only a full reset lets it go.
        later.SetInt("other", 1);
        ASSERT_TRUE(later.Flush());
        // The flush of an unrelated key must carry the kept entry along; a fresh store proves that
        // it is in the file.
        EXPECT_EQ(KeyValueStore(_dir).Kept("k").size(), 1u);
        later.DeleteAll();
        ASSERT_TRUE(later.Flush());
        EXPECT_TRUE(KeyValueStore(_dir).Kept("k").empty());
    }
}

TEST_F(KeyValueStoreTest, AMalformedKeptMemberIsDroppedWithoutLosingTheValues) {
    fs::create_directories(_dir);
    // "b" holds an object where a list is expected and is dropped whole. In "c" the 7 is not an
    // entry, so it is dropped while its neighbour stays. Neither makes the file count as damaged,
    // so "a" is still read from it.
    WriteText(File(), R"({"version":1,"values":{"a":{"i":4}},"kept":{"b":{"s":"x"},"c":[{"s":"y"},7]}})");
    KeyValueStore store(_dir);
    EXPECT_EQ(store.GetInt("a"), 4);
    EXPECT_TRUE(store.Kept("b").empty());
    EXPECT_EQ(store.Kept("c"), std::vector<std::string>{R"({"s":"y"})"});
    EXPECT_TRUE(Warned("kept \"b\""));
    EXPECT_TRUE(Warned("kept \"c\""));
    EXPECT_FALSE(Warned("damaged"));
}

TEST_F(KeyValueStoreTest, ReadsNeverCreateKeys) {
    KeyValueStore store(_dir);
    store.GetInt("i", 1);
    store.GetFloat("f", 1.0f);
    store.GetString("s", "one");
    EXPECT_FALSE(store.HasKey("i"));
    EXPECT_FALSE(store.HasKey("f"));
    EXPECT_FALSE(store.HasKey("s"));
    EXPECT_FALSE(store.HasUnsavedChanges());
    // Flushing with nothing to save succeeds without writing a file, even when none exists yet.
    // The folder is there all the same.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(fs::is_directory(_dir));
}

TEST_F(KeyValueStoreTest, WritesReachTheFileOnlyOnFlush) {
    KeyValueStore store(_dir);
    store.SetInt("level", 4);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_FALSE(fs::exists(File()));
    // A second store sees what is on disk, not what the first one holds in memory.
    EXPECT_FALSE(KeyValueStore(_dir).HasKey("level"));

    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(KeyValueStore(_dir).GetInt("level", 0), 4);

    store.SetInt("level", 5);
    EXPECT_EQ(KeyValueStore(_dir).GetInt("level", 0), 4);
}

TEST_F(KeyValueStoreTest, TheFileKeepsTheKindOfEachValue) {
    KeyValueStore store(_dir);
    store.SetInt("key", 3);
    store.SetFloat("k2", 0.5f);
    store.SetString("k3", "x");
    ASSERT_TRUE(store.Flush());
    // The full text is compared, so a change of format shows here. The keys are in byte order, not
    // in the order they were set: '2' and '3' come before 'e'.
    EXPECT_EQ(ReadText(File()), R"({"version":1,"values":{"k2":{"f":0.5},"k3":{"s":"x"},"key":{"i":3}}})");
}

TEST_F(KeyValueStoreTest, ValuesRoundTripExactlyThroughTheFile) {
    const float floats[] = {0.8f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::bit_cast<float>(0x15ae43fdu),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // "True" and the long number must come back as plain text, without being taken for a bool or
    // an int. The escaped bytes are valid UTF-8.
    const std::string texts[] = {"",
                                 "True",
                                 "a,b,c",
                                 "quote \" and \\ and\nnewline",
                                 "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93",
                                 "-8584444429271858688"};
    {
        KeyValueStore store(_dir);
        store.SetInt("min", std::numeric_limits<std::int32_t>::min());
        store.SetInt("max", std::numeric_limits<std::int32_t>::max());
        for (std::size_t i = 0; i < std::size(floats); ++i)
            store.SetFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(texts); ++i)
            store.SetString("s" + std::to_string(i), texts[i]);
        // The empty string and names outside ASCII are valid keys.
        store.SetInt("", 1);
        store.SetInt("cl\xc3\xa9", 2);
        ASSERT_TRUE(store.Flush());
    }
    KeyValueStore store(_dir);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    // The defaults, 1.0f and "?", are not among the stored values, so a lost key cannot pass as a
    // correct read.
    for (std::size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(Bits(store.GetFloat("f" + std::to_string(i), 1.0f)), Bits(floats[i])) << i;
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(store.GetString("s" + std::to_string(i), "?"), texts[i]);
    EXPECT_EQ(store.GetInt(""), 1);
    EXPECT_EQ(store.GetInt("cl\xc3\xa9"), 2);
    EXPECT_TRUE(_warnings.empty());
}

TEST_F(KeyValueStoreTest, DeletesAreStoredOnFlush) {
    KeyValueStore store(_dir);
    store.SetInt("keep", 1);
    store.SetInt("drop", 2);
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("drop");
    // Deleting a key that does not exist is allowed and has no effect on the others.
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("drop"));
    ASSERT_TRUE(store.Flush());
    {
        KeyValueStore reloaded(_dir);
        EXPECT_TRUE(reloaded.HasKey("keep"));
        EXPECT_FALSE(reloaded.HasKey("drop"));
    }
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("keep"));
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(KeyValueStore(_dir).HasKey("keep"));
}

TEST_F(KeyValueStoreTest, FlushWithoutChangesLeavesTheFileAlone) {
    KeyValueStore store(_dir);
    store.SetInt("a", 1);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Flush());

    // The file is changed behind the store's back. The 42 works as a marker: had Flush written
    // anything, this text would be gone.
    const std::string outside = R"({"version":1,"values":{"a":{"i":42}}})";
    WriteText(File(), outside);
    // Writing the values already held is not a change.
    store.SetInt("a", 1);
    // NaN is unequal to itself, so a plain == between the old and new value would report a change
    // on each such write.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(ReadText(File()), outside);
}

TEST_F(KeyValueStoreTest, LoadDropsUnflushedWrites) {
    KeyValueStore store(_dir);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Flush());
    store.SetInt("a", 2);
    store.SetInt("b", 3);
    // Load goes back to the last flushed state: "a" returns to 1, the new key "b" vanishes and
    // nothing counts as unsaved any more.
    store.Load();
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasUnsavedChanges());
}

TEST_F(KeyValueStoreTest, FlushKeepsThePreviousFileAsTheBackup) {
    WriteTwoGenerations();
    // With the main file gone, the value can come from the backup alone, which holds the first
    // generation.
    fs::remove(File());
    KeyValueStore store(_dir);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(Warned("missing"));
}

TEST_F(KeyValueStoreTest, ADamagedFileIsReportedAndTheLastGoodCopyIsUsed) {
    struct Case {
        const char* name;
        std::string text;
    };
    std::string valid;
    {
        WriteTwoGenerations();
        valid = ReadText(File());
    }
    // In the rows that carry a value, "a" is 5, so reading 1 below proves that the backup was
    // used. One bad entry under "values" rejects the whole file, unlike a bad entry under "kept".
    // 1e39 fits a double but exceeds the float limit of about 3.4e38.
    const Case cases[] = {
        {"garbage", "this is not a settings file"},
        {"empty", ""},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"top level list", "[1,2,3]"},
        {"no version", R"({"values":{"a":{"i":5}}})"},
        {"future version", R"({"version":2,"values":{"a":{"i":5}}})"},
        {"values not an object", R"({"version":1,"values":[]})"},
        {"int as text", R"({"version":1,"values":{"a":{"i":"5"}}})"},
        {"int with a fraction", R"({"version":1,"values":{"a":{"i":5.5}}})"},
        {"int too large", R"({"version":1,"values":{"a":{"i":2147483648}}})"},
        {"float as bool", R"({"version":1,"values":{"a":{"f":true}}})"},
        {"float too large", R"({"version":1,"values":{"a":{"f":1e39}}})"},
        {"text as number", R"({"version":1,"values":{"a":{"s":5}}})"},
        {"unknown kind", R"({"version":1,"values":{"a":{"b":1}}})"},
        {"two kinds", R"({"version":1,"values":{"a":{"i":1,"s":"x"}}})"},
        {"bare value", R"({"version":1,"values":{"a":5}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Just the main file is replaced in each round. The backup from the start serves all the
        // cases, which works because no round changes a value and so no flush writes.
        WriteText(File(), c.text);
        _warnings.clear();
        {
            KeyValueStore store(_dir);
            EXPECT_EQ(store.GetInt("a"), 1);
            EXPECT_EQ(store.GetString("name"), "first");
            // Falling back to the backup is not a change. The flush therefore succeeds without
            // writing, and the damaged file is still there, byte for byte, for the check below.
            EXPECT_FALSE(store.HasUnsavedChanges());
            EXPECT_TRUE(store.Flush());
        }
        EXPECT_TRUE(Warned(File().string())) << (_warnings.empty() ? "no warning" : _warnings.front());
        EXPECT_EQ(ReadText(File()), c.text);
        EXPECT_EQ(KeyValueStore(_dir).GetString("name"), "first");
    }
}

TEST_F(KeyValueStoreTest, TheNextFlushSetsADamagedFileAsideAndKeepsTheGoodBackup) {
    WriteTwoGenerations();
    const std::string goodBackup = ReadText(Backup());
    WriteText(File(), "{broken");
    {
        KeyValueStore store(_dir);
        store.SetInt("b", 7);
        ASSERT_TRUE(store.Flush());
    }
    // Here a value did change, so the file is rewritten. The broken text must not take the place
    // of the good backup; it goes to a name of its own instead.
    EXPECT_EQ(ReadText(Backup()), goodBackup);
    EXPECT_EQ(ReadText(_dir / "prefs.json.damaged"), "{broken");
    KeyValueStore store(_dir);
    // The new file combines what came from the backup, "a" = 1, with the write made since, "b" =
    // 7.
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetInt("b"), 7);
}

TEST_F(KeyValueStoreTest, WithNothingGoodLeftTheStoreStartsEmpty) {
    fs::create_directories(_dir);
    WriteText(File(), "\x01\x02garbage");
    {
        KeyValueStore store(_dir);
        EXPECT_FALSE(store.HasKey("a"));
        // With no second copy to fall back on, the warning says so. When both copies are bad, as
        // below, both paths are named.
        EXPECT_TRUE(Warned("no backup"));
    }
    WriteText(Backup(), "also garbage");
    _warnings.clear();
    KeyValueStore store(_dir);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(Warned(File().string()));
    EXPECT_TRUE(Warned(Backup().string()));
    // Starting empty does not touch the unreadable file; its bytes stay until something is
    // flushed.
    EXPECT_EQ(ReadText(File()), "\x01\x02garbage");
}

// Whatever stops the file being written (a folder where a file should be, a full disk), the flush
// fails, the changes stay for the next one, and only the first failure of a run of them is reported;
// the store says when saving works again.
TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenSaysSoOnceAndKeepsTrying) {
    struct Case {
        std::string name;
        std::function<void()> block;
        std::function<void()> unblock;
        std::string cause;
    };
    // The store writes its new content here first, so blocking this path stops a save before the
    // real file is touched.
    const fs::path temp = _dir / "prefs.json.tmp";
    const std::vector<Case> cases = {
        {"the file is a folder", [&] { fs::create_directories(File() / "in-the-way"); },
         [&] { fs::remove_all(File()); }, "cannot replace"},
        {"the temporary file is a folder", [&] { fs::create_directories(temp / "in-the-way"); },
         [&] { fs::remove_all(temp); }, "cannot create"},
        // The disk is full: every write fails with ENOSPC.
        {"a full disk", [&] { fs::create_symlink("/dev/full", temp); }, [&] { fs::remove(temp); },
         "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        c.block();
        _warnings.clear();
        KeyValueStore store(_dir);
        // Drops what was logged while loading, so that the count below covers the flushes alone.
        _warnings.clear();
        store.SetInt("a", 1);
        EXPECT_FALSE(store.Flush());
        EXPECT_TRUE(store.SaveFailing());
        EXPECT_NE(store.SaveProblem().find(c.cause), std::string::npos) << store.SaveProblem();
        for (int i = 0; i < 3; ++i) {
            // Without the link put back, the next flush would make an ordinary temporary file and
            // succeed.
            if (c.name == "a full disk" && !fs::is_symlink(temp)) c.block(); // the failed write is removed
            store.SetInt("a", 2 + i);
            EXPECT_FALSE(store.Flush());
        }
        // Four flushes have failed by now, one before the loop and three in it, yet there is a
        // single warning. The last value set was 2 + 2 = 4, which is what memory still holds.
        ASSERT_EQ(_warnings.size(), 1u) << "said once: " << _warnings.back();
        EXPECT_TRUE(Warned("progress cannot be saved"));
        EXPECT_TRUE(Warned(c.cause));
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_EQ(store.GetInt("a"), 4);

        c.unblock();
        // No new write is needed to try again: the changes left over from the failed flushes are
        // saved by this call.
        EXPECT_TRUE(store.Flush());
        EXPECT_FALSE(store.SaveFailing());
        EXPECT_TRUE(store.SaveProblem().empty());
        EXPECT_TRUE(Warned("saved again"));
        EXPECT_EQ(KeyValueStore(_dir).GetInt("a"), 4);
    }
}

TEST_F(KeyValueStoreTest, TheFolderIsCreatedWhenMissing) {
    const fs::path nested = _root / "x" / "y";
    KeyValueStore store(nested);
    // Both missing levels exist as soon as the store is constructed, before any flush.
    EXPECT_TRUE(fs::is_directory(nested));
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(fs::exists(nested / "prefs.json"));
}

// A flush killed at any point leaves a file that loads whole: all old values or all new ones.
TEST_F(KeyValueStoreTest, AFlushKilledAtAnyStageLeavesOldOrNewValuesWhole) {
    struct Case {
        Stage stage;
        bool newValues;
    };
    // The rename is the turning point. A kill before it leaves the old file in use, even with the
    // new content fully written to the temporary file; after it the new values count.
    const Case cases[] = {{Stage::TempPartlyWritten, false},
                          {Stage::TempWritten, false},
                          {Stage::BackupKept, false},
                          {Stage::Renamed, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        fs::remove_all(_dir);
        {
            KeyValueStore store(_dir);
            store.SetInt("count", 1);
            store.SetFloat("volume", 0.25f);
            store.SetString("name", "old");
            ASSERT_TRUE(store.Flush());
        }

        // The kill needs a process of its own. The child works on a copy of the memory but on the
        // same files, so the parent can inspect what it left on disk.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeyValueStore store(_dir);
            store.SetInt("count", 2);
            store.SetFloat("volume", 0.75f);
            store.SetString("name", "new");
            store.SetInt("extra", 9);
            // SIGKILL cannot be caught, so no destructor or clean-up code runs, much like a sudden
            // crash at that stage.
            store.SetFlushHookForTests([&](Stage stage) {
                if (stage == c.stage) std::raise(SIGKILL);
            });
            // Should the stage not be reached, _exit ends the child without running the rest of
            // the test program in it. The parent then sees a normal exit and fails the check on
            // the signal.
            store.Flush();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        _warnings.clear();
        KeyValueStore store(_dir);
        // An interrupted flush is no damage, so loading after it must be silent.
        EXPECT_TRUE(_warnings.empty()) << _warnings.front();
        if (c.newValues) {
            EXPECT_EQ(store.GetInt("count"), 2);
            EXPECT_EQ(store.GetFloat("volume"), 0.75f);
            EXPECT_EQ(store.GetString("name"), "new");
            EXPECT_EQ(store.GetInt("extra"), 9);
        } else {
            EXPECT_EQ(store.GetInt("count"), 1);
            EXPECT_EQ(store.GetFloat("volume"), 0.25f);
            EXPECT_EQ(store.GetString("name"), "old");
            // "extra" exists in the new set alone, so finding it among old values would reveal a
            // mixture.
            EXPECT_FALSE(store.HasKey("extra"));
        }

        // The leftovers of the killed flush do not stand in the way of the next one.
        store.SetString("name", "after");
        // A partly written temporary file or an already kept backup may still lie in the folder
        // here.
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(KeyValueStore(_dir).GetString("name"), "after");
    }
}

// The environment belongs to the whole process, so both variables are saved before a test and put
// back after it; otherwise other tests would see the changed values.
class DefaultDataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        Save("XDG_DATA_HOME", _xdg);
        Save("HOME", _home);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", _xdg);
        Restore("HOME", _home);
    }

private:
    static void Save(const char* name, std::optional<std::string>& into) {
        // An unset variable leaves the optional empty, which keeps it apart from one set to an
        // empty string. Restore relies on this to choose between setenv and unsetenv.
        if (const char* value = std::getenv(name)) into = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> _xdg;
    std::optional<std::string> _home;
};

TEST_F(DefaultDataDirTest, PrefersXdgDataHomeThenHome) {
    struct Case {
        const char* xdg; // nullptr: unset
        const char* expected;
    };
    // An absolute XDG_DATA_HOME wins. Unset, empty or relative, it is passed over and the path is
    // built from HOME with .local/share.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/krevolt"},
        {nullptr, "/home/player/.local/share/krevolt"},
        {"", "/home/player/.local/share/krevolt"},
        {"relative/dir", "/home/player/.local/share/krevolt"},
    };
    ::setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        // A null pointer must not be streamed as a C string, so the message replaces it with a
        // word.
        EXPECT_EQ(Platform::DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "unset");
    }
}

} // namespace
