// The level designer's tool: curve, picture, add, preview, format and check (see --help).
#include "app/LevelCheck.h"
#include "platform/core/Log.h"
#include "playfield/generation/LevelsTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The editing operations' developer lines (one per domino found, and so on) are noise here.
    bool verbose = false;
    std::erase_if(args, [&](const std::string& a) { return a == "--verbose" ? (verbose = true) : false; });
    Platform::Log::SetDevEnabled(verbose);
    // The check plays the game itself, so it lives with the game's runners.
    if (!args.empty() && args[0] == "check") {
        App::LevelCheck check(std::cout, std::cerr);
        return check.Run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    Playfield::Generation::LevelsTool tool(std::cout, std::cerr);
    return tool.Run(args);
}
