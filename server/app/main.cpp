// krevolt-liveops: the live-ops server of the game and its scripts' commands.
#include "liveops/Commands.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return LiveOps::RunCommand(std::vector<std::string>(argv + 1, argv + argc));
}
