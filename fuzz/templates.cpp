// The piece templates and the domino's body values.
#include "FuzzSupport.h"

#include "playfield/DominoTemplate.h"
#include "playfield/PlayfieldTemplates.h"

// libFuzzer calls this once before the first input, so the shared setup is not repeated per run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

// Both parsers get the same bytes and their results are dropped: a run shows crashes and escaping
// exceptions, not wrong values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    (void)Playfield::PieceRecords::Parse(text, "templates.json");
    (void)Playfield::DominoTemplate::Parse(text, "domino_template.json");
    return 0;
}
