#pragma once

#include <string>
#include <vector>

namespace Platform {
class Engine;
}

namespace Playfield::Generation {

// The sample stages, laid out with the editing operations and written with Serialize: a straight row,
// an S-curve, and a block with crystals, a wall and a guide path.
struct SampleStage {
    std::string fileName;
    std::string document;
};

// Builds them in an editing session of its own (no game flow).
std::vector<SampleStage> BuildSampleStages();

} // namespace Playfield::Generation
