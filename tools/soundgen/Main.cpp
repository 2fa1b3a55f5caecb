// krevolt-soundgen OUTDIR [NAME...]
//
// Synthesises the game's sound clips and writes them to OUTDIR as 16-bit PCM WAV files at 44100 Hz,
// one file per clip named after it. With names given, only those clips are written. The output depends
// on nothing but this program: the same bytes on every run.

#include "Catalogue.h"
#include "Loudness.h"
#include "StableMath.h"
#include "WavWriter.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [NAME...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::set<std::string> wanted(argv + 2, argv + argc);

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
        return 1;
    }

    try {
        for (const SoundGen::Recipe& recipe : SoundGen::Catalogue()) {
            if (!wanted.empty() && wanted.erase(recipe.name) == 0) continue;
            const SoundGen::Track track = SoundGen::Render(recipe);
            std::string error;
            if (!SoundGen::WriteWav(outDir / (recipe.name + ".wav"), track, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            const double peakDb = 20.0 * SoundGen::StableMath::Log(track.Peak()) / SoundGen::StableMath::LN10;
            std::printf("%-12s %7.3f s  %d ch  peak %6.2f dBFS  loudness %6.2f dB\n", recipe.name.c_str(),
                        track.Seconds(), track.Channels(), peakDb, SoundGen::LoudnessDb(track));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    for (const std::string& name : wanted) {
        std::fprintf(stderr, "no clip named %s\n", name.c_str());
        return 1;
    }
    return 0;
}
