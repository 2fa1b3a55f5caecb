// The stage document: any text is read or refused with a LevelDocumentError, and what is read is written
// so that reading the writing gives the same writing again.
#include "FuzzSupport.h"

#include "playfield/LevelDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Playfield::SerializedGrid grid;
    try {
        grid = Playfield::ParseLevelDocument(Fuzz::Text(data, size), "fuzz.json");
    } catch (const Playfield::LevelDocumentError&) {
        return 0;
    }
    const std::string written = Playfield::WriteLevelDocument(grid);
    std::string again;
    try {
        again = Playfield::WriteLevelDocument(Playfield::ParseLevelDocument(written, "written.json"));
    } catch (const Playfield::LevelDocumentError& e) {
        Fuzz::Broken(std::string("a written document does not read back: ") + e.what());
    }
    if (again != written)
        Fuzz::Broken("written, read and written again it differs:\n" + written + "\n" + again);
    return 0;
}
