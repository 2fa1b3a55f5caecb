#pragma once

#include <filesystem>
#include <string>

namespace Endurance {

// The game killed with SIGKILL at random moments of a headless autoplay, again and again on the same
// data folder(s); after every kill the saved progress must parse, must not have gone back, and must hold
// every level the run reported won.
struct KillOptions {
    std::string game;
    int kills = 200;
    int jobs = 2;          // data folders played and killed side by side
    double maxDelay = 6.0; // seconds; each kill comes after a uniform wait in [0, maxDelay]
    unsigned seed = 1;
    std::filesystem::path root = "build/crash-test";
};
int RunKills(const KillOptions& options);

// One long headless autoplay of the sanitizer build, its memory sampled through every level.
struct SoakOptions {
    std::string game;
    int levels = 500;
    std::filesystem::path root = "build/soak";
};
int RunSoak(const SoakOptions& options);

// "level=N stage=K/T result=won ...": the level N when this line tells its last stage won, else 0.
int LevelWonBy(const std::string& line);
// Whether the line tells the last stage of a level (won or lost).
bool EndsLevel(const std::string& line);

} // namespace Endurance
