// The level catalogue, read as if it were the shipped one: its stages are the shipped stage documents.
#include "FuzzSupport.h"

#include "levels/LevelCatalogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = Fuzz::Assets() / "levels" / "catalogue.json";
    const std::vector<Levels::Level> levels = Levels::LevelCatalogue::Parse(Fuzz::Text(data, size), file);
    for (const Levels::Level& level : levels)
        if (level.stages.empty() || level.stages.size() != level.parsedStages.size() ||
            level.stages.size() != level.stageFiles.size())
            Fuzz::Broken("a level kept without its stages whole");
    return 0;
}
