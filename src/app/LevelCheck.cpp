/*
 * Checks that the stages of a catalogue, or stage documents named one by one, can be won by throws
 * a finger could make, and stores those throws. Run reads the arguments, then every input, into
 * one list of levels and one list of stages, so both kinds of input share the code after that.
 * Each level takes its stored throws, has the missing or failing ones searched, and is replayed
 * whole; the replay alone decides what passes. Records that pass gather in a map, and the
 * solutions file is written once, at the very end. An early return therefore leaves the file on
 * disk untouched.
 */
#include "app/LevelCheck.h"

#include "app/CacheFolder.h"
#include "app/Options.h"
#include "app/StoredThrows.h"
#include "app/ThrowSearch.h"
#include "levels/LevelCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/RegularFile.h"
#include "platform/assets/ReplacedFile.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"
#include "platform/store/KeyValueStore.h"
#include "playfield/LevelDocument.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <system_error>

namespace App {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Searches of a level's failing stages before the check gives up on them.
constexpr int SEARCH_ROUNDS = 2;

// --levels A-B: levels A to B of the catalogue, counted from 1.
struct LevelRange {
    // Both ends belong to the range and count from 1, while Holds takes an index from 0: the range
    // 2-3 holds the indices 1 and 2.
    std::size_t first = 1, last = 1;
    bool Holds(std::size_t index) const { return index + 1 >= first && index + 1 <= last; }
};

// Digits only, so a sign or a space is refused. The limit of six digits keeps std::stoul from
// throwing on a number too large for it. "007" gives 7, while "0" gives nothing because levels
// count from 1.
std::optional<std::size_t> LevelNumber(const std::string& text) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::size_t n = std::stoul(text);
    return n >= 1 ? std::optional<std::size_t>(n) : std::nullopt;
}

// "4" gives 4 to 4 and "2-5" gives 2 to 5. "-5" and "5-" fail on their empty half, "1-2-3" fails
// because the second half still holds a dash, and "5-2" fails because it runs backwards. The end
// is not compared with the catalogue here, as the catalogue has not been read yet.
std::optional<LevelRange> ParseRange(const std::string& text) {
    const std::size_t dash = text.find('-');
    const auto first = LevelNumber(text.substr(0, dash));
    const auto last = dash == std::string::npos ? first : LevelNumber(text.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    return LevelRange{*first, *last};
}

// One stage to check: which level of the catalogue (or which file) and where its throws are stored.
struct StageRef {
    // Also the key of the stage's record, so it has to be spelled the same way at every check for
    // the record to be found again.
    std::string key; // the stage document, as the solutions file names it
    // Index into Run's list of levels, from 0; the stage below counts from 0 too. Only the label
    // counts from 1.
    std::size_t level = 0;
    int stage = 0;
    std::string label; // for the lines written: "level 3 stage 2 (bend.json)"
};

// The callers test the result's text and, when there is none, quote its problem in the line they
// write.
Platform::RegularFile::Result ReadFile(const fs::path& path) {
    return Platform::RegularFile::Read(path);
}

// Warnings written while `work` runs, instead of to the log.
template <typename F>
std::vector<std::string> WarningsOf(F&& work) {
    // The sink holds a reference to this local list, so it has to be taken out again before the
    // function returns. Developer lines are dropped, since callers treat whatever is left in the
    // list as a failure.
    std::vector<std::string> warnings;
    Platform::Log::SetSink([&warnings](Platform::Log::Level level, std::string_view line) {
        if (level != Platform::Log::Level::Dev) warnings.emplace_back(line);
    });
    work();
    Platform::Log::SetSink(nullptr);
    return warnings;
}

// To `per` parts of a unit (-0 written as 0).
double Rounded(float v, double per) {
    // The value is widened before it is divided, so that 0.12345f at 1000 parts becomes the double
    // nearest 0.123 and is written with three decimals, not with the tail of a float. Rounding
    // -0.0004 gives -0, which adding 0.0 turns into plain 0.
    return std::round(static_cast<double>(v) * per) / per + 0.0;
}

// One throw on one line: its drag on the table (what is played back) and on screen (for the reader).
Json ThrowJson(const Throw& t, const std::array<float, 4>& screen) {
    // An ordered object, so the members are written in the order they are set here. The drag keeps
    // thousandths because it is played back; the screen points keep tenths. A wait is written only
    // when there is one.
    Json j;
    j["drag"] = Json::array({Rounded(t.dx, 1000.0), Rounded(t.dz, 1000.0)});
    if (t.wait > 0.0f) j["wait"] = Rounded(t.wait, 1000.0);
    // The four screen numbers are two points, taken in pairs: the first two are one end of the
    // drag, the last two the other.
    j["screen"] = Json::array({Json::array({Rounded(screen[0], 10.0), Rounded(screen[1], 10.0)}),
                               Json::array({Rounded(screen[2], 10.0), Rounded(screen[3], 10.0)})});
    return j;
}

// The solutions file: stages in key order, each throw of a stage on a line of its own.
std::string SolutionsText(const std::map<std::string, Json>& stages) {
    // Laid out by hand because the library's own dump either puts everything on one line or breaks
    // up every array. Keys and values still go through dump, which does the quoting and escaping.
    std::string text = "{\n  \"stages\": {";
    bool firstStage = true;
    for (const auto& [key, record] : stages) {
        text += firstStage ? "\n" : ",\n";
        firstStage = false;
        text += "    " + Json(key).dump() + ": {\n";
        for (auto it = record.begin(); it != record.end(); ++it) {
            // The throws are held back and written last, wherever they stand in the record. That
            // is why every other member can end in a comma without a check for the last one.
            if (it.key() == "throws") continue;
            text += "      " + Json(it.key()).dump() + ": " + it.value().dump() + ",\n";
        }
        text += "      \"throws\": [";
        // One branch is a temporary, so the whole expression yields a copy, and binding it to the
        // const reference keeps that copy alive to the end of the loop body.
        const Json& throws = record.contains("throws") ? record["throws"] : Json::array();
        for (std::size_t i = 0; i < throws.size(); ++i)
            text += std::string(i == 0 ? "\n" : ",\n") + "        " + throws[i].dump();
        text += throws.empty() ? "]\n    }" : "\n      ]\n    }";
    }
    // With no stages the brace opened above closes on the same line, giving "stages": {}.
    text += firstStage ? "}\n}\n" : "\n  }\n}\n";
    return text;
}

// The dominoes a stage's record says its throws fell (0 when it does not say); nothing when that is
// no whole number of them.
std::optional<int> DownOf(const Json& record) {
    // The parser keeps integers without a sign as unsigned and negative ones as signed, so each is
    // compared in its own type before it is narrowed to int. 3000000000 and -1 are both refused,
    // and so is 12.0, which parses as a float.
    const auto down = record.find("down");
    if (down == record.end()) return 0;
    if (!down->is_number_integer()) return std::nullopt;
    if (down->is_number_unsigned())
        return down->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? std::optional<int>(static_cast<int>(down->get<std::uint64_t>()))
                   : std::nullopt;
    const std::int64_t n = down->get<std::int64_t>();
    if (n < 0 || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
}

// Gives, for example, "won with 2 throws, 14/15 down". The same words serve the lines for stages
// that pass and the reasons for those that fail.
std::string Describe(const ThrowOutcome& o) {
    std::ostringstream s;
    s << (o.won ? "won" : "not won") << " with " << o.throws << (o.throws == 1 ? " throw" : " throws") << ", "
      << o.down << "/" << o.dominoes << " down";
    return s.str();
}

} // namespace

// Run prints this for --help. The options are matched by hand in Run, so a new one has to be added
// in both places.
const char* LevelCheck::Help() {
    return R"(usage: krevolt-levels check [--catalogue FILE [--levels A-B]] [--solutions FILE] [--replay] [DOC.json...]

For every stage of the catalogue (the game's own unless --catalogue), or of the stage documents named,
finds with the real physics throws that win it within its tries (on a bonus stage, that bring every
domino down if any can), as a finger makes them: pressed on the ball, let go over the table. The throws
go into the solutions file (solutions.json beside the catalogue unless --solutions), one record per
stage document with each throw's drag on the table and on screen; a catalogue's file keeps only its
stages, documents named join the records already there.
  --replay     only play the stored throws back; fails when a stage is no longer won by them (or, on
               a bonus stage, fewer dominoes fall than stored)
  --levels A-B only the catalogue's levels A to B (counted from 1; "A" alone is one level); the
               records of its other stages are kept as they are
)";
}

// Returns the status, so a caller can report and leave in one statement. The first argument is
// whatever the line should name, which need not be a path.
int LevelCheck::Fail(const std::string& file, const std::string& what) {
    _err << "krevolt-levels: check: " << file << ": " << what << '\n';
    return FAILED;
}

// Works in four steps: arguments, input files, the levels one by one, then the solutions file. A
// mistake in the arguments returns BAD_USAGE before a file is opened. A stage that is not won only
// adds to the failures and the check goes on, whereas a file or record that cannot be used ends it
// at once.
int LevelCheck::Run(const std::vector<std::string>& args) {
    fs::path catalogueFile;
    fs::path solutionsFile;
    bool replay = false;
    std::optional<LevelRange> range;
    std::vector<fs::path> documents;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            _out << Help();
            return OK;
        } else if (a == "--replay") {
            replay = true;
        } else if (a == "--levels") {
            // Text that does not parse and a missing argument both end up as an empty range, which
            // the next test refuses.
            range = i + 1 < args.size() ? ParseRange(args[++i]) : std::nullopt;
            if (!range) {
                _err << "krevolt-levels check: --levels takes A-B, from 1 (see --help)\n";
                return BAD_USAGE;
            }
        } else if (a == "--catalogue" || a == "--solutions") {
            if (i + 1 >= args.size()) {
                _err << "krevolt-levels check: " << a << " needs a file (see --help)\n";
                return BAD_USAGE;
            }
            (a == "--catalogue" ? catalogueFile : solutionsFile) = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            _err << "krevolt-levels check: unknown option " << a << " (see --help)\n";
            return BAD_USAGE;
        } else {
            documents.emplace_back(a);
        }
    }
    if (!documents.empty() && !catalogueFile.empty()) {
        _err << "krevolt-levels check: either --catalogue or stage documents, not both (see --help)\n";
        return BAD_USAGE;
    }
    if (range && !documents.empty()) {
        _err << "krevolt-levels check: --levels counts the levels of a catalogue, not documents (see "
                "--help)\n";
        return BAD_USAGE;
    }
    // The game's own catalogue is filled in only when nothing was named. From here on an empty
    // catalogueFile means that documents were named, and the code below relies on that down to the
    // writing of the file.
    if (catalogueFile.empty() && documents.empty())
        catalogueFile = Platform::AssetPaths::Resolve("levels/catalogue.json");
    if (solutionsFile.empty())
        solutionsFile = catalogueFile.empty() ? fs::path(".") / StoredThrows::FileName
                                              : StoredThrows::FileFor(catalogueFile);

    // Everything is read first: a file that cannot be read stops the check before anything is played.
    std::vector<Levels::Level> levels;
    std::vector<StageRef> stages;
    if (!catalogueFile.empty()) {
        const auto read = ReadFile(catalogueFile);
        if (!read.text) return Fail(catalogueFile.string(), "cannot be read: " + read.problem);
        const auto& text = read.text;
        // The catalogue's parser is heard through the log, so its warnings are caught here. One is
        // enough to fail the check, and only the first is shown.
        const auto warnings =
            WarningsOf([&] { levels = Levels::LevelCatalogue::Parse(*text, catalogueFile); });
        if (!warnings.empty()) {
            _err << "krevolt-levels: check: " << warnings.front() << '\n';
            return FAILED;
        }
        if (levels.empty()) return Fail(catalogueFile.string(), "has no levels");
        // Only the start of the range has to exist. On a catalogue of ten levels, 8-99 checks
        // levels 8 to 10, while 11-12 is refused.
        if (range && range->first > levels.size())
            return Fail(catalogueFile.string(), "has no level " + std::to_string(range->first) + " (it has " +
                                                    std::to_string(levels.size()) + ")");
        for (std::size_t l = 0; l < levels.size(); ++l) {
            // Levels outside the range get no stages to check but stay in the list, because their
            // stage names decide later which stored records are kept.
            if (range && !range->Holds(l)) continue;
            for (std::size_t k = 0; k < levels[l].stageFiles.size(); ++k) {
                const std::string& name = levels[l].stageFiles[k];
                stages.push_back({name, l, static_cast<int>(k),
                                  "level " + std::to_string(l + 1) + " stage " + std::to_string(k + 1) +
                                      " (" + name + ")"});
            }
        }
    } else {
        // Documents are keyed relative to the folder of the solutions file. With
        // levels/solutions.json, the document levels/bend.json gets the key bend.json, as a
        // catalogue in that folder would name it.
        const fs::path base =
            solutionsFile.parent_path().empty() ? fs::path(".") : solutionsFile.parent_path();
        for (const fs::path& doc : documents) {
            const auto read = ReadFile(doc);
            if (!read.text) return Fail(doc.string(), "cannot be read: " + read.problem);
            const auto& text = read.text;
            try {
                // Parsed only to see whether it is a stage document; the result is dropped, and
                // the level below carries the text itself.
                Playfield::ParseLevelDocument(*text, doc.string());
            } catch (const Playfield::LevelDocumentError& e) {
                return Fail(doc.string(), std::string("not a stage document: ") + e.what());
            }
            std::error_code ec;
            fs::path key = fs::proximate(doc, base, ec);
            // A document outside that folder would get a key that starts with "..", so it keeps
            // the path as it was given.
            if (ec || key.empty() || *key.begin() == "..") key = doc;
            // Each document becomes a level with a single stage, so the loop below needs no case
            // of its own for documents.
            Levels::Level level;
            level.stages.push_back(*text);
            level.stageFiles.push_back(key.generic_string());
            levels.push_back(std::move(level));
            stages.push_back({key.generic_string(), levels.size() - 1, 0, key.generic_string()});
        }
    }
    Json solutions = Json::object();
    {
        std::error_code ec;
        const bool exists = fs::exists(solutionsFile, ec);
        // A search can start without a solutions file, but a replay has nothing to play then, so
        // there a missing file is read anyway and reported. A file that is there but does not
        // parse stops the check, so it is never written over.
        if (exists || replay) {
            const auto read = ReadFile(solutionsFile);
            if (!read.text)
                return Fail(solutionsFile.string(),
                            exists ? "cannot be read: " + read.problem : "no such file");
            const auto& text = read.text;
            try {
                solutions = Platform::ParseJson(*text, solutionsFile.string());
            } catch (const Platform::JsonError& e) {
                return Fail(solutionsFile.string(), "not JSON: " + e.Problem());
            }
            if (!solutions.is_object() || (solutions.contains("stages") && !solutions["stages"].is_object()))
                return Fail(solutionsFile.string(), "not a solutions file (\"stages\" must be an object)");
        }
    }
    // Indexing adds a null member when there is none, and the next line makes it an object. The
    // reference points into the ordered object, which stores its members in a vector, so no member
    // may be added to solutions while stored is in use.
    Json& stored = solutions["stages"];
    if (!stored.is_object()) stored = Json::object();

    // A folder of its own for the copies' saved state, so no player's tuning reaches the check; in the
    // player's cache, where one a stopped check left behind goes at the next check.
    const CacheFolder scratch(Platform::DefaultDataDir() / "cache" / "level-check", "check-");
    if (scratch.Path().empty()) return Fail("the cache", "no folder for the copies' saved state");
    // Only the data folder is set; the other options keep their defaults. The scratch folder is
    // declared before the search, so it is destroyed after it.
    Options game;
    game.dataDir = scratch.Path().string();
    ThrowSearch search(game);
    int failures = 0;
    std::map<std::string, Json> found; // new records, written in key order

    // Level by level: the stages' throws (stored or searched), then all of them played back on a fresh
    // copy of the level, which is what --replay does.
    for (std::size_t l = 0; l < levels.size(); ++l) {
        std::vector<const StageRef*> refs;
        for (const StageRef& s : stages)
            if (s.level == l) refs.push_back(&s);
        if (refs.empty()) continue; // a level outside --levels
        // Both lists are indexed by the stage's number in the level, not by its place in refs.
        std::vector<std::vector<Throw>> throws(levels[l].stageFiles.size());
        std::vector<int> storedDown(throws.size(), 0);
        for (const StageRef* s : refs) {
            // A stage without a record keeps an empty list, which the first round takes as a
            // reason to search and a replay reports as a failure.
            if (!stored.contains(s->key)) continue;
            const auto record = StoredThrows::ThrowsOf(stored[s->key]);
            if (!record)
                return Fail(solutionsFile.string(), "the record of " + s->key + " is not a list of throws");
            const std::optional<int> down = DownOf(stored[s->key]);
            if (!down)
                return Fail(solutionsFile.string(),
                            "the record of " + s->key + " has a \"down\" that is no count");
            throws[static_cast<std::size_t>(s->stage)] = *record;
            storedDown[static_cast<std::size_t>(s->stage)] = *down;
        }
        // Stored throws that no longer win, and stages without any, are searched, in stage order: each
        // try is played as the replay will play it, after the earlier stages' throws. A stage searched
        // again changes what the later ones meet, so they are searched again too.
        std::vector<std::string> problems(throws.size());
        std::vector<ThrowSearch::Replayed> played;
        for (int round = 0; round < SEARCH_ROUNDS; ++round) {
            if (!replay) {
                bool again = false;
                for (const StageRef* s : refs) {
                    const std::size_t k = static_cast<std::size_t>(s->stage);
                    // Once set, it stays set for the rest of the level. If only stage 2 of 4 has
                    // no throws, the first round searches stages 2, 3 and 4, though 3 and 4 had
                    // stored throws. The second round starts at the first stage with a problem
                    // instead.
                    again = again || (round == 0 ? throws[k].empty() : !problems[k].empty());
                    if (!again) continue;
                    // Emptied first because Solve is handed the whole table, which would otherwise
                    // still hold the throws being replaced.
                    throws[k].clear();
                    throws[k] = search.Solve(levels[l], s->stage, &throws).throws;
                    // The stored count belonged to the old throws, so the new ones are not
                    // measured against it.
                    storedDown[k] = 0;
                }
            }
            // The whole level is played even when one stage changed, since a stage is judged after
            // the throws of the stages before it.
            played = search.ReplayLevel(levels[l], throws);
            bool allWon = true;
            for (const StageRef* s : refs) {
                const std::size_t k = static_cast<std::size_t>(s->stage);
                const ThrowSearch::Replayed& r = played[k];
                const ThrowOutcome& o = r.outcome;
                std::string& problem = problems[k];
                // The round before may have left a reason here, and a stage that passes now must
                // not keep it.
                problem.clear();
                // The first reason that fits is the one reported. The count comes last: with 12
                // stored, a won stage where 10 fall is still a failure. A record without a count
                // has 0 here and cannot fail that way.
                if (throws[k].empty())
                    problem =
                        replay ? "no stored throws in " + solutionsFile.string() : "no throw could be tried";
                else if (!o.won)
                    problem = Describe(o);
                else if (!r.fingerOk)
                    problem = "a throw a finger cannot make (off the table or the screen)";
                else if (o.down < storedDown[k])
                    problem = Describe(o) + ", fewer than the " + std::to_string(storedDown[k]) + " stored";
                allWon = allWon && problem.empty();
            }
            // A replay judges the stored throws once and never searches. Otherwise the problems
            // left after the last round are the ones reported.
            if (replay || allWon) break;
        }
        for (const StageRef* s : refs) {
            const std::size_t k = static_cast<std::size_t>(s->stage);
            if (!problems[k].empty()) {
                // A failed stage puts nothing in found. When a catalogue is checked its old record
                // is not kept either, while a named document's old record stays in the file.
                ++failures;
                _err << "krevolt-levels: check: " << s->label << ": " << problems[k] << '\n';
                continue;
            }
            const ThrowOutcome& o = played[k].outcome;
            _out << s->label << ": " << Describe(o) << '\n';
            if (replay) continue;
            Json record;
            record["throws"] = Json::array();
            // Each throw is paired by index with the screen points the replay gave for it.
            for (std::size_t i = 0; i < throws[k].size(); ++i)
                record["throws"].push_back(ThrowJson(throws[k][i], played[k].screen[i]));
            record["down"] = o.down;
            record["dominoes"] = o.dominoes;
            found[s->key] = std::move(record);
        }
    }

    if (!replay) {
        // Every record in key order, the new ones over the old. A catalogue's check keeps only the
        // catalogue's stages (a stage left out or renamed leaves no stale record), of those outside
        // --levels the records as they were; named documents join the others.
        std::map<std::string, Json> all;
        // checked holds the stages of this run, kept those whose old records stay. With --levels
        // 2-3 of five levels, kept gets the stages of levels 1, 4 and 5, except a stage that
        // levels 2 or 3 use as well. Without a range it stays empty.
        std::set<std::string> checked, kept;
        for (const StageRef& s : stages)
            checked.insert(s.key);
        for (const Levels::Level& level : levels)
            for (const std::string& key : level.stageFiles)
                if (range && !checked.contains(key)) kept.insert(key);
        // With named documents every old record is taken over, including those of the documents
        // just checked.
        for (auto it = stored.begin(); it != stored.end(); ++it)
            if (catalogueFile.empty() || kept.contains(it.key())) all[it.key()] = it.value();
        // Comes after the old records, so that a new record replaces the old one under the same
        // key.
        for (auto& [key, record] : found)
            all[key] = record;
        Platform::ReplaceOptions options;
        options.makeFolder = false;
        // Written even when some stages failed, so the throws found for the others are not lost;
        // the exit status still tells of the failures.
        if (Platform::WriteReplacing(solutionsFile, SolutionsText(all), options).error)
            return Fail(solutionsFile.string(), "cannot be written");
        _out << solutionsFile.string() << ": " << found.size() << " stages stored\n";
    }
    _out << (replay ? "replayed " : "checked ") << stages.size() << " stages: " << failures << " failed\n";
    return failures == 0 ? OK : FAILED;
}

} // namespace App
