#pragma once

#include "Mastering.h"
#include "Random.h"
#include "Track.h"

#include <functional>
#include <string>
#include <vector>

namespace SoundGen {

// One clip of the game: its name (the file stem the game looks clips up by), how to make it and how
// to master it.
struct Recipe {
    std::string name;
    std::function<Track(Random&)> make;
    MasterSettings master;
};

// Every clip, in a fixed order. The game sorts clips into groups by words in their names ("fall",
// "hit", "wall", "crystall", "bomb", "music"), so no name may contain another group's word by accident.
const std::vector<Recipe>& Catalogue();

// Makes and masters one clip from its own random stream, seeded by its name.
Track Render(const Recipe& recipe);

} // namespace SoundGen
