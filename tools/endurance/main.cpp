// krevolt-endurance: the whole game as a process, pushed for long.
//   krevolt-endurance kill --game PATH [--kills N] [--jobs J] [--max-delay S] [--seed S] [--dir DIR]
//   krevolt-endurance soak --game PATH [--levels N] [--dir DIR]
#include "Harness.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
int Usage() {
    std::fprintf(stderr, "usage: krevolt-endurance kill --game PATH [--kills N] [--jobs J] [--max-delay S] "
                         "[--seed S] [--dir DIR]\n"
                         "       krevolt-endurance soak --game PATH [--levels N] [--dir DIR]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view mode = argv[1];
    Endurance::KillOptions kill;
    Endurance::SoakOptions soak;
    // Options come as name and value pairs after the mode. The loop bound keeps argv[i + 1] in
    // range and leaves a trailing name without a value to the parity check below.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--game") {
            // Both option sets are filled whatever the mode, so testing kill.game below covers the
            // soak too, and options of the other mode are accepted without effect.
            kill.game = soak.game = value;
        } else if (name == "--kills") {
            kill.kills = std::atoi(value);
        } else if (name == "--jobs") {
            kill.jobs = std::atoi(value);
        } else if (name == "--max-delay") {
            kill.maxDelay = std::atof(value);
        } else if (name == "--seed") {
            kill.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        } else if (name == "--levels") {
            soak.levels = std::atoi(value);
        } else if (name == "--dir") {
            kill.root = soak.root = value;
        } else {
            return Usage();
        }
    }
    // With argc 5 three words follow the mode, so one name lacks its value.
    if ((argc - 2) % 2 != 0 || kill.game.empty()) return Usage();
    // atoi and atof return 0 for text that is no number, so "--kills abc" ends in the usage
    // message here.
    if (mode == "kill") return kill.kills > 0 && kill.maxDelay > 0.0 ? Endurance::RunKills(kill) : Usage();
    if (mode == "soak") return soak.levels > 0 ? Endurance::RunSoak(soak) : Usage();
    return Usage();
}
