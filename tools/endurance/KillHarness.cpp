/*
 * Plays the game in several data folders side by side, kills each run after a random wait and
 * checks what the store file then holds. One loop serves the lanes in turn: start a run if none is
 * on, read its output, and once it is due or has ended, reap it, take the last lines and call
 * Check. A Lane carries the highest stored level from run to run, while the reported level starts
 * anew with each run; the Tally adds up over the lanes and decides the exit code.
 */
#include "ChildProcess.h"
#include "Harness.h"

#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace Endurance {

namespace fs = std::filesystem;
using Clock = ChildProcess::Clock;

namespace {

struct Lane {
    int number = 0;
    fs::path data;
    std::unique_ptr<ChildProcess> game;
    Clock::time_point killAt;
    int reportedWon = 0; // the highest level this run said it won
    // Kept across runs and never lowered: after 7 then 5, the next store is still measured against
    // 7.
    int stored = 0;      // the highest progress found stored so far
};

struct Tally {
    int kills = 0, endedAlone = 0, lost = 0, unreadable = 0, back = 0, copiesMax = 0;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stored "levelsPassed" of a store file; nothing (after saying why) when the file is not a whole
// store as the game writes it.
std::optional<int> StoredLevels(const fs::path& file, std::string& problem) {
    try {
        const Platform::OrderedJson doc = Platform::ParseJson(ReadText(file), file.string());
        if (!doc.is_object() || doc.value("version", 0) != 1 || !doc.contains("values") ||
            !doc["values"].is_object()) {
            problem = "not a store file";
            return std::nullopt;
        }
        const auto& values = doc["values"];
        // A store without the entry counts as 0 levels passed, which Check faults only if a higher
        // level was stored or reported before.
        if (!values.contains("levelsPassed")) return 0;
        const auto& entry = values["levelsPassed"];
        if (!entry.is_object() || !entry.contains("i") || !entry["i"].is_number_integer()) {
            problem = "\"levelsPassed\" is not a stored int";
            return std::nullopt;
        }
        return entry["i"].get<int>();
    } catch (const std::exception& e) { // not JSON, or a member of another kind than the game writes
        problem = e.what();
        return std::nullopt;
    }
}

int CountCopies(const fs::path& data) {
    std::error_code ec;
    int n = 0;
    // With ec given, a missing folder yields an empty range and so a count of 0.
    for (const auto& entry : fs::directory_iterator(data / "cache" / "stage-copies", ec)) {
        (void)entry;
        ++n;
    }
    return n;
}

void Check(Lane& lane, Tally& tally, const fs::path& root) {
    const fs::path file = lane.data / "prefs.json";
    auto fail = [&](const char* kind, const std::string& what) {
        std::printf("crash-test: data folder %d after kill %d: %s: %s\n", lane.number, tally.kills, kind,
                    what.c_str());
        // A check that fails twice (back and lost) writes the same copy twice, hence the
        // overwrite; when the store is gone the copy fails and ec swallows it.
        const fs::path keep = root / ("failed-" + std::to_string(tally.kills) + "-prefs.json");
        std::error_code ec;
        fs::copy_file(file, keep, fs::copy_options::overwrite_existing, ec);
    };
    tally.copiesMax = std::max(tally.copiesMax, CountCopies(lane.data));
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        // A missing store is fine as long as no level was stored or reported, as when the kill
        // came right after the first start.
        if (lane.stored > 0 || lane.reportedWon > 0) {
            ++tally.lost;
            fail("lost", "the store file is gone");
        }
        return;
    }
    std::string problem;
    const std::optional<int> levels = StoredLevels(file, problem);
    if (!levels) {
        ++tally.unreadable;
        fail("unreadable", problem);
        return;
    }
    if (*levels < lane.stored) {
        ++tally.back;
        fail("back", "levelsPassed " + std::to_string(*levels) + " after " + std::to_string(lane.stored));
    }
    // Catches what the test above cannot: with stored 4, reported 6 and found 5, nothing went back
    // but a win is lost.
    if (*levels < lane.reportedWon) {
        ++tally.lost;
        fail("lost", "level " + std::to_string(lane.reportedWon) + " was reported won, levelsPassed is " +
                         std::to_string(*levels));
    }
    lane.stored = std::max(lane.stored, *levels);
}

} // namespace

int RunKills(const KillOptions& options) {
    std::mt19937 random(options.seed);
    std::uniform_real_distribution<double> delay(0.0, options.maxDelay);
    std::error_code ec;
    // Empties the root, so the lanes begin without old progress, matching stored = 0; nothing
    // worth keeping may lie there.
    fs::remove_all(options.root, ec);
    fs::create_directories(options.root, ec);
    std::vector<Lane> lanes(static_cast<std::size_t>(std::max(1, options.jobs)));
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        lanes[i].number = static_cast<int>(i + 1);
        lanes[i].data = options.root / ("data-" + std::to_string(i + 1));
    }
    Tally tally;
    int started = 0;
    const Clock::time_point begin = Clock::now();
    while (tally.kills < options.kills) {
        for (Lane& lane : lanes) {
            if (!lane.game) {
                // Each run ends in a kill or by itself, and the latter buys a replacement: 200
                // kills with 3 such ends allow 203 starts, and kills never pass the target.
                if (started >= options.kills + tally.endedAlone) continue;
                ++started;
                lane.game = std::make_unique<ChildProcess>(
                    options.game, std::vector<std::string>{"--headless", "--autoplay", "100000", "--data-dir",
                                                           lane.data.string()});
                if (!lane.game->Started()) {
                    std::fprintf(stderr, "crash-test: cannot run %s\n", options.game.c_str());
                    return 2;
                }
                lane.reportedWon = 0;
                lane.killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(delay(random)));
            }
            // The wait of up to 5 ms keeps the loop from spinning.
            lane.game->Read(std::chrono::milliseconds(5));
            while (const auto line = lane.game->NextOutLine())
                lane.reportedWon = std::max(lane.reportedWon, LevelWonBy(*line));
            while (lane.game->NextErrLine()) {
            }
            const bool due = Clock::now() >= lane.killAt;
            if (!due && !lane.game->Ended()) continue;
            // A run that is due counts as a kill even if it has just ended.
            if (due) {
                lane.game->Signal(SIGKILL);
                ++tally.kills;
            } else {
                ++tally.endedAlone;
                std::printf("crash-test: data folder %d: the game ended by itself (status %d)\n", lane.number,
                            lane.game->Wait());
            }
            // Drains the pipes to their end before reaping; after an end by itself this second
            // call just returns the kept status.
            lane.game->Wait();
            // Lines read before the kill count; the kill cut off the rest.
            while (const auto line = lane.game->NextOutLine())
                lane.reportedWon = std::max(lane.reportedWon, LevelWonBy(*line));
            lane.game.reset();
            // The run has been reaped, so it can no longer write the store while it is checked.
            Check(lane, tally, options.root);
            if (tally.kills % 50 == 0 && due)
                std::fprintf(stderr, "crash-test: %d kills, %.0f s\n", tally.kills,
                             std::chrono::duration<double>(Clock::now() - begin).count());
        }
    }
    for (Lane& lane : lanes)
        if (lane.game) {
            lane.game->Signal(SIGKILL);
            lane.game->Wait();
        }
    int levels = 0;
    for (const Lane& lane : lanes)
        levels += lane.stored;
    std::printf("crash-test kills=%d lost=%d unreadable=%d back=%d levels_stored=%d stage_copies_max=%d "
                "ended_alone=%d seconds=%.0f\n",
                tally.kills, tally.lost, tally.unreadable, tally.back, levels, tally.copiesMax,
                tally.endedAlone, std::chrono::duration<double>(Clock::now() - begin).count());
    // An end by itself fails the whole test too, even when the store was sound.
    return tally.lost + tally.unreadable + tally.back + tally.endedAlone == 0 ? 0 : 1;
}

} // namespace Endurance
