// Writes the sample stages into a folder (default: assets/levels of the source tree).
#include "platform/assets/AssetPaths.h"
#include "playfield/generation/SampleStages.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    const std::filesystem::path out =
        argc > 1 ? std::filesystem::path(argv[1]) : Platform::AssetPaths::Resolve("levels");
    std::filesystem::create_directories(out);
    for (const auto& stage : Playfield::Generation::BuildSampleStages()) {
        // Binary mode stops Windows from writing each newline as two bytes, so the files match
        // across platforms.
        std::ofstream file(out / stage.fileName, std::ios::binary);
        file << stage.document << '\n';
        // A file that did not open is caught here too, as writing to it leaves the stream failed.
        // Stages written earlier stay in place.
        if (!file) {
            std::fprintf(stderr, "krevolt-samplestages: cannot write %s\n", (out / stage.fileName).c_str());
            return 1;
        }
        std::printf("%s\n", (out / stage.fileName).c_str());
    }
    return 0;
}
