/*
 * Checks how language tables are read from a folder of JSON files, how a text is looked up and its
 * placeholders filled, and how the device language is picked from the environment. Most tests
 * write their tables into a fresh temporary folder and only then construct a Localisation on it,
 * since construction is when the folder is read and problems are reported. Warnings are observed
 * through the log sink, so a capture has to be in place before the step whose warnings matter. The
 * last two tests read the tables in the source tree instead, one of them against the key list in
 * the README beside them.
 */
#include "platform/services/Localisation.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Collects warning lines for the duration of a test.
class WarningCapture {
public:
    // The sink keeps a pointer to this object, so a capture must stay where it was constructed for
    // as long as it is installed.
    WarningCapture() {
        Log::SetSink([this](Log::Level level, std::string_view line) {
            // Every level except Dev is kept, so an empty list means that nothing but Dev lines
            // was logged.
            if (level != Log::Level::Dev) lines.emplace_back(line);
        });
    }
    // Installs an empty sink instead of the one that was there before, so captures cannot be
    // nested: the end of the inner one would cut off the outer one too.
    ~WarningCapture() { Log::SetSink({}); }
    // Both words must occur in the same line. With b left out, find("") matches at position 0, so
    // only a decides.
    bool Any(std::string_view a, std::string_view b = {}) const {
        for (const auto& line : lines)
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// "only_english" has no Russian counterpart, which makes the fallback visible. "percent" has a
// literal % right after its placeholder, and "two" holds two different placeholders.
const char* EnglishTable = R"({"language": "English", "code": "en", "texts": {
    "level_n": "LEVEL {LEVEL}", "victory": "VICTORY!", "only_english": "ONLY IN ENGLISH",
    "percent": "BETTER THAN {PLAYERPERCENT}% OF PLAYERS", "two": "{WINSTOBONUS} LEVELS, LEVEL {LEVEL}"}})";
// Deliberately smaller than the English table: any other key has to come from the fallback.
const char* RussianTable = R"({"language": "Russian", "code": "ru", "texts": {
    "level_n": "УРОВЕНЬ {LEVEL}", "victory": "ПОБЕДА!"}})";

class LocalisationTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter keeps
        // the tests of one process apart. It is static because each test gets a new fixture
        // object.
        folder = fs::temp_directory_path() /
                 ("krevolt-localisation-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(folder);
    }
    // Runs even when a fatal assertion ended the test body, so no folder is left behind.
    void TearDown() override { fs::remove_all(folder); }

    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // Localisation reads the folder. An existing file of that name is overwritten.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    void WriteStandardTables() {
        Write("English.json", EnglishTable);
        Write("Russian.json", RussianTable);
    }

    fs::path folder;
};

TEST_F(LocalisationTest, StartsInEnglishAndSwitchesToKnownLanguages) {
    WriteStandardTables();
    Localisation loc(folder);
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_EQ(loc.Get("victory"), "VICTORY!");
    EXPECT_TRUE(loc.HasLanguage("Russian"));
    EXPECT_FALSE(loc.HasLanguage("russian")); // names are exact
    loc.SetLanguage("Russian");
    EXPECT_EQ(loc.CurrentLanguage(), "Russian");
    EXPECT_EQ(loc.Get("victory"), "ПОБЕДА!");
}

// A name without a table switches back to English rather than keeping the current language.
// "ENGLISH" gets there by the same fallback, as names are matched by exact case.
TEST_F(LocalisationTest, UnknownLanguageFallsBackToEnglishSilently) {
    WriteStandardTables();
    Localisation loc(folder);
    // Starting from Russian makes the first fallback a real change; from English it could not be
    // told from doing nothing.
    loc.SetLanguage("Russian");
    WarningCapture warnings;
    for (const char* name : {"Klingon", "", "ENGLISH"}) {
        loc.SetLanguage(name);
        EXPECT_EQ(loc.CurrentLanguage(), "English") << name;
        EXPECT_EQ(loc.Get("victory"), "VICTORY!") << name;
    }
    EXPECT_TRUE(warnings.lines.empty());
}

// The lookup order is the current table, then the English one, then the key itself, so a missing
// text shows up on screen as its key.
TEST_F(LocalisationTest, TextFallsBackToEnglishThenToTheKey) {
    WriteStandardTables();
    Localisation loc(folder);
    struct Case {
        const char* language;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Russian", "victory", "ПОБЕДА!"},
        {"Russian", "only_english", "ONLY IN ENGLISH"},
        {"Russian", "nowhere", "nowhere"},
        {"English", "nowhere", "nowhere"},
        {"English", "", ""},
        {"Russian", "{LEVEL}", "{LEVEL}"}, // a key is returned as given, never filled
    };
    // Answers "9" to any name, so the "{LEVEL}" case would give "9" if a key returned as the last
    // resort went through filling.
    loc.RegisterParameterSource([](std::string_view) { return std::optional<std::string>("9"); });
    for (const auto& c : cases) {
        loc.SetLanguage(c.language);
        EXPECT_EQ(loc.Get(c.key), c.expected) << c.language << " / " << c.key;
    }
}

TEST_F(LocalisationTest, WithoutAnEnglishTableMissingTextsShowTheirKeys) {
    Write("Russian.json", RussianTable);
    // Must come before the Localisation, because the missing English table is reported during
    // construction.
    WarningCapture warnings;
    Localisation loc(folder);
    EXPECT_TRUE(warnings.Any("English", folder.string()));
    EXPECT_EQ(loc.Get("victory"), "victory");
    loc.SetLanguage("Russian");
    EXPECT_EQ(loc.Get("victory"), "ПОБЕДА!");
    EXPECT_EQ(loc.Get("only_english"), "only_english");
    // English stays the current language by name even though it has no table, and its texts then
    // show their keys.
    loc.SetLanguage("Klingon");
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_EQ(loc.Get("victory"), "victory");
}

// Sources are asked in the order of registration and the first one with a value wins; nullopt
// passes the question on to the next.
TEST_F(LocalisationTest, ParametersComeFromTheFirstSourceThatKnowsThem) {
    WriteStandardTables();
    Localisation loc(folder);
    std::vector<std::string> asked;
    loc.RegisterParameterSource([&](std::string_view name) -> std::optional<std::string> {
        asked.emplace_back(name);
        if (name == "LEVEL") return "12";
        return std::nullopt;
    });
    // Knows LEVEL as well, but its "never" must not appear because the first source answers before
    // it. In "two" the first source declines WINSTOBONUS, so "3" comes from here while "12" still
    // comes from the first.
    loc.RegisterParameterSource([](std::string_view name) -> std::optional<std::string> {
        if (name == "LEVEL") return "never";
        if (name == "WINSTOBONUS") return "3";
        return std::nullopt;
    });
    EXPECT_EQ(loc.Get("level_n"), "LEVEL 12");
    EXPECT_EQ(loc.Get("two"), "3 LEVELS, LEVEL 12");
    // Neither source knows this name, so the placeholder stays and the text around it is
    // untouched.
    EXPECT_EQ(loc.Get("percent"), "BETTER THAN {PLAYERPERCENT}% OF PLAYERS");
    loc.SetLanguage("Russian");
    EXPECT_EQ(loc.Get("level_n"), "УРОВЕНЬ 12");
    EXPECT_EQ(asked.front(), "LEVEL");
}

TEST_F(LocalisationTest, PlaceholdersNobodyAnswersStayAsWritten) {
    WriteStandardTables();
    Localisation loc(folder);
    EXPECT_EQ(loc.Get("level_n"), "LEVEL {LEVEL}"); // no source at all

    loc.RegisterParameterSource([](std::string_view name) -> std::optional<std::string> {
        if (name == "LEVEL") return "{LEVEL}5"; // values are not scanned again
        return std::nullopt;
    });
    struct Case {
        const char* text;
        const char* expected;
    };
    // In "{{LEVEL}}" only the inner braces form a placeholder: the outer "{" is kept, "{LEVEL}"
    // becomes "{LEVEL}5", and the last "}" follows, which gives "{{LEVEL}5}". Names are not
    // trimmed, so "{ LEVEL }" is not LEVEL, and a brace without its partner is plain text.
    const Case cases[] = {
        {"LEVEL {LEVEL}", "LEVEL {LEVEL}5"},
        {"{UNKNOWN} {LEVEL}", "{UNKNOWN} {LEVEL}5"},
        {"{{LEVEL}}", "{{LEVEL}5}"},
        {"{LEVEL", "{LEVEL"},
        {"LEVEL}", "LEVEL}"},
        {"{}", "{}"},
        {"{ LEVEL }", "{ LEVEL }"},
        {"", ""},
        {"{", "{"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loc.Fill(c.text), c.expected) << c.text;
}

// Both sources answer every name, so the number in the text shows which one was asked first: "1"
// until the first is removed, then "2", then the bare placeholder.
TEST_F(LocalisationTest, UnregisteredSourcesAreNoLongerAsked) {
    WriteStandardTables();
    Localisation loc(folder);
    const auto first =
        loc.RegisterParameterSource([](std::string_view) { return std::optional<std::string>("1"); });
    const auto second =
        loc.RegisterParameterSource([](std::string_view) { return std::optional<std::string>("2"); });
    // The ids must differ, since an id is all that tells the two sources apart when one is
    // removed.
    EXPECT_NE(first, second);
    EXPECT_EQ(loc.Get("level_n"), "LEVEL 1");
    loc.UnregisterParameterSource(first);
    EXPECT_EQ(loc.Get("level_n"), "LEVEL 2");
    loc.UnregisterParameterSource(second);
    loc.UnregisterParameterSource(second); // twice is harmless
    EXPECT_EQ(loc.Get("level_n"), "LEVEL {LEVEL}");
}

// A source may change the list of sources in the middle of a fill. The answer it gives in that
// same call still counts, and the next Get no longer finds it.
TEST_F(LocalisationTest, ASourceMayUnregisterItselfWhileAsked) {
    WriteStandardTables();
    Localisation loc(folder);
    // Declared before the registration because the lambda captures it by reference; it receives
    // the real id only once registration returns, which is before the first Get asks the source.
    ILocalisation::ParameterSourceId self = 0;
    self = loc.RegisterParameterSource([&](std::string_view) -> std::optional<std::string> {
        loc.UnregisterParameterSource(self);
        return "7";
    });
    EXPECT_EQ(loc.Get("level_n"), "LEVEL 7");
    EXPECT_EQ(loc.Get("level_n"), "LEVEL {LEVEL}");
}

// The event comes after the switch, so a handler that calls Get already sees the new language.
// LocaliseAll raises it with no change of language, and falling back to English raises it as well.
// Exactly three entries also means that subscribing alone calls nothing.
TEST_F(LocalisationTest, SwitchingLanguageAndLocalisingAllRaiseOnLocalize) {
    WriteStandardTables();
    Localisation loc(folder);
    std::vector<std::string> seen;
    loc.OnLocalize().Subscribe([&] { seen.push_back(loc.Get("victory")); });
    loc.SetLanguage("Russian");
    loc.LocaliseAll();
    loc.SetLanguage("Klingon");
    EXPECT_EQ(seen, (std::vector<std::string>{"ПОБЕДА!", "ПОБЕДА!", "VICTORY!"}));
}

// One set of environment variables and the language expected from it. A variable missing from the
// map is unset, which is not the same as one set to "".
struct LocaleCase {
    std::map<std::string, std::string> environment;
    const char* expected;
};

TEST_F(LocalisationTest, DeviceLanguageFollowsTheLocaleEnvironment) {
    WriteStandardTables();
    // Its code carries a region, so "pt_PT" can match only by the language part. The empty texts
    // do no harm, as only the code matters here.
    Write("Portuguese.json", R"({"language": "Portuguese", "code": "pt_BR", "texts": {}})");
    // LC_ALL and LC_MESSAGES each win over LANG, and LANGUAGE is a list tried from left to right:
    // "de:fr:ru" passes over de and fr, which have no table, and ends at Russian. With "de::" the
    // empty entries are passed over too, so LANG decides. LANGUAGE counts only beside a real
    // locale, so alone or with LANG=C the result is English.
    const LocaleCase cases[] = {
        {{{"LANG", "ru_RU.UTF-8"}}, "Russian"},
        {{{"LANG", "en_US.UTF-8"}}, "English"},
        {{{"LANG", "C"}}, "English"},
        {{{"LANG", "POSIX"}}, "English"},
        {{{"LANG", "C.UTF-8"}}, "English"},
        {{}, "English"},
        {{{"LANG", ""}}, "English"},
        {{{"LANG", "de_DE.UTF-8"}}, "English"}, // no German table
        {{{"LANG", "ru"}}, "Russian"},
        {{{"LANG", "ru-RU"}}, "Russian"},
        {{{"LANG", "RU_ru.utf8"}}, "Russian"},
        {{{"LANG", "ru_UA.UTF-8@euro"}}, "Russian"},
        {{{"LANG", "pt_PT.UTF-8"}}, "Portuguese"}, // same language, other region
        {{{"LC_ALL", "ru_RU.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "Russian"},
        {{{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, "English"},
        {{{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "Russian"},
        {{{"LANGUAGE", "ru:en"}, {"LANG", "en_US.UTF-8"}}, "Russian"},
        {{{"LANGUAGE", "de:fr:ru"}, {"LANG", "en_US.UTF-8"}}, "Russian"},
        {{{"LANGUAGE", "de::"}, {"LANG", "ru_RU.UTF-8"}}, "Russian"},
        {{{"LANGUAGE", "ru"}, {"LANG", "C"}}, "English"}, // the C locale ignores LANGUAGE
        {{{"LANGUAGE", "ru"}}, "English"},
    };
    for (const auto& c : cases) {
        // Stands in for the process environment, so the result does not depend on the machine
        // running the test. It refers to the current case, which outlives this Localisation.
        Localisation loc(folder, [&](std::string_view name) -> std::optional<std::string> {
            const auto it = c.environment.find(std::string(name));
            if (it == c.environment.end()) return std::nullopt;
            return it->second;
        });
        // Spells out the variables for the failure message, since the cases have no names of their
        // own.
        std::string described;
        for (const auto& [k, v] : c.environment)
            described += k + "=" + v + " ";
        EXPECT_EQ(loc.DeviceLanguage(), c.expected) << described;
    }
}

// The code is what links a table to a locale. Without one the table is reported and can still be
// chosen by name, but ru_RU no longer leads to it.
TEST_F(LocalisationTest, TableWithoutCodeIsNeverTheDeviceLanguage) {
    Write("English.json", EnglishTable);
    Write("Russian.json", R"({"language": "Russian", "texts": {"victory": "ПОБЕДА!"}})");
    WarningCapture warnings;
    Localisation loc(folder, [](std::string_view name) -> std::optional<std::string> {
        if (name == "LANG") return "ru_RU.UTF-8";
        return std::nullopt;
    });
    EXPECT_TRUE(warnings.Any("Russian.json", "code"));
    EXPECT_EQ(loc.DeviceLanguage(), "English");
    EXPECT_TRUE(loc.HasLanguage("Russian"));
}

struct BrokenCase {
    const char* content;
    const char* problem; // a word the warning must contain
};

TEST_F(LocalisationTest, BrokenTableIsReportedAndTheOthersStillLoad) {
    // Covers a file cut off in the middle, an empty one, a wrong top-level type, and texts that
    // are missing or not an object. The last holds bytes that are not valid UTF-8, which counts as
    // a JSON problem although the braces and quotes are in order.
    const BrokenCase cases[] = {
        {"{\"language\": \"German\", \"texts\": {", "JSON"},
        {"", "JSON"},
        {"[1, 2, 3]", "not an object"},
        {"{\"language\": \"German\", \"code\": \"de\"}", "texts"},
        {"{\"language\": \"German\", \"code\": \"de\", \"texts\": [\"SIEG\"]}", "texts"},
        {"{\"language\": \"German\", \"texts\": {\"victory\": \"\xff\xfe\"}}", "JSON"},
    };
    for (const auto& c : cases) {
        // The folder is rebuilt for each case, so nothing from the case before can affect the
        // result.
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteStandardTables();
        Write("German.json", c.content);
        WarningCapture warnings;
        Localisation loc(folder);
        EXPECT_TRUE(warnings.Any("German.json", c.problem)) << c.content;
        // Compared as an ordered list, so both the missing German entry and the order of the
        // others are checked.
        EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Russian"})) << c.content;
        loc.SetLanguage("German");
        EXPECT_EQ(loc.CurrentLanguage(), "English");
        loc.SetLanguage("Russian");
        EXPECT_EQ(loc.Get("victory"), "ПОБЕДА!");
    }
}

// A number, a null and an object are each refused on their own, and the warning names the path of
// the entry inside the file.
TEST_F(LocalisationTest, BadEntriesAreSkippedAndTheRestOfTheTableKept) {
    Write("English.json", EnglishTable);
    Write("Russian.json", R"({"language": "Russian", "code": "ru", "texts": {
        "victory": "ПОБЕДА!", "level_n": 5, "stage": null, "next": {"text": "ДАЛЕЕ"}}})");
    WarningCapture warnings;
    Localisation loc(folder);
    EXPECT_TRUE(warnings.Any("Russian.json", "texts.level_n"));
    EXPECT_TRUE(warnings.Any("Russian.json", "texts.stage"));
    EXPECT_TRUE(warnings.Any("Russian.json", "texts.next"));
    loc.SetLanguage("Russian");
    EXPECT_EQ(loc.Get("victory"), "ПОБЕДА!");
    // The refused entry counts as missing, so the English text is shown, with its placeholder kept
    // as no source is registered.
    EXPECT_EQ(loc.Get("level_n"), "LEVEL {LEVEL}");
}

// The file name without its extension takes the place of the missing language, so Russian.json can
// still be selected as "Russian", with a warning.
TEST_F(LocalisationTest, TableWithoutLanguageIsNamedAfterItsFile) {
    Write("English.json", EnglishTable);
    Write("Russian.json", R"({"code": "ru", "texts": {"victory": "ПОБЕДА!"}})");
    WarningCapture warnings;
    Localisation loc(folder);
    EXPECT_TRUE(warnings.Any("Russian.json", "language"));
    loc.SetLanguage("Russian");
    EXPECT_EQ(loc.Get("victory"), "ПОБЕДА!");
}

// The table already held keeps its texts whole: the later file is reported and not merged, so
// "victory" does not become "УРА!". A file that is not JSON by extension is passed over without a
// warning.
TEST_F(LocalisationTest, SecondTableForALanguageIsIgnored) {
    WriteStandardTables();
    Write("Russian2.json", R"({"language": "Russian", "code": "ru", "texts": {"victory": "УРА!"}})");
    Write("notes.txt", "not a table");
    WarningCapture warnings;
    Localisation loc(folder);
    EXPECT_TRUE(warnings.Any("Russian2.json", "second"));
    EXPECT_FALSE(warnings.Any("notes.txt"));
    loc.SetLanguage("Russian");
    EXPECT_EQ(loc.Get("victory"), "ПОБЕДА!");
}

TEST_F(LocalisationTest, MissingFolderIsReportedAndTextsShowTheirKeys) {
    WarningCapture warnings;
    // This subfolder is never created. Construction must still succeed, so that the game can run
    // with keys in place of texts.
    Localisation loc(folder / "nowhere");
    EXPECT_TRUE(warnings.Any("nowhere"));
    EXPECT_TRUE(loc.Languages().empty());
    loc.SetLanguage("Russian");
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_EQ(loc.Get("victory"), "victory");
    EXPECT_EQ(loc.DeviceLanguage(), "English");
}

// The tables the game ships with.
TEST(ShippedLocalisationTest, EveryTableHoldsTheSameKeysInTheSameOrderWithTheSamePlaceholders) {
    const fs::path folder = fs::path(KREVOLT_SOURCE_DIR) / "assets" / "localisation";
    WarningCapture warnings;
    // Turns every problem met while loading into a test failure. ADD_FAILURE does not stop the
    // test, so one run can report several problems.
    const auto warn = [](const std::string& problem) { ADD_FAILURE() << problem; };
    const auto english = LocalisationTable::Load(folder / "English.json", warn);
    ASSERT_TRUE(english);
    // The folder's README lists every key, in table order, one "| `key` | ..." row each.
    std::vector<std::string> keys;
    std::ifstream readme(folder / "README.md");
    // A row starting "| `level_n` |" gives the key level_n. A heading or separator row has no
    // back-quoted name in its first cell and is passed over.
    const std::regex row(R"(^\| `([a-z0-9_]+)` \|)");
    for (std::string line; std::getline(readme, line);)
        if (std::smatch m; std::regex_search(line, m, row)) keys.push_back(m[1]);
    // A README that cannot be opened gives no lines and so no keys; stopping here names the cause
    // instead of letting every table fail the comparison.
    ASSERT_GE(keys.size(), 18u) << "the README's key list";
    EXPECT_EQ(english->Keys(), keys);

    const std::regex placeholder(R"(\{[A-Z0-9_]+\})");
    // A set ignores order and repetition, so a translation may move its placeholders about but may
    // not drop, add or misspell one.
    const auto placeholders = [&](const std::string& text) {
        std::set<std::string> found;
        for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
            found.insert(it->str());
        return found;
    };
    // English.json passes through this loop too, so it gets the same checks on its name, code and
    // empty texts.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const auto table = LocalisationTable::Load(entry.path(), warn);
        ASSERT_TRUE(table) << entry.path();
        // The language in the table must equal the file name exactly, including case.
        EXPECT_EQ(table->Language(), entry.path().stem().string());
        EXPECT_FALSE(table->Code().empty()) << entry.path();
        EXPECT_EQ(table->Keys(), keys) << entry.path();
        for (const auto& key : table->Keys()) {
            EXPECT_FALSE(table->Find(key)->empty()) << entry.path() << " / " << key;
            EXPECT_EQ(placeholders(*table->Find(key)), placeholders(*english->Find(key)))
                << entry.path() << " / " << key;
        }
    }
    EXPECT_TRUE(warnings.lines.empty());
}

// Ties the parameter names used in the shipped tables to real sentences: a renamed key or
// placeholder would leave the key or the braces in the result. The Russian bonus text has its
// number at the end, so word order belongs to the table and not to the caller.
TEST(ShippedLocalisationTest, GameParametersFillTheShippedTexts) {
    Localisation loc(fs::path(KREVOLT_SOURCE_DIR) / "assets" / "localisation");
    loc.RegisterParameterSource([](std::string_view name) -> std::optional<std::string> {
        if (name == "LEVEL") return "4";
        if (name == "PLAYERPERCENT") return "87";
        if (name == "WINSTOBONUS") return "2";
        return std::nullopt;
    });
    EXPECT_EQ(loc.Get("level_n"), "LEVEL 4");
    EXPECT_EQ(loc.Get("better_than_players"), "BETTER THAN 87% OF PLAYERS");
    EXPECT_EQ(loc.Get("levels_to_bonus"), "2 LEVELS TO BONUS");
    loc.SetLanguage("Russian");
    EXPECT_EQ(loc.Get("level_n"), "УРОВЕНЬ 4");
    EXPECT_EQ(loc.Get("better_than_players"), "ЛУЧШЕ, ЧЕМ 87% ИГРОКОВ");
    EXPECT_EQ(loc.Get("levels_to_bonus"), "ДО БОНУСНОГО УРОВНЯ: 2");
}

} // namespace
